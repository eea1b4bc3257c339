// The Options dialog driven by its controls' names: the settings its small tabs edit
// round-trip through KVDESIGN.INI, leaving a tab applies it, Cancel drops only the
// current tab's edits, and bad autosave texts and grid sizes are made sound.
#include "design/shell/frmPreferences.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/controls/ScreenTwips.h"
#include "testing/RunDir.h"
#include "testing/TabOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

enum { FileLocationsTab, ScreenTab, CustomizationTab, FileSaveTab, MediaTab, UserFieldsTab };

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        controls::setTwipsPerPixel(15, 15);
        useInstallFolder();
        for (int n = 1; n <= kv::kUserFieldCount; ++n)
            kv::settings().strUserFieldTitle[std::size_t(n - 1)] = QStringLiteral("User Field %1").arg(n);
    }
    void useInstallFolder() {
        kv::resetSettings();
        kv::settings().installFolder = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
        kv::settings().settingsFile = kv::settings().installFolder + QStringLiteral("KVDESIGN.INI");
    }
    std::unique_ptr<frmPreferences> open() {
        frmPreferences::Shell shell;
        shell.designs = [this] {
            ++designLookups;
            return QList<cDesignSheet *>{};
        };
        shell.status = [this](const QString &text) { statuses.append(text); };
        auto dialog = std::make_unique<frmPreferences>(shell);
        dialog->show();
        return dialog;
    }
    template <typename T> static T *find(QWidget &dialog, const QString &name) {
        T *control = dialog.findChild<T *>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QPushButton *button(QWidget &dialog, int index) {
        return find<QPushButton>(dialog, QStringLiteral("Command1(%1)").arg(index));
    }
    static void goTo(QWidget &dialog, int tab) {
        find<QTabWidget>(dialog, QStringLiteral("SSTab1"))->setCurrentIndex(tab);
    }
    static QString ini(const char *key) {
        return kv::ReadIniString(QStringLiteral("Miscellaneous"), QString::fromLatin1(key),
                                 QStringLiteral("<none>"));
    }

    kvtest::RunDir run;
    QStringList statuses;
    int designLookups = 0;
};

TEST_F(PreferencesTest, OpensOnTheFirstTabWithApplyDisabled) {
    auto dialog = open();
    EXPECT_EQ(find<QTabWidget>(*dialog, QStringLiteral("SSTab1"))->currentIndex(), 0);
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    EXPECT_EQ(statuses.value(0), kv::GetResString(3092));
    button(*dialog, 0)->click();
    EXPECT_EQ(statuses.last(), QStringLiteral("Preference changes have been applied."));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PreferencesTest, TheTitleIsTheProgramsOptions) {
    auto dialog = open();
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(" -- Options")))
        << dialog->windowTitle().toStdString();
    EXPECT_FALSE(dialog->windowTitle().contains(u'%'));
}

TEST_F(PreferencesTest, EscIsCancelWithItsStatusLine) {
    auto dialog = open();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(statuses.last(), QStringLiteral("Most recent preference changes cancelled."));
}

TEST_F(PreferencesTest, TabOnTheCustomizationTabGoesMenuByMenu) {
    auto dialog = open();
    goTo(*dialog, CustomizationTab);
    const QStringList order = kvtest::tabOrder(*dialog);
    const QStringList expected{"cbToolMenuCaption",     "cbToolMenuProgram",   "Command2(0)",
                               "cbDeviceMenuCaption",   "cbDeviceMenuProgram", "Command2(1)",
                               "cbDeviceMenuParameter", "cbHelpMenuCaption",   "cbHelpMenuProgram",
                               "Command2(2)",           "Option1(1)"};
    const qsizetype first = order.indexOf(expected.first());
    ASSERT_GE(first, 0) << order.join(' ').toStdString();
    EXPECT_EQ(order.mid(first, expected.size()), expected) << order.join(' ').toStdString();
}

TEST_F(PreferencesTest, SmallTabsRoundTripThroughTheSettingsFile) {
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    find<QCheckBox>(*dialog, QStringLiteral("ssCheck3"))->click();
    find<QRadioButton>(*dialog, QStringLiteral("StartSize(3)"))->click();
    find<QCheckBox>(*dialog, QStringLiteral("Check1"))->click();
    EXPECT_TRUE(button(*dialog, 2)->isEnabled());
    goTo(*dialog, FileSaveTab);
    find<QLineEdit>(*dialog, QStringLiteral("AutoSaveInput"))->setText(QStringLiteral("5"));
    goTo(*dialog, UserFieldsTab);
    QLineEdit *field3 = find<QLineEdit>(*dialog, QStringLiteral("Text2(2)"));
    field3->selectAll();
    QTest::keyClicks(field3, QStringLiteral("  Rack  "));
    button(*dialog, 0)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(ini("Start Sheet Size"), QStringLiteral("3"));

    // What is in memory goes; what was written comes back.
    kv::ProgramSettings &memory = kv::settings();
    memory.startupWorkorders = memory.booDockTwoPalettes = true;
    memory.startSheetSize = memory.autoSaveInterval = 0;
    kv::LoadPreferences();
    const kv::ProgramSettings &s = kv::settings();
    EXPECT_FALSE(s.startupWorkorders);
    EXPECT_EQ(s.startSheetSize, 3);
    EXPECT_FALSE(s.booDockTwoPalettes);
    EXPECT_EQ(s.autoSaveInterval, 5);
    EXPECT_EQ(ini("User Field 3 Title"), QStringLiteral("Rack"));
    EXPECT_EQ(ini("Startup Workorders"), QStringLiteral("No"));
}

TEST_F(PreferencesTest, ATabLeftIsAppliedAndSurvivesCancel) {
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    find<QRadioButton>(*dialog, QStringLiteral("StartSize(2)"))->click();
    goTo(*dialog, FileSaveTab);
    EXPECT_EQ(kv::settings().startSheetSize, 2);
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
        EXPECT_EQ(input->text(), QString::fromLatin1(c.shown));
        button(*dialog, 2)->click();
        EXPECT_EQ(kv::settings().autoSaveInterval, c.applied);
        dialog->reject();
    }
}

TEST_F(PreferencesTest, GridSizeNoneOfTheThreeSelectsNothingAndAppliesAsExtraFine) {
    kv::settings().gridSize = 12;
    auto dialog = open();
    goTo(*dialog, ScreenTab);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(find<QRadioButton>(*dialog, QStringLiteral("optGridSize(%1)").arg(i))->isChecked());
    find<QCheckBox>(*dialog, QStringLiteral("Check1"))->click();
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().gridSize, 4);
    EXPECT_EQ(designLookups, 1); // the open designs redraw their grids

    find<QRadioButton>(*dialog, QStringLiteral("optGridSize(0)"))->click();
    EXPECT_TRUE(button(*dialog, 2)->isEnabled());
    EXPECT_FALSE(find<QLabel>(*dialog, QStringLiteral("picSampleGrid"))->pixmap().isNull());
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().gridSize, 16);
}

TEST_F(PreferencesTest, UserFieldTitlesGoWhereTheBoxesSay) {
    struct Case {
        bool toNew, toOpen;
        const char *programWide;
    };
    for (const Case &c : {Case{false, false, "User Field 1"}, Case{false, true, "User Field 1"},
                          Case{true, false, "Cable"}}) {
        SCOPED_TRACE(std::to_string(c.toNew) + std::to_string(c.toOpen));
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
    QTest::keyClicks(field, QString(45, u'w'));
    button(*dialog, 2)->click();
    EXPECT_EQ(kv::settings().strUserFieldTitle[4], QString(30, u'w'));
}

TEST_F(PreferencesTest, CustomizationPacksTheMenusWhenItsTabIsLeft) {
    kv::ProgramSettings &s = kv::settings();
    for (int i = 0; i < 5; ++i) {
        s.strDeviceLaunchCaption[std::size_t(i)] = QStringLiteral("App %1").arg(i + 1);
        s.strDeviceLaunchProgram[std::size_t(i)] =
            i == 1 || i == 3 ? QString() : QStringLiteral("/usr/bin/app%1").arg(i + 1);
        s.intDeviceLaunchParameter[std::size_t(i)] = i;
    }
    auto dialog = open();
    goTo(*dialog, CustomizationTab);
    EXPECT_FALSE(button(*dialog, 2)->isEnabled());
    auto *caption = find<QComboBox>(*dialog, QStringLiteral("cbDeviceMenuCaption"));
    EXPECT_EQ(caption->itemText(1), QStringLiteral("2:"));
    find<QRadioButton>(*dialog, QStringLiteral("Option1(1)"))->click();
    QLineEdit *name = find<QLineEdit>(*dialog, QStringLiteral("Text1(0)"));
    QTest::keyClicks(name, QString(45, u'n'));
    goTo(*dialog, ScreenTab);
    EXPECT_EQ(s.strDeviceLaunchCaption[1], QStringLiteral("App 3"));
    EXPECT_EQ(s.strDeviceLaunchProgram[2], QStringLiteral("/usr/bin/app5"));
    EXPECT_EQ(s.intDeviceLaunchParameter[2], 4);
    EXPECT_TRUE(s.strDeviceLaunchProgram[3].isEmpty());
    EXPECT_EQ(s.intDeviceLaunchParameter[4], -1);
    EXPECT_EQ(s.errorLogVerbosity, 1);
    EXPECT_EQ(s.userName.size(), 40);
}

} // namespace
