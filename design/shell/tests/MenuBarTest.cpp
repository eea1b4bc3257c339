// MenuBarTest.cpp - the bar at start: the stored layout, texts in English and Japanese,
// the accelerator removal, the program keys of WIN.INI and the start values.
#include "design/shell/MenuLayout.h"
#include "design/shell/MenuTexts.h"
#include "design/shell/tests/MenuFixture.h"
#include "foundation/RegistrySettings.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"
#include "platform/win/Profile.h"
#include "platform/win/Sounds.h"
#include "testing/EnvScope.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/WaitForFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>

using namespace kvshelltest;

namespace {

// The table pins down the edge cases. A parenthesised accelerator goes as a whole only when it
// ends the caption and has text before it: "X(&F)" becomes "X", but "(&F)" alone and "開く(&O)..."
// lose just the ampersand. A doubled mark leaves one, a later lone mark stays as in "Exit & go",
// and a mark at the very end is dropped.
TEST(StripAccelerator, DropsTheMarkOrAParenthesisedAccelerator) {
    const struct {
        const char *caption, *plain;
    } cases[] = {
        {"Save &As...", "Save As..."},
        {"&Open...", "Open..."},
        {"ファイル(&F)", "ファイル"},
        {"開く(&O)...", "開く(O)..."},
        {"A&&B", "A&B"},
        {"&&", "&"},
        {"No mark", "No mark"},
        {"", ""},
        {"(&F)", "(F)"},
        {"X(&F)", "X"},
        {"AB(&F)", "AB"},
        {"E&xit & go", "Exit & go"},
        {"Trailing&", "Trailing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // Both columns are decoded as UTF-8 because the table holds Japanese literals.
        EXPECT_EQ(StripAccelerator(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain));
    }
}

TEST(StoredLayout, HasEveryBandAndTheBarLevelCollection) {
    EXPECT_EQ(storedBandNames().size(), 59);
    EXPECT_EQ(barLevelToolNames().size(), 78);
    EXPECT_EQ(barLevelToolNames().first(), QStringLiteral("miFileNewDesignSheet"));
    EXPECT_EQ(barLevelToolNames().last(), QStringLiteral("miMarqueeAlignCenters"));
    // Putting the names into a set drops duplicates, so an unchanged size of 78 shows that no name
    // occurs twice.
    EXPECT_EQ(QSet<QString>(barLevelToolNames().begin(), barLevelToolNames().end()).size(), 78);
}

// Adds nothing to MenuTest but a suite name of its own, and is the base of the sound fixture
// further down.
class MenuBarTest : public MenuTest {};

// Checks the bar straight after init(), with no sheet open: the main menu is visible and those of
// the design and spreadsheet are not, though their bands exist already.
TEST_F(MenuBarTest, BuildsTheStoredLayoutInItsNoSheetState) {
    init();
    EXPECT_EQ(bar().bands().size(), 59u);
    EXPECT_EQ(bar().barToolNames(), barLevelToolNames());
    EXPECT_TRUE(band("mnuMain").visible());
    EXPECT_FALSE(band("mnuDesign").visible());
    EXPECT_FALSE(band("mnuSpreadsheet").visible());
    EXPECT_TRUE(band("tbDesign").visible());
    EXPECT_FALSE(band("tbDrawingTools").visible());
    EXPECT_EQ(band("tbDesign").toolNames().size(), 30);
    EXPECT_EQ(band("tbDesign").caption(), QStringLiteral("Design Toolbar"));
    EXPECT_EQ(band("tbDrawingTools").caption(), QStringLiteral("Drawing Tools"));
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("MDIForm1"));
    // A tool opens its band, and the same band is opened from several menus.
    EXPECT_EQ(tool("mnuSpreadsheet", "miSpreadsheetFile").subBand(), &band("mnuDesignFile"));
    // Addresses are compared, so this shows that several tools open one shared band and not copies
    // of it. A change to mnuDesignFile is therefore seen from each menu that opens it.
    EXPECT_EQ(tool("mnuDesign", "miDesignFile").subBand(), &band("mnuDesignFile"));
    EXPECT_EQ(tool("tbDesign", "miUtilities").subBand(), &band("mnuDesignUtilities"));
    EXPECT_TRUE(tool("mnuMorphSelectedDevice", "miMorphReplaceSelectedDevice").isCombo());
    EXPECT_EQ(tool("mnuMorphSelectedDevice", "miMorphReplaceSelectedDevice").width(), 200);
    // The sheet commands are hidden without a sheet.
    for (const char *name : {"miFileSave", "miEditCut", "miViewZoomIn", "miModeSelect", "miEditFind"})
        EXPECT_FALSE(bar().tool(QLatin1String(name))->visible()) << name;
    // The bar's click reaches the main window's click handler.
    program->commands = &commands;
    // The recorder is attached just before this click, so the list must hold this one command and
    // nothing else.
    click(tool("mnuMainFile", "miFileOpen"));
    EXPECT_EQ(commands.dispatched, QStringList{QStringLiteral("miFileOpen")});
}

// Covers texts with separate parts and texts with only one. With a single part the caption keeps
// its accelerator mark, while description and tooltip repeat it without the mark: "&Top Level"
// gives "Top Level" twice. For miMarqueeAlignTops the three texts all differ.
TEST_F(MenuBarTest, ThreePartTextsGiveCaptionDescriptionAndTooltip) {
    init();
    const struct {
        const char *band, *tool, *caption, *description, *tooltip;
    } cases[] = {
        {"mnuDesignFile", "miFileOpen", "&Open...", "Opens a Design Sheet", "Open"},
        {"mnuDesignFile", "miFileSaveAs", "Save &As...", "Save a Design Sheet under a different name",
         "Save As"},
        {"mnuMain", "miMainFile", "&File", "File", "File"}, // one part: the plain caption
        {"mnuDesignEdit", "miEditDraw", "Draw", "Draw", "Draw"},
        {"mnuScreen", "miScreenGoToTopLevel", "&Top Level", "Top Level", "Top Level"},
        {"mnuDesignView", "miScreenGoToTopLevel", "Go to Top Le&vel", "Go to Top Level", "Go to Top Level"},
        {"tbDesign", "miUtilities", "&Tools", "Tools", "Tools"},
        {"mnuDrawing", "miDrawRoundedRectangle", "R&ounded Rectangle", "Rounded Rectangle",
         "Rounded Rectangle"},
        {"tbDrawingTools", "miDrawRoundedRectangle", "Rounded Rectangle", "Rounded Rectangle",
         "Rounded Rectangle"},
        {"mnuDesignEdit", "miOffpageEdit", "Offpag&e", "Offpage", "Offpage"},
        {"mnuDesignUtilities", "miUtilitiesEmulink", "&Emulink", "Emulink", "Emulink"},
        {"mnuMarqueeAlign", "miMarqueeAlignTops", "&Tops", "Align Tops", "AlignTops"},
        {"mnuDeviceCustom", "miDeviceCustom5", "Choice 4", "Choice 4", "Choice 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        // Looked up by band as well as name, because the same tool name can carry different texts:
        // miScreenGoToTopLevel is "&Top Level" in mnuScreen and "Go to Top Le&vel" in
        // mnuDesignView.
        const bars::Tool &t = tool(c.band, c.tool);
        EXPECT_EQ(t.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(t.description(), QString::fromUtf8(c.description));
        EXPECT_EQ(t.tooltip(), QString::fromUtf8(c.tooltip));
    }
    EXPECT_EQ(menus().strZoomInToolTip, QStringLiteral("Zoom In"));
    EXPECT_EQ(menus().strZoomOutDescription, QStringLiteral("Zoom Out"));
}

TEST_F(MenuBarTest, JapaneseTextsComeFromTheJapaneseTable) {
    kvtest::EnvScope language("KV_LANG", "ja");
    // The language variable is set first and the table reset after it, so that the texts are
    // loaded again for Japanese before init() reads them.
    kv::StringTable::reset();
    // The string table is shared by the whole process. Resetting it from a destructor covers every
    // way out of the test, so that Japanese texts are not left loaded for the tests that follow.
    struct TableBack {
        ~TableBack() { kv::StringTable::reset(); }
    } back;
    init();
    // The caption keeps "(&F)" for the menu, while the tooltip of the same tool loses the whole
    // parenthesis.
    EXPECT_EQ(tool("mnuMain", "miMainFile").caption(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(tool("mnuMain", "miMainFile").tooltip(), QStringLiteral("ファイル"));
    EXPECT_EQ(tool("mnuDesignFile", "miFileOpen").caption(), QStringLiteral("開く(&O)..."));
    EXPECT_EQ(tool("mnuDesignFile", "miFileOpen").description(), QStringLiteral("デザイン シートを開きます"));
    EXPECT_EQ(band("tbDesign").caption(), kv::ResFirstLine(2807));
    // Comparing with the resource alone would also pass if both sides had fallen back to English,
    // so the English text is ruled out separately. The customise words below are checked the same
    // way.
    EXPECT_NE(band("tbDesign").caption(), QStringLiteral("Design Toolbar"));
    // The resource holds several words separated by semicolons; section 0 is the first of them.
    EXPECT_EQ(bar().customizeWords().value(0), kv::GetResString(3610).section(u';', 0, 0));
    EXPECT_NE(bar().customizeWords().value(0), QStringLiteral("Configure Toolbars"));
}

// Only the whole word "yes", in upper or lower case, turns customising on. "Y", an empty value and
// "YES " with a trailing blank leave it off. The one switch decides the customise entry, the demos
// entry, the toolbar restore and the band flags together.
TEST_F(MenuBarTest, TheCustomiseEntryAndDemosFollowShowDemos) {
    const struct {
        const char *value;
        bool customize;
    } cases[] = {{"YES", true}, {"yes", true}, {"NO", false}, {"", false}, {"YES ", false}, {"Y", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        win::WriteProfileString(QStringLiteral("Kavolent::Design32"), QStringLiteral("SHOWDEMOS"),
                                QLatin1String(c.value));
        win::WriteProfileString(QStringLiteral("Kavolent::Design32"), QStringLiteral("DEMO"),
                                QStringLiteral("demo.hlp"));
        // A new program for each case, built after the keys are written, so that nothing is
        // carried over from the previous pass. The new object has to be given its neighbours again
        // before the menu bar is set up.
        program = std::make_unique<modKVDesign>();
        program->menus.neighbours = &neighbours;
        // A listed toolbar without its file is pruned by the restore, which runs only
        // when customising is on.
        kv::SaveSettingValue(QStringLiteral("Toolbars"), QStringLiteral("Bands"), QStringLiteral("tbBand1"));
        menus().InitMenuBar();
        EXPECT_EQ(menus().booCustomizeToolbars, c.customize);
        EXPECT_EQ(bar().tool(QStringLiteral("miViewConfigureToolbars"))->visible(), c.customize);
        EXPECT_EQ(tool("mnuDesignView", "miViewConfigureToolbars").visible(), c.customize);
        EXPECT_EQ(tool("mnuHelp", "miHelpFeatureDemos").visible(), c.customize);
        // With customising on, the restore finds no file for tbBand1 and empties the list; with it
        // off the list is left as written.
        EXPECT_EQ(kv::ReadSetting(QStringLiteral("Toolbars"), QStringLiteral("Bands"), QString()),
                  c.customize ? QString() : QStringLiteral("tbBand1"));
        // The mask picks out the three bits 0x10, 0x20 and 0x40, which must be on together or off
        // together; other flags of the band are ignored.
        EXPECT_EQ(band("tbDesign").flags() & 0x70, c.customize ? 0x70 : 0);
        // The bar's own customise menu is cancelled unless customising is on.
        EXPECT_EQ(bar().PreCustomizeMenu(), !c.customize);
    }
}

// The keys are written before init(), which reads them. Each one stands for a different kind of
// value: an overlong path, an empty value, blanks only, trailing blanks, a word as a switch, and a
// Windows folder.
TEST_F(MenuBarTest, ProgramKeysAreReadWholeAndEnableTheirTools) {
    // 5 + 120 + 10 characters make 135, well past the 100 at which a short read buffer would cut
    // the path.
    const QString longPath = QStringLiteral("/opt/") + QString(120, u'p') + QStringLiteral("/subnetter");
    const auto write = [](const char *section, const char *key, const QString &value) {
        win::WriteProfileString(QLatin1String(section), QLatin1String(key), value);
    };
    write("Kavolent::Design32", "SUBNETTER", longPath);
    write("Kavolent::Design32", "GROUNDVWD", QString());
    // A value of blanks counts as no program, so PlanLens is reported as not installed and its
    // export tool is disabled.
    write("Kavolent::Design32", "PLANLENS", QStringLiteral("  "));
    // Trailing blanks are removed from the path, and the tool becomes visible because a program
    // name remains.
    write("Kavolent::Design32", "EMULINK", QStringLiteral("/opt/emulink   "));
    write("Kavolent::Design32", "REPORTS", QStringLiteral("true"));
    write("Kavolent::Tally", "Path", QStringLiteral("C:\\Tally"));
    init();
    EXPECT_EQ(menus().strSubnetterProgram, longPath); // never cut at 100 characters
    EXPECT_EQ(menus().strEmulinkProgram, QStringLiteral("/opt/emulink"));
    EXPECT_TRUE(menus().strPlanlensProgram.isEmpty());
    // This key names a folder, not a program: backslashes become slashes and the program's name is
    // added to it.
    EXPECT_EQ(menus().strTallyProgram, QStringLiteral("C:/Tally/kvtally"));
    EXPECT_TRUE(menus().booReportsEnabled);
    EXPECT_FALSE(menus().booPlanlensInstalled);
    EXPECT_TRUE(menus().booEmulinkInstalled);
    EXPECT_FALSE(bar().tool(QStringLiteral("miUtilitiesGroundviewDesigner"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miUtilitiesTally"))->enabled());
    EXPECT_FALSE(bar().tool(QStringLiteral("miUtilitiesPlanlensExport"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miUtilitiesReports"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miUtilitiesEmulink"))->visible());

    // A folder with or without a final slash gives the same path, with no doubled slash. An empty
    // folder gives an empty program, not "/kvtally".
    const struct {
        const char *path, *program;
    } tallies[] = {{"/opt/tally/", "/opt/tally/kvtally"}, {"/opt/tally", "/opt/tally/kvtally"}, {"", ""}};
    for (const auto &t : tallies) {
        SCOPED_TRACE(t.path);
        write("Kavolent::Tally", "Path", QLatin1String(t.path));
        // The path is worked out while the menu bar is set up, so a changed key needs a new
        // program and a new InitMenuBar().
        program = std::make_unique<modKVDesign>();
        program->menus.InitMenuBar();
        EXPECT_EQ(program->menus.strTallyProgram, QLatin1String(t.program));
    }
}

// Checks tools whose start state does not depend on a sheet. This test writes no REPORTS key, so
// Reports stays disabled, in contrast to the test of the program keys above.
TEST_F(MenuBarTest, StartValuesHideWhatReachesNothing) {
    init();
    EXPECT_FALSE(tool("mnuDesignFile", "miFileSaveall").visible()); // reaches no command
    EXPECT_FALSE(tool("mnuDesignView", "miViewLogicalPictures").visible());
    EXPECT_FALSE(tool("mnuHelp", "miHelpHowTo").visible());
    EXPECT_FALSE(tool("mnuHelp", "miHelpCustom").visible());
    EXPECT_FALSE(tool("mnuDevice", "miDeviceShowPicture").visible());
    EXPECT_FALSE(tool("mnuMainFile", "miFileRecent1").visible()); // filled by the recent list
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditCopyImage"))->enabled());
    EXPECT_FALSE(bar().tool(QStringLiteral("miUtilitiesReports"))->enabled());
}

TEST_F(MenuBarTest, ToolbarToolsHavePictures) {
    init();
    for (const char *name : {"tbDesign", "tbDrawingTools"}) {
        for (const auto &t : band(name).tools()) {
            SCOPED_TRACE(t->name().toStdString());
            EXPECT_FALSE(t->icon().isNull());
            // An icon made from a file name is not null even when the file cannot be loaded, so a
            // pixmap is drawn as well to show that there is a real picture.
            EXPECT_FALSE(t->icon().pixmap(16, 16).isNull());
        }
    }
}

// The set-up tools/run makes in an empty settings folder: Utilities > Reports is enabled,
// Tools > Device Import finds this build's wizard in the install folder, and the DXF and
// splash servers can be started through the bus.
TEST_F(MenuBarTest, AFreshRunSetUpEnablesReportsAndReachesEveryProgram) {
    QTemporaryDir dataHome; // the bus activation files go here, not to the user's own folder
    // Starts from the test's own environment, so the script sees the same settings folder as the
    // program; only the data folder is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    QProcess setUp;
    setUp.setProcessEnvironment(environment);
    setUp.start(QStringLiteral("bash"), {kvtest::sourceDir() + "/tools/prepare-rundir", kvtest::buildDir()});
    // Also false when the process could not be started or takes longer than 60 seconds. Both
    // checks are asserted because what follows relies on a finished set-up.
    ASSERT_TRUE(setUp.waitForFinished(60000));
    ASSERT_EQ(setUp.exitCode(), 0) << setUp.readAllStandardError().toStdString();
    // Set before init(), so that the wizard's path is worked out from the folder the script has
    // just filled.
    kv::settings().installFolder = qEnvironmentVariable("KV_WINDIR") + QStringLiteral("/Draftwell/");
    init();
    EXPECT_TRUE(menus().booReportsEnabled);
    EXPECT_TRUE(bar().tool(QStringLiteral("miUtilitiesReports"))->enabled());
    const QFileInfo wizard(menus().strDeviceImportProgram);
    EXPECT_TRUE(wizard.isExecutable()) << wizard.filePath().toStdString();
    // Canonical paths resolve links, so a link in the install folder counts as this build's
    // wizard. Two missing files would both give an empty path and compare equal, which is why the
    // wizard is checked as executable first.
    EXPECT_EQ(wizard.canonicalFilePath(),
              QFileInfo(kvtest::buildDir() + "/bin/kvimport").canonicalFilePath());
    for (const char *service : {"KVDXFImport.DXF.service", "KVSplash.Splash.service"})
        EXPECT_TRUE(QFileInfo::exists(dataHome.filePath(QStringLiteral("dbus-1/services/") + service)))
            << service;
}

// The sound player is a script that writes the sound it was asked for.
class MenuBarEventsTest : public MenuBarTest {
protected:
    // Installs the script as the sound player for the tests of this fixture. It writes its first
    // argument to a ".part" file and then renames it, so the ".played" file appears only when
    // complete and a waiting test cannot read half of it. The shell's $0 is the script's own path,
    // which is why m_played is that path with ".played" added.
    MenuBarEventsTest() {
        const QString player = run.path("player.sh");
        kvtest::writeFile(player, "#!/bin/sh\necho \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.played\"\n");
        // A newly written file is not executable, so the owner's execute permission has to be
        // added before it can be run as a program.
        QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        win::setSoundPlayer(player);
        m_played = player + ".played";
    }
    // The player is a setting of the whole process, so it is cleared here; later tests would
    // otherwise still call this fixture's script.
    ~MenuBarEventsTest() override { win::setSoundPlayer({}); }
    // The sound is played by a separate process, so the result has to be waited for. If no file
    // appears the result is empty, and the caller's comparison fails instead of hanging. Trimming
    // removes the newline that echo adds.
    QByteArray played() const {
        return kvtest::waitForFile(m_played) ? kvtest::readFile(m_played).trimmed() : QByteArray();
    }
    // Text of the main window's status panel, read afresh on each call.
    QString status() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }

private:
    QString m_played;
};

TEST_F(MenuBarEventsTest, AnOpenMenuSoundsHoldsTheKeysAndDescribesTheItemUnderThePointer) {
    init();
    // Checked before the menu opens, so that the later true can only come from the popup.
    EXPECT_FALSE(form().menuBarHasFocus());
    bars::Band &file = band("mnuMainFile");
    file.popup(QPoint(40, 50));
    ASSERT_TRUE(file.menu()->isVisible());
    EXPECT_EQ(played(), "--id=menu-popup");
    EXPECT_TRUE(form().menuBarHasFocus()) << "the drawing form leaves the arrow keys to the menu";

    // Emits the action's hovered signal directly, so the test does not depend on where the real
    // pointer is.
    file.tool(QStringLiteral("miFileOpen"))->action()->hover();
    EXPECT_EQ(status(), QStringLiteral("Opens a Design Sheet"));
    // Closing has to undo both effects: the description is cleared and the menu no longer claims
    // the keys, so the drawing form can use the arrow keys again.
    file.menu()->close();
    EXPECT_EQ(status(), QString());
    EXPECT_FALSE(form().menuBarHasFocus());
}

} // namespace
