// DoMergeTest.cpp - the start-up procedure: refusals, run modes, name checks, the checks
// of one merge file and the result lines.
#include "MergeFixture.h"
#include "foundation/modResource.h"
#include "merge/MergeFile.h"
#include "merge/MergeUtility.h"
#include "platform/dao/Sqlite.h"
#include "testing/LogCatcher.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

using namespace mergetest;
using dao::DeviceFileKind;

namespace {
// The base name does not hold KVTMRG, so with this path only the command line can make a run
// silent.
const char *kExe = "/opt/kv/devmerge";
QString today() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}
} // namespace

// Each call of doMerge builds a new MergeUtility on the fixture's context. Flags and status lines
// live in that context, so a test that runs several cases calls newContext between them to start
// clean.
class DoMergeTest : public MergeTest {
protected:
    // The result is the exit code when the run ends the program, and nullopt when the window stays
    // open for the user.
    std::optional<int> doMerge(const QString &commandLine, const QString &exe = kExe) {
        kvmerge::MergeUtility utility(*ctx, testTallyProcessName());
        return utility.DoMerge(commandLine, exe);
    }
};

TEST_F(DoMergeTest, SecondCopyEndsWithoutAMessage) {
    makeDeviceDatabase().Close();
    // This lock stands for the other running copy. It must live until doMerge returns, since its
    // destruction would let the run go on.
    win::ProgramLock other;
    ASSERT_TRUE(other.tryAcquire("devmerge"));
    EXPECT_EQ(doMerge(mergePath("a.kdm")), std::optional<int>(1));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(statusLines().isEmpty());
    EXPECT_FALSE(view.buttons);
}

TEST_F(DoMergeTest, DesignApplicationRunningIsRefused) {
    win::ProgramLock design;
    // No device database is made in this test, so the refusal has to come without one.
    ASSERT_TRUE(design.tryAcquire("kvdesign"));
    EXPECT_EQ(doMerge(mergePath("a.kdm")), std::optional<int>(1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "Kavolent Merge may not be run concurrently with Draftwell. If you wish to "
              "use Merge please shut down Draftwell.");
    // This box is titled KVMERGE, while the refusals of MergeDeviceDatabase carry the title
    // Kavolent Merge Utility, checked in ChecksOfOneMergeFile.
    EXPECT_EQ(prompts.messages[0].title, "KVMERGE");
}

TEST_F(DoMergeTest, AnInstallationUpdateBesideTheDesignApplicationLogsItsRefusal) {
    win::ProgramLock design;
    ASSERT_TRUE(design.tryAcquire("kvdesign"));
    // The catcher is set up before the run so that it sees what the run logs.
    kvtest::LogCatcher log;
    EXPECT_EQ(doMerge("-INSTUPD:" + mergePath("a.kdm")), std::optional<int>(1));
    EXPECT_TRUE(prompts.messages.empty()) << "no box waits in an installation";
    EXPECT_TRUE(log.holds("Kavolent Merge may not be run concurrently with Draftwell."));
}

TEST_F(DoMergeTest, TallyProductRunningIsRefused) {
    // A process of the name looked for, as the Tally product runs.
    const QString cat = QStandardPaths::findExecutable("cat");
    ASSERT_FALSE(cat.isEmpty());
    // The copy carries the process name that the utility was told to look for. Run without
    // arguments, cat waits on its standard input, so the process stays alive during the merge
    // attempt.
    const QString tally = dir.path("tally/" + testTallyProcessName());
    ASSERT_TRUE(QFile::copy(cat, tally));
    QFile::setPermissions(tally, QFile::permissions(tally) | QFileDevice::ExeOwner);
    QProcess process;
    process.start(tally, {});
    ASSERT_TRUE(process.waitForStarted());
    // The result is kept and checked only after the process has been stopped; an assertion that
    // left the test earlier would leave it running. Closing the write channel gives cat its end of
    // input, and it exits by itself.
    const auto end = doMerge(mergePath("a.kdm"));
    process.closeWriteChannel();
    process.waitForFinished();
    EXPECT_EQ(end, std::optional<int>(1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("Kavolent Merge may not be run concurrently"));
}

TEST_F(DoMergeTest, NameRefusals) {
    makeDeviceDatabase().Close();
    // A bare switch leaves an empty name (1087). The device path holds template.kdt and is refused
    // by that before the kdm check (1088). "new.Kdm" matches neither "kdm" nor "KDM" (1089).
    // "-tu:" is not a switch, as case matters, so the whole text is taken as the name and the run
    // stays interactive (1089).
    struct Case {
        QString commandLine;
        const char *message;
        bool unattended; // logged, never shown
    } cases[] = {
        {"-TU:", "Invalid Merge File: input file should be real filename", true},
        {"-INSTUPD:", "Invalid Merge File: input file should be real filename", true},
        {devicePath, "Invalid Merge File: input datafile can not be template.kdt", false},
        {"/tmp/new.Kdm", "Invalid Merge File: input datafile is not an kdm file", false},
        {"-tu:/tmp/x.kdt", "Invalid Merge File: input datafile is not an kdm file", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        // Both are renewed for each case, so messages, flags and status lines of the case before
        // cannot satisfy the checks.
        prompts = ScriptedPrompts();
        newContext();
        kvtest::LogCatcher log;
        EXPECT_EQ(doMerge(c.commandLine), std::optional<int>(1));
        EXPECT_EQ(prompts.texts(), c.unattended ? QStringList() : QStringList{c.message});
        // Comparing with the flag checks both directions: an unattended refusal must be in the
        // log, and one shown to the user must not be.
        EXPECT_EQ(log.holds(c.message), c.unattended);
        EXPECT_TRUE(statusLines().isEmpty());
    }
    // The device database under a merge file's name.
    ASSERT_TRUE(QFile::link(devicePath, mergePath("db.kdm")));
    prompts = ScriptedPrompts();
    // The link's name holds "kdm" and not "template.kdt", so it passes the checks of the text.
    // Only the comparison with the device database's own file can give 1088 here.
    EXPECT_EQ(doMerge(mergePath("db.kdm")), std::optional<int>(1));
    EXPECT_EQ(prompts.texts(), QStringList{"Invalid Merge File: input datafile can not be template.kdt"});
}

TEST_F(DoMergeTest, FileDialogWhenNoNameIsGiven) {
    makeDeviceDatabase().Close();
    // Cancelled: the end, without a message; silent mode shows the dialog too.
    EXPECT_EQ(doMerge("", "/opt/kv/KVTMRG"), std::optional<int>(1));
    // One dialog although the executable's name makes the run silent: the empty command line alone
    // decides that a file is asked for. No file is scripted, which counts as Cancel.
    ASSERT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_FALSE(prompts.dialogs[0].save);
    EXPECT_EQ(prompts.dialogs[0].title, "Browse for Merge Files");
    EXPECT_EQ(prompts.dialogs[0].defaultSuffix, "kdm");
    EXPECT_TRUE(prompts.messages.empty());

    // A file chosen: the merge runs on it.
    makeMergeFile("old.kdm", DeviceFileKind::CumulativeMergeFile, at(1998, 1, 1)).Close();
    prompts = ScriptedPrompts();
    // The first answer declines the record question, the second closes the message about the
    // result.
    prompts.answers = {kv::vbNo, kv::vbOK};
    prompts.files.push_back(mergePath("old.kdm"));
    EXPECT_EQ(doMerge(""), std::nullopt);
    EXPECT_EQ(statusLines().value(1), "Beginning Merge of " + mergePath("old.kdm"));
}

// The command line of each case is only the prefix; the merge file's path is appended when it is
// run. An empty end means that the window stays, which here also tells the interactive case from
// the installation.
TEST_F(DoMergeTest, OlderMergeFileInEachMode) {
    struct Case {
        const char *what;
        QString commandLine;
        const char *exe;
        std::optional<int> end;
        int messages;
        QString last;
    } cases[] = {
        {"interactive", "", kExe, std::nullopt, 2,
         "Device Database update not performed, Database up to date."},
        {"install", "-INSTUPD:", kExe, 0, 0, "Device Database update not performed, Database up to date."},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        // The merge file has the same date as the device database, not an earlier one: an equal
        // date already counts as not newer and is refused.
        makeMergeFile("old.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 3, 1)).Close();
        newContext();
        ctx->programFolder = dir.path("bin");
        prompts = ScriptedPrompts();
        prompts.answers = {kv::vbNo};
        // The view is shared by the cases, so the flag is cleared here; otherwise buttons shown in
        // the interactive case would still be set in the installation case.
        view.buttons = false;
        kvtest::LogCatcher log;
        EXPECT_EQ(doMerge(c.commandLine + mergePath("old.kdm"), c.exe), c.end);
        EXPECT_EQ(log.holds(c.last), c.end.has_value()) << "an installation logs its result";
        // The interactive run shows two boxes, the installation none.
        EXPECT_EQ(int(prompts.messages.size()), c.messages);
        const QStringList lines = statusLines();
        EXPECT_EQ(lines.value(0), today());
        EXPECT_TRUE(lines.contains("The merge file is older than the Device Database, no merge performed."));
        EXPECT_EQ(lines.last(), c.last);
        // The buttons appear only when the window stays for the user. An up-to-date installation
        // ends with code 0, as nothing has failed.
        EXPECT_EQ(view.buttons, !c.end.has_value());
        EXPECT_EQ(view.pictureSource, mergePath("old.kdm"));
    }
}

TEST_F(DoMergeTest, DamagedMergeFilesAreReported) {
    makeDeviceDatabase().Close();
    // Not a database at all: a status line and the failure report, then the end.
    QFile junk(mergePath("junk.kdm"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    {
        kvtest::LogCatcher log;
        EXPECT_EQ(doMerge("-INSTUPD:" + mergePath("junk.kdm")), std::optional<int>(1));
        // 3343 is the DAO error for an unrecognized database format.
        EXPECT_EQ(statusLines().last(), "Error <3343 > error merging the record into the database.");
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(log.holds("There was an error merging the record into the database.\n"));
    }

    // Neither revision table: the format error; a 3-field revisionData: version 1.0.
    makeFromSql(mergePath("none.kdm"), {"CREATE TABLE chassisObjects (PartNumber TEXT)"}).Close();
    // The table has exactly three columns, which is what marks the old format; it needs no rows
    // for that.
    makeFromSql(mergePath("v1.kdm"), {"CREATE TABLE revisionData (LastUpdated DATETIME, a TEXT, b TEXT)"})
        .Close();
    struct Case {
        const char *file, *message, *line;
    } cases[] = {
        {"none.kdm", "There is a format error in merge file ",
         "Error: No revision data available in merge file."},
        {"v1.kdm", "You are attempting to use this version of KVMERGE",
         "Error: Merge file is version 1.0 format, unable to process."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        newContext();
        prompts = ScriptedPrompts();
        kvtest::LogCatcher log;
        // The lower-case name works too, because parseRunRequest turns the base name into capitals
        // before it looks for KVTMRG. The run is therefore silent without a switch on the command
        // line.
        EXPECT_EQ(doMerge(mergePath(c.file), "/opt/kv/kvtmrg"), std::optional<int>(1));
        EXPECT_TRUE(prompts.messages.empty()) << "the silent variant logs its messages";
        EXPECT_TRUE(log.holds(c.message));
        EXPECT_TRUE(statusLines().contains(c.line));
        EXPECT_EQ(statusLines().last(), kv::GetResString(1083));
        // The refusal comes before the device database is backed up, so no template.bak may
        // appear.
        EXPECT_FALSE(QFile::exists(install + "/template.bak"));
    }
}

TEST_F(DoMergeTest, ChecksOfOneMergeFile) {
    makeDeviceDatabase(at(1999, 3, 1)).Close();
    // Prerequisites not reached: the message in every mode; a silent run logs it.
    makeMergeFile("n.kdm", DeviceFileKind::NonCumulativeMergeFile, at(1999, 5, 1), at(1999, 4, 1)).Close();
    // Called directly, without DoMerge and its name checks. The context's mode flags are still
    // unset, so this first run is interactive and asks its questions.
    kvmerge::MergeDeviceDatabase(*ctx, mergePath("n.kdm"));
    ASSERT_EQ(prompts.messages.size(), 2u); // the record question, then the refusal
    EXPECT_EQ(prompts.messages[1].title, "Kavolent Merge Utility");
    EXPECT_FALSE(ctx->state.booMergeCompleted);
    // The up-to-date flag belongs to the date refusal alone; a missing prerequisite must not set
    // it, or the result would be reported as a database that needs no update.
    EXPECT_FALSE(ctx->state.booDatabaseUpToDate);
    prompts = ScriptedPrompts();
    // The same file on the same context, now silent: the record question is gone as well as the
    // box, and the log gets the refusal with its title in front.
    ctx->state.booSilentMode = true;
    {
        kvtest::LogCatcher log;
        kvmerge::MergeDeviceDatabase(*ctx, mergePath("n.kdm"));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(log.holds("Kavolent Merge Utility: " + kv::GetResString(1011)));
    }

    // Too recent: status 1013 after the message 1055.
    prompts = ScriptedPrompts();
    // A fresh log, so that the last line can only come from the run below.
    ctx->log = kvmerge::StatusLog();
    makeMergeFile("t.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1), {}, false).Close();
    {
        kvtest::LogCatcher log;
        kvmerge::MergeDeviceDatabase(*ctx, mergePath("t.kdm"));
        EXPECT_EQ(statusLines().last(), "Merge cancelled. Program version mismatch.");
        EXPECT_TRUE(log.holds(kv::GetResString(1055)));
    }

    // A device database without record dates: the failure report with error 3265.
    prompts = ScriptedPrompts();
    ctx->log = kvmerge::StatusLog();
    makeFromSql(devicePath, {"CREATE TABLE chassisObjects (PartNumber TEXT)",
                             "CREATE TABLE revisionData (LastUpdated DATETIME)"})
        .Close();
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    // Set on purpose before a run that fails: the check below then shows that the run itself
    // clears the flag, and not just that it was never set.
    ctx->state.booMergeCompleted = true;
    // Silent mode was left on by the checks above; it goes off so that the failure report is shown
    // as a box, after the record question.
    ctx->state.booSilentMode = false;
    kvmerge::MergeDeviceDatabase(*ctx, mergePath("c.kdm"));
    EXPECT_FALSE(ctx->state.booMergeCompleted);
    EXPECT_EQ(statusLines().last(), "Error <3265 > error merging the record into the database.");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.contains("\n Chassis Table error 3265 -- "));
    // The phase name stays in the state after the failure. The report's text is built from it: the
    // phase, then the error number.
    EXPECT_EQ(ctx->state.strErrorContext, " Chassis Table error ");
}

TEST_F(DoMergeTest, NoDeviceDatabaseEndsAfterTheMessage) {
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    // KVCOMM.INI names a device database that is not there.
    prompts.answers = {kv::vbNo};
    EXPECT_EQ(doMerge(mergePath("c.kdm")), std::optional<int>(1));
    EXPECT_EQ(prompts.texts().value(1), "Unable to locate Device Database.");
    EXPECT_EQ(prompts.messages[1].style, kv::vbCritical);
    // An installation update logs it and ends.
    prompts = ScriptedPrompts();
    // A new context is needed because the first run has left its flags and status lines in the old
    // one.
    newContext();
    kvtest::LogCatcher log;
    EXPECT_EQ(doMerge("-INSTUPD:" + mergePath("c.kdm")), std::optional<int>(1));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(log.holds("Unable to locate Device Database."));
}

TEST_F(DoMergeTest, AMergeFileThatCannotBeReadIsRefusedFirstByItsName) {
    makeDeviceDatabase().Close();
    QDir().mkpath(mergePath("folder.kdm"));
    // One name does not exist, the other exists but is a folder. Both hold "kdm" and pass the name
    // check, so the refusal comes from the test whether the file can be read.
    for (const QString &name : {mergePath("gone.kdm"), mergePath("folder.kdm")}) {
        SCOPED_TRACE(name.toStdString());
        const QString refusal = "The merge file " + name + " cannot be found or read; no merge performed.";
        // Asked for by the user: the refusal before any question, and the window stays.
        prompts = ScriptedPrompts();
        newContext();
        view.buttons = false;
        EXPECT_EQ(doMerge(name), std::nullopt);
        // The whole list is compared, so the record question must not have been asked before the
        // refusal.
        EXPECT_EQ(prompts.texts(), QStringList{refusal});
        EXPECT_TRUE(prompts.dialogs.empty());
        // The refusal is the only line: the log does not even start with the date, as it does once
        // a merge is begun.
        EXPECT_EQ(statusLines(), QStringList{refusal});
        EXPECT_TRUE(view.buttons);
        // An installation update logs it and fails.
        prompts = ScriptedPrompts();
        newContext();
        kvtest::LogCatcher log;
        // The same refusal ends an installation with code 1, unlike an up-to-date database, which
        // ends it with 0.
        EXPECT_EQ(doMerge("-INSTUPD:" + name), std::optional<int>(1));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(log.holds(refusal));
    }
    EXPECT_FALSE(QFile::exists(install + "/template.bak"));
}

// Other tools declare date columns plain REAL and keep OLE day numbers in them: the
// dates compare as dates, whichever side declares them so.
TEST_F(DoMergeTest, AnInstallationUpdateReadsDatesFromColumnsDeclaredReal) {
    // mergeDays shifts the merge file from 1 June 2020: 1 gives 2 June and is merged, 0 gives the
    // same day and -1 gives 31 May, and neither is merged.
    struct Case {
        const char *what;
        bool deviceReal, mergeReal;
        int mergeDays; // after the device database's date
        bool merged;
    } cases[] = {
        {"both REAL, newer", true, true, 1, true},
        {"both REAL, same date", true, true, 0, false},
        {"both REAL, older", true, true, -1, false},
        {"device database REAL, newer", true, false, 1, true},
        {"merge file REAL, newer", false, true, 1, true},
        {"merge file REAL, older", false, true, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A backup made by a merged case would still be there in the next one and spoil its check
        // that no backup was made.
        QFile::remove(install + "/template.bak");
        makeDeviceDatabase(at(2020, 6, 1)).Close();
        makeMergeFile("real.kdm", DeviceFileKind::CumulativeMergeFile, at(2020, 6, 1).addDays(c.mergeDays))
            .Close();
        // The files are first made with their usual columns and closed; only then are the date
        // columns declared anew, on the side the case names.
        if (c.deviceReal)
            declareRevisionDatesReal(devicePath);
        if (c.mergeReal)
            declareRevisionDatesReal(mergePath("real.kdm"));
        prompts = ScriptedPrompts();
        newContext();
        ctx->programFolder = dir.path("bin");
        kvtest::LogCatcher log;
        // Code 0 is expected in each case, merged or not, so the difference has to be read from
        // the flag, the backup and the log below.
        EXPECT_EQ(doMerge("-INSTUPD:" + mergePath("real.kdm")), std::optional<int>(0));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(ctx->state.booMergeCompleted, c.merged);
        EXPECT_EQ(QFile::exists(install + "/template.bak"), c.merged);
        EXPECT_EQ(log.holds("Database up to date."), !c.merged) << "the result is logged";
        EXPECT_FALSE(statusLines().contains(kvmerge::res(1027))) << "the revision stamp is written";
        // SQLite keeps its rollback journal under this name while a transaction is open; one left
        // behind would mean that the merge did not finish its transaction.
        EXPECT_FALSE(QFile::exists(devicePath + "-journal"));
        dao::Database d = dao::OpenDatabase(devicePath, false, true);
        // The stored date is read back through dateFromStored, since the column may hold a plain
        // day number. After a merge it is the merge file's date, 2 June in the newer cases;
        // otherwise it is still 1 June.
        EXPECT_EQ(dao::dateFromStored(d.OpenRecordset("revisionData").Fields(0).Value()),
                  at(2020, 6, 1).addDays(c.merged ? c.mergeDays : 0));
    }
}
