// Tests of LaunchProgram: arguments reach the program untouched, failures are logged.
#include "FoundationFixtures.h"

#include "foundation/Launch.h"
#include "testing/RunDir.h"
#include "testing/WaitForFile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// A program that writes its arguments, one a line, to the file named by its first.
QString writeArgumentRecorder(const kvtest::RunDir &dir) {
    // The caller must keep dir alive while the returned path is in use, as the script lies inside
    // that run folder.
    const QString path = dir.path("bin/record-args");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The script keeps its first argument as the output path and shifts it away, so only the
    // parameters are recorded. It writes to a ".part" file and renames that when complete, so
    // whoever waits for the final name does not read half a list.
    script.write(
        "#!/bin/sh\nout=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    // Closing writes out what is still buffered; Linux also refuses to run a file that is open for
    // writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(LaunchProgram, ParametersReachTheProgramAsArguments) {
    kvtest::RunDir dir;
    const QString program = writeArgumentRecorder(dir);
    const QString out = dir.path("out/args.txt");
    const QString marker = dir.path("out/shell-ran");
    // A shell would change or act on each of these: split at the blank, run touch or id, or expand
    // the star. The marker file would betray the two touch commands.
    const QStringList parameters{"plan one.kds", "; touch " + marker, "$(touch " + marker + ")", "`id`", "*"};
    kvtest::LogCatcher log;
    // A result above 32 means started; the failures in the next test return 2 and 3.
    EXPECT_GT(kv::LaunchProgram(program, dir.root(), nullptr, QStringList{out} + parameters), 32);
    // The program runs on its own after the launch returns, so its output has to be waited for.
    ASSERT_TRUE(kvtest::waitForFile(out));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // printf repeats its format for each argument, so five parameters give five lines, the last
    // one ended too.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), parameters.join('\n') + '\n');
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(log.lines.empty());
}

TEST(LaunchProgram, FailuresAreLoggedAndReturned) {
    kvtest::RunDir dir;
    struct Case {
        QString file, directory;
        int result;
        QString logged;
    } cases[] = {
        {dir.root() + "/missing.exe", dir.root(), 2,
         "Message: Error launching " + dir.root() + "/missing.exe: error code 2 ERROR_FILE_NOT_FOUND"},
        {dir.root() + "/no/such/folder/x.exe", dir.root(), 3,
         "Message: Error launching " + dir.root() +
             "/no/such/folder/x.exe: error code 3 ERROR_PATH_NOT_FOUND"},
        {"x.exe", dir.root() + "/nowhere", 3,
         "Message: Error launching x.exe: error code 3 ERROR_PATH_NOT_FOUND"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        kvtest::LogCatcher log;
        EXPECT_EQ(kv::LaunchProgram(c.file, c.directory), c.result);
        // The catcher is new for each case, so exactly one line at level 3 is expected per
        // failure.
        EXPECT_EQ(log.lines, (std::vector<kvtest::LogLine>{{3, c.logged}}));
    }
}
