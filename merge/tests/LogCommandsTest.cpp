// LogCommandsTest.cpp - the status log, the record file in its three modes, and the
// saved and printed log.
#include "merge/LogCommands.h"
#include "MergeFixture.h"
#include "foundation/FileDialog.h"
#include "merge/Prompts.h"
#include "testing/ReplaceQuestion.h"
#include "testing/TestFiles.h"

#include <QPlainTextEdit>
#include <QPrinter>

using namespace mergetest;

// Checks how status text, the saved or printed log and the record of updates come out, down to the
// line ends. Status lines gather in the context's log, which is what gets saved and printed; the
// record is a separate file that openRecordFile must open before writeUpdateRecord can add to it.
// Flags in the context's state choose between no record, update.txt and a question to the user,
// and booRecordUpdates tells afterwards whether a record is being kept. Scripted prompts stand in
// for the user and remember what was asked.
TEST_F(MergeTest, StatusLinesEndWithCrLfInTheBoxAndWithout) {
    ctx->status("first");
    ctx->status("");
    ctx->status("third\tline");
    EXPECT_EQ(ctx->log.text(), "first\r\n\r\nthird\tline\r\n");

    // In the window the box is the log: what the user typed is part of it.
    QPlainTextEdit box;
    kvmerge::StatusLog log;
    int pumps = 0;
    log.setEventPump([&] { ++pumps; });
    log.attach(&box);
    log.add("one");
    // The count takes in attach() as well as add(), since the pump was set before both.
    EXPECT_EQ(pumps, 3);
    box.moveCursor(QTextCursor::End);
    box.insertPlainText("typed ");
    log.add("two");
    // The typed text goes in after the line end of "one", so "two" continues that line; the box's
    // line breaks are read back as CR LF.
    EXPECT_EQ(log.text(), "one\r\ntyped two\r\n");
    // Attaching a box keeps the lines written before.
    kvmerge::StatusLog early;
    early.add("before");
    QPlainTextEdit later;
    early.attach(&later);
    early.add("after");
    EXPECT_EQ(early.text(), "before\r\nafter\r\n");
}

TEST_F(MergeTest, SavedLogEndsWithOneCtrlZ) {
    const QByteArray ctrlZ(1, char(26));
    EXPECT_EQ(kvmerge::savedLogBytes(""), "\r\n" + ctrlZ + "\r\n");
    // The log has already ended its last line, so the added CR LF shows as an empty line before
    // the Ctrl-Z. Text that already ends in a Ctrl-Z, as in the next check, gets just the closing
    // CR LF.
    EXPECT_EQ(kvmerge::savedLogBytes("a\r\n"), "a\r\n\r\n" + ctrlZ + "\r\n");
    EXPECT_EQ(kvmerge::savedLogBytes("a" + QString(QChar(26))), "a" + ctrlZ + "\r\n");
}

TEST_F(MergeTest, SaveButtonWritesANewFileOrNothing) {
    ctx->status("Completed Merge");
    const QString target = dir.path("logs/new.log");
    prompts.files.push_back(target);
    kvmerge::saveStatusLog(*ctx);
    ASSERT_EQ(prompts.dialogs.size(), 1u);
    // This refers into the prompts' vector, which may reallocate when the next dialog is recorded:
    // spec must not be used after the second saveStatusLog call.
    const auto &spec = prompts.dialogs[0];
    EXPECT_TRUE(spec.save);
    EXPECT_EQ(spec.title, "Save Kavolent Merge Log");
    EXPECT_EQ(spec.fileName, "kvmerge.log");
    EXPECT_EQ(spec.defaultSuffix, "log");
    EXPECT_EQ(kvtest::readFile(target), "Completed Merge\r\n\r\n" + QByteArray(1, char(26)) + "\r\n");

    // Cancel, and a place that cannot be written: nothing, and no message.
    prompts.files.push_back(QString());
    kvmerge::saveStatusLog(*ctx);
    // A folder under the chosen name makes opening the file for writing fail, whatever rights the
    // test runs with.
    QDir().mkpath(dir.path("logs/adir.log"));
    prompts.files.push_back(dir.path("logs/adir.log"));
    kvmerge::saveStatusLog(*ctx);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MergeTest, SaveDialogsLetTheUserNameANewFile) {
    kv::FileDialog dialog;
    kvmerge::FileDialogSpec spec;
    spec.save = true;
    spec.filter = "Text File (*.txt)|*.txt|";
    spec.defaultSuffix = "txt";
    spec.fileName = "kvmerge.txt";
    kvmerge::configureFileDialog(dialog, spec);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "asked in the program's own box";
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Text File (*.txt)"});
    EXPECT_EQ(dialog.defaultSuffix(), "txt");

    kvmerge::FileDialogSpec open;
    open.filter = "Kavolent Merge Files (*.kdm)|*.kdm|";
    // The dialog already set up for saving is used again: the file mode has to be set for opening
    // too, or AnyFile would remain from the first call.
    kvmerge::configureFileDialog(dialog, open);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(kvmerge::qtFilterOf("Kavolent Merge Log  (*.log)|*.log|"), "Kavolent Merge Log  (*.log)");
}

TEST_F(MergeTest, TheSaveDialogAsksBeforeReplacingAFileInTheProgramsOwnBox) {
    const QString existing = dir.path(QStringLiteral("kvmerge.txt"));
    kvtest::writeFile(existing, "an earlier record");
    kvmerge::FileDialogSpec spec;
    spec.save = true;
    spec.filter = "Text File (*.txt)|*.txt|";
    spec.defaultSuffix = "txt";
    // The callback runs the real QtPrompts, not the scripted ones; nullopt means that the dialog
    // ended without a chosen file.
    const kvtest::ReplaceQuestion asked = kvtest::replaceQuestionOfFileDialog(
        [&] { EXPECT_EQ(kvmerge::QtPrompts().chooseFile(spec), std::nullopt); }, existing);
    EXPECT_TRUE(asked.suitesDialog);
    EXPECT_TRUE(asked.suitesBox);
    EXPECT_EQ(asked.shown, "kvmerge.txt already exists. Do you want to overwrite it?");
    EXPECT_TRUE(asked.backInTheDialog);
}

TEST_F(MergeTest, RecordFileInEachMode) {
    // Silent: none, and no question.
    ctx->state.booSilentMode = true;
    kvmerge::openRecordFile(*ctx);
    EXPECT_FALSE(ctx->state.booRecordUpdates);
    EXPECT_TRUE(prompts.messages.empty());

    // Installation update: update.txt beside the program, replaced each run.
    ctx->state.booSilentMode = false;
    ctx->state.booInstallUpdate = true;
    const QString update = ctx->programFolder + "/update.txt";
    QFile old(update);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\r\n");
    old.close();
    kvmerge::openRecordFile(*ctx);
    EXPECT_TRUE(ctx->state.booRecordUpdates);
    EXPECT_EQ(ctx->state.strRecordFile, update);
    kvmerge::writeUpdateRecord(*ctx, "New card: Acme\tX1\tA card");
    // Closing first writes out what may still be buffered, so that the whole record is on disk to
    // read. Had the file been appended to, "old contents" would stand ahead of the new line.
    ctx->record.close();
    EXPECT_EQ(kvtest::readFile(update), "New card: Acme\tX1\tA card\r\n");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MergeTest, UnwritableUpdateFileGivesAStatusLine) {
    ctx->state.booInstallUpdate = true;
    QDir().mkpath(ctx->programFolder + "/update.txt"); // a folder where the file should be
    kvmerge::openRecordFile(*ctx);
    EXPECT_FALSE(ctx->state.booRecordUpdates);
    ASSERT_EQ(statusLines().size(), 1);
    EXPECT_TRUE(statusLines()[0].startsWith("The record file ")) << statusLines()[0].toStdString();
    EXPECT_TRUE(statusLines()[0].contains("update.txt"));
    // Writing without a record file is a file error for the caller.
    try {
        kvmerge::writeUpdateRecord(*ctx, "x");
        // Reached when the write returns normally; without it a missing error would go unnoticed.
        FAIL();
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 52);
    }
}

TEST_F(MergeTest, RecordQuestionAndDialog) {
    struct Case {
        const char *what;
        int answer;
        bool pick;
        bool recording;
        int dialogs;
    } cases[] = {
        {"No", kv::vbNo, false, false, 0},
        {"Yes, then cancel", kv::vbYes, false, false, 1},
        {"Yes, a new file", kv::vbYes, true, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts = ScriptedPrompts();
        // Drops the booRecordUpdates left by the case before and puts the mode flags back to their
        // defaults, with which openRecordFile asks its question.
        ctx->state = kvmerge::RunState();
        const QString target = dir.path(QString("records/%1.txt").arg(c.what));
        prompts.answers.push_back(c.answer);
        // With no file queued the scripted dialog cancels, which is what the "Yes, then cancel"
        // case relies on.
        if (c.pick)
            prompts.files.push_back(target);
        kvmerge::openRecordFile(*ctx);
        ctx->record.close();
        EXPECT_EQ(ctx->state.booRecordUpdates, c.recording);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text,
                  "Do you want to record the list of new or updated cards and devices?");
        EXPECT_EQ(prompts.messages[0].title, "Record Updates?");
        EXPECT_EQ(prompts.messages[0].style, kv::vbYesNo);
        ASSERT_EQ(int(prompts.dialogs.size()), c.dialogs);
        if (c.dialogs) {
            EXPECT_TRUE(prompts.dialogs[0].save);
            EXPECT_EQ(prompts.dialogs[0].fileName, "kvmerge.txt");
            EXPECT_EQ(prompts.dialogs[0].title, "Save Kavolent Merge Text Record");
        }
        // The file name is made from the case's own text, so a file found here cannot come from
        // another case.
        EXPECT_EQ(QFile::exists(target), c.recording);
        EXPECT_TRUE(statusLines().isEmpty());
    }
}

TEST_F(MergeTest, PrintWithoutPrinterSaysSoAndWithOnePrints) {
    ctx->status("Completed Merge");
    // A factory that gives no printer makes the call return false, and the notice joins the same
    // log.
    EXPECT_FALSE(kvmerge::printStatusLog(*ctx, [] { return std::unique_ptr<QPrinter>(); }));
    EXPECT_EQ(statusLines().last(), "No printer is available; the status messages were not printed.");

    const QString pdf = dir.path("print/log.pdf");
    EXPECT_TRUE(kvmerge::printStatusLog(*ctx, [&] {
        auto printer = std::make_unique<QPrinter>();
        // Output to a PDF file lets this part run on a machine without a printer.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    }));
    EXPECT_TRUE(kvtest::readFile(pdf).startsWith("%PDF"));
}
