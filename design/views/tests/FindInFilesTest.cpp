// The Design Sheet Browser over trees of real sheet files written by the framework,
// files that only look like sheets, and folders and files that fail by injection.
#include "design/views/frmAttributeInput.h"
#include "design/views/frmFind.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetSql.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace kvdesign;

// Drives the Design Sheet Browser against a private folder tree on disk, with the user's answers
// scripted. A test fills the tree through writeSheet, writeFile, writeDatabase and makeFolder,
// builds a form with browser(), clicks its buttons and compares shown() of the outline, the
// prompts and the log with what it expects. The shell handed to the form calls back into the
// fixture, so opened sheets, focus changes and event runs are counted here. The duringWalk hook
// lets a test act as the user in the middle of a search.
class FindInFilesTest : public ::testing::Test {
protected:
    // The writer captures this, so the destructor has to put the previous writer back before the
    // fixture's log list is gone.
    FindInFilesTest() {
        m_previousWriter = kv::setLogWriter([this](int, const QString &line) { log.append(line); });
        root = run.path(QStringLiteral("tree"));
        QDir().mkpath(root);
    }
    ~FindInFilesTest() override { kv::setLogWriter(m_previousWriter); }

    // A sheet file with one device per map of chassisObjects fields.
    QString writeSheet(const QString &relative,
                       const std::vector<std::map<QString, QString>> &devices = {{}}) {
        // The default argument {{}} is a list holding one empty map, giving one device with no
        // fields set. Passing {} instead gives a sheet without devices. Missing parent folders are
        // created first, so a relative path may name several levels.
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        kvf::SheetPtr sheet = framework.NewSheet();
        for (const auto &fields : devices) {
            kvf::DevicePtr device = sheet->DeviceSet().Create();
            for (const auto &[column, value] : fields)
                device->SetField(column, value);
        }
        EXPECT_TRUE(sheet->SaveSheetAs(path));
        // The sheet is closed before its path is handed out, so a test that reads or overwrites
        // the file does not share it with the framework.
        sheet->CloseSheet(false);
        return path;
    }
    QString writeFile(const QString &relative, const QByteArray &bytes) {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        // The QFile is a local, so it is flushed and closed on return and the browser sees the
        // whole content. An empty array still creates a file, of length zero.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writeDatabase(const QString &relative, const QString &schema) {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        // Makes a genuine database that lacks what a design sheet needs, to tell that case apart
        // from a file that is no database.
        dao::Database db = dao::CreateDatabase(path);
        db.Execute(schema);
        db.Close();
        return path;
    }
    void makeFolder(const QString &relative) { QDir().mkpath(QDir(root).filePath(relative)); }

    std::unique_ptr<frmFind> browser(const FolderReader *reader = nullptr) {
        frmFind::Shell shell;
        shell.openDesignSheet = [this](const QString &path) { opened << path; };
        shell.focusMainWindow = [this] { ++mainFocused; };
        // The hook is looked up at call time, so a test may set duringWalk after the form is
        // built. The count goes up before the hook runs: the hook sees 1 on the first call.
        shell.letEventsRun = [this] {
            ++eventRuns;
            if (duringWalk)
                duringWalk();
        };
        auto form = std::make_unique<frmFind>(shell);
        // The unique_ptr owns the form. If closing also deleted it, the form would be destroyed
        // twice, and tests could not examine it after close().
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // The form gets a bare pointer, so the reader must outlive it. Tests declare the reader
        // before the form for that reason.
        if (reader)
            form->folderReader = reader;
        // Selects the start folder by calling the handler directly. It reads root at this moment,
        // so a test that wants another start folder must change root before calling browser().
        form->Dir1_Change(root);
        return form;
    }
    // The outline as "text" for folders and "  text" for files.
    static QStringList shown(const SheetOutline &outline) {
        QStringList lines;
        // Levels start at 1: a folder gets 2 * (1 - 1) = 0 blanks, a file at level 2 gets 2 * (2 -
        // 1) = 2.
        for (int i = 0; i < outline.ListCount(); ++i)
            lines << QString(2 * (outline.item(i).level - 1), QLatin1Char(' ')) + outline.item(i).text;
        return lines;
    }
    // Cleaned so that it compares equal to the folder texts in the outline, which are matched as
    // exact strings.
    QString folder(const QString &relative) const { return QDir::cleanPath(QDir(root).filePath(relative)); }
    bool logged(const QString &text) const {
        for (const QString &line : log)
            if (line.contains(text))
                return true;
        return false;
    }
    // The prompts accumulate over the whole test, so a count taken after a second search includes
    // the questions of the first.
    QStringList prompts() const {
        QStringList texts;
        for (const kv::Question &q : answers.asked())
            texts << q.prompt;
        return texts;
    }

    // Declared first and therefore destroyed last, after the framework and the answers.
    kvtest::RunDir run;
    kvf::KVFramework framework;
    kv::ScriptedAnswers answers;
    // Holds the address of answers, so it must be declared after it: members are destroyed in
    // reverse order, and the provider is taken out of use while the answers still exist.
    kv::ScopedAnswerProvider scripted{&answers};
    QString root;
    QStringList log, opened;
    int mainFocused = 0, eventRuns = 0;
    std::function<void()> duringWalk;

private:
    kv::LogWriter m_previousWriter;
};

TEST_F(FindInFilesTest, AStartFolderWithoutSheetFilesLeavesTheOutlineEmpty) {
    makeFolder(QStringLiteral("a/b/c"));
    writeFile(QStringLiteral("a/notes.txt"), "not a sheet");
    auto form = browser();
    form->CmdGo->click();
    EXPECT_EQ(form->outline.ListCount(), 0);
    EXPECT_EQ(form->Outline1->topLevelItemCount(), 0);
}

TEST_F(FindInFilesTest, FoldersWithFilesOnlyFurtherDownKeepNoItemOfTheirOwn) {
    writeSheet(QStringLiteral("a/b/first.kds"));
    makeFolder(QStringLiteral("c/empty"));
    writeSheet(QStringLiteral("d/second.KDS"));
    writeFile(QStringLiteral("d/readme.txt"), "text");
    makeFolder(QStringLiteral("e.kds/inner.kds"));                    // folders named like sheets
    // Following this link would lead from d back to the start folder and list the same sheets
    // again under d/loop.
    QFile::link(root, QDir(root).filePath(QStringLiteral("d/loop"))); // a link back up
    auto form = browser();
    form->CmdGo->click();
    // Folder a holds no sheet itself and gets no line; a/b carries its full path instead. The
    // ending is matched without regard to case, as second.KDS shows, and the .kds folders do not
    // count as sheets.
    EXPECT_EQ(shown(form->outline),
              QStringList({folder(QStringLiteral("a/b")), QStringLiteral("  first.kds"),
                           folder(QStringLiteral("d")), QStringLiteral("  second.KDS")}));
    ASSERT_EQ(form->Outline1->topLevelItemCount(), 2);
    EXPECT_EQ(form->Outline1->topLevelItem(1)->child(0)->text(0), QStringLiteral("second.KDS"));
    EXPECT_TRUE(form->Outline1->topLevelItem(1)->isExpanded());
    EXPECT_TRUE(form->CmdGo->isEnabled());
    EXPECT_FALSE(form->cmdCancel->isVisible());
    // A finished search selects nothing to open, so the button waits for a click on a file.
    EXPECT_FALSE(form->OpenSheet->isEnabled());
}

TEST_F(FindInFilesTest, CleaningKeepsItsElevenPasses) {
    // Every pass looks at each index once, so of a run of folders without files of
    // their own, each pass removes every other one.
    SheetOutline outline;
    for (int i = 0; i < 3000; ++i)
        outline.AddItem(QStringLiteral("/f%1").arg(i), 1);
    outline.AddItem(QStringLiteral("plan.kds"), 2, outlineLeaf);
    CleanOutline(outline);
    // The last folder stays because a file follows it, which leaves 2999 to remove. Halving and
    // rounding down gives 1499, 749, 374, 187, 93, 46, 23, 11, 5, 2 and, after the eleventh pass,
    // 1. That leftover, the last folder and the file make 3, and 3000 / 2048 + 2 is also 3.
    EXPECT_EQ(outline.ListCount(), 3000 / 2048 + 2);
    SheetOutline small;
    for (int i = 0; i < 1000; ++i)
        small.AddItem(QStringLiteral("/f%1").arg(i), 1);
    small.AddItem(QStringLiteral("plan.kds"), 2, outlineLeaf);
    CleanOutline(small);
    // Here 999 folders are removable, and the same halving reaches 0 in the tenth pass, so the
    // eleven passes suffice and just the file with its own folder is left.
    EXPECT_EQ(shown(small), QStringList({QStringLiteral("/f999"), QStringLiteral("  plan.kds")}));
}

TEST_F(FindInFilesTest, AFileInTheRootFolderHasOneSeparator) {
    SheetOutline outline;
    outline.AddItem(QStringLiteral("/"), 1);
    outline.AddItem(QStringLiteral("plan.kds"), 2, outlineLeaf);
    outline.AddItem(QStringLiteral("/srv/kds plans"), 1);
    outline.AddItem(QStringLiteral("b.kds"), 2, outlineLeaf);
    // FullPath joins the levels with a separator even when the folder already ends in one;
    // sheetPath gives the form that can be opened.
    EXPECT_EQ(outline.FullPath(1), QStringLiteral("//plan.kds"));
    EXPECT_EQ(outline.sheetPath(1), QStringLiteral("/plan.kds"));
    EXPECT_EQ(outline.sheetPath(3), QStringLiteral("/srv/kds plans/b.kds"));
    EXPECT_FALSE(outline.isSheetFile(2)); // its path holds "kds" but it is a folder
    EXPECT_TRUE(outline.isSheetFile(3));
}

TEST_F(FindInFilesTest, CriteriaKeepTheSheetsWithAMatchAndReportFilesThatAreNoSheets) {
    // The value matches part of the field, and its apostrophe must not end the text inside the
    // query. The second device has the name in UserField9, a field the search does not ask for.
    const QString match = writeSheet(QStringLiteral("team/obrien.kds"),
                                     {{{QStringLiteral("UserField10"), QStringLiteral("Kate O'Brien")}},
                                      {{QStringLiteral("UserField9"), QStringLiteral("O'Brien")}}});
    writeSheet(QStringLiteral("team/smith.kds"),
               {{{QStringLiteral("UserField10"), QStringLiteral("Smith")}}});
    // A sheet with no devices is a valid sheet: it drops out of the result without a prompt.
    writeSheet(QStringLiteral("team/empty.kds"), {});
    const QString text = writeFile(QStringLiteral("team/text.kds"), "This is not a database at all");
    const QString nothing = writeFile(QStringLiteral("team/nothing.kds"), QByteArray());
    const QString noTable =
        writeDatabase(QStringLiteral("other/notable.kds"), QStringLiteral("CREATE TABLE other (x TEXT)"));
    // The table exists but the column does not. This file drops out silently: the three prompts
    // counted below belong to the text file, the empty file and the database without the table.
    writeDatabase(QStringLiteral("other/nocolumn.kds"),
                  QStringLiteral("CREATE TABLE chassisObjects (x TEXT)"));
    auto form = browser();
    form->criteria = {true, QStringLiteral("UserField10"), QStringLiteral("O'Brien")};
    form->CmdGo->click();
    EXPECT_EQ(shown(form->outline),
              QStringList({folder(QStringLiteral("team")), QStringLiteral("  obrien.kds")}));
    const QStringList asked = prompts();
    ASSERT_EQ(asked.size(), 3);
    // value(0) yields an empty string when no prompt names the file, so a missing prompt fails the
    // comparison instead of indexing past the end.
    for (const QString &noDatabase : {text, nothing})
        EXPECT_EQ(
            asked.filter(noDatabase).value(0),
            QStringLiteral("Error opening Design Sheet file %1.\r\n\r\nError code 3343: The file is not a "
                           "design sheet.")
                .arg(noDatabase));
    EXPECT_EQ(asked.filter(noTable).value(0),
              QStringLiteral("Error reading Design Sheet file %1.\r\n\r\nError code 3078: The file is a "
                             "database, but not a design sheet.")
                  .arg(noTable));
    EXPECT_TRUE(logged(QStringLiteral("Error reading Design Sheet file %1.").arg(noTable)));
    EXPECT_EQ(form->outline.sheetPath(1), match);
}

// A sheet whose pages were overwritten: the message says the design sheet is damaged.
TEST_F(FindInFilesTest, ADamagedSheetIsCalledSo) {
    const QString path =
        writeSheet(QStringLiteral("damaged.kds"), {{{QStringLiteral("WallJack"), QStringLiteral("Osaka")}}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The first 100 bytes stay as they were, so the file still passes for a database when opened
    // and fails with 3049, not with the 3343 given for files that are no database.
    for (qsizetype i = 100; i < bytes.size(); ++i)
        bytes[i] = char(0xA5);
    // readAll left the position at the end. Without going back, the write would append the damaged
    // bytes behind the intact sheet.
    file.seek(0);
    file.write(bytes);
    file.close();
    auto form = browser();
    form->criteria = {true, QStringLiteral("WallJack"), QStringLiteral("Osaka")};
    form->CmdGo->click();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].endsWith(QStringLiteral("Error code 3049: The design sheet is damaged.")))
        << prompts()[0].toStdString();
}

TEST_F(FindInFilesTest, TheValueKeepsItsWildcardsAndBlanks) {
    const QString path =
        writeSheet(QStringLiteral("s.kds"), {{{QStringLiteral("PartNumber"), QStringLiteral("CRV-H812")},
                                              {QStringLiteral("Nickname"), QStringLiteral("hub one")}}});
    struct Case {
        const char *field, *value;
        bool found;
    } cases[] = {
        {"PartNumber", "h812", true},     {"PartNumber", "*", true},       {"PartNumber", "?", true},
        {"PartNumber", "#", true},        {"PartNumber", "H8#2", true},    {"PartNumber", "[a-c]", true},
        {"PartNumber", "[x-z]", false},   {"PartNumber", " H812", false},  {"PartNumber", "H812 ", false},
        {"Nickname", "hub one", true},    {"Nickname", "hub  one", false}, {"Nickname", " one", true},
        {"PartNumber", "O'Brien", false}, {"SerialNumber", "*", false}, // Null matches nothing
        {"UserField10", "", false},
    };
    AttributeCriteria criteria{true, {}, {}};
    // The search works on the criteria object it is given, so the changes made to it in the loop
    // take effect without building a new search.
    SheetCriteriaSearch search(criteria);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.value + "'");
        criteria.strAttributeField = QLatin1String(c.field);
        criteria.strAttributeValue = QLatin1String(c.value);
        EXPECT_EQ(search.AttributeFoundInSheet(path), c.found);
    }
    // A sheet without a match is an ordinary result and must not raise a question.
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(FindInFilesTest, AMalformedCharacterListIsToldOnce) {
    writeSheet(QStringLiteral("a/one.kds"));
    writeSheet(QStringLiteral("a/two.kds"));
    auto form = browser();
    // The bracket is never closed, so the pattern fails for whichever sheet it is tried on. Two
    // sheets are in the tree, yet the user is asked once, and neither sheet stays in the outline.
    form->criteria = {true, QStringLiteral("PartNumber"), QStringLiteral("[a-c")};
    form->CmdGo->click();
    EXPECT_EQ(form->outline.ListCount(), 0);
    EXPECT_EQ(answers.asked().size(), 1);
}

TEST_F(FindInFilesTest, SheetFilesAreReadWithoutBeingTouched) {
    const QString path =
        writeSheet(QStringLiteral("a/plan.kds"), {{{QStringLiteral("AssetTag"), QStringLiteral("A-100")}}});
    // Maps each file to its content hash followed by its modification time. Hidden files are
    // included and the path is the key, so a side file left by the search, a rewritten sheet or a
    // mere change of time makes the two maps differ.
    auto snapshot = [this] {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            files.insert(file, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
                                   QByteArray::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()));
        }
        return files;
    };
    const auto before = snapshot();
    auto form = browser();
    form->criteria = {true, QStringLiteral("AssetTag"), QStringLiteral("A-1")};
    form->CmdGo->click();
    // One folder and one file: A-1 is found in A-100, which proves that the sheet was really read
    // before the snapshots are compared.
    EXPECT_EQ(form->outline.ListCount(), 2);
    EXPECT_EQ(snapshot(), before);
    Q_UNUSED(path);
}

// Fails for the folders named, as a folder that cannot be read does.
class FailingReader : public FolderReader {
public:
    // Compares the last part of the path alone, so a folder named locked fails at any depth. The
    // empty optional means unreadable, which is different from a listing with nothing in it.
    std::optional<FolderListing> read(const QString &folder, const QStringList &patterns) const override {
        if (QFileInfo(folder).fileName() == QLatin1String("locked"))
            return std::nullopt;
        return FolderReader::read(folder, patterns);
    }
};

TEST_F(FindInFilesTest, UnreadableFoldersAndFilesArePassedOver) {
    writeSheet(QStringLiteral("a/locked/hidden.kds"));
    writeSheet(QStringLiteral("a/open/seen.kds"));
    writeSheet(QStringLiteral("b/bad.kds"));
    writeSheet(QStringLiteral("b/good.kds"));
    FailingReader reader;
    auto form = browser(&reader);
    form->criteria = {true, QStringLiteral("LabelTop"), QStringLiteral("x")};
    // Replaces the opening step for bad.kds with a raised error, and opens the other files in the
    // usual way.
    form->search.openSheet = [](const QString &path) -> dao::ConnectionPtr {
        if (path.endsWith(QLatin1String("bad.kds")))
            vb::raise(3051, QStringLiteral("Cannot open the file."), QStringLiteral("DAO"));
        return dao::openFilterConnection(path);
    };
    // With the attribute search off, the sheets are listed by name without being opened, so
    // bad.kds appears and no error is raised.
    form->criteria.booAttributeSearch = false;
    form->CmdGo->click();
    EXPECT_EQ(shown(form->outline), QStringList({folder(QStringLiteral("a/open")),
                                                 QStringLiteral("  seen.kds"), folder(QStringLiteral("b")),
                                                 QStringLiteral("  bad.kds"), QStringLiteral("  good.kds")}));
    EXPECT_TRUE(
        logged(QStringLiteral("the folder %1 cannot be read").arg(folder(QStringLiteral("a/locked")))));

    // The second search on the same form now opens the sheets. bad.kds drops out through its
    // error, good.kds because its LabelTop was never set, and * does not match Null.
    form->criteria = {true, QStringLiteral("LabelTop"), QStringLiteral("*")};
    form->CmdGo->click();
    EXPECT_EQ(form->outline.ListCount(), 0); // no device has an identifier
    // One prompt after both searches: the first asked nothing, and the locked folder goes to the
    // log without a question.
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(
        answers.last().prompt,
        QStringLiteral("Error opening Design Sheet file %1.\r\n\r\nError code 3051: Cannot open the file.")
            .arg(folder(QStringLiteral("b/bad.kds"))));
}

// Reads the disk as the browser does and remembers the folders it was asked for.
class CountingReader : public FolderReader {
public:
    std::optional<FolderListing> read(const QString &folder, const QStringList &patterns) const override {
        folders << folder;
        return FolderReader::read(folder, patterns);
    }
    // Mutable because read() is const in the base class, yet has to record its calls.
    mutable QStringList folders;
};

TEST_F(FindInFilesTest, TheKernelsOwnFoldersAreNotWalked) {
    for (const char *kernelFolder : {"/proc", "/sys"}) {
        SCOPED_TRACE(kernelFolder);
        // A system without this folder has nothing to test here.
        if (!QFileInfo(QLatin1String(kernelFolder)).isDir())
            continue;
        root = QLatin1String(kernelFolder);
        CountingReader reader;
        auto form = browser(&reader);
        form->CmdGo->click();
        // The start folder itself is read once. A second entry would mean that the walk went down
        // into it.
        EXPECT_EQ(reader.folders, QStringList{root}) << "nothing below it was read";
        EXPECT_EQ(form->outline.ListCount(), 0);
        EXPECT_TRUE(form->CmdGo->isEnabled());
    }
}

TEST_F(FindInFilesTest, CancelStopsTheWalkAtTheNextSubfolderAndSkipsTheCriteria) {
    for (const char *name : {"a/one.kds", "b/two.kds", "c/three.kds", "d/four.kds"})
        writeSheet(QLatin1String(name));
    auto form = browser();
    // No sheet satisfies these criteria, so had the criteria search run after the cancel, the
    // outline would be empty.
    form->criteria = {true, QStringLiteral("LabelTop"), QStringLiteral("nothing matches")};
    duringWalk = [&] {
        // isVisibleTo asks whether the button would show if the form did; the form is never shown
        // in this test, so isVisible would be false throughout.
        EXPECT_TRUE(form->cmdCancel->isVisibleTo(form.get()));
        EXPECT_FALSE(form->CmdGo->isEnabled());
        EXPECT_FALSE(form->CmdExit->isEnabled());
        // Events run before each subfolder is entered: run 1 comes before a, run 2 before b, run 3
        // before c. Cancelling in run 3 therefore keeps a and b and leaves out c and d.
        if (eventRuns == 3)
            form->cmdCancel->click();
    };
    form->CmdGo->click();
    // a and b were walked; the criteria search did not run.
    EXPECT_EQ(shown(form->outline), QStringList({folder(QStringLiteral("a")), QStringLiteral("  one.kds"),
                                                 folder(QStringLiteral("b")), QStringLiteral("  two.kds")}));
    EXPECT_EQ(eventRuns, 3);
    EXPECT_TRUE(form->CmdGo->isEnabled());
    EXPECT_FALSE(form->cmdCancel->isVisibleTo(form.get()));
}

TEST_F(FindInFilesTest, TheCloseBoxDuringAWalkStopsItBeforeTheWindowGoes) {
    for (const char *name : {"a/one.kds", "b/two.kds", "c/three.kds"})
        writeSheet(QLatin1String(name));
    auto form = browser();
    // The form must be on screen, or the visibility checks during and after the walk would prove
    // nothing.
    form->show();
    duringWalk = [&] {
        EXPECT_FALSE(form->close()); // refused while the walk runs, which it stops
        EXPECT_TRUE(form->isVisible());
    };
    form->CmdGo->click();
    // The refused close already stops the walk at its first event run, and the window goes once
    // the walk has ended.
    EXPECT_EQ(eventRuns, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->searching());
}

TEST_F(FindInFilesTest, OpenSheetFollowsTheItemClicked) {
    const QString path = writeSheet(QStringLiteral("plans/site.kds"));
    auto form = browser();
    form->show();
    form->CmdGo->click();
    ASSERT_EQ(form->outline.ListCount(), 2);
    QTreeWidgetItem *folderItem = form->Outline1->topLevelItem(0);
    QTreeWidgetItem *fileItem = folderItem->child(0);
    form->Outline1->setCurrentItem(fileItem);
    form->Outline1_Click();
    EXPECT_TRUE(form->OpenSheet->isEnabled());
    form->OpenSheet->click();
    EXPECT_EQ(opened, QStringList(path));
    // A double click opens the sheet as the button does, so the count rises to 2.
    emit form->Outline1->itemDoubleClicked(fileItem, 0);
    EXPECT_EQ(opened.size(), 2);

    form->Outline1->setCurrentItem(folderItem);
    form->Outline1_Click();
    EXPECT_FALSE(form->OpenSheet->isEnabled());
    // Called directly because click() on a disabled button does nothing; the handler itself has to
    // turn the folder away.
    form->OpenSheet_Click(); // a folder opens nothing
    EXPECT_EQ(opened.size(), 2);

    // Selects the file again so that the button is enabled before the folder is collapsed;
    // otherwise the next check would pass without the collapse having any effect.
    form->Outline1->setCurrentItem(fileItem);
    form->Outline1_Click();
    folderItem->setExpanded(false);
    EXPECT_FALSE(form->OpenSheet->isEnabled());
    EXPECT_EQ(form->outline.item(0).picture, outlineClosedFolder);
    folderItem->setExpanded(true);
    EXPECT_EQ(form->outline.item(0).picture, outlineOpenFolder);
}

TEST_F(FindInFilesTest, TheCriteriaDialogSetsAndClearsTheCriteria) {
    auto form = browser();
    EXPECT_FALSE(form->criteria.booAttributeSearch);
    AttributeCriteria &criteria = form->criteria;

    // The close box after a choice leaves the criteria set with the value of before.
    QTimer::singleShot(0, [&] {
        frmAttributeInput *dialog = form->attributeInput();
        dialog->activateWindow();
        dialog->List1->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->List1->currentRow(), -1); // the focus alone chooses nothing
        EXPECT_FALSE(criteria.booAttributeSearch);
        ASSERT_EQ(dialog->List1->count(), 25);
        EXPECT_FALSE(dialog->valueFrame->isVisible());
        dialog->List1->setCurrentRow(24);
        EXPECT_TRUE(dialog->valueFrame->isVisible());
        dialog->close();
    });
    form->SearchAttribute->click();
    // The close box does away with the dialog, unlike Cancel further down, which leaves it in
    // place.
    EXPECT_FALSE(form->attributeInput());
    EXPECT_TRUE(criteria.booAttributeSearch);
    EXPECT_EQ(criteria.strAttributeField, QStringLiteral("UserField10"));
    // The field is stored as soon as a row is chosen, the value not before OK, so it is still the
    // empty one.
    EXPECT_EQ(criteria.strAttributeValue, QString());
    EXPECT_EQ(mainFocused, 1);

    // OK takes the value as typed.
    QTimer::singleShot(0, [&] {
        frmAttributeInput *dialog = form->attributeInput();
        dialog->List1->setCurrentRow(5);
        dialog->Text1->setText(QStringLiteral("  Room 4 "));
        dialog->OK->click();
    });
    form->SearchAttribute->click();
    EXPECT_EQ(criteria.strAttributeField, QStringLiteral("WallJack"));
    EXPECT_EQ(criteria.strAttributeValue, QStringLiteral("  Room 4 "));
    EXPECT_TRUE(criteria.booAttributeSearch);

    // Blanks ask; "Yes" stays, "No" clears the criteria.
    QTimer::singleShot(0, [&] {
        frmAttributeInput *dialog = form->attributeInput();
        dialog->List1->setCurrentRow(0);
        dialog->Text1->setText(QStringLiteral("   "));
        // Two answers for two clicks on OK: the first, Yes, keeps the dialog open with its blanks,
        // and the second, No, ends it. Both must be queued before the first click, which asks at
        // once.
        answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(1));
        dialog->OK->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(answers.last().prompt, kv::GetResString(2078));
        dialog->OK->click();
    });
    form->SearchAttribute->click();
    EXPECT_FALSE(criteria.booAttributeSearch);

    // Cancel clears them too, and only hides the dialog, which keeps its choice.
    QTimer::singleShot(0, [&] {
        form->attributeInput()->List1->setCurrentRow(3);
        form->attributeInput()->Cancel->click();
    });
    form->SearchAttribute->click();
    ASSERT_TRUE(form->attributeInput());
    EXPECT_FALSE(criteria.booAttributeSearch);
    QTimer::singleShot(0, [&] {
        // The same dialog comes back with row 3 still current, but the value frame stays hidden
        // until a row is chosen anew.
        EXPECT_EQ(form->attributeInput()->List1->currentRow(), 3);
        EXPECT_FALSE(form->attributeInput()->valueFrame->isVisible());
        // The dialog has to be ended here, or the click that opened it would not return.
        form->attributeInput()->reject(); // Esc
    });
    form->SearchAttribute->click();
}

TEST_F(FindInFilesTest, ANewBrowserStartsWithoutCriteriaAndListsEverySheet) {
    writeSheet(QStringLiteral("x/a.kds"), {{{QStringLiteral("Firmware"), QStringLiteral("2.1")}}});
    auto form = browser();
    form->CmdGo->click();
    // One line for the folder and one for the sheet, though the sheet has a field set: without
    // criteria, field contents play no part.
    EXPECT_EQ(form->outline.ListCount(), 2);
    EXPECT_EQ(form->currentFolder(), QDir::cleanPath(root));
    EXPECT_GE(form->Drive1->findText(QDir::homePath()), 0);
}

} // namespace
