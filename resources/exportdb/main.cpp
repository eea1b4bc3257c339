// kvexportdb - writes the empty export database from its tables' SQL:
//   kvexportdb --sql FILE --out FILE
// The file appears whole: it is written beside the target and renamed over it.
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the empty export database from its tables' SQL.");
    parser.addHelpOption();
    parser.addOption({"sql", "The SQL that makes the tables.", "file"});
    parser.addOption({"out", "The export database to write.", "file"});
    parser.process(app);
    // The parser itself ends the program for help and unknown options but does not know which
    // options are required. Wrong usage exits with 2, a failure in the work with 1.
    if (!parser.isSet("sql") || !parser.isSet("out")) {
        std::fprintf(stderr, "kvexportdb: --sql and --out are required\n");
        return 2;
    }
    QFile sql(parser.value("sql"));
    if (!sql.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kvexportdb: cannot read %s\n", qPrintable(sql.fileName()));
        return 1;
    }
    const QString out = parser.value("out");
    const QString part = out + QStringLiteral(".part");
    // A part file left by an interrupted run would otherwise be opened with its old tables still
    // inside.
    QFile::remove(part);
    try {
        dao::ConnectionPtr db = dao::openConnection(part, false, true);
        db->execute(QString::fromUtf8(sql.readAll()));
        db->close();
    } catch (const vb::VbError &e) {
        // Only the part file is dropped here; a database already at the target is still untouched,
        // since it is removed only after the new one is complete and closed.
        QFile::remove(part);
        std::fprintf(stderr, "kvexportdb: error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(out);
    if (!QFile::rename(part, out)) {
        std::fprintf(stderr, "kvexportdb: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
