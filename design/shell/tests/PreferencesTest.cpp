// The Options dialog driven by its controls' names: the settings its small tabs edit
// round-trip through KVDESIGN.INI, leaving a tab applies it, Cancel drops only the
// current tab's edits, and bad autosave texts and grid sizes are made sound.
#include "design/sheet/bench/BenchSheets.h"
#include "design/shell/ProgramChooser.h"
#include "design/shell/frmPreferences.h"
#include "design/shell/modKVDesign.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Help.h"
#include "foundation/HelpWindow.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Installation.h"
#include "platform/common/Media.h"
#include "platform/win/Profile.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/TabOrder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// The places of the tabs in SSTab1, from 0. goTo passes them on as indexes, so their order has to
// stay that of the dialog's tabs.
enum { FileLocationsTab, ScreenTab, CustomizationTab, FileSaveTab, MediaTab, UserFieldsTab };

// Opens the Options dialog on settings of its own run folder and works it through its controls'
// object names. The settings are one program-wide object, so the constructor resets them for each
// test. What the dialog needs from the program comes in through a Shell whose functions record
// their calls here: status lines in statuses, requests for the open designs in designLookups.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        // 15 twips to a pixel is 96 pixels to an inch (1440 / 15), which keeps sizes the same on
        // any screen.
        win::setTwipsPerPixel(15, 15);
        useInstallFolder();
        // Titles are numbered from 1 and stored from 0: "User Field 3" is strUserFieldTitle[2].
        // This comes after the reset in useInstallFolder, so that the titles stand.
        for (int n = 1; n <= kv::kUserFieldCount; ++n)
            kv::settings().strUserFieldTitle[std::size_t(n - 1)] = QStringLiteral("User Field %1").arg(n);
    }
    // The reset comes first, so that the paths set after it stand. The folder ends in "/" because
    // the file's name is appended to it directly.
    void useInstallFolder() {
        kv::resetSettings();
        kv::settings().installFolder = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
        kv::settings().settingsFile = kv::settings().installFolder + QStringLiteral("KVDESIGN.INI");
    }
    // Shows a dialog whose Shell refers back to this fixture, so the dialog must not outlive the
    // test. The current medium is always 2, and there are no open designs, only a count of how
    // often they are asked for. A media palette is passed only by the test that changes media; it
    // stays the caller's.
    std::unique_ptr<frmPreferences> open(cMediaPalette *palette = nullptr) {
        frmPreferences::Shell shell;
        shell.mediaPalette = palette;
        shell.currentMedia = [] { return 2; };
        shell.designs = [this] {
            ++designLookups;
            return QList<cDesignSheet *>{};
        };
        shell.status = [this](const QString &text) { statuses.append(text); };
        auto dialog = std::make_unique<frmPreferences>(shell);
        dialog->show();
        return dialog;
    }
    // A control that is missing is recorded as a failure with its name, and null is returned.
    template <typename T> static T *find(QWidget &dialog, const QString &name) {
        T *control = dialog.findChild<T *>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    // The dialog's buttons by index: 0 applies and closes, 1 cancels, 2 applies and stays open, 3
    // opens the help.
    static QPushButton *button(QWidget &dialog, int index) {
        return find<QPushButton>(dialog, QStringLiteral("Command1(%1)").arg(index));
    }
    // Changing the tab is more than moving about: the dialog applies the tab that is left.
    static void goTo(QWidget &dialog, int tab) {
        find<QTabWidget>(dialog, QStringLiteral("SSTab1"))->setCurrentIndex(tab);
    }
    static QString ini(const char *key) {
        return kv::ReadIniString(QStringLiteral("Miscellaneous"), QString::fromLatin1(key),
                                 QStringLiteral("<none>"));
    }

    // The order of these members counts: run exists before the constructor's body asks it for
    // paths, and answers is made before provider, which points to it, and destroyed after it.
    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider{&answers};
    QStringList statuses;
    int designLookups = 0;
};

TEST_F(PreferencesTest, OpensOnTheFirstTabWithApplyDisabled) {
    auto dialog = open();
    EXPECT_EQ(find<QTabWidget>(*dialog, QStringLiteral("SSTab1"))->currentIndex(), 0);
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    // The first status line is set by opening the dialog, before any button is clicked.
    EXPECT_EQ(statuses.value(0), kv::GetResString(3092));
    button(*dialog, 0)->click();
    EXPECT_EQ(statuses.last(), QStringLiteral("Preference changes have been applied."));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PreferencesTest, TheTitleIsTheProgramsOptions) {
    auto dialog = open();
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(" -- Options")))
        << dialog->windowTitle().toStdString();
    // A "%" would be left over from a place in the text that was not filled in.
    EXPECT_FALSE(dialog->windowTitle().contains(u'%'));
}

TEST_F(PreferencesTest, EscIsCancelWithItsStatusLine) {
    auto dialog = open();
    // The key goes to the dialog itself, so the result does not depend on which control has the
    // focus.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(statuses.last(), QStringLiteral("Most recent preference changes cancelled."));
}

TEST_F(PreferencesTest, TabOnTheCustomizationTabGoesMenuByMenu) {
    auto dialog = open();
    goTo(*dialog, CustomizationTab);
    const QStringList order = kvtest::tabOrder(*dialog);
    // Each menu goes caption, program, browse button; the device menu has its parameter after the
    // button.
    const QStringList expected{"cbToolMenuCaption",     "cbToolMenuProgram",   "Command2(0)",
                               "cbDeviceMenuCaption",   "cbDeviceMenuProgram", "Command2(1)",
                               "cbDeviceMenuParameter", "cbHelpMenuCaption",   "cbHelpMenuProgram",
                               "Command2(2)",           "Option1(1)"};
    const qsizetype first = order.indexOf(expected.first());
    ASSERT_GE(first, 0) << order.join(' ').toStdString();
    // Only the stretch that starts at the first expected control is compared, so controls ahead of
    // it may change without breaking this test.
    EXPECT_EQ(order.mid(first, expected.size()), expected) << order.join(' ').toStdString();
}

TEST_F(PreferencesTest, SmallTabsRoundTripThroughTheSettingsFile) {
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    // Opening a tab is no edit, so Apply stays disabled until a control is changed.
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    find<QCheckBox>(*dialog, QStringLiteral("ssCheck3"))->click();
    find<QRadioButton>(*dialog, QStringLiteral("StartSize(3)"))->click();
    find<QCheckBox>(*dialog, QStringLiteral("Check1"))->click();
    EXPECT_TRUE(button(*dialog, 2)->isEnabled());
    goTo(*dialog, FileSaveTab);
    find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"))->setText(QStringLiteral("5"));
    goTo(*dialog, UserFieldsTab);
    QLineEdit *field3 = find<QLineEdit>(*dialog, QStringLiteral("Text2(2)"));
    // Selected first, so that the typing replaces "User Field 3" instead of adding to it.
    field3->selectAll();
    QTest::keyClicks(field3, QStringLiteral("  Rack  "));
    button(*dialog, 0)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(ini("Start Sheet Size"), QStringLiteral("3"));

    // What is in memory goes; what was written comes back.
    kv::ProgramSettings &memory = kv::settings();
    // Each setting gets a value other than the one just written, so the values expected below can
    // come only from the file: the sheet size is 0 here and has to be 3 again after the load.
    memory.startupWorkorders = memory.booDockTwoPalettes = true;
    memory.startSheetSize = memory.autoSaveInterval = 0;
    kv::LoadPreferences();
    const kv::ProgramSettings &s = kv::settings();
    EXPECT_FALSE(s.startupWorkorders);
    EXPECT_EQ(s.startSheetSize, 3);
    EXPECT_FALSE(s.booDockTwoPalettes);
    EXPECT_EQ(s.autoSaveInterval, 5);
    // Text2 counts from 0 and the keys from 1, so Text2(2) is field 3. The spaces typed around the
    // title are gone.
    EXPECT_EQ(ini("User Field 3 Title"), QStringLiteral("Rack"));
    // The file holds this switch as the word "No".
    EXPECT_EQ(ini("Startup Workorders"), QStringLiteral("No"));
}

TEST_F(PreferencesTest, ATabLeftIsAppliedAndSurvivesCancel) {
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    find<QRadioButton>(*dialog, QStringLiteral("StartSize(2)"))->click();
    goTo(*dialog, FileSaveTab);
    // No button has been clicked yet: leaving the tab alone applied the choice.
    EXPECT_EQ(kv::settings().startSheetSize, 2);
    // The new tab starts without edits, so Apply is disabled again.
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"))->setText(QStringLiteral("9"));
    button(*dialog, 1)->click();
    EXPECT_EQ(statuses.last(), QStringLiteral("Most recent preference changes cancelled."));
    // The tab left was applied; the edit of the current tab is dropped; Cancel still writes.
    EXPECT_EQ(kv::settings().autoSaveInterval, 0);
    EXPECT_EQ(ini("Start Sheet Size"), QStringLiteral("2"));
    EXPECT_EQ(ini("Auto Save Interval"), QStringLiteral("0"));
}

TEST_F(PreferencesTest, AutoSaveTexts) {
    struct Case {
        const char *typed;
        const char *shown;
        int applied;
    };
    // A negative number is replaced by 0 in the box at once. The other texts stay as typed and are
    // made sound only when applied: "abc" counts as 0, 7.6 is rounded to 8, and 99999999 is held
    // to 1440.
    const Case cases[] = {{"-3", "0", 0},
                          {"abc", "abc", 0},
                          {"12", "12", 12},
                          {"7.6", "7.6", 8},
                          {"99999999", "99999999", 1440}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = open();
        goTo(*dialog, FileSaveTab);
        QLineEdit *input = find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"));
        input->setText(QString::fromLatin1(c.typed));
        // Checked before Apply, so it shows what the box does during input.
        EXPECT_EQ(input->text(), QString::fromLatin1(c.shown));
        button(*dialog, 2)->click();
        EXPECT_EQ(kv::settings().autoSaveInterval, c.applied);
        // Apply leaves the dialog open, so each case closes its own before the next one opens
        // another.
        dialog->reject();
    }
}

TEST_F(PreferencesTest, GridSizeNoneOfTheThreeSelectsNothingAndAppliesAsExtraFine) {
    // Set before the dialog opens, which takes its choices from the settings. Button 0 stands for
    // 16 and button 2 for 4; 12 belongs to none of the three.
    kv::settings().gridSize = 12;
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(find<QRadioButton>(*dialog, QStringLiteral("optGridSize(%1)").arg(i))->isChecked());
    // Some other edit is needed to enable Apply while no grid size is chosen; applying then turns
    // 12 into 4.
    find<QCheckBox>(*dialog, QStringLiteral("Check1"))->click();
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().gridSize, 4);
    EXPECT_EQ(designLookups, 1); // the open designs redraw their grids

    find<QRadioButton>(*dialog, QStringLiteral("optGridSize(0)"))->click();
    EXPECT_TRUE(button(*dialog, 2)->isEnabled());
    // Choosing a size draws its sample at once, before Apply.
    EXPECT_FALSE(find<QLabel>(*dialog, QStringLiteral("picSampleGrid"))->pixmap().isNull());
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().gridSize, 16);
}

TEST_F(PreferencesTest, UserFieldTitlesGoWhereTheBoxesSay) {
    struct Case {
        bool toNew, toOpen;
        const char *programWide;
    };
    // The two switches are the boxes for new and for open designs. The fixture has no open
    // designs, so only the program-wide title is checked here, and only the first box may change
    // it.
    for (const Case &c : {Case{false, false, "User Field 1"}, Case{false, true, "User Field 1"},
                          Case{true, false, "Cable"}}) {
        // The trace shows both switches as digits: "01" is not to new, but to open designs.
        SCOPED_TRACE(std::to_string(c.toNew) + std::to_string(c.toOpen));
        // Put back for each case, so that a title changed by one cannot pass for the result of the
        // next.
        kv::settings().strUserFieldTitle[0] = QStringLiteral("User Field 1");
        auto dialog = open();
        goTo(*dialog, UserFieldsTab);
        find<QCheckBox>(*dialog, QStringLiteral("Check2(0)"))->setChecked(c.toNew);
        find<QCheckBox>(*dialog, QStringLiteral("Check2(1)"))->setChecked(c.toOpen);
        QLineEdit *field = find<QLineEdit>(*dialog, QStringLiteral("Text2(0)"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Cable"));
        button(*dialog, 0)->click();
        EXPECT_EQ(kv::settings().strUserFieldTitle[0], QString::fromLatin1(c.programWide));
    }
}

TEST_F(PreferencesTest, TitlesLongerThanThirtyAreCut) {
    auto dialog = open();
    goTo(*dialog, UserFieldsTab);
    QLineEdit *field = find<QLineEdit>(*dialog, QStringLiteral("Text2(4)"));
    field->selectAll();
    // 45 letters are typed and the first 30 are kept.
    QTest::keyClicks(field, QString(45, u'w'));
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().strUserFieldTitle[4], QString(30, u'w'));
}

TEST_F(PreferencesTest, CustomizationPacksTheMenusWhenItsTabIsLeft) {
    // A reference to the live settings, so the checks at the end see what the dialog applied
    // without fetching them again.
    kv::ProgramSettings &s = kv::settings();
    for (int i = 0; i < 5; ++i) {
        s.strDeviceLaunchCaption[std::size_t(i)] = QStringLiteral("App %1").arg(i + 1);
        // Programs 2 and 4 are left empty, which leaves gaps at indexes 1 and 3 between the
        // entries in use.
        s.strDeviceLaunchProgram[std::size_t(i)] =
            i == 1 || i == 3 ? QString() : QStringLiteral("/usr/bin/app%1").arg(i + 1);
        s.intDeviceLaunchParameter[std::size_t(i)] = i;
    }
    auto dialog = open();
    goTo(*dialog, CustomizationTab);
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    auto *caption = find<QComboBox>(*dialog, QStringLiteral("cbDeviceMenuCaption"));
    // Entry 2 has the caption "App 2" but no program, so it is listed as not in use, by its number
    // only.
    EXPECT_EQ(caption->itemText(1), QStringLiteral("2:"));
    find<QRadioButton>(*dialog, QStringLiteral("Option1(1)"))->click();
    QLineEdit *name = find<QLineEdit>(*dialog, QStringLiteral("Text1(0)"));
    QTest::keyClicks(name, QString(45, u'n'));
    // Leaving the tab applies and packs it: entries 1, 3 and 5 move to indexes 0, 1 and 2, each
    // with its caption, program and parameter together. So index 2 gets app5 and parameter 4.
    goTo(*dialog, ScreenTab);
    EXPECT_EQ(s.strDeviceLaunchCaption[1], QStringLiteral("App 3"));
    EXPECT_EQ(s.strDeviceLaunchProgram[2], QStringLiteral("/usr/bin/app5"));
    EXPECT_EQ(s.intDeviceLaunchParameter[2], 4);
    // The places set free behind the packed entries are emptied, and their parameter becomes -1.
    EXPECT_TRUE(s.strDeviceLaunchProgram[3].isEmpty());
    EXPECT_EQ(s.intDeviceLaunchParameter[4], -1);
    EXPECT_EQ(s.errorLogVerbosity, 1);
    // 45 letters were typed; 40 are kept.
    EXPECT_EQ(s.userName.size(), 40);
}

TEST_F(PreferencesTest, HelpOpensTheTopicOfTheCurrentTab) {
    auto dialog = open();
    // One topic for each tab, in the order of the tabs. The help window shows the number with
    // 11000 added: 602 becomes 11602.
    const int contexts[] = {602, 606, 607, 608, 609, 610};
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        goTo(*dialog, tab);
        button(*dialog, 3)->click();
        ASSERT_NE(kv::helpWindow(), nullptr);
        EXPECT_EQ(kv::helpWindow()->helpFile(), kv::kDesignHelpFile);
        EXPECT_EQ(kv::helpWindow()->context(), contexts[tab] + 11000);
    }
    // Help opened from each tab leaves the dialog open.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PreferencesTest, F1OpensTheTopicOfTheCurrentTabAsHelpDoes) {
    auto dialog = open();
    dialog->show();
    dialog->activateWindow();
    // The focus widget is looked up below, and there is one only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    for (int tab : {0, 4}) {
        SCOPED_TRACE(tab);
        goTo(*dialog, tab);
        // Sent to the control with the focus, as a real key press would be, or to the dialog when
        // no control has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_F1);
        ASSERT_NE(kv::helpWindow(), nullptr);
        // The same sums as for the Help button: 11000 + 602 for the first tab, 11000 + 609 for the
        // media tab.
        EXPECT_EQ(kv::helpWindow()->context(), tab == 0 ? 11602 : 11609);
        EXPECT_TRUE(kv::helpWindow()->topicFound());
    }
}

TEST_F(PreferencesTest, TheSpinArrowsStepFromTheIntervalTyped) {
    auto dialog = open();
    goTo(*dialog, FileSaveTab);
    auto *input = find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"));
    // The arrows are a scroll bar with a value of its own. The action steps it as a click would,
    // without the need to hit an arrow.
    auto *arrows = find<QScrollBar>(*dialog, QStringLiteral("UpDown1"));
    // The text is set behind the arrows' back, so 13 shows that the step starts from the text and
    // not from the bar's last value.
    input->setText(QStringLiteral("12"));
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(input->text(), QStringLiteral("13"));
    // A text that is no number counts as 0, so one step up gives 1.
    input->setText(QStringLiteral("abc"));
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(input->text(), QStringLiteral("1"));
}

TEST_F(PreferencesTest, CustomMenuListsShowWhatWasTypedWhenOpenedOrLeft) {
    auto dialog = open();
    goTo(*dialog, CustomizationTab);
    auto *caption = find<QComboBox>(*dialog, QStringLiteral("cbToolMenuCaption"));
    auto *program = find<QComboBox>(*dialog, QStringLiteral("cbToolMenuProgram"));
    // An entry not in use is listed by its number, so the typed caption has something to replace.
    ASSERT_EQ(caption->itemText(0), QStringLiteral("1:"));
    caption->lineEdit()->selectAll();
    QTest::keyClicks(caption->lineEdit(), QStringLiteral("Sniffer"));
    // Opening the list is what takes over the typed caption; no other entry has to be chosen.
    caption->showPopup();
    EXPECT_EQ(caption->itemText(0), QStringLiteral("Sniffer")) << "the list opened shows the caption typed";
    caption->hidePopup();
    program->lineEdit()->selectAll();
    QTest::keyClicks(program->lineEdit(), QStringLiteral("/usr/bin/sniff"));
    // The event is sent by hand, as if Tab had been pressed, so the test does not depend on the
    // window being active.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(program, &left);
    EXPECT_EQ(program->itemText(0), QStringLiteral("/usr/bin/sniff"));
    // Taking over the text must change neither what this box shows nor the caption beside it.
    EXPECT_EQ(program->currentText(), QStringLiteral("/usr/bin/sniff"));
    EXPECT_EQ(caption->currentText(), QStringLiteral("Sniffer"));

    // An entry not in use keeps showing a caption typed for it once another is chosen.
    caption->showPopup();
    // Emitted directly because Qt sends activated only for a choice by the user; setCurrentIndex
    // would not send it.
    emit caption->activated(1);
    caption->lineEdit()->selectAll();
    QTest::keyClicks(caption->lineEdit(), QStringLiteral("Later"));
    // Going back to the first entry has to store "Later" for the second one and bring back the
    // caption of the first.
    emit caption->activated(0);
    EXPECT_EQ(caption->itemText(1), QStringLiteral("Later"));
    EXPECT_EQ(caption->currentText(), QStringLiteral("Sniffer"));
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().strToolLaunchCaption[0], QStringLiteral("Sniffer"));
    EXPECT_EQ(kv::settings().strToolLaunchProgram[0], QStringLiteral("/usr/bin/sniff"));
    EXPECT_TRUE(kv::settings().strToolLaunchProgram[1].isEmpty()) << "a caption without a program is dropped";
}

// Every setting of the dialog, changed through its control, written when the dialog
// closes and at shut-down, and read back by the next start.
TEST_F(PreferencesTest, EverySettingRoundTripsThroughTheSettingsFileAndTheRegistryStore) {
    // Unlike the other tests, this one does not rely on the fixture's paths: start() resets the
    // settings, so the install folder has to be written where the program looks for it.
    const QString install = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
    win::WriteProfileString(QStringLiteral("Kavolent::Design32"), QStringLiteral("Path"), install);
    QDir().mkpath(install);
    const QString database = install + QStringLiteral("template.kdt");
    // Creates an empty file and closes it at once; the path entered below then names a file that
    // exists.
    ASSERT_TRUE(QFile(database).open(QIODevice::WriteOnly));
    win::WritePrivateProfileString(QStringLiteral("Installation"), QStringLiteral("Device Database"),
                                   database, kvcomm::KVConfigurationPath());
    // Does what a new run does: memory is cleared, then everything is read from the stores. The
    // custom menu entries are read by a call of their own, after the other settings.
    const auto start = [] {
        kv::resetSettings();
        kv::LoadAllSettings();
        LoadCustomEntries();
    };
    start();
    const QString icons = kv::settings().iconFolder;
    // Made before the dialog opens, so that the folder list can show it.
    QDir().mkpath(icons + QStringLiteral("Small"));
    cMediaPalette palette;
    // The number of media is set before Restore, here as for the second palette below.
    palette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
    palette.Restore();
    auto dialog = open(&palette);

    goTo(*dialog, FileLocationsTab);
    find<QListWidget>(*dialog, QStringLiteral("List1"))->setCurrentRow(2); // Icons Directory
    auto *folders = find<QListWidget>(*dialog, QStringLiteral("TemplateDir"));
    // Activating a folder goes into it. The signal is emitted in place of a double click.
    emit folders->itemActivated(folders->findItems(QStringLiteral("Small"), Qt::MatchExactly).value(0));

    goTo(*dialog, ScreenTab);
    // From here each tab is edited and then left by the next goTo, which applies it; only the last
    // tab is applied by the button.
    find<QCheckBox>(*dialog, QStringLiteral("ssCheck3"))->click();
    find<QCheckBox>(*dialog, QStringLiteral("Check1"))->click();
    find<QRadioButton>(*dialog, QStringLiteral("StartSize(4)"))->click();
    find<QRadioButton>(*dialog, QStringLiteral("optGridSize(2)"))->click();

    goTo(*dialog, CustomizationTab);
    find<QRadioButton>(*dialog, QStringLiteral("Option1(2)"))->click();
    QTest::keyClicks(find<QLineEdit>(*dialog, QStringLiteral("Text1(0)")), QStringLiteral("Omar"));
    QTest::keyClicks(find<QLineEdit>(*dialog, QStringLiteral("Text1(1)")), QStringLiteral("Planning"));
    // Fills one menu's caption and program: "ping" gives the caption "ping" and the program
    // "/usr/bin/ping". The comparison of name with captionCombo is one of pointers, which works
    // because the loop runs over these very two pointers.
    const auto typeEntry = [&](const char *captionCombo, const char *programCombo, const QString &text) {
        for (const char *name : {captionCombo, programCombo}) {
            QLineEdit *edit = find<QComboBox>(*dialog, QString::fromLatin1(name))->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, name == captionCombo ? text : QStringLiteral("/usr/bin/") + text);
        }
    };
    typeEntry("cbToolMenuCaption", "cbToolMenuProgram", QStringLiteral("tool"));
    typeEntry("cbDeviceMenuCaption", "cbDeviceMenuProgram", QStringLiteral("ping"));
    // As a choice by the user: 5 is the place in the list, and it is the number stored.
    emit find<QComboBox>(*dialog, QStringLiteral("cbDeviceMenuParameter"))->activated(5); // First IP Address
    typeEntry("cbHelpMenuCaption", "cbHelpMenuProgram", QStringLiteral("manual"));

    goTo(*dialog, FileSaveTab);
    find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"))->setText(QStringLiteral("15"));

    goTo(*dialog, MediaTab);
    // These are pictures and not buttons, so each gets a mouse click just inside its corner. The
    // first two change the current medium, which the Shell gives as 2; the third sets the
    // highlight colour of the whole palette.
    for (const char *name : {"imgMedAppear(7)", "picMedColor(10)", "imgHighlight(0)"})
        QTest::mouseClick(find<QWidget>(*dialog, QString::fromLatin1(name)), Qt::LeftButton, {},
                          QPoint(3, 3));
    find<QCheckBox>(*dialog, QStringLiteral("chkOptions(0)"))->click();
    find<QCheckBox>(*dialog, QStringLiteral("chkOptions(1)"))->click();

    goTo(*dialog, UserFieldsTab);
    QLineEdit *title = find<QLineEdit>(*dialog, QStringLiteral("Text2(9)"));
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Warranty"));
    button(*dialog, 0)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The dialog holds a pointer to palette and goes before the shut-down is played.
    dialog.reset();
    kv::SaveAllSettings(); // shut-down

    // From here nothing may come from memory: the settings are cleared and read again.
    start();
    const kv::ProgramSettings &s = kv::settings();
    // The folder chosen is stored with its closing "/".
    EXPECT_EQ(s.iconFolder, icons + QStringLiteral("Small/"));
    EXPECT_FALSE(s.startupWorkorders);
    EXPECT_FALSE(s.booDockTwoPalettes);
    EXPECT_EQ(s.startSheetSize, 4);
    EXPECT_EQ(s.gridSize, 4);
    EXPECT_EQ(s.errorLogVerbosity, 2);
    EXPECT_EQ(s.userName, QStringLiteral("Omar"));
    EXPECT_EQ(s.organisation, QStringLiteral("Planning"));
    EXPECT_EQ(s.strToolLaunchCaption[0], QStringLiteral("tool"));
    EXPECT_EQ(s.strToolLaunchProgram[0], QStringLiteral("/usr/bin/tool"));
    EXPECT_EQ(s.strDeviceLaunchCaption[0], QStringLiteral("ping"));
    EXPECT_EQ(s.strDeviceLaunchProgram[0], QStringLiteral("/usr/bin/ping"));
    EXPECT_EQ(s.intDeviceLaunchParameter[0], 5);
    EXPECT_EQ(s.strCustomHelpCaption[0], QStringLiteral("manual"));
    EXPECT_EQ(s.strCustomHelpProgram[0], QStringLiteral("/usr/bin/manual"));
    // Only the first entry was filled, so the one after it has to stay empty.
    EXPECT_TRUE(s.strCustomHelpProgram[1].isEmpty());
    EXPECT_EQ(s.autoSaveInterval, 15);
    EXPECT_TRUE(s.automaticRollup);
    EXPECT_FALSE(s.highlightWhiteboard);
    EXPECT_EQ(s.strUserFieldTitle[9], QStringLiteral("Warranty"));
    EXPECT_EQ(s.printedMediaFatness, 1) << "the hidden print frame changes nothing";
    // A second palette object, since the first still holds the edits in memory; this one has only
    // what was stored.
    cMediaPalette restored;
    restored.setMediaCount(palette.MediaCount());
    restored.Restore();
    // Medium 2 has the line style clicked, number 7, so the edit went to the current medium and
    // was stored with it.
    EXPECT_EQ(restored.intLineStyle(2), 7);
    EXPECT_EQ(restored.lngLineColor(2), 0x00FF00);
    EXPECT_EQ(restored.lngHighlightColor, 0x00FFFF);

    // The user name of WIN.INI, when it has one, wins at the next start.
    win::WriteProfileString(QStringLiteral("Kavolent::Design32"), QStringLiteral("User"),
                            QStringLiteral("Ines"));
    start();
    EXPECT_EQ(kv::settings().userName, QStringLiteral("Ines"));
    // Only the user name is overridden; the organisation still comes from the earlier save.
    EXPECT_EQ(kv::settings().organisation, QStringLiteral("Planning"));
    // The text after << is evaluated only when the check fails, that is when there is a last
    // question to show.
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.last().prompt.toStdString();
}

// Two open designs under the dialog: the interval reaches each one's framework sheet,
// and titles reach them only when "All Open Design Sheets" asks for it.
TEST(PreferencesOnOpenDesigns, TheIntervalAndTheTitlesReachEveryOpenDesign) {
    // There is no PreferencesTest fixture here: the bench sheets bring the run folder, so the
    // settings file and the default titles are set up again for it.
    bench::BenchSheets sheets;
    kv::settings().settingsFile = sheets.run.path(QStringLiteral("install/KVDESIGN.INI"));
    for (int n = 1; n <= kv::kUserFieldCount; ++n)
        kv::settings().strUserFieldTitle[std::size_t(n - 1)] = QStringLiteral("User Field %1").arg(n);
    const QList<cDesignSheet *> open{sheets.newDesign().get(), sheets.newDesign().get()};
    // The order of the passes matters. The first expects the program-wide title to be "User Field
    // 2" still, which would fail after the second has set it to "Shelf". Interval and title differ
    // between the passes, so neither can pass on what the other left.
    for (const bool toNew : {false, true}) {
        SCOPED_TRACE(toNew ? "to new designs too" : "to open designs only");
        frmPreferences::Shell shell;
        // Only the list of designs is supplied; the status line, the current medium and the media
        // palette are left unset.
        shell.designs = [&] { return open; };
        frmPreferences dialog(shell);
        dialog.show();
        // Here the controls are reached through the dialog's members instead of by name.
        dialog.SSTab1->setCurrentIndex(FileSaveTab);
        dialog.AutoSaveInput->setText(toNew ? QStringLiteral("7") : QStringLiteral("25"));
        dialog.SSTab1->setCurrentIndex(UserFieldsTab);
        // Only the box for new designs is set. The one for open designs, Check2[1], stays as the
        // dialog opened it, and the titles expected below need it ticked.
        dialog.Check2[0]->setChecked(toNew);
        dialog.Text2[1]->selectAll();
        QTest::keyClicks(dialog.Text2[1], toNew ? QStringLiteral("Shelf") : QStringLiteral("Rack"));
        dialog.Command1[0]->click();
        for (cDesignSheet *design : open) {
            EXPECT_EQ(design->KVDesignSheet()->autoSaveInterval(), toNew ? 7 : 25);
            // UserFieldTitle counts from 1 and Text2 from 0: title 2 is the text typed into
            // Text2[1].
            EXPECT_EQ(design->UserFieldTitle(2), toNew ? QStringLiteral("Shelf") : QStringLiteral("Rack"));
        }
        EXPECT_EQ(kv::settings().strUserFieldTitle[1],
                  toNew ? QStringLiteral("Shelf") : QStringLiteral("User Field 2"));
    }
}

// The browse dialog of a custom menu lists folders and what may be run, whatever the
// names: its "*.exe" stands for the execute permission.
TEST(ProgramChooser, ListsFoldersAndProgramsOnly) {
    kvtest::RunDir run;
    const QString folder = run.path(QStringLiteral("programs"));
    QDir(folder).mkpath(QStringLiteral("more"));
    // The names are chosen against their look: "sniffer" has no ending but gets the execute
    // permission, and "setup.exe" has the ending but not the permission.
    for (const char *name : {"sniffer", "setup.exe", "notes.txt"}) {
        QFile file(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (QLatin1String(name) == QLatin1String("sniffer"))
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QFileSystemModel files;
    // QFileSystemModel reads folders in the background, so the spy is connected before the path is
    // set, and the rows are counted only after the signal.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(folder);
    ASSERT_TRUE(loaded.wait());
    ProgramFiles programs;
    programs.setSourceModel(&files);
    QStringList listed;
    // Row numbers of the filtered model differ from those of the file model, so the folder's index
    // is translated first and the rows are taken below it.
    const QModelIndex shown = programs.mapFromSource(root);
    for (int row = 0; row < programs.rowCount(shown); ++row)
        listed << programs.index(row, 0, shown).data().toString();
    // Sorted, so that the comparison does not depend on the order the model lists them in.
    listed.sort();
    // "setup.exe" is missing because only the permission counts, and "more" is listed because it
    // is a folder.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("more"), QStringLiteral("sniffer")}));

    // The name is the part before the first "|", without the pattern in parentheses behind it.
    EXPECT_EQ(ProgramFilterName(QStringLiteral("Executable files (*.exe)|*.exe|")),
              QStringLiteral("Executable files"));
    // With no parentheses in the name, it stays whole.
    EXPECT_EQ(ProgramFilterName(QStringLiteral("Programs|*|")), QStringLiteral("Programs"));
}

} // namespace
