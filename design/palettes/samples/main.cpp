// kvsamplepalettes - writes the sample device palettes from a device database:
//   kvsamplepalettes --database FILE --out DIR
// The palettes are made as the program makes them, by a palette without a window over
// the model's stand-ins for the screen, the dialogs and the interaction state.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/palettes/SamplePalettes.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    // No screen is needed: the palette's items are drawn nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir windowsDir; // the settings of this run touch no user's
    qputenv("KV_WINDIR", windowsDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the sample device palettes from a device database.");
    parser.addHelpOption();
    parser.addOption({"database", "The device database the devices come from.", "file"});
    parser.addOption({"out", "The folder to write default1.kdp and default2.kdp to.", "dir"});
    parser.process(app);
    if (!parser.isSet("database") || !parser.isSet("out")) {
        std::fprintf(stderr, "kvsamplepalettes: --database and --out are required\n");
        return 2;
    }
    const QString database = QFileInfo(parser.value("database")).absoluteFilePath();
    const QDir out(parser.value("out"));
    QDir().mkpath(out.path());
    win::setTwipsPerPixel(15, 15);
    kvf::setDeviceDatabasePath(database);
    kv::settings().strDeviceDatabasePath = database;
    try {
        kvf::KVFramework framework;
        kvdesign::fakes::RecordingShell shell;
        kvdesign::fakes::RecordingStates states;
        kvdesign::fakes::FakeDialogs dialogs;
        kvdesign::DevicePictureSource pictures(framework);
        kvdesign::ModelContext model(shell, dialogs, pictures, states);
        kvdesign::PaletteContext context{model, framework, {}};
        for (const kvdesign::SamplePalette &sample : kvdesign::samplePalettes()) {
            const QString path = out.filePath(sample.fileName);
            QFile::remove(path);
            const int written = kvdesign::writeSamplePalette(context, database, sample.categories, path);
            if (written == 0) {
                std::fprintf(stderr, "kvsamplepalettes: no devices for %s\n", qPrintable(sample.fileName));
                return 1;
            }
        }
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "kvsamplepalettes: error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
