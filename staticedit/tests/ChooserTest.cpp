// ChooserTest.cpp - the target chooser: which options are open, the palette lists, when
// OK is allowed, its result, and its refusals; the dialog driven by control names.
#include "staticedit/Chooser.h"

#include "foundation/Settings.h"
#include "foundation/StringTable.h"
#include "staticedit/tests/Fixtures.h"
#include "staticedit/tests/MessageRecorder.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kvstatic {

namespace {

// Checks the target chooser's rules, mostly through ChooserLogic without a window and at the end
// through the real dialog. Each test gets its own run folder with palettes, and the process-wide
// settings point into it. The program state is both input and output: tests set its open flags or
// open palettes, then read the choice that accept leaves there. Message boxes are caught by the
// recorder, so refusals can be checked by count and text. TearDown resets the settings so that the
// next test does not inherit these paths.
class ChooserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        palettes = run.path("palettes");
        kv::settings().strPaletteDirectory = palettes + QLatin1Char('/');
        kv::settings().strDeviceDatabasePath = run.path("install/template.kdt");
        fixtures::writePalette(palettes + QStringLiteral("/office.kdp"));
        // The upper-case extension checks that palettes are found without regard to case;
        // notes.txt below must stay off the list.
        fixtures::writePalette(palettes + QStringLiteral("/LAB.KDP"));
        kvtest::writeFile(palettes + QStringLiteral("/notes.txt"), "not a palette");
        QDir().mkpath(palettes + QStringLiteral("/archive"));
        fixtures::writePalette(palettes + QStringLiteral("/archive/old.kdp"));
    }
    void TearDown() override { kv::resetSettings(); }

    kvtest::RunDir run;
    MessageRecorder messages;
    ProgramState program = startedState();
    QString palettes;
};

} // namespace

TEST_F(ChooserFixture, OpensOnTheDevicesWithListsHidden) {
    ChooserLogic logic(program);
    logic.load();
    EXPECT_EQ(logic.option(), ChooserLogic::kDevices);
    EXPECT_FALSE(logic.listsVisible());
    EXPECT_TRUE(logic.okEnabled());
    ASSERT_TRUE(logic.accept());
    EXPECT_TRUE(program.chosen);
    EXPECT_EQ(program.strChosenPath, kv::settings().strDeviceDatabasePath);
    EXPECT_EQ(program.strChosenDescription, QStringLiteral("Device Database Devices"));
    EXPECT_EQ(program.chosenKind, TargetKind::DatabaseDevices);
    // The same logic is accepted a second time to show that accept takes the current option and
    // overwrites the earlier result.
    logic.selectOption(ChooserLogic::kCards);
    ASSERT_TRUE(logic.accept());
    EXPECT_EQ(program.strChosenDescription, QStringLiteral("Device Database Cards"));
    EXPECT_EQ(program.chosenKind, TargetKind::DatabaseCards);
}

TEST_F(ChooserFixture, WhileTheDatabaseIsOpenOnlyPalettesCanBeChosen) {
    // Each pass sets just one of the two flags, to show that either alone closes both database
    // options.
    for (bool devices : {true, false}) {
        SCOPED_TRACE(devices ? "devices open" : "cards open");
        program.booDevicesOpen = devices;
        program.booCardsOpen = !devices;
        ChooserLogic logic(program);
        logic.load();
        EXPECT_FALSE(logic.optionEnabled(ChooserLogic::kDevices));
        EXPECT_FALSE(logic.optionEnabled(ChooserLogic::kCards));
        EXPECT_EQ(logic.option(), ChooserLogic::kPalette);
        logic.selectOption(ChooserLogic::kDevices); // refused
        EXPECT_EQ(logic.option(), ChooserLogic::kPalette);
        EXPECT_EQ(logic.folder(), QDir::cleanPath(palettes));
        // Neither notes.txt nor the palette inside archive may appear: the list holds only
        // palettes lying directly in the folder.
        EXPECT_EQ(logic.files(), (QStringList{QStringLiteral("LAB.KDP"), QStringLiteral("office.kdp")}));
        EXPECT_FALSE(logic.okEnabled());
        // accept has to refuse by itself, not rely on a disabled OK button.
        EXPECT_FALSE(logic.accept());
        logic.clickFile(QStringLiteral("office.kdp"));
        EXPECT_TRUE(logic.okEnabled());
    }
}

TEST_F(ChooserFixture, PaletteResultAndFolderChanges) {
    ChooserLogic logic(program);
    logic.load();
    logic.selectOption(ChooserLogic::kPalette);
    logic.clickFile(QStringLiteral("office.kdp"));
    ASSERT_TRUE(logic.okEnabled());
    logic.changeFolder(palettes + QStringLiteral("/archive")); // a new folder needs a new click
    EXPECT_FALSE(logic.okEnabled());
    // The way up comes first in the list; value(0) makes an empty list a failed check instead of a
    // bad access.
    EXPECT_EQ(logic.subfolders().value(0), QStringLiteral(".."));
    logic.clickFile(QStringLiteral("old.kdp"));
    ASSERT_TRUE(logic.accept());
    EXPECT_EQ(program.strChosenPath, palettes + QStringLiteral("/archive/old.kdp"));
    // The title uses the file name alone, while the path above stays complete.
    EXPECT_EQ(program.strChosenDescription, QStringLiteral("Device Palette old.kdp"));
    EXPECT_EQ(program.chosenKind, TargetKind::Palette);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ChooserFixture, UnreadableFolderOrDriveGoesBackToTheLastGoodOne) {
    ChooserLogic logic(program);
    logic.load();
    logic.selectOption(ChooserLogic::kPalette);
    // Neither gone nor deeper was created, so the change must fail with a message and leave the
    // folder as it was.
    EXPECT_FALSE(logic.changeFolder(run.path("palettes/gone") + QStringLiteral("/deeper")));
    // This has to stop the test on a wrong count, since the next lines index the first message.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Error 76: Path not found"));
    EXPECT_EQ(messages.messages[0].style, kv::vbOKOnly | kv::vbExclamation);
    EXPECT_EQ(logic.folder(), QDir::cleanPath(palettes));
    EXPECT_FALSE(logic.okEnabled());

    // A plain file cannot be opened as a drive. The checks after it ask only for one more message
    // and some existing folder, not for a particular one.
    kvtest::writeFile(run.path("not-a-drive"), "file");
    EXPECT_FALSE(logic.changeDrive(run.path("not-a-drive")));
    EXPECT_EQ(messages.messages.size(), 2);
    EXPECT_FALSE(logic.folder().isEmpty());
    EXPECT_TRUE(QDir(logic.folder()).exists());
}

TEST_F(ChooserFixture, APaletteOpenInAnotherEditorIsRefused) {
    const QString office = palettes + QStringLiteral("/office.kdp");
    // The entry goes in under paletteKey because isPaletteOpen looks up that form; a raw path
    // might differ from it, for instance through a symbolic link.
    program.openPalettes << paletteKey(office);
    ChooserLogic logic(program);
    logic.load();
    logic.selectOption(ChooserLogic::kPalette);
    logic.clickFile(QStringLiteral("office.kdp"));
    // The palette can be clicked like any other; the refusal comes on accept, which must leave
    // chosen false and name the full path in its message.
    EXPECT_FALSE(logic.accept());
    EXPECT_FALSE(program.chosen);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, Text(98, {office}));
    // After the refusal the same chooser goes on working and takes a palette that is free.
    logic.clickFile(QStringLiteral("LAB.KDP"));
    EXPECT_TRUE(logic.accept());
}

TEST_F(ChooserFixture, DialogByItsControls) {
    // With the cards open the dialog starts on the palette option, so the file list shows and OK
    // waits for a click.
    program.booCardsOpen = true;
    Chooser dialog(program);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select a File"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1_0"));
    auto *files = dialog.findChild<QListWidget *>(QStringLiteral("File1"));
    auto *option0 = dialog.findChild<QRadioButton *>(QStringLiteral("Option1_0"));
    // Controls are found by object name; a renamed one gives null here and ends the test before it
    // is used.
    ASSERT_TRUE(ok && files && option0);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(option0->text(), Text(86));
    EXPECT_FALSE(option0->isEnabled());
    dialog.show();
    // The window must be up before item positions are asked for and mouse events are sent to them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(files->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_EQ(files->count(), 2);
    // A double click chooses at once.
    QListWidgetItem *item = files->item(1);
    // Item 1 is office.kdp, sorted after LAB.KDP. The point is in viewport coordinates, so the
    // clicks go to the viewport and not to the list widget.
    const QPoint at = files->visualItemRect(item).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(program.strChosenDescription, QStringLiteral("Device Palette office.kdp"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the hourglass of the choice is gone again
}

TEST_F(ChooserFixture, ClosingTheDialogChoosesNothingInEitherLanguage) {
    for (const char *lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        qputenv("KV_LANG", lang);
        // The table is reset after the variable is set, so that its texts are loaded anew in that
        // language.
        kv::StringTable::reset();
        // Set beforehand so that the check below proves an earlier choice is cleared; starting
        // from false it would prove nothing.
        program.chosen = true;
        Chooser dialog(program);
        dialog.show();
        dialog.close();
        EXPECT_FALSE(program.chosen);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The variable and the string table belong to the whole process, and other tests compare
    // English texts.
    qputenv("KV_LANG", "en");
    kv::StringTable::reset();
}

} // namespace kvstatic
