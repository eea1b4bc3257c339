// The File Locations tab of the Options dialog driven by its controls' names: a folder
// picked through the folder list is stored as spelt with a "/" at its end, files are
// matched without regard to case, a folder that is gone and a drive that cannot be read
// are reported and change nothing.
#include "design/shell/FileLocations.h"
#include "design/shell/frmPreferences.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Settings.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Builds real folders in a run directory, points the settings at them and works the dialog's
// controls as a user would: pick a row of List1, walk the folder list, press a Command1 button.
// The constants are rows of List1, counted from 0. The dialog takes over folders from the
// settings, so a test that changes a setting after the fixture has built the dialog calls
// SSTab1_Click(-1) before picking the row. Messages go to scripted answers, whose record of
// prompts the tests read back.
constexpr int kIcons = 2, kReports = 1, kBackgrounds = 5;

class FileLocationsTest : public ::testing::Test {
protected:
    // The order matters: the settings are reset before the paths are assigned, and the folders and
    // files exist before the dialog is built from those settings.
    FileLocationsTest() {
        win::setTwipsPerPixel(15, 15);
        kv::resetSettings();
        // Folders are kept with a "/" at the end, so a file name can be appended directly, as the
        // next line does.
        kv::settings().installFolder = QDir(run.path(QStringLiteral("install"))).absolutePath() + u'/';
        kv::settings().settingsFile = kv::settings().installFolder + QStringLiteral("KVDESIGN.INI");
        icons = QDir(run.path(QStringLiteral("Icons"))).absolutePath();
        // mkpath also creates missing parents, so this makes Icons itself as well as Small. The
        // files below need it.
        QDir(icons).mkpath(QStringLiteral("Small"));
        for (const char *name : {"A.ICO", "b.ico", "readme.txt"})
            touchFile(icons + u'/' + QLatin1String(name));
        kv::settings().iconFolder = icons + u'/';
        dialog = std::make_unique<frmPreferences>(frmPreferences::Shell{});
        dialog->show();
    }
    // Leaves an empty file; QFile closes it when it goes out of scope. A failed open ends only
    // this helper, not the calling test.
    static void touchFile(const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. A
    // missing control is reported by its name.
    template <typename T> T *control(const char *name) {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Qt signals a change of row only when the row differs from the current one, so picking the
    // same entry twice in a row does nothing the second time.
    void pickEntry(int row) {
        auto *list = control<QListWidget>("List1");
        list->setCurrentRow(row);
    }
    // Emits the activation signal that a double click or Enter would give. Exactly one entry must
    // carry the name, or the helper stops before emitting.
    void openFolder(const QString &name) {
        auto *folders = control<QListWidget>("TemplateDir");
        const QList<QListWidgetItem *> items = folders->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        emit folders->itemActivated(items.first());
    }
    // Keeps the order shown, so the comparisons in the tests check the sorting too.
    QStringList listed(const char *name) {
        QStringList texts;
        auto *list = control<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The tests read this button as the sign of a change waiting to be stored.
    bool applyEnabled() { return control<QPushButton>("Command1(2)")->isEnabled(); }

    // Members are destroyed in reverse order: the dialog goes first, then the provider, then the
    // answers it points to, and the run directory last.
    kvtest::RunDir run;
    kv::ScriptedAnswers answers;
    kv::ScopedAnswerProvider provider{&answers};
    QString icons;
    std::unique_ptr<frmPreferences> dialog;
};

// The comparison needs no dialog, hence a plain TEST. One trailing slash on either side is
// ignored; a second slash or another case makes a difference, and an empty folder is not the same
// as "/".
TEST(FileLocationsCompare, FoldersDifferUnlessEqualOrOneHasATrailingSlash) {
    struct Case {
        const char *stored, *shown;
        bool differ;
    } cases[] = {
        {"/data/Icons/", "/data/Icons", false},
        {"/data/Icons", "/data/Icons/", false},
        {"/data/Icons/", "/data/Icons/", false},
        {"/data/Icons/", "/data/ICONS", true},
        {"/data/Icons/", "/data/Icons//", true},
        {"/data/Icons/", "/data/Icon", true},
        {"", "/", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " | " + c.shown);
        EXPECT_EQ(FileLocations::Check_Changes(QString::fromLatin1(c.stored), QString::fromLatin1(c.shown)),
                  c.differ);
    }
}

TEST_F(FileLocationsTest, AnEntryOpensItsFolderAndListsItsFilesWithoutRegardToCase) {
    // The folder controls stay disabled until an entry is picked.
    EXPECT_FALSE(control<QGroupBox>("DirectoryFrame")->isEnabled());
    EXPECT_EQ(listed("List1").size(), FileLocations::kEntryCount);
    EXPECT_EQ(listed("List1").value(kIcons), QStringLiteral("Icons Directory"));
    pickEntry(kIcons);
    EXPECT_TRUE(control<QGroupBox>("DirectoryFrame")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("TemplateDirName")->text(), icons);
    EXPECT_EQ(control<QLineEdit>("Text4")->text(), QStringLiteral("*.ico"));
    // The pattern is in lower case, yet A.ICO matches; readme.txt is left out.
    EXPECT_EQ(listed("File1"), (QStringList{QStringLiteral("A.ICO"), QStringLiteral("b.ico")}));
    EXPECT_EQ(listed("TemplateDir"), (QStringList{QStringLiteral(".."), QStringLiteral("Small")}));
    EXPECT_FALSE(control<QLabel>("Text3")->isVisible());
    EXPECT_FALSE(applyEnabled()) << "the stored folder, shown without its trailing slash, is no change";
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(FileLocationsTest, AFolderPickedIsStoredAsSpeltWithATrailingSlash) {
    pickEntry(kIcons);
    openFolder(QStringLiteral("Small"));
    EXPECT_TRUE(control<QLabel>("Text3")->isVisible()) << "no files of the pattern";
    EXPECT_EQ(control<QLabel>("Text3")->text(), QStringLiteral("No files found"));
    EXPECT_EQ(control<QLineEdit>("TemplateDirName")->text(), icons + QStringLiteral("/Small"));
    EXPECT_TRUE(applyEnabled());
    // The click stores the folder both in the live settings and in the settings file, and the two
    // checks below look at one each.
    control<QPushButton>("Command1(0)")->click();
    EXPECT_EQ(kv::settings().iconFolder, icons + QStringLiteral("/Small/"));
    // The default is empty, so a key that was never written fails the comparison.
    EXPECT_EQ(kv::ReadIniString(QStringLiteral("Paths"), QStringLiteral("Icon Directory"), QString()),
              icons + QStringLiteral("/Small/"));
}

TEST_F(FileLocationsTest, GoingUpAndBackToTheStoredFolderChangesNothing) {
    pickEntry(kIcons);
    openFolder(QStringLiteral(".."));
    // Back at the start, the shown path lacks the slash of the stored one, which does not count as
    // a change.
    openFolder(QStringLiteral("Icons"));
    control<QPushButton>("Command1(2)")->click();
    EXPECT_EQ(kv::settings().iconFolder, icons + u'/');
}

TEST_F(FileLocationsTest, AStoredFolderThatIsGoneIsReportedAndKeptUntilTheUserMoves) {
    // Only a path: the folder is never created.
    const QString gone = run.path(QStringLiteral("gone")) + u'/';
    kv::settings().reportsFolder = gone;
    dialog->SSTab1_Click(-1);
    // Queued before the row is picked, because the message comes up while the entry is being
    // opened.
    answers.then(kv::UserAnswer::click(0));
    pickEntry(kReports);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt,
              QStringLiteral("KV510: Directory %1 does not exist. Please find an alternative.").arg(gone));
    // The expected drive is worked out from the path, so the test does not depend on how the
    // machine's disks are mounted.
    const kv::FolderChooser drives({});
    EXPECT_EQ(control<QLineEdit>("TemplateDirName")->text(), drives.driveOf(gone)) << "at the drive's root";
    EXPECT_EQ(control<QComboBox>("TemplateDrive")->currentText(), drives.driveOf(gone));
    // The folder shown now differs from the stored one, but the user has not moved, so there is
    // nothing to apply and OK keeps the old path.
    EXPECT_FALSE(applyEnabled());
    control<QPushButton>("Command1(0)")->click();
    EXPECT_EQ(kv::settings().reportsFolder, gone);
}

TEST_F(FileLocationsTest, ADriveThatCannotBeReadIsReportedAndTheListsStay) {
    pickEntry(kIcons);
    // A file where a mount root should be: nothing there can be read.
    const QString notAMount = run.path(QStringLiteral("not-a-mount"));
    touchFile(notAMount);
    answers.then(kv::UserAnswer::click(0));
    // The signal is emitted by hand because the path is not a drive the combo box would offer.
    emit control<QComboBox>("TemplateDrive")->textActivated(notAMount);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("KV512: Drive unavailable."));
    // The folder, its two files and the unchanged state all stay as they were before the failed
    // move.
    EXPECT_EQ(control<QLineEdit>("TemplateDirName")->text(), icons);
    EXPECT_EQ(listed("File1").size(), 2);
    EXPECT_FALSE(applyEnabled());
}

TEST_F(FileLocationsTest, BackgroundsListEveryOneOfTheirThreeKinds) {
    const QString backgrounds = QDir(run.path(QStringLiteral("Backgrounds"))).absolutePath();
    QDir().mkpath(backgrounds);
    // Three kinds in mixed case, and a .png that must not be listed.
    for (const char *name : {"Floor.BMP", "plan.dxf", "site.WMF", "logo.png"})
        touchFile(backgrounds + u'/' + QLatin1String(name));
    kv::settings().bitmapFolder = backgrounds + u'/';
    // The dialog was built before bitmapFolder was set, so the tab has to take the settings over
    // again.
    dialog->SSTab1_Click(-1);
    pickEntry(kBackgrounds);
    EXPECT_EQ(listed("File1"), (QStringList{QStringLiteral("Floor.BMP"), QStringLiteral("plan.dxf"),
                                            QStringLiteral("site.WMF")}));
}

} // namespace
