// SettingsDefaultsTest.cpp - a fresh run-time folder gets complete default files.
#include "foundation/SettingsDefaults.h"
#include "SettingsFixture.h"
#include "platform/win/Paths.h"

#include <QProcess>

using kvtest::SettingsTest;

namespace {
// Reads a whole file as raw bytes, so a comparison also covers key order and line ends. A file
// that cannot be opened gives an empty array.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST_F(SettingsTest, FreshRunFolderGetsEveryKey) {
    kvtest::RunDir freshRun; // no WIN.INI yet
    const QString fresh = freshRun.root() + "/Draftwell";
    // The test has not created this folder, so the call must do it. The path goes in without a
    // final slash and is stored in WIN.INI with one.
    kv::WriteDefaultSettingsFiles(fresh);
    const QString ini = fresh + "/KVDESIGN.INI";
    // Both sections must name the folder: the DXF server reads Kavolent::Design, the main program
    // Kavolent::Design32.
    EXPECT_EQ(win::GetProfileString("Kavolent::Design", "Path", ""), fresh + "/");
    EXPECT_EQ(win::GetProfileString("Kavolent::Design32", "Path", ""), fresh + "/");

    // Every key the programs read is there, with its default.
    const QStringList misc = win::GetPrivateProfileKeyNames("Miscellaneous", ini);
    for (const char *key : {"Clone Layout",
                            "Clone Tightness",
                            "Clone Name Option",
                            "Grid Size",
                            "Show Smithy Caret",
                            "Show Offpage",
                            "Accept Defaults",
                            "Evaluate Alternative Media",
                            "Show Grid",
                            "Snap Grid",
                            "Show As Wired",
                            "Startup Workorders",
                            "Start Sheet Size",
                            "Start Sheet Orientation",
                            "Offpage Connector Size",
                            "Offpage Label String",
                            "Default Device Size",
                            "Printed Media Fatness",
                            "Distance Point to Point",
                            "Distance Using Segments",
                            "Distance Fudge Percent",
                            "Auto Save Interval",
                            "Dock Two Palettes",
                            "Error Log Verbosity",
                            "User Field 10 Title",
                            "Device Launch Parameter 5",
                            "Custom Help Caption 5",
                            "Good Sound",
                            "Bad Sound",
                            "Morph Sound",
                            "Connect Sound",
                            "Delete Sound",
                            "Undo Sound"})
        EXPECT_TRUE(misc.contains(key)) << key;
    EXPECT_EQ(win::GetPrivateProfileKeyNames("Freeform Text", ini),
              QStringList({"Font", "FontSize", "FontBold", "FontItalic", "FontColor", "Opaque", "BackColor",
                           "Alignment"}));
    // The 18 keys that a first save writes (see FirstShutDownWritesEveryKeyInOrder) and Use
    // Alternate Print Method, which that save leaves out.
    EXPECT_EQ(win::GetPrivateProfileKeyNames("Print Headers", ini).size(), 19);
    EXPECT_EQ(readIni("Print Headers", "Use Alternate Print Method", ini), "No");
    // Already pixels: the loader divides only values above 16 by the twips per pixel.
    EXPECT_EQ(readIni("Miscellaneous", "Grid Size", ini), "16");
    EXPECT_EQ(readIni("Miscellaneous", "Printed Media Fatness", ini), "1");
    EXPECT_EQ(readIni("Media Information", "Media Subtype 0", ini), "4");
    EXPECT_EQ(readIni("Paths", "Sheet Directory", ini), fresh + "/SHEETS/");
    // readIni gives "<missing>" for an absent key, so an empty result shows that the key was
    // written without a value.
    EXPECT_EQ(readIni("Recent Files", "Recent File 4", ini), "");
    EXPECT_TRUE(QFileInfo(fresh + "/PALETTES").isDir());
    EXPECT_TRUE(QFileInfo(fresh + "/SHEETS").isDir());
}

TEST_F(SettingsTest, DefaultsNeverOverwriteWhatIsThere) {
    win::WriteProfileString("Kavolent::Design32", "Path", install()); // names the folder: kept
    writeIni("Miscellaneous", "Grid Size", "12");
    // A key stored empty counts as present and must not get its default back. Center Header, which
    // is absent, is filled in.
    writeIni("Print Headers", "Left Header", "");
    kv::WriteDefaultSettingsFiles(install());
    EXPECT_EQ(readIni("Miscellaneous", "Grid Size"), "12");
    EXPECT_EQ(readIni("Print Headers", "Left Header"), "");
    EXPECT_EQ(readIni("Print Headers", "Center Header"), "&S");

    // Taken after the first run has added the missing keys. A second run finds nothing to add and
    // must leave the file the same byte for byte.
    const QByteArray once = contentOf(iniPath());
    kv::WriteDefaultSettingsFiles(install());
    EXPECT_EQ(contentOf(iniPath()), once);
}

TEST_F(SettingsTest, KvinitProgramFillsTheRunFolder) {
    const QString program = kvtest::buildDir() + "/bin/kvinit";
    // Stops here with the path in the message if the program was not built, instead of failing
    // later in the wait.
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    kvtest::RunDir freshRun;
    const QString fresh = freshRun.root() + "/viaProgram";
    QProcess init;
    init.start(program, {fresh});
    // An exit code means something only once the process has finished, so a timeout of 30 seconds
    // ends the test.
    ASSERT_TRUE(init.waitForFinished(30000));
    EXPECT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    // The file is named in full because readIni otherwise looks in the fixture's install folder.
    EXPECT_EQ(readIni("Miscellaneous", "Error Log Verbosity", fresh + "/KVDESIGN.INI"), "3");
    EXPECT_EQ(readIni("Print Headers", "Left Footer", fresh + "/KVDESIGN.INI"),
              "Printed by Kavolent Expert Draftwell");

    QProcess usage;
    usage.start(program, {});
    ASSERT_TRUE(usage.waitForFinished(30000));
    // Without a folder argument the program must refuse with exit code 2, apart from the 0 of a
    // good run.
    EXPECT_EQ(usage.exitCode(), 2);
}
