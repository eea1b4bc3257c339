// kvsampledb - writes the sample device database from the catalogue text files:
//   kvsampledb --data DIR --out FILE [--devices N]
#include "platform/vb/VbError.h"
#include "resources/sampledb/SampleDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the sample device database from the catalogue text files.");
    parser.addHelpOption();
    parser.addOption({"data", "Folder of the catalogue text files.", "dir"});
    parser.addOption({"out", "The device database to write.", "file"});
    parser.addOption({"devices", "Add variants until the catalogue holds this many devices.", "count", "0"});
    // Needs the QCoreApplication above for its arguments; on --help or an unknown option it ends
    // the program itself, so the checks below see only options that parsed.
    parser.process(app);
    bool ok = false;
    // Left out, the option reads as its default "0", which converts, so ok stays true; text such
    // as "12x" sets ok to false and is refused below.
    const int devices = parser.value("devices").toInt(&ok);
    if (!parser.isSet("data") || !parser.isSet("out") || !ok || devices < 0) {
        std::fprintf(stderr, "kvsampledb: --data and --out are required, --devices takes a count\n");
        // Exit code 2 means a wrong command line, found before anything is built; 1 means that the
        // build itself raised an error.
        return 2;
    }
    try {
        sampledb::buildSampleDatabase(parser.value("out"), parser.value("data"), devices);
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "kvsampledb: error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
