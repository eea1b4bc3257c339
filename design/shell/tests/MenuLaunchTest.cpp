// MenuLaunchTest.cpp - programs started from the Utilities, Tools, Help and device menus
// (their arguments as a started script receives them, the status texts), the custom
// entries the menus show, and the help topics each Help entry opens.
#include "design/shell/tests/MenuFixture.h"

#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/PathText.h"
#include "platform/win/Launch.h"
#include "testing/WaitForFile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWhatsThis>

using namespace kvshelltest;

namespace {

// The tests start real processes. A small shell script stands in for the configured program, and a
// test learns what was passed by waiting for the file the script leaves behind.
class MenuLaunchTest : public MenuTest {
protected:
    // A program that writes the number of its arguments, then each on a line, to
    // "args.out" in its working folder.
    QString argumentRecorder(const QString &name = QStringLiteral("record-args")) {
        const QString path = run.path(QStringLiteral("programs/") + name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The count goes first because the lines alone can't tell one argument with a line feed
        // from two. Writing to args.part and renaming it means a waiting reader never meets a
        // half-written args.out. The relative names also make the launch depend on the right
        // working folder.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > args.part && mv args.part args.out\n");
        script.close();
        // The execute permission is what lets the system start the script as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Output left by an earlier launch would satisfy the wait at once and hide a program that
        // never started.
        QFile::remove(recorded());
        return path;
    }
    QString recorded() const { return run.path(QStringLiteral("programs")) + QStringLiteral("/args.out"); }
    // The arguments the recorder received; nullopt when it never wrote them.
    std::optional<QStringList> receivedArguments() {
        // nullopt means that nothing arrived, while an empty list means that the program ran
        // without arguments. Tests that compare with QStringList() thus also prove that the launch
        // took place.
        if (!kvtest::waitForFile(recorded()))
            return std::nullopt;
        QFile file(recorded());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // For one argument "plain" the file holds "1", "plain" and a closing line feed. Splitting
        // gives "1", "plain" and an empty piece; dropping the last and taking the first leaves
        // just "plain".
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast(); // behind the last line feed
        const int count = lines.takeFirst().toInt();
        // Removing the file once it is read makes the next call wait for a new launch.
        QFile::remove(recorded());
        // A single argument may span lines.
        if (count == 1)
            return QStringList{lines.join(u'\n')};
        // With two or more arguments this holds only if none of them contains a line feed. Without
        // arguments the count is 0 and no lines remain.
        EXPECT_EQ(lines.size(), count);
        return lines;
    }
    QString status() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }
};

TEST_F(MenuLaunchTest, ACustomProgramGetsAFieldValueAsExactlyOneArgument) {
    init();
    const QString program = argumentRecorder();
    // A shell that interpreted one of the values below would create this file, so its absence at
    // the end shows that the values were passed on as plain text.
    const QString marker = run.path(QStringLiteral("programs")) + QStringLiteral("/shell-ran");
    // Each value would be changed or split by some form of command-line handling: repeated and
    // trailing blanks, quotes, shell syntax, a line feed, a leading dash, and characters outside
    // ASCII.
    const QString values[] = {QStringLiteral("plain"),
                              QStringLiteral("with  two blanks "),
                              QStringLiteral("quote\" and 'single'"),
                              QStringLiteral("x; touch ") + marker,
                              QStringLiteral("$(touch ") + marker + u')',
                              QStringLiteral("first line\nsecond line"),
                              QStringLiteral("-leading dash"),
                              QStringLiteral("ネットワーク機器")};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        menus().LaunchCustomProgram(program, {value});
        // Comparing with a one-element list checks both the text and that it wasn't split. Reading
        // the result also waits for the script, so the next round doesn't overlap with this one.
        EXPECT_EQ(receivedArguments(), QStringList{value});
        EXPECT_EQ(status(), QStringLiteral("Program %1 has been launched.").arg(program));
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(MenuLaunchTest, TheDeviceEntryPassesTheConfiguredFieldOfTheActiveDevice) {
    init();
    cDesignSheet *design = program->OpenDesignSheet();
    cSheetWindow &top = *design->TopSheet();
    form().mdiArea()->setActiveSubWindow(top.DesignForm()->subWindow());
    settle();
    cScreenObject *device = top.AddNewDeviceByRowID(1, 2000, 2000);
    ASSERT_TRUE(device);
    // The launch takes its value from the active item of the active sheet, so both the window and
    // the device have to be made active before the command is dispatched.
    top.setObjActiveItem(device);
    // The first field that has a value on this device.
    int field = -1;
    QString value;
    // The loop ends as soon as a value is found, and field is set in the same round, so the two
    // belong together. If none of the 60 fields has a value, the assertion below stops the test.
    for (int i = 0; i < 60 && value.isEmpty(); ++i) {
        value = program->labels.FieldValue(i, *device).toString();
        field = i;
    }
    ASSERT_FALSE(value.isEmpty());
    kv::ProgramSettings &s = kv::settings();
    // The settings count from zero and the menu entries from one, so index 4 belongs to
    // miDeviceCustom5.
    s.strDeviceLaunchProgram[4] = argumentRecorder();
    s.intDeviceLaunchParameter[4] = field;
    menus().DispatchCommand(QStringLiteral("miDeviceCustom5"));
    EXPECT_EQ(receivedArguments(), QStringList{value});

    // No field: the program starts without arguments.
    s.intDeviceLaunchParameter[4] = -1;
    // The recorder is still configured and its earlier output was removed when read, so an empty
    // list here comes from a second, separate launch.
    menus().DispatchCommand(QStringLiteral("miDeviceCustom5"));
    EXPECT_EQ(receivedArguments(), QStringList());
}

TEST_F(MenuLaunchTest, AProgramThatCannotStartIsReportedWithItsCode) {
    init();
    const QString missing = run.path(QStringLiteral("programs/no-such-tool"));
    const QString plainFile = run.path(QStringLiteral("programs/notes.unknownkind"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // file exists but can't be run, which sets this case apart from the missing one.
    QFile(plainFile).open(QIODevice::WriteOnly);
    // With an opener that doesn't exist, the plain file can't be handed over to a desktop program,
    // and the launch has to fail on every machine.
    win::setDocumentOpener(QStringLiteral("/nonexistent/opener"));
    const struct {
        QString program;
        int code;
    } cases[] = {{missing, 2}, {plainFile, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        kv::settings().strToolLaunchProgram[0] = c.program;
        menus().DispatchCommand(QStringLiteral("miToolsCustom1"));
        // The whole text is compared, so nothing may follow the colon and blank. Both sides are
        // turned into std::string to make a failed comparison readable.
        EXPECT_EQ(
            status().toStdString(),
            QStringLiteral("Error launching program %1. %2: ").arg(c.program).arg(c.code).toStdString());
    }
    // The opener is set through a free function and would outlast this test. The checks before
    // this line are all EXPECT, so a failure there doesn't skip the reset.
    win::setDocumentOpener(QString());
}

TEST_F(MenuLaunchTest, UtilitiesShowTheirOwnStatusTexts) {
    init();
    openDrawing();
    const QString tool = argumentRecorder();
    const QString missing = run.path(QStringLiteral("programs/missing"));
    // The utilities run in the folder of the program files, Tally in its own.
    kv::settings().executablesFolder = kv::settings().tallyFolder = kv::PathOnly(tool);
    States &states = program->model.states;
    // A known mode is set first, so that leaving ST_Working further down has a definite state to
    // come back to.
    states.SetState(ST_META_SELECT);
    // The pointer to member picks the program setting that belongs to each entry. The texts differ
    // between entries in capitals and closing full stop and are compared exactly, so they mustn't
    // be made uniform here alone.
    const struct {
        const char *entry;
        QString modMenuBar::*program;
        const char *started, *failed;
    } cases[] = {
        {"miUtilitiesSubnetter", &modMenuBar::strSubnetterProgram, "Kavolent Subnetter loaded.",
         "Error launching Kavolent Subnetter."},
        {"miUtilitiesGroundviewDesigner", &modMenuBar::strGroundviewProgram,
         "Kavolent Groundview Utility loaded.", "Error launching Kavolent Groundview."},
        {"miUtilitiesPlanlensExport", &modMenuBar::strPlanlensProgram, "Kavolent Planlens Export Loaded.",
         "Error launching Kavolent Planlens Export"},
        {"miUtilitiesEmulink", &modMenuBar::strEmulinkProgram, "Kavolent Emulink Loaded.",
         "Error launching Kavolent Emulink."},
        {"miUtilitiesTally", &modMenuBar::strTallyProgram, "Kavolent Tally loaded.",
         "Error launching Kavolent Tally."},
        {"miUtilitiesDeviceImport", &modMenuBar::strDeviceImportProgram, "Kavolent Device Import loaded.",
         "Error launching Kavolent Device Import."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        menus().*c.program = tool;
        // Each round starts in the working state, and the command has to give the select state
        // back once the program is started.
        states.SetState(ST_Working);
        menus().DispatchCommand(QLatin1String(c.entry));
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_EQ(status(), QLatin1String(c.started));
        // The wait inside also makes sure that the script has finished before the setting is
        // pointed at the missing program.
        EXPECT_EQ(receivedArguments(), QStringList()); // never with arguments
        menus().*c.program = missing;
        menus().DispatchCommand(QLatin1String(c.entry));
        EXPECT_EQ(status(), QLatin1String(c.failed));
    }
}

TEST_F(MenuLaunchTest, OnlyConfiguredCustomEntriesAreShownUnderTheirCaptions) {
    // These are set before the menus are first built, so the first display already has to respect
    // them; index 2 is the third entry.
    kv::ProgramSettings &s = kv::settings();
    s.strToolLaunchProgram[2] = QStringLiteral("/opt/tools/three");
    s.strToolLaunchCaption[2] = QStringLiteral("&Third Tool");
    init();
    openDrawing();
    menus().RefreshMenuState();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(tool("mnuToolsCustom", qPrintable(QStringLiteral("miToolsCustom%1").arg(n))).visible(),
                  n == 3);
        EXPECT_FALSE(tool("mnuHelpCustom", qPrintable(QStringLiteral("miHelpCustom%1").arg(n))).visible());
        EXPECT_FALSE(
            tool("mnuDeviceCustom", qPrintable(QStringLiteral("miDeviceCustom%1").arg(n))).visible());
    }
    EXPECT_EQ(tool("mnuToolsCustom", "miToolsCustom3").caption(), QStringLiteral("&Third Tool"));
    // An entry that opens a custom sub-menu is shown when at least one program is configured under
    // it, and hidden when its sub-menu would be empty.
    EXPECT_TRUE(tool("mnuDesignTools", "miToolsCustom").visible());
    EXPECT_FALSE(tool("mnuHelp", "miHelpCustom").visible());
    EXPECT_FALSE(tool("mnuDevice", "miDeviceCustom").visible());

    s.strCustomHelpProgram[4] = QStringLiteral("/opt/help/five");
    s.strCustomHelpCaption[4] = QStringLiteral("Site &Handbook");
    // Changed settings reach the menus through a refresh. The one configured help program must
    // bring up both its own entry and the one that opens the sub-menu.
    menus().RefreshMenuState();
    EXPECT_TRUE(tool("mnuHelp", "miHelpCustom").visible());
    EXPECT_TRUE(tool("mnuHelpCustom", "miHelpCustom5").visible());
    EXPECT_EQ(tool("mnuHelpCustom", "miHelpCustom5").caption(), QStringLiteral("Site &Handbook"));
}

TEST_F(MenuLaunchTest, TheFifthEntryOfEachKindLaunchesItsOwnProgram) {
    init();
    kv::ProgramSettings &s = kv::settings();
    for (const char *entry : {"miToolsCustom5", "miHelpCustom5"}) {
        SCOPED_TRACE(entry);
        // The recorder is named after the entry, so the status text shows which program was
        // started.
        const QString program = argumentRecorder(QLatin1String(entry));
        // Both settings are emptied before one of them is filled. An entry that read the other
        // kind's setting would then start nothing, and the wait for its output would fail.
        s.strToolLaunchProgram[4] = s.strCustomHelpProgram[4] = QString();
        (QLatin1String(entry) == QLatin1String("miToolsCustom5") ? s.strToolLaunchProgram[4]
                                                                 : s.strCustomHelpProgram[4]) = program;
        menus().DispatchCommand(QLatin1String(entry));
        EXPECT_EQ(receivedArguments(), QStringList());
        EXPECT_EQ(status(), QStringLiteral("Program %1 has been launched.").arg(program));
    }
}

TEST_F(MenuLaunchTest, EachHelpEntryOpensItsTopic) {
    init();
    // The order of the rows matters too: Contents comes just before Search, so the window must
    // drop the contents view when the search is opened, and drop the search again for the topic
    // after it.
    const struct {
        const char *entry;
        const char *file;
        int context;
        bool contents, search;
    } cases[] = {
        {"miHelpContents", "KVDESIGN.HLP", 0, true, false},
        {"miHelpSearch", "KVDESIGN.HLP", 0, false, true},
        {"miHelpHowTo", "KVDESIGN.HLP", 300, false, false},
        {"miHelpTutorial", "KVTUTOR.HLP", 200, true, false},
        {"miHelpTechnicalReference", "KVTech.HLP", 100, true, false},
        {"miHelpGlossary", "KVGLOSS.HLP", 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        menus().DispatchCommand(QLatin1String(c.entry));
        // The window is fetched again in each round and checked for null before use, since the
        // test doesn't assume that one window serves all entries.
        kv::HelpWindow *help = kv::helpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->helpFile(), QLatin1String(c.file));
        EXPECT_EQ(help->context(), c.context);
        EXPECT_TRUE(help->topicFound());
        EXPECT_EQ(help->contentsShown(), c.contents);
        EXPECT_EQ(help->searchShown(), c.search);
    }
    EXPECT_EQ(kv::helpWindow()->parentWidget(), &form());
}

TEST_F(MenuLaunchTest, F1InTheMainWindowOpensTheHelpContents) {
    init();
    // Qt delivers shortcuts in the active window only, so the key must wait until the window
    // system has activated the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // The key goes to the widget with the focus, as a real key press would; without one the form
    // itself receives it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form(), Qt::Key_F1);
    kv::HelpWindow *help = kv::helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->helpFile(), kv::kDesignHelpFile);
    // F1 opens the file at context 11000, while the Contents entry of the menu expects context 0,
    // so the two ways in aren't interchangeable.
    EXPECT_EQ(help->context(), 11000);
    EXPECT_TRUE(help->topicFound());
}

TEST_F(MenuLaunchTest, TheSearchFindsTopicsByTheFirstLettersOfAKeyword) {
    init();
    menus().DispatchCommand(QStringLiteral("miHelpSearch"));
    kv::HelpWindow *help = kv::helpWindow();
    ASSERT_NE(help, nullptr);
    auto *keyword = help->findChild<QLineEdit *>(QStringLiteral("txtKeyword"));
    auto *list = help->findChild<QListWidget *>(QStringLiteral("lstTopics"));
    ASSERT_TRUE(keyword && list);
    // Typing key by key lets the list follow each letter. Upper-case "HOW" must select "how to",
    // so the search ignores case and needs only the beginning of the keyword.
    QTest::keyClicks(keyword, QStringLiteral("HOW"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("how to"));
    // Return opens the selected topic, here the same context 300 that the miHelpHowTo entry leads
    // to.
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_EQ(help->context(), 300);

    // A key no keyword begins with leaves nothing to open.
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("zzz"));
    EXPECT_EQ(list->currentItem(), nullptr);
    QTest::keyClick(keyword, Qt::Key_Return);
    // Return without a selected topic must leave the window where it was, so the context is still
    // the 300 opened before.
    EXPECT_EQ(help->context(), 300);
}

TEST_F(MenuLaunchTest, AMissingHelpFileGivesAMessageAndWhatsThisEntersItsMode) {
    init();
    // Nothing in this test creates the file, so the topic can't be found. The help window must
    // exist all the same, and the failure is logged.
    menus().strFeatureDemoFile = run.path(QStringLiteral("demos")) + QStringLiteral("/DEMO.HLP");
    menus().DispatchCommand(QStringLiteral("miHelpFeatureDemos"));
    ASSERT_NE(kv::helpWindow(), nullptr);
    EXPECT_FALSE(kv::helpWindow()->topicFound());
    EXPECT_TRUE(logged(QStringLiteral("not found")));

    menus().DispatchCommand(QStringLiteral("miHelpWhatsThis"));
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // The mode belongs to the whole application and would carry over into the tests that run after
    // this one.
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(MenuLaunchTest, PortManagementIsDisabledInTheSpreadsheetView) {
    init();
    frmChild *drawing = openDrawing();
    // The reference is kept across the change of form: the same tool is enabled for the drawing
    // and disabled once openGrid() has set and refreshed the menus for the grid.
    const bars::BarTool &portManagement = *bar().tool(QStringLiteral("miUtilitiesPortReconciliation"));
    EXPECT_TRUE(portManagement.enabled());
    openGrid(drawing);
    EXPECT_FALSE(portManagement.enabled());
}

TEST_F(MenuLaunchTest, TheReportsEntryAppearsWithTheReportsWindow) {
    init();
    frmChild *drawing = openDrawing();
    EXPECT_FALSE(tool("mnuDesignUtilities", "miUtilitiesReports").visible());
    // The menus learn of the reports window through hasReportForm(), and changing the flag alone
    // shows nothing until they are set up again below.
    neighbours.reports = true;
    openGrid(drawing); // a change of form brings the menus up again
    EXPECT_TRUE(tool("mnuDesignUtilities", "miUtilitiesReports").visible());
    neighbours.calls.clear();
    // The window's activation sets its mode; closing it gives the previous mode back.
    States &states = program->model.states;
    // Select is set first as the mode to return to, and the reports mode goes on top of it. The
    // recorder's ShowReportForm() returns at once, so when the command ends the state must be
    // ST_Select again.
    states.SetState(ST_META_SELECT);
    states.SetState(ST_InsideReports);
    // Proves that the panel did show the reports mode; otherwise the last check, that it no longer
    // does, would pass without meaning anything.
    ASSERT_EQ(control<QLabel>(QStringLiteral("Panel4"))->text(), QStringLiteral("Reports"));
    menus().DispatchCommand(QStringLiteral("miUtilitiesReports"));
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("ShowReportForm")});
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_NE(control<QLabel>(QStringLiteral("Panel4"))->text(), QStringLiteral("Reports"));
}

} // namespace
