// Tests of the suite's file dialog and its questions before a file is written: when the
// replace question is asked, what "Yes" and "No" do, its words in every program that saves
// through it, and the output file check of the print dialog.
#include "foundation/FileDialog.h"
#include "FoundationTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "testing/LanguageScope.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <sys/stat.h>

using namespace kv;

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    QString existing(const QString &name) {
        const QString path = run.path(name);
        kvtest::writeFile(path, "kept");
        return path;
    }

    kvtest::RunDir run;
    kvtest::ProgramScope program{ProgramId::Design, "Draftwell Designer"};
    ScriptedAnswers answers;
    ScopedAnswerProvider provider{&answers};
};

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
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite))
            << "Qt's own question is never asked";
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.show();
        dialog.selectFile(c.chosen);
        const qsizetype before = answers.asked().size();
        if (c.answer)
            answers.then(*c.answer);
        dialog.accept();
        ASSERT_EQ(answers.asked().size() - before, c.answer ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        if (c.accepted)
            EXPECT_EQ(dialog.selectedFiles(), QStringList{c.chosen});
        else if (c.answer)
            EXPECT_EQ(dialog.selectedFiles(), QStringList{c.chosen}) << "the name stays typed";
        dialog.reject();
    }
}

TEST_F(FileDialogTest, TheReplaceQuestionIsEveryProgramsOwnInItsLanguage) {
    const QString file = existing("report.txt");
    const struct {
        ProgramId program;
        const char *language;
        const char *prompt;
    } cases[] = {
        {ProgramId::Design, "en", "report.txt already exists. Do you want to overwrite it?"},
        {ProgramId::Dxf, "en", "report.txt already exists. Do you want to overwrite it?"},
        {ProgramId::Import, "en", "report.txt already exists. Do you want to overwrite it?"},
        {ProgramId::Merge, "en", "report.txt already exists. Do you want to overwrite it?"},
        {ProgramId::Design, "ja", "report.txt は既に存在します。上書きしますか?"},
        {ProgramId::Dxf, "ja", "report.txt は既に存在します。上書きしますか?"},
        {ProgramId::Import, "ja", "report.txt は既に存在します。上書きしますか?"},
        {ProgramId::Merge, "ja", "report.txt は既に存在します。上書きしますか?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(programFileName(c.program).toStdString() + " " + c.language);
        const kvtest::ProgramScope program(c.program, QStringLiteral("The Program"));
        const kvtest::LanguageScope language(c.language);
        answers.then(UserAnswer::click(1));
        EXPECT_FALSE(AskToReplaceFile(file));
        const Question &asked = answers.last();
        EXPECT_EQ(asked.kind, Question::Kind::MessageBox);
        EXPECT_EQ(asked.prompt.toStdString(), c.prompt);
        EXPECT_EQ(asked.title, "The Program");
        EXPECT_EQ(asked.buttons.size(), 2);
        EXPECT_EQ(asked.style & 0x300, vbDefaultButton2) << "No unless the user says Yes";
    }
}

TEST_F(FileDialogTest, APercentInTheNameIsShownAsWritten) {
    answers.then(UserAnswer::click(0));
    EXPECT_TRUE(AskToReplaceFile(existing("%1 %U %A.txt")));
    EXPECT_EQ(answers.last().prompt, "%1 %U %A.txt already exists. Do you want to overwrite it?");
}

TEST_F(FileDialogTest, AnOutputFileIsWrittenOnlyWhereItCanBeAndReplacedOnlyWhenTheUserSays) {
    QDir().mkpath(run.path("folder"));
    ASSERT_EQ(mkfifo(QFile::encodeName(run.path("pipe.pdf")).constData(), 0600), 0);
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
        const bool asked = c.answer || !c.told.isEmpty();
        ASSERT_EQ(answers.asked().size() - before, asked ? 1 : 0);
        if (!c.told.isEmpty())
            EXPECT_EQ(answers.last().prompt, c.told);
        else if (c.answer)
            EXPECT_EQ(answers.last().prompt, "old.pdf already exists. Do you want to overwrite it?");
    }
}

} // namespace
