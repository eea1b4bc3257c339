// Tests of the suite's file dialog and its questions before a file is written: when the
// replace question is asked, what "Yes" and "No" do, its words in every program that saves
// through it, and the output file check of the print dialog; and the questions before a
// file of its list is deleted.
#include "foundation/FileDialog.h"
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "testing/FileListDelete.h"
#include "testing/LanguageScope.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <sys/stat.h>

using namespace kv;

namespace {

// What deleting a file from the dialog's list asked: the program's questions, answered by
// the answer provider, and whether a box of Qt's own came up (it is closed).
struct DeleteAsked {
    bool offered = false; // the list offered the deletion
    // The questions of this one deletion, in the order they were asked.
    QStringList prompts;
    bool qtsOwnBox = false;
};
// Opens a dialog on the folder that holds the path, has the helper delete the entry from the list,
// and reports what was asked. Answers must be scripted before the call, because the questions are
// answered while the deletion runs.
DeleteAsked deleteFromList(ScriptedAnswers &answers, const QString &path, kvtest::DeleteBy by) {
    FileDialog dialog(nullptr, QStringLiteral("Open"));
    // The list shows the content of one folder, so the dialog opens on the parent. This also
    // serves a path that is itself a folder, which then appears as an entry.
    dialog.setDirectory(QFileInfo(path).path());
    dialog.show();
    DeleteAsked asked;
    // A modal box runs its own event loop and would hold the deletion until somebody closed it. A
    // timer still fires inside that loop, so it can find the box, note it and close it.
    QTimer strayBoxes;
    QObject::connect(&strayBoxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            asked.qtsOwnBox = true;
            box->close();
        }
    });
    // An interval of zero fires whenever the event loop has worked off its waiting events, so a
    // stray box is closed as soon as it is visible.
    strayBoxes.start(0);
    // The answer provider keeps the questions of the whole test. Remembering the count lets the
    // loop below take only those added by this deletion.
    const qsizetype before = answers.asked().size();
    asked.offered = kvtest::deleteFromFileList(dialog, path, by);
    for (qsizetype i = before; i < answers.asked().size(); ++i)
        asked.prompts.append(answers.asked()[i].prompt);
    return asked;
}

class FileDialogTest : public ::testing::Test {
protected:
    // Writes the file afresh and returns its path. Called inside a table's initialiser, it creates
    // the file before the first case runs.
    QString existing(const QString &name) {
        const QString path = run.path(name);
        kvtest::writeFile(path, "kept");
        return path;
    }

    // Declared first and so destroyed last, after the other members of the fixture.
    kvtest::RunDir run;
    kvtest::ProgramScope program{ProgramId::Design, "Draftwell Designer"};
    ScriptedAnswers answers;
    ScopedAnswerProvider provider{&answers};
};

// Calls accept() as the Save button would and follows both results: whether a question was asked,
// and whether the dialog closed. Only saving over an existing file asks; opening that file or
// choosing a new name goes straight through, and a folder is entered instead of accepted.
TEST_F(FileDialogTest, ASaveAsksBeforeReplacingAnExistingFileAndNoGoesBackToTheDialog) {
    QDir().mkpath(run.path("plans"));
    const struct {
        const char *what;
        QFileDialog::AcceptMode mode;
        QString chosen;
        std::optional<UserAnswer> answer; // none: nothing is asked
        bool accepted;
    } cases[] = {
        {"a new name", QFileDialog::AcceptSave, run.path("new.kds"), std::nullopt, true},
        {"an existing file, Yes", QFileDialog::AcceptSave, existing("old.kds"), UserAnswer::click(0), true},
        {"an existing file, No", QFileDialog::AcceptSave, existing("old.kds"), UserAnswer::click(1), false},
        {"an existing file, Esc", QFileDialog::AcceptSave, existing("old.kds"), UserAnswer::escape(), false},
        {"a folder, which the dialog opens", QFileDialog::AcceptSave, run.path("plans"), std::nullopt, false},
        {"an existing file to open", QFileDialog::AcceptOpen, existing("old.kds"), std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FileDialog dialog(nullptr, QStringLiteral("Save As"));
        dialog.setAcceptMode(c.mode);
        // Qt's confirmation must be off, otherwise the user would be asked twice, once by Qt and
        // once by the program.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite))
            << "Qt's own question is never asked";
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.show();
        dialog.selectFile(c.chosen);
        // The count runs on through the cases, so each case looks at the difference.
        const qsizetype before = answers.asked().size();
        // An answer is scripted only where a question is expected, which keeps it from being left
        // over for a later case.
        if (c.answer)
            answers.then(*c.answer);
        dialog.accept();
        ASSERT_EQ(answers.asked().size() - before, c.answer ? 1 : 0);
        // An accepted dialog hides itself. After No or Esc it has to stay open so that the user
        // can choose another name.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // Rejected is also the result of a dialog that has not finished, so it fits the cases in
        // which the dialog is still open.
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        // The folder case matches neither branch: nothing was asked, and the dialog has moved into
        // the folder, so its selection is not compared.
        if (c.accepted)
            EXPECT_EQ(dialog.selectedFiles(), QStringList{c.chosen});
        else if (c.answer)
            EXPECT_EQ(dialog.selectedFiles(), QStringList{c.chosen}) << "the name stays typed";
        // Ends the dialog for the cases that left it open, before the next one is shown.
        dialog.reject();
    }
}

// The questions before a file is replaced and before one is deleted from the list.
TEST_F(FileDialogTest, TheQuestionsAreEveryProgramsOwnInItsLanguage) {
    // One file serves all the cases, so no case may remove it. That is why both questions are
    // answered with the second button, No, each time.
    const QString file = existing("report.txt");
    const struct {
        ProgramId program;
        const char *language;
        const char *replace, *remove;
    } cases[] = {
        {ProgramId::Design, "en", "report.txt already exists. Do you want to overwrite it?",
         "Are you sure you want to delete report.txt?"},
        {ProgramId::Dxf, "en", "report.txt already exists. Do you want to overwrite it?",
         "Are you sure you want to delete report.txt?"},
        {ProgramId::Import, "en", "report.txt already exists. Do you want to overwrite it?",
         "Are you sure you want to delete report.txt?"},
        {ProgramId::Merge, "en", "report.txt already exists. Do you want to overwrite it?",
         "Are you sure you want to delete report.txt?"},
        {ProgramId::Design, "ja", "report.txt は既に存在します。上書きしますか?",
         "report.txt を削除しますか?"},
        {ProgramId::Dxf, "ja", "report.txt は既に存在します。上書きしますか?", "report.txt を削除しますか?"},
        {ProgramId::Import, "ja", "report.txt は既に存在します。上書きしますか?",
         "report.txt を削除しますか?"},
        {ProgramId::Merge, "ja", "report.txt は既に存在します。上書きしますか?",
         "report.txt を削除しますか?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(programFileName(c.program).toStdString() + " " + c.language);
        // Covers the fixture's program for the length of one case. The made-up title shows that
        // the box takes its title from the current program.
        const kvtest::ProgramScope program(c.program, QStringLiteral("The Program"));
        const kvtest::LanguageScope language(c.language);
        answers.then(UserAnswer::click(1));
        // Calls the question directly, without a dialog. No must come back as false.
        EXPECT_FALSE(AskToReplaceFile(file));
        answers.then(UserAnswer::click(1));
        const DeleteAsked removing = deleteFromList(answers, file, kvtest::DeleteBy::ContextMenu);
        // Exactly one question must have come from the deletion, or the two picked below by their
        // place from the end would be the wrong ones.
        ASSERT_EQ(removing.prompts.size(), 1);
        const QList<Question> &asked = answers.asked();
        ASSERT_GE(asked.size(), 2);
        // The replace question was asked first and the delete question last, so they are the last
        // two of the list. The rules for title, buttons and default are the same for both.
        for (const Question &question : {asked[asked.size() - 2], asked.back()}) {
            EXPECT_EQ(question.kind, Question::Kind::MessageBox);
            EXPECT_EQ(question.title, "The Program");
            EXPECT_EQ(question.buttons.size(), 2);
            // The mask keeps only the bits that select the default button, so other style bits
            // such as an icon do not disturb the comparison.
            EXPECT_EQ(question.style & 0x300, vbDefaultButton2) << "No unless the user says Yes";
        }
        // Compared as UTF-8 strings, so that a failure prints the Japanese texts legibly.
        EXPECT_EQ(asked[asked.size() - 2].prompt.toStdString(), c.replace);
        EXPECT_EQ(asked.back().prompt.toStdString(), c.remove);
    }
}

// QString::arg would treat a %1 inside the name as a placeholder if the finished text were filled
// in again. The name has to arrive in the prompt unchanged.
TEST_F(FileDialogTest, APercentInTheNameIsShownAsWritten) {
    answers.then(UserAnswer::click(0));
    EXPECT_TRUE(AskToReplaceFile(existing("%1 %U %A.txt")));
    EXPECT_EQ(answers.last().prompt, "%1 %U %A.txt already exists. Do you want to overwrite it?");
}

// The file list's Delete, from its context menu or by the key, asks in the program's own
// plain box: Qt's own box would read the name as rich text.
TEST_F(FileDialogTest, DeletingFromTheListAsksInTheProgramsOwnBox) {
    const QString sure = QStringLiteral("Are you sure you want to delete %1?");
    // Asked ahead of the usual question when the file is write protected, so such a deletion takes
    // two answers.
    const QString guarded = QStringLiteral("%1 is write protected. Do you want to delete it anyway?");
    const struct {
        const char *what;
        const char *file; // written anew for the case
        kvtest::DeleteBy by;
        // Given in the order the questions come, one for each entry of asked.
        QList<UserAnswer> answers;
        QStringList asked;
        bool deleted;
    } cases[] = {
        {"a file, Yes",
         "plan.kds",
         kvtest::DeleteBy::ContextMenu,
         {UserAnswer::click(0)},
         {sure.arg("plan.kds")},
         true},
        {"a file, No",
         "plan.kds",
         kvtest::DeleteBy::ContextMenu,
         {UserAnswer::click(1)},
         {sure.arg("plan.kds")},
         false},
        {"a file by the Delete key, Yes",
         "plan.kds",
         kvtest::DeleteBy::Key,
         {UserAnswer::click(0)},
         {sure.arg("plan.kds")},
         true},
        {"a file by the Delete key, Esc",
         "plan.kds",
         kvtest::DeleteBy::Key,
         {UserAnswer::escape()},
         {sure.arg("plan.kds")},
         false},
        {"a percent in the name",
         "100% %1.kds",
         kvtest::DeleteBy::ContextMenu,
         {UserAnswer::click(1)},
         {sure.arg("100% %1.kds")},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = existing(QString::fromUtf8(c.file));
        for (const UserAnswer &answer : c.answers)
            answers.then(answer);
        const DeleteAsked asked = deleteFromList(answers, path, c.by);
        // Without the offer no question could follow, and the checks below would say nothing about
        // the box.
        ASSERT_TRUE(asked.offered);
        EXPECT_FALSE(asked.qtsOwnBox);
        // Comparing the whole list also catches a question asked twice. The row with a percent
        // expects "100% %1.kds" in full, because a single arg() call does not fill in placeholders
        // that it has just inserted.
        EXPECT_EQ(asked.prompts, c.asked);
        EXPECT_EQ(QFileInfo::exists(path), !c.deleted);
    }
    {
        SCOPED_TRACE("a file in a folder that is not the user's to write, by the Delete key, Yes and No");
        QDir().mkpath(run.path("guarded"));
        const QString path = existing("guarded/locked.kds");
        // Takes the write right from the folder and not from the file, since removing an entry
        // changes the folder. The right to enter stays, so the file can still be listed.
        QFile::setPermissions(run.path("guarded"), QFile::ReadOwner | QFile::ExeOwner);
        // The superuser may write any folder: it is asked as for any other.
        const bool guardedForUs = !QFileInfo(run.path("guarded")).isWritable();
        // Where the folder really is guarded, Yes to the first question must lead to the second,
        // and No there keeps the file. Where it is not, only the second question comes, and a
        // scripted Yes would delete the file.
        if (guardedForUs)
            answers.then(UserAnswer::click(0));
        answers.then(UserAnswer::click(1));
        const DeleteAsked asked = deleteFromList(answers, path, kvtest::DeleteBy::Key);
        // The right is given back before the checks, so that the folder can be emptied again when
        // the test's files are cleared away.
        QFile::setPermissions(run.path("guarded"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList expected = guardedForUs
                                         ? QStringList{guarded.arg("locked.kds"), sure.arg("locked.kds")}
                                         : QStringList{sure.arg("locked.kds")};
        EXPECT_EQ(asked.prompts, expected);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // A folder goes with what it holds.
    QDir().mkpath(run.path("old/inner"));
    // A file two levels down makes sure that the folder is not empty and that the deletion has to
    // go through the whole tree.
    kvtest::writeFile(run.path("old/inner/plan.kds"), "gone");
    answers.then(UserAnswer::click(0));
    const DeleteAsked folder = deleteFromList(answers, run.path("old"), kvtest::DeleteBy::ContextMenu);
    ASSERT_TRUE(folder.offered);
    // One question covers the folder and everything in it; the inner folder and file are not asked
    // about.
    EXPECT_EQ(folder.prompts, QStringList{sure.arg("old")});
    EXPECT_FALSE(QFileInfo::exists(run.path("old")));
    // A list that shows the files through a proxy (the program chooser's) deletes the one chosen.
    {
        // Two files are needed: if a row of the proxy were taken for a row of the file system
        // model, the wrong one could go.
        const QString kept = existing("a.kds"), gone = existing("b.kds");
        FileDialog dialog(nullptr, QStringLiteral("Open"), run.path(QString()));
        auto *proxy = new QSortFilterProxyModel(&dialog);
        // The proxy must be in place before the list is used, so this case builds its own dialog
        // instead of calling deleteFromList.
        dialog.setProxyModel(proxy);
        dialog.show();
        answers.then(UserAnswer::click(0));
        ASSERT_TRUE(kvtest::deleteFromFileList(dialog, gone, kvtest::DeleteBy::ContextMenu));
        EXPECT_EQ(answers.last().prompt, sure.arg("b.kds"));
        EXPECT_FALSE(QFileInfo::exists(gone));
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
}

// MayWriteOutputFile has three outcomes: a new file passes without a word, an existing one passes
// only after Yes, and a place that cannot be written is refused with a message. The refusal comes
// instead of the replace question, even though the folder and the FIFO already exist.
TEST_F(FileDialogTest, AnOutputFileIsWrittenOnlyWhereItCanBeAndReplacedOnlyWhenTheUserSays) {
    QDir().mkpath(run.path("folder"));
    // The mode lets the owner read and write, so the refusal must come from the kind of file and
    // not from its permissions. Opening a FIFO for writing waits until somebody reads it, which
    // would hang the program.
    ASSERT_EQ(mkfifo(QFile::encodeName(run.path("pipe.pdf")).constData(), 0600), 0);
    // Filled with the bare file name; the path does not appear in the message.
    const QString refused = QStringLiteral("%1 cannot be written. Please choose another file name.");
    const struct {
        const char *what;
        QString path;
        std::optional<UserAnswer> answer; // to the replace question, when it is asked
        bool written;
        QString told; // a refusal's words
    } cases[] = {
        {"a new file", run.path("new.pdf"), std::nullopt, true, {}},
        {"an existing file, Yes", existing("old.pdf"), UserAnswer::click(0), true, {}},
        {"an existing file, No", existing("old.pdf"), UserAnswer::click(1), false, {}},
        {"a folder", run.path("folder"), std::nullopt, false, refused.arg("folder")},
        {"a FIFO, which holds its writer", run.path("pipe.pdf"), std::nullopt, false,
         refused.arg("pipe.pdf")},
        {"a folder that does not exist", run.root() + "/none/new.pdf", std::nullopt, false,
         refused.arg("new.pdf")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = answers.asked().size();
        if (c.answer)
            answers.then(*c.answer);
        EXPECT_EQ(MayWriteOutputFile(c.path), c.written);
        // A refusal goes through the same answer provider and counts as one question too, although
        // no answer is scripted for it. With neither an answer nor a refusal expected, the count
        // must not move.
        const bool asked = c.answer || !c.told.isEmpty();
        ASSERT_EQ(answers.asked().size() - before, asked ? 1 : 0);
        // The replace text can name old.pdf outright, because both cases with an answer use that
        // file.
        if (!c.told.isEmpty())
            EXPECT_EQ(answers.last().prompt, c.told);
        else if (c.answer)
            EXPECT_EQ(answers.last().prompt, "old.pdf already exists. Do you want to overwrite it?");
    }
}

} // namespace
