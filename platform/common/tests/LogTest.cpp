/*
 * Logs through KVLogAppError() and reads the file back from KVLogFilePath(). Verbosity, title and
 * identifier belong to the whole process, while each log is expected in the folder of the current
 * RunDir, so a RunDir is made before the first line is logged. Tests that leave the verbosity
 * alone log at level 3, which is written at every setting.
 */
#include "platform/common/Log.h"
#include "platform/common/Identity.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvcomm;

namespace {
// The line break that ends the last entry leaves an empty piece after the split, which is dropped.
// An empty text splits into one empty piece, so it counts as 0 lines.
QStringList logLines() {
    QStringList lines = QString::fromUtf8(kvtest::readFile(KVLogFilePath())).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Puts the default level back when the test ends, however it ends, so that later tests do not
// inherit the last case's value.
struct VerbosityGuard {
    ~VerbosityGuard() { KVSetVerbosityLevel(3); }
};
} // namespace

TEST(Log, VerbosityIsTheLowestLevelWritten) {
    VerbosityGuard guard;
    struct Case {
        int verbosity;
        int level;
        bool written;
    } cases[] = {
        {1, 1, true},  {1, 2, true},  {1, 3, true},  {2, 1, false}, {2, 2, true},
        {2, 3, true},  {3, 1, false}, {3, 2, false}, {3, 3, true},  {0, 1, true}, // clamped to 1
        {9, 2, false}, {9, 3, true},                                              // clamped to 3
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "verbosity " << c.verbosity << " level " << c.level);
        // A new folder for each case, so the count covers only the line logged here.
        kvtest::RunDir run;
        KVSetVerbosityLevel(c.verbosity);
        KVLogAppError(c.level, 0, "Trace: something");
        EXPECT_EQ(logLines().size(), c.written ? 1 : 0);
    }
}

TEST(Log, LineNamesProgramLevelAndText) {
    kvtest::RunDir run;
    KVSetApplicationName("Kavolent Draftwell");
    KVSetAppIdentifier(0);
    KVLogAppError(3, 0, "Message: Saving preferences settings. . . ");
    KVLogAppError(3, 0, "Message: two\r\nlines");
    const QStringList lines = logLines();
    // One line for the first message and two for the second: its CR LF counts as a single break.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(
        QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} Kavolent Draftwell \[0\] \d+ L3 )"
                           R"(Message: Saving preferences settings\. \. \. $)")
            .match(lines[0])
            .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("Message: two"));
    EXPECT_EQ(lines[2], "    lines"); // a line break never starts a line that looks like an entry
    EXPECT_EQ(KVLogFilePath(), run.winDir() + "/KVDESIGN.LOG");
}

TEST(Log, LargeLogMovesAside) {
    kvtest::RunDir run;
    // 5 MiB is past the 4 MiB limit, so the next call moves the file before it writes.
    kvtest::writeFile(KVLogFilePath(), QByteArray(5 * 1024 * 1024, 'x'));
    KVLogAppError(3, 0, "Message: after rotation");
    // The new log holds the line alone, and the unchanged size of the old file shows that nothing
    // was added to it.
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_EQ(QFile(run.winDir() + "/KVDESIGN.OLD").size(), 5 * 1024 * 1024);
}

TEST(Log, UnwritableLogIsSilent) {
    kvtest::RunDir run;
    // A folder cannot be opened for writing, so the logger returns before it reaches the size
    // check and the rename.
    QDir().mkpath(KVLogFilePath()); // a folder where the log should be
    EXPECT_NO_THROW(KVLogAppError(3, 0, "Message: nowhere to go"));
    // The folder is left as it was: nothing written into it, nothing moved aside.
    EXPECT_TRUE(QFileInfo(KVLogFilePath()).isDir());
    EXPECT_TRUE(QDir(KVLogFilePath()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(run.winDir() + "/KVDESIGN.OLD"));

    // Once the log can be written again, the next line arrives.
    ASSERT_TRUE(QDir(KVLogFilePath()).removeRecursively());
    KVLogAppError(3, 0, "Message: written again");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("Message: written again"));
}
