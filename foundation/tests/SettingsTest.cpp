// SettingsTest.cpp - loading and saving the settings files: defaults, the written order
// of every key, round trips, value forms and damaged values.
#include "SettingsFixture.h"
#include "foundation/Program.h"
#include "foundation/RegistrySettings.h"
#include "foundation/UserIdentity.h"
#include "platform/win/Paths.h"
#include "platform/win/Registry.h"

#include <QFileInfo>

using kvtest::SettingsTest;

namespace {

using KeyValues = QList<QPair<QString, QString>>;

// Every key of a section in file order with its value.
KeyValues sectionOf(const QString &file, const QString &section) {
    // Callers compare the whole list, so a key that is extra, missing or out of place fails the
    // test just as a wrong value does.
    KeyValues result;
    for (const QString &key : win::GetPrivateProfileKeyNames(section, file))
        result.append({key, win::GetPrivateProfileString(section, key, "<missing>", file)});
    return result;
}

// Both arguments become QString here, so append() receives a finished pair and need not interpret
// a braced list of literals.
QPair<QString, QString> keyValue(const QString &key, const QString &value) {
    return {key, value};
}

// Fills %1 with each number from "from" to "to", both included, and gives every key the same
// value: ("Recent File %1", 0, 4, "") yields five pairs. The result is empty when "to" is below
// "from".
KeyValues numberedKeys(const char *pattern, int from, int to, const QString &value) {
    KeyValues result;
    for (int n = from; n <= to; ++n)
        result.append({QString::fromLatin1(pattern).arg(n), value});
    return result;
}

} // namespace

TEST_F(SettingsTest, MissingSettingsFileGivesEveryDefault) {
    // Must come before the load, because the default left footer is built from the title. It is
    // cleared again at the end of the test.
    kv::setApplicationTitle("Kavolent Expert Draftwell");
    kv::LoadAllSettings();
    const kv::ProgramSettings &s = kv::settings();

    EXPECT_EQ(s.installFolder, install());
    EXPECT_EQ(s.settingsFile, iniPath());
    EXPECT_EQ(s.strPaletteDirectory, install() + "PALETTES/");
    // With neither CDPath nor INSTDIR stored, the CD folder falls back to the install folder. The
    // maps folder is built on the CD folder, which is why it also ends up under the install folder
    // here.
    EXPECT_EQ(s.cdFolder, install());
    EXPECT_EQ(s.mapsFolder, install() + "MAPS/");
    EXPECT_EQ(s.sheetFolder, install() + "SHEETS/");
    EXPECT_EQ(s.iconFolder, install() + "ICONS/");
    EXPECT_EQ(s.bitmapFolder, install() + "BACKGRND/");
    EXPECT_EQ(s.helpFolder, install());
    EXPECT_EQ(s.reportsFolder, install() + "REPORTS/");
    EXPECT_EQ(s.executablesFolder, install());

    EXPECT_EQ(s.intCloneLayout, 0);
    EXPECT_EQ(s.gridSize, 16); // 240 twips at 15 twips per pixel
    EXPECT_TRUE(s.showSmithyCaret);
    EXPECT_TRUE(s.showOffpage);
    EXPECT_TRUE(s.booAcceptDefaults);
    EXPECT_TRUE(s.booEvaluateAlternativeMedia);
    EXPECT_FALSE(s.showGrid);
    EXPECT_FALSE(s.snapGrid);
    EXPECT_TRUE(s.showAsWired);
    EXPECT_TRUE(s.startupWorkorders);
    EXPECT_EQ(s.offpageConnectorSize, 100);
    EXPECT_EQ(s.defaultDeviceSize, 2);
    EXPECT_EQ(s.printedMediaFatness, 1);
    EXPECT_TRUE(s.distancePointToPoint);
    EXPECT_TRUE(s.distanceUsingSegments);
    EXPECT_EQ(s.distanceFudgePercent, 10);
    EXPECT_EQ(s.autoSaveInterval, 0);
    EXPECT_TRUE(s.booDockTwoPalettes);
    EXPECT_EQ(s.errorLogVerbosity, 3);
    EXPECT_EQ(s.freeformText.Font, "default truetype font");
    EXPECT_EQ(s.freeformText.FontSize, 12);
    EXPECT_EQ(s.freeformText.BackColor, 16777215);
    EXPECT_EQ(s.freeformText.Alignment, 2);

    const kv::PrintLayout &p = s.PrintLayoutDefaults;
    EXPECT_EQ(p.LeftHeader, "Design Sheet");
    EXPECT_EQ(p.CenterHeader, "&S");
    EXPECT_EQ(p.LeftFooter, "Printed by Kavolent Expert Draftwell");
    EXPECT_EQ(p.RightFooter, "&D");
    EXPECT_EQ(p.Font, "Arial");
    EXPECT_EQ(p.FontSize, "20");
    EXPECT_TRUE(p.Bold && p.Landscape && p.CenterOutput);
    EXPECT_FALSE(p.Underline || p.Italic || p.ExpandToFill || p.BorderAround || p.UseAlternatePrintMethod);
    EXPECT_EQ(p.LogoFilename, "none");
    EXPECT_EQ(p.LogoSize, "100%");

    EXPECT_FALSE(s.customQueryOn);
    EXPECT_TRUE(s.strCustomDBQuery.isEmpty());
    EXPECT_FALSE(s.automaticRollup);
    EXPECT_TRUE(s.highlightWhiteboard);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_FALSE(s.mediaSubtypes.isEmpty());
    EXPECT_EQ(s.mediaSubtypes[0], 4); // type 0 without a stored subtype starts at 4
    for (int i = 1; i < s.mediaSubtypes.size(); ++i)
        EXPECT_EQ(s.mediaSubtypes[i], 0) << i;
    EXPECT_FALSE(s.soundsOn);
    for (const QString &entry : s.strRecentFiles)
        EXPECT_TRUE(entry.isEmpty());
    // The fixture collects the texts the program would show to the user. A missing settings file
    // is a normal first start and must not raise one.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(iniPath())); // loading writes nothing
    kv::setApplicationTitle({});
}

TEST_F(SettingsTest, FirstShutDownWritesEveryKeyInOrder) {
    // A title other than the one in the previous test shows that the footer follows the title:
    // "Printed by Draftwell".
    kv::setApplicationTitle("Draftwell");
    kv::LoadAllSettings();
    kv::SaveAllSettings();
    const QString file = iniPath();

    // The list is exact, so it also fixes what a save leaves out: no Freeform Text section
    // appears, although the loader reads one.
    EXPECT_EQ(win::GetPrivateProfileSectionNames(file),
              QStringList({"Miscellaneous", "Media Information", "License Info", "Palettes", "Paths",
                           "Print Headers", "Recent Files"}));

    // The order is that of the file, not that of the struct or of the default file. A key added to
    // the save must be added here at the same place.
    KeyValues misc{{"Distance Using Segments", "Yes"},
                   {"Distance Point to Point", "Yes"},
                   {"Distance Fudge Percent", "10"},
                   {"Offpage Connector Size", "100"},
                   {"Clone Layout", "0"},
                   {"Clone Tightness", "0"},
                   {"Clone Name Option", "0"},
                   {"Grid Size", "16"},
                   {"Accept Defaults", "Yes"},
                   {"Evaluate Alternative Media", "Yes"},
                   {"Snap Grid", "No"},
                   {"Show Grid", "No"},
                   {"Startup Workorders", "Yes"},
                   {"Start Sheet Size", "0"},
                   {"Start Sheet Orientation", "0"},
                   {"Auto Save Interval", "0"}};
    misc += numberedKeys("User Field %1 Title", 1, 10, "");
    misc.append(keyValue("Error Log Verbosity", "3"));
    // The launch and help keys are written number by number: all seven keys of 1, then all seven
    // of 2. An unused device parameter is stored as -1, because 0 is a value an entry can have.
    for (int n = 1; n <= 5; ++n) {
        misc.append(keyValue(QString("Device Launch Caption %1").arg(n), ""));
        misc.append(keyValue(QString("Device Launch Program %1").arg(n), ""));
        misc.append(keyValue(QString("Device Launch Parameter %1").arg(n), "-1"));
        misc.append(keyValue(QString("Tool Launch Caption %1").arg(n), ""));
        misc.append(keyValue(QString("Tool Launch Program %1").arg(n), ""));
        misc.append(keyValue(QString("Custom Help Program %1").arg(n), ""));
        misc.append(keyValue(QString("Custom Help Caption %1").arg(n), ""));
    }
    misc.append(keyValue("Dock Two Palettes", "Yes"));
    EXPECT_EQ(sectionOf(file, "Miscellaneous"), misc);

    KeyValues media{{"Automatic Rollup", "No"}, {"Highlight Whiteboard", "Yes"}, {"Active Media Type", "0"}};
    media.append(keyValue("Media Subtype 0", "4"));
    // The upper end comes from the loaded list, so the expectation follows the number of media
    // types. Type 0 stands apart because it starts at 4.
    media += numberedKeys("Media Subtype %1", 1, int(kv::settings().mediaSubtypes.size()) - 1, "0");
    EXPECT_EQ(sectionOf(file, "Media Information"), media);

    EXPECT_EQ(sectionOf(file, "License Info"), KeyValues({{"User Name", ""}, {"User Organization", ""}}));
    EXPECT_EQ(sectionOf(file, "Palettes"), KeyValues({{"Palette Directory", install() + "PALETTES/"}}));
    EXPECT_EQ(sectionOf(file, "Paths"), KeyValues({{"CDPath", install()},
                                                   {"Maps Directory", install() + "MAPS/"},
                                                   {"Sheet Directory", install() + "SHEETS/"},
                                                   {"Icon Directory", install() + "ICONS/"},
                                                   {"Bitmap Directory", install() + "BACKGRND/"},
                                                   {"Application Helpfile", install()},
                                                   {"Reports Directory", install() + "REPORTS/"},
                                                   {"Executable Files", install()}}));
    EXPECT_EQ(sectionOf(file, "Print Headers"), KeyValues({{"Left Header", "Design Sheet"},
                                                           {"Center Header", "&S"},
                                                           {"Right Header", ""},
                                                           {"Left Footer", "Printed by Draftwell"},
                                                           {"Center Footer", ""},
                                                           {"Right Footer", "&D"},
                                                           {"Borders", "2"},
                                                           {"Font", "Arial"},
                                                           {"FontSize", "20"},
                                                           {"Bold", "Yes"},
                                                           {"Underline", "No"},
                                                           {"Italic", "No"},
                                                           {"Landscape", "Yes"},
                                                           {"Center Output", "Yes"},
                                                           {"Expand to Fill", "No"},
                                                           {"Border Around", "No"},
                                                           {"Logo Filename", "none"},
                                                           {"Logo Size", "100%"}}));
    // Palettes come before files, and each count follows its entries. The count is the number of
    // slots, so it is 5 even when all of them are empty.
    KeyValues recent = numberedKeys("Recent Palette %1", 0, 4, "");
    recent.append(keyValue("Recent Palette Count", "5"));
    recent += numberedKeys("Recent File %1", 0, 4, "");
    recent.append(keyValue("Recent File Count", "5"));
    EXPECT_EQ(sectionOf(file, "Recent Files"), recent);

    // The default label strings go to the registry store.
    EXPECT_EQ(win::GetSetting(kv::kRegistryApp, "Default Labels", "Device"), kv::BuiltInDeviceLabelString());
    EXPECT_EQ(win::GetSetting(kv::kRegistryApp, "Default Labels", "Collection"),
              kv::BuiltInCollectionLabelString());
    kv::setApplicationTitle({});
}

TEST_F(SettingsTest, EveryChangedValueRoundTrips) {
    kv::LoadAllSettings();
    kv::ProgramSettings &s = kv::settings();
    // The values below differ from the defaults, so a key that is not saved, or not loaded again,
    // shows up as a default in the checks.
    s.intCloneLayout = 2;
    s.intCloneTightness = 3;
    s.intCloneNameOption = 1;
    // Stays at 16 or less on purpose. A larger number would be taken for twips on loading: 20
    // would come back as 8.
    s.gridSize = 12;
    s.booAcceptDefaults = false;
    s.booEvaluateAlternativeMedia = false;
    s.showGrid = true;
    s.snapGrid = true;
    s.startupWorkorders = false;
    s.startSheetSize = 3;
    s.startSheetOrientation = 1;
    s.offpageConnectorSize = 150;
    s.distancePointToPoint = false;
    s.distanceUsingSegments = false;
    s.distanceFudgePercent = 25;
    s.autoSaveInterval = 10;
    s.booDockTwoPalettes = false;
    s.errorLogVerbosity = 1;
    for (int n = 0; n < kv::kUserFieldCount; ++n)
        s.strUserFieldTitle[n] = QString("Field %1").arg(n);
    for (int n = 0; n < kv::kLaunchEntryCount; ++n) {
        s.strDeviceLaunchCaption[n] = QString("Dev %1").arg(n);
        s.strDeviceLaunchProgram[n] = QString("/opt/dev%1").arg(n);
        s.intDeviceLaunchParameter[n] = n;
        s.strToolLaunchCaption[n] = QString("Tool %1").arg(n);
        s.strToolLaunchProgram[n] = QString("/opt/tool%1").arg(n);
        s.strCustomHelpProgram[n] = QString("/opt/help%1").arg(n);
        s.strCustomHelpCaption[n] = QString("Help %1").arg(n);
    }
    // The outer blanks are there to be trimmed: the checks after the reload expect "Ada Lovelace"
    // and "Analytical Engines".
    s.userName = "  Ada Lovelace ";
    s.organisation = "Analytical Engines ";
    s.defaultDeviceLabel = "2:<0>[Arial; S=9 CENTER D=0 B=0 F=0]~";
    s.defaultCollectionLabel = "2:<56>[Arial; S=9 CENTER D=0 B=0 F=0]~";
    s.strPaletteDirectory = install() + "pal/";
    s.cdFolder = install() + "cd/";
    s.mapsFolder = install() + "maps/";
    s.sheetFolder = install() + "sheets/";
    s.iconFolder = install() + "icons/";
    s.bitmapFolder = install() + "bitmaps/";
    s.helpFolder = install() + "help/";
    s.reportsFolder = install() + "reports/";
    s.executablesFolder = install() + "bin/";
    kv::PrintLayout &p = s.PrintLayoutDefaults;
    // The values go by position, so a member inserted into PrintLayout would shift them. Bold is
    // false, Underline and Italic true, Landscape and CenterOutput false, ExpandToFill and
    // BorderAround true, as the checks on q expect.
    p = kv::PrintLayout{"L",   "",   "R",  "LF",  "CF",  "",   4,    "Courier New", "12",
                        false, true, true, false, false, true, true, "/logo.png",   "50%"};
    s.automaticRollup = true;
    s.highlightWhiteboard = false;
    s.activeMediaType = 3;
    s.mediaSubtypes[0] = 2;
    s.mediaSubtypes[3] = 7;
    // The empty slots between names are deliberate: entries must come back at their own index and
    // not close up.
    s.strRecentFiles = {"/a.kds", "/b.kds", "", "/d.kds", ""};
    s.strRecentPalettes = {"/p.kdp", "", "", "", "/q.kdp"};
    // A copy, because s refers to the live settings, which the reset and the reload below change.
    const kv::ProgramSettings saved = s;
    kv::SaveAllSettings();

    // Clears the values in memory, so that what is checked afterwards can only come from the
    // settings file and the registry store.
    kv::resetSettings();
    kv::LoadAllSettings();
    const kv::ProgramSettings &r = kv::settings();
    EXPECT_EQ(r.intCloneLayout, 2);
    EXPECT_EQ(r.intCloneTightness, 3);
    EXPECT_EQ(r.intCloneNameOption, 1);
    EXPECT_EQ(r.gridSize, 12);
    EXPECT_FALSE(r.booAcceptDefaults);
    EXPECT_FALSE(r.booEvaluateAlternativeMedia);
    EXPECT_TRUE(r.showGrid);
    EXPECT_TRUE(r.snapGrid);
    EXPECT_FALSE(r.startupWorkorders);
    EXPECT_EQ(r.startSheetSize, 3);
    EXPECT_EQ(r.startSheetOrientation, 1);
    EXPECT_EQ(r.offpageConnectorSize, 150);
    EXPECT_FALSE(r.distancePointToPoint);
    EXPECT_FALSE(r.distanceUsingSegments);
    EXPECT_EQ(r.distanceFudgePercent, 25);
    EXPECT_EQ(r.autoSaveInterval, 10);
    EXPECT_FALSE(r.booDockTwoPalettes);
    EXPECT_EQ(r.errorLogVerbosity, 1);
    EXPECT_EQ(r.userName, "Ada Lovelace");
    EXPECT_EQ(r.organisation, "Analytical Engines");
    EXPECT_EQ(r.defaultDeviceLabel, saved.defaultDeviceLabel);
    EXPECT_EQ(r.defaultCollectionLabel, saved.defaultCollectionLabel);
    EXPECT_EQ(r.strPaletteDirectory, saved.strPaletteDirectory);
    EXPECT_EQ(r.cdFolder, saved.cdFolder);
    EXPECT_EQ(r.mapsFolder, saved.mapsFolder);
    EXPECT_EQ(r.sheetFolder, saved.sheetFolder);
    EXPECT_EQ(r.iconFolder, saved.iconFolder);
    EXPECT_EQ(r.bitmapFolder, saved.bitmapFolder);
    EXPECT_EQ(r.helpFolder, saved.helpFolder);
    EXPECT_EQ(r.reportsFolder, saved.reportsFolder);
    EXPECT_EQ(r.executablesFolder, saved.executablesFolder);
    const kv::PrintLayout &q = r.PrintLayoutDefaults;
    EXPECT_EQ(q.LeftHeader, "L");
    EXPECT_EQ(q.CenterHeader, ""); // stored empty, stays empty
    EXPECT_EQ(q.RightHeader, "R");
    EXPECT_EQ(q.LeftFooter, "LF");
    EXPECT_EQ(q.CenterFooter, "CF");
    EXPECT_EQ(q.RightFooter, "");
    EXPECT_EQ(q.Borders, 4);
    EXPECT_EQ(q.Font, "Courier New");
    EXPECT_EQ(q.FontSize, "12");
    EXPECT_FALSE(q.Bold);
    EXPECT_TRUE(q.Underline && q.Italic && q.ExpandToFill && q.BorderAround);
    EXPECT_FALSE(q.Landscape || q.CenterOutput);
    EXPECT_EQ(q.LogoFilename, "/logo.png");
    EXPECT_EQ(q.LogoSize, "50%");
    EXPECT_TRUE(r.automaticRollup);
    EXPECT_FALSE(r.highlightWhiteboard);
    EXPECT_EQ(r.activeMediaType, 3);
    // Compares the whole list, so the types that were not changed must also come back as they
    // were.
    EXPECT_EQ(r.mediaSubtypes, saved.mediaSubtypes);
    EXPECT_EQ(r.strRecentFiles, saved.strRecentFiles);
    EXPECT_EQ(r.strRecentPalettes, saved.strRecentPalettes);
    // The shell reads these back itself; here they must be in the file as written.
    EXPECT_EQ(readIni("Miscellaneous", "User Field 3 Title"), "Field 2");
    EXPECT_EQ(readIni("Miscellaneous", "Device Launch Parameter 5"), "4");
    EXPECT_EQ(readIni("Miscellaneous", "Custom Help Caption 1"), "Help 0");
}

TEST_F(SettingsTest, NumbersAndBooleansFromTheFile) {
    struct Case {
        const char *key;
        const char *stored;
        int expected;
    };
    // Grid Size: stored twips become pixels; values of 16 or less are pixels already.
    const Case grid[] = {{"Grid Size", "240", 16},      {"Grid Size", "12", 12}, {"Grid Size", "2", 8},
                         {"Grid Size", "20", 8},        {"Grid Size", "0", 8},   {"Grid Size", "-30", 8},
                         {"Grid Size", "16abc", 16},    {"Grid Size", "abc", 8}, {"Grid Size", "3600", 16},
                         {"Grid Size", "99999999", 16}, // too big for the field: the default 240
                         {"Grid Size", "", 16}};
    // The result is held between 8 and 16 pixels. At 15 twips per pixel, 240 gives 16, 20 gives 1
    // and is raised to 8, and 3600 gives 240 and is cut to 16. Text is read up to its first
    // non-digit, so "16abc" is 16 and "abc" is 0, which becomes 8. An empty value takes the
    // default of 240 twips.
    for (const Case &c : grid) {
        SCOPED_TRACE(c.stored);
        writeIni("Miscellaneous", c.key, c.stored);
        kv::LoadPreferences();
        EXPECT_EQ(kv::settings().gridSize, c.expected);
    }
    EXPECT_TRUE(logged("value of Grid Size in [Miscellaneous] is out of range: 99999999; 240 is used"));

    // Held between 1 and 10. Halves round to the even neighbour: 4.5 gives 4 but 5.5 gives 6.
    const Case fatness[] = {{"Printed Media Fatness", "25", 10}, {"Printed Media Fatness", "0", 1},
                            {"Printed Media Fatness", "-4", 1},  {"Printed Media Fatness", "5", 5},
                            {"Printed Media Fatness", "4.5", 4}, {"Printed Media Fatness", "5.5", 6}};
    for (const Case &c : fatness) {
        SCOPED_TRACE(c.stored);
        writeIni("Miscellaneous", c.key, c.stored);
        kv::LoadPreferences();
        EXPECT_EQ(kv::settings().printedMediaFatness, c.expected);
    }

    struct BoolCase {
        const char *stored;
        bool expected;
    };
    // A value is true when it contains "yes" in any case, so "eyes" counts while "True" and "1" do
    // not. This differs from the registry store, where "True" and "-1" are true.
    const BoolCase snap[] = {{"yes please", true}, {"", false},  {"No", false}, {"YES", true},
                             {"True", false},      {"1", false}, {"eyes", true}};
    for (const BoolCase &c : snap) {
        SCOPED_TRACE(c.stored);
        writeIni("Miscellaneous", "Snap Grid", c.stored);
        kv::LoadPreferences();
        EXPECT_EQ(kv::settings().snapGrid, c.expected);
    }
    // Snap Grid defaults to No, so its empty row cannot tell "default" from "false". Accept
    // Defaults defaults to Yes and settles it.
    writeIni("Miscellaneous", "Accept Defaults", "");
    kv::LoadPreferences();
    EXPECT_TRUE(kv::settings().booAcceptDefaults); // empty: the default

    writeIni("Freeform Text", "BackColor", "16777215");
    // 70000 does not fit into 16 bits, so the default of 12 must stand instead of a wrapped
    // number.
    writeIni("Freeform Text", "FontSize", "70000"); // a 16-bit field
    kv::LoadPreferences();
    EXPECT_EQ(kv::settings().freeformText.BackColor, 16777215);
    EXPECT_EQ(kv::settings().freeformText.FontSize, 12);
}

TEST_F(SettingsTest, PrintHeaderStoredEmptyStaysEmpty) {
    // Only an absent key gets its default. One stored empty is a choice of the user: the left
    // header stays blank, while the absent center header becomes "&S".
    writeIni("Print Headers", "Left Header", "");
    kv::LoadPrintLayout();
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.LeftHeader, "");
    EXPECT_EQ(kv::settings().PrintLayoutDefaults.CenterHeader, "&S");
    EXPECT_TRUE(logged("Restoring print header/footer information. . . "));
}

TEST_F(SettingsTest, StoredMediaSubtypes) {
    // A stored 0 for type 0 is treated like no stored value and becomes 4. Other types keep what
    // is stored, as type 1 does with 3.
    writeIni("Media Information", "Media Subtype 0", "0");
    writeIni("Media Information", "Media Subtype 1", "3");
    writeIni("Media Information", "Active Media Type", "1");
    kv::LoadMediaInfo();
    EXPECT_EQ(kv::settings().mediaSubtypes[0], 4);
    EXPECT_EQ(kv::settings().mediaSubtypes[1], 3);
    EXPECT_EQ(kv::settings().activeMediaType, 1);
    EXPECT_TRUE(logged("restored default subtype for media 1 to 3"));
}

TEST_F(SettingsTest, EveryMediaTypeStartsWithASubtypeOfTheCatalogue) {
    // Without stored subtypes type 0 starts at 4: the catalogue must have it, or new
    // connections would start with a media that names nothing.
    kv::LoadMediaInfo();
    for (int type = 0; type < int(kv::settings().mediaSubtypes.size()); ++type) {
        SCOPED_TRACE(type);
        const int subtype = kv::settings().mediaSubtypes[type];
        // Subtypes count from 0, so the count itself is already out of range.
        EXPECT_LT(subtype, kvcomm::KVMediaSubtypeCount(type));
        EXPECT_FALSE(kvcomm::KVGetMediaShortName(type, subtype).isEmpty());
    }
    // Pins the start value, so the loop above has really tested subtype 4 of type 0.
    EXPECT_EQ(kv::settings().mediaSubtypes[0], 4);
}

TEST_F(SettingsTest, OneMissingSoundSwitchesAllSoundsOff) {
    const char *keys[] = {"Good Sound",    "Bad Sound",    "Morph Sound",
                          "Connect Sound", "Delete Sound", "Undo Sound"};
    for (const char *key : keys) {
        const QString file = install() + key + ".wav";
        // Four bytes are enough to switch the sounds on, so this test needs no playable files.
        writeFile(file, "RIFF");
        writeIni("Miscellaneous", key, file);
    }
    kv::LoadSounds();
    EXPECT_TRUE(kv::settings().soundsOn);
    EXPECT_TRUE(logged("Sounds on."));
    // The key still names the file, but the file is gone. One such gap among the six turns off all
    // sounds, the five good ones included.
    QFile::remove(install() + "Undo Sound.wav");
    kv::LoadSounds();
    EXPECT_FALSE(kv::settings().soundsOn);
    EXPECT_TRUE(logged("No sounds."));
    // An empty key has the same effect as a file that does not exist.
    writeIni("Miscellaneous", "Undo Sound", "");
    kv::LoadSounds();
    EXPECT_FALSE(kv::settings().soundsOn);
}

TEST_F(SettingsTest, UserAndOrganisation) {
    writeIni("License Info", "User Name", "  Grace Hopper  ");
    writeIni("License Info", "User Organization", " Navy ");
    // Runs before WIN.INI holds a user, so the names must come from the settings file, without
    // their outer blanks.
    kv::ini_RestoreSettings();
    EXPECT_EQ(kv::settings().userName, "Grace Hopper");
    EXPECT_EQ(kv::userName(), "Grace Hopper");
    EXPECT_EQ(kv::organisation(), "Navy");

    // WIN.INI's values win when present.
    win::WriteProfileString("Kavolent::Design32", "User", "Alan");
    win::WriteProfileString("Kavolent::Design32", "Company", "Bletchley");
    kv::ini_RestoreSettings();
    EXPECT_EQ(kv::userName(), "Alan");
    EXPECT_EQ(kv::organisation(), "Bletchley");
}

TEST_F(SettingsTest, DxfServerReadsItsOwnWinIniSection) {
    const QString dxfInstall = m_run.root() + "/dxfinstall";
    QDir().mkpath(dxfInstall);
    win::WriteProfileString("Kavolent::Design", "Path", dxfInstall);
    win::WriteProfileString("Kavolent::Design", "User", "Dxf User");
    win::WritePrivateProfileString("Paths", "Bitmap Directory", "/srv/bitmaps", dxfInstall + "/KVDESIGN.INI");
    // The program id selects the WIN.INI section, so it has to be in place before the restore.
    // SetUp has already restored once from Kavolent::Design32, and this second restore must
    // replace those folders.
    kvtest::ProgramScope dxf(kv::ProgramId::Dxf, "Kavolent DXF Import");
    kv::ini_RestoreSettings();
    EXPECT_EQ(kv::settings().installFolder, dxfInstall + "/");
    EXPECT_EQ(kv::settings().settingsFile, dxfInstall + "/KVDESIGN.INI");
    EXPECT_EQ(kv::settings().bitmapFolder, "/srv/bitmaps/");
    EXPECT_EQ(kv::settings().helpFolder, dxfInstall + "/");
    EXPECT_EQ(kv::userName(), "Dxf User");
}

TEST_F(SettingsTest, FoldersAcceptBothSeparatorsAndEndWithOne) {
    // Backslashes become slashes and a final slash is added. The icon folder below already has one
    // and must not get a second.
    writeIni("Paths", "Sheet Directory", "C:\\Designs\\Sheets");
    writeIni("Paths", "Icon Directory", "/srv/icons/");
    // Used for the CD folder because the settings file has no CDPath. The maps folder then follows
    // it to /media/cdrom/MAPS/.
    win::WriteProfileString("Kavolent::Design32", "INSTDIR", "/media/cdrom");
    kv::ini_RestoreSettings();
    EXPECT_EQ(kv::settings().sheetFolder, "C:/Designs/Sheets/");
    EXPECT_EQ(kv::settings().iconFolder, "/srv/icons/");
    EXPECT_EQ(kv::settings().cdFolder, "/media/cdrom/");
    EXPECT_EQ(kv::settings().mapsFolder, "/media/cdrom/MAPS/");
    // An empty path stays empty: adding a slash would turn "not set" into the root folder.
    EXPECT_EQ(kv::AddBackslash(""), "");
    EXPECT_EQ(kv::AddBackslash("a\\b\\"), "a/b/");
}

TEST_F(SettingsTest, OffpageLabelStringIsBuiltAndWrittenOnlyWhenChanged) {
    kv::LoadPreferences();
    EXPECT_EQ(kv::GetOffpageLabelString(), "2:Offpage<55>%N<58>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
    // Asking for the built-in string must not store it. readIni returns "<missing>" because the
    // key does not exist.
    EXPECT_EQ(readIni("Miscellaneous", "Offpage Label String"), "<missing>");

    kv::SetOffpageLabelString("2:<55>[Arial; S=10 CENTER D=0 B=0 F=0]~");
    EXPECT_EQ(readIni("Miscellaneous", "Offpage Label String"), "2:<55>[Arial; S=10 CENTER D=0 B=0 F=0]~");

    // The value read at start is taken without being written back.
    writeIni("Miscellaneous", "Offpage Label String", "2:<58>[Arial; S=8 CENTER D=0 B=0 F=0]~");
    // Stands for a new program start: the string in memory goes, and the load has to pick up the
    // one just put in the file.
    kv::resetSettings();
    kv::ini_RestoreSettings();
    kv::LoadPreferences();
    EXPECT_EQ(kv::GetOffpageLabelString(), "2:<58>[Arial; S=8 CENTER D=0 B=0 F=0]~");
    // An empty string is not stored, so the file keeps the previous label.
    kv::SetOffpageLabelString("");
    EXPECT_EQ(readIni("Miscellaneous", "Offpage Label String"), "2:<58>[Arial; S=8 CENTER D=0 B=0 F=0]~");
}

TEST_F(SettingsTest, RecentListsReadEveryIndex) {
    writeIni("Recent Files", "Recent File 0", "/x.kds");
    writeIni("Recent Files", "Recent File 4", "/y.kds");
    writeIni("Recent Files", "Recent Palette 2", "/p.kdp");
    // One past the last of the five slots, so it is ignored. No count key is stored either: the
    // loader goes through the fixed indexes and leaves gaps empty.
    writeIni("Recent Files", "Recent File 5", "/beyond.kds");
    kv::LoadRecentFiles();
    const kv::ProgramSettings &s = kv::settings();
    EXPECT_EQ(s.strRecentFiles, (std::array<QString, 5>{"/x.kds", "", "", "", "/y.kds"}));
    EXPECT_EQ(s.strRecentPalettes, (std::array<QString, 5>{"", "", "/p.kdp", "", ""}));
}

TEST_F(SettingsTest, ARecentNameWithALineBreakIsTheOnlyEntryLost) {
    kv::LoadAllSettings();
    kv::ProgramSettings &s = kv::settings();
    s.gridSize = 10;
    // The file holds one key per line, so a value with a line break cannot be stored as it is. The
    // name in slot 1 is written empty, and the entries around it keep their index.
    s.strRecentFiles = {"/x.kds", "/two\nlines.kds", "", "", "/y.kds"};
    // A lone carriage return counts as a line break too.
    s.strRecentPalettes = {"/p\r.kdp", "/q.kdp", "", "", ""};
    EXPECT_NO_THROW(kv::SaveAllSettings());
    // A refused value must not be mistaken for a file that cannot be written, which would move the
    // settings to the per-user copy.
    EXPECT_EQ(s.settingsFile, iniPath());
    EXPECT_EQ(readIni("Miscellaneous", "Grid Size"), "10");
    EXPECT_EQ(readIni("Recent Files", "Recent File 0"), "/x.kds");
    // Empty, not "<missing>": the key is written, only its text is dropped.
    EXPECT_EQ(readIni("Recent Files", "Recent File 1"), "");
    EXPECT_EQ(readIni("Recent Files", "Recent File 4"), "/y.kds");
    EXPECT_EQ(readIni("Recent Files", "Recent File Count"), "5");
    EXPECT_EQ(readIni("Recent Files", "Recent Palette 0"), "");
    EXPECT_EQ(readIni("Recent Files", "Recent Palette 1"), "/q.kdp");
    EXPECT_TRUE(logged("Recent File 1 holds a line break"));
}

// A folder's name may hold a line break as a design's may; so may a text pasted into a field.
TEST_F(SettingsTest, AnyTextWithALineBreakIsTheOnlyEntryLost) {
    kv::LoadAllSettings();
    kv::ProgramSettings &s = kv::settings();
    // An ordinary value in the same save, to show that the bad texts do not stop the rest.
    s.gridSize = 10;
    s.sheetFolder = install() + "two\nlines/";
    s.PrintLayoutDefaults.LogoFilename = "/logo\r.bmp";
    s.strUserFieldTitle[0] = "Room\nNumber";
    // Saved directly after the bad title, so its arrival shows that the loop over the titles goes
    // on.
    s.strUserFieldTitle[1] = "Rack";
    EXPECT_NO_THROW(kv::SaveAllSettings());
    EXPECT_EQ(s.settingsFile, iniPath()) << "the settings file is kept";
    EXPECT_EQ(readIni("Miscellaneous", "Grid Size"), "10");
    EXPECT_EQ(readIni("Miscellaneous", "User Field 2 Title"), "Rack");
    // One text from each of three sections, because the rule must hold wherever a text is saved,
    // not only for the recent lists.
    const struct {
        const char *section, *key;
    } lost[] = {
        {"Paths", "Sheet Directory"},
        {"Print Headers", "Logo Filename"},
        {"Miscellaneous", "User Field 1 Title"},
    };
    for (const auto &entry : lost) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(readIni(entry.section, entry.key), "");
        EXPECT_TRUE(logged(QString::fromLatin1(entry.key) + " holds a line break"));
    }
}

TEST_F(SettingsTest, UnwritableInstallFolderSavesToThePerUserCopy) {
    // A file where the install folder should be: nothing can be written there.
    const QString blocked = m_run.root() + "/blocked";
    writeFile(blocked, "not a folder");
    // Replaces the path set by the fixture, and so has to come before the load, which takes the
    // install folder from here.
    win::WriteProfileString("Kavolent::Design32", "Path", blocked);
    kv::LoadAllSettings();
    kv::settings().gridSize = 10;
    kv::SaveAllSettings();

    const QString perUser = win::windowsDir() + "/KVDESIGN.INI";
    // The switch is remembered in the settings, so later writes go to the same copy.
    EXPECT_EQ(kv::settings().settingsFile, perUser);
    EXPECT_EQ(readIni("Miscellaneous", "Grid Size", perUser), "10");
    // The last key a save writes. Finding it shows that the whole save reached the copy, not only
    // the part after the first failure.
    EXPECT_EQ(readIni("Recent Files", "Recent File Count", perUser), "5");
    EXPECT_TRUE(logged("cannot write " + blocked + "/KVDESIGN.INI"));

    // The next start reads the per-user copy first.
    kv::resetSettings();
    // WIN.INI still names the blocked folder, yet the grid size of 10 returns, so the copy is
    // found without help from the previous run.
    kv::LoadAllSettings();
    EXPECT_EQ(kv::settings().settingsFile, perUser);
    EXPECT_EQ(kv::settings().gridSize, 10);
}

TEST_F(SettingsTest, UnknownDeviceDatabaseEndsTheProgram) {
    // SetUp has written this configuration, so it must go before the case can arise.
    QFile::remove(kvcomm::KVConfigurationPath());
    // The message comes first, then the program end, which the fixture turns into an exception.
    // Nothing after that point in the load runs.
    EXPECT_THROW(kv::kv_RestoreSettings(), kvtest::ProgramEnded);
    EXPECT_EQ(messages, QStringList{"Unable to locate Device Database."});

    // A configuration naming a file that is not there is no better.
    setDeviceDatabase(install() + "template.kdt");
    // Only the database file goes. The configuration still names it, so this covers the check for
    // existence rather than for a missing key.
    QFile::remove(install() + "template.kdt");
    // The list must then hold just the message of the second attempt.
    messages.clear();
    EXPECT_THROW(kv::LoadAllSettings(), kvtest::ProgramEnded);
    EXPECT_EQ(messages, QStringList{"Unable to locate Device Database."});
}

TEST_F(SettingsTest, DeviceDatabaseRevisionsAndTally) {
    // setDeviceDatabase creates the file but not its folder.
    QDir().mkpath(m_run.root() + "/db");
    setDeviceDatabase(m_run.root() + "/db/template.kdt");
    win::WriteProfileString("Kavolent::Tally", "Path", "/opt/tally");
    kv::kv_RestoreSettings();
    EXPECT_EQ(kv::settings().strDeviceDatabasePath, m_run.root() + "/db/template.kdt");
    EXPECT_EQ(kv::settings().deviceDatabaseFolder, m_run.root() + "/db/");
    EXPECT_EQ(kv::settings().strLastRevision, "3.1.0");
    EXPECT_EQ(kv::settings().lastCodeRevision, "3.1.0.0");
    // Follows from the Path entry in the Kavolent::Tally section of WIN.INI, written above.
    EXPECT_TRUE(kv::settings().tallyInstalled);
    EXPECT_EQ(kv::GetTallyPath(), "/opt/tally");

    // The revisions were loaded a moment ago. After the keys are gone, a second restore must clear
    // the old text and log the gap, not keep the earlier value.
    win::DeletePrivateProfileKey("Installation", "Last Revision", kvcomm::KVConfigurationPath());
    win::DeletePrivateProfileKey("Installation", "Code Revision", kvcomm::KVConfigurationPath());
    kv::kv_RestoreSettings();
    EXPECT_EQ(kv::settings().strLastRevision, "");
    EXPECT_TRUE(logged("last rev string invalid..."));
    EXPECT_TRUE(logged("last code rev string invalid..."));
}

TEST_F(SettingsTest, LongValuesAreReadWhole) {
    // Both texts run well past 255 characters, so a reader with a short fixed buffer would cut
    // them. They go through the preferences, the folder list, WIN.INI and ReadIniString.
    const QString label = "2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~" + QString(400, 'x');
    // Ends with a slash already, so the loader adds nothing and the comparisons can be exact.
    const QString folder = "/srv/" + QString(300, 'd') + "/";
    writeIni("Miscellaneous", "Offpage Label String", label);
    writeIni("Paths", "Sheet Directory", folder);
    win::WriteProfileString("Kavolent::Tally", "Path", folder);
    kv::ini_RestoreSettings();
    kv::LoadPreferences();
    EXPECT_EQ(kv::GetOffpageLabelString(), label);
    EXPECT_EQ(kv::settings().sheetFolder, folder);
    EXPECT_EQ(kv::GetTallyPath(), folder);
    EXPECT_EQ(kv::ReadIniString("Paths", "Sheet Directory", ""), folder);
}
