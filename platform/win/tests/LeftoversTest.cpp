// LeftoversTest.cpp - the sweep of leftover files: a file whose lock is free goes, one
// that another process (or this one) holds stays, and nothing but regular files of the
// sweep's kind is ever touched.
#include "platform/win/Leftovers.h"

#include "platform/win/TempFiles.h"
#include "platform/win/tests/HelperProcess.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace win;

namespace {

// No length is given here, so any number of characters may stand between prefix and suffix, even
// none, as the "~KV.tmp" row below shows.
const LeftoverKind kTemp{QStringLiteral("~KV"), {QStringLiteral(".tmp")}};

// System makes the listing include pipes, which QDir leaves out otherwise, and the sort by name
// lets a test compare the whole list.
QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

TEST(Leftovers, AFreeLeftoverGoesAndOneAnotherProcessHoldsStays) {
    kvtest::RunDir run;
    const QString folder = run.path("tmp");
    const QString free = run.path("tmp/~KVfree01.tmp"), theirs = run.path("tmp/~KVheld01.tmp");
    kvtest::writeFile(free, "left by a crash");
    kvtest::writeFile(theirs, "a bitmap handed over");
    HelperProcess reader({QStringLiteral("--hold-file"), theirs});
    // The answer has to come before the sweep: until the helper holds its lock, its file would be
    // taken as free.
    ASSERT_EQ(reader.answer(), "held");

    // The result lists the removed files by bare name, without the folder.
    EXPECT_EQ(sweepLeftovers(folder, kTemp), QStringList{QStringLiteral("~KVfree01.tmp")});
    EXPECT_FALSE(QFileInfo::exists(free));
    EXPECT_EQ(kvtest::readFile(theirs), QByteArray("a bitmap handed over"));

    // Once its user lets go (or dies), the file is a leftover like any other.
    reader.crash();
    EXPECT_EQ(sweepLeftovers(folder, kTemp), QStringList{QStringLiteral("~KVheld01.tmp")});
    EXPECT_TRUE(namesIn(folder).isEmpty());
}

TEST(Leftovers, FilesOfThisProcessAndOfOtherKindsStay) {
    kvtest::RunDir run;
    const QString mine = NewTempFile();                  // held while this process may use it
    const QString recovery = NewTempFile("~KV", ".aus"); // autosave files wait for recovery
    // Released on purpose: with its lock free, only the .aus suffix can keep this file from the
    // sweep.
    ReleaseTempFile(recovery);
    // sweepTempFiles() takes no folder, so the test learns where it looks from a file just made
    // there.
    const QString folder = QFileInfo(mine).absolutePath();
    kvtest::writeFile(folder + "/other.tmp", "not ours");
    kvtest::writeFile(folder + "/~KVfree02.TMP", "left behind"); // patterns ignore case
    EXPECT_EQ(sweepTempFiles(), QStringList{QStringLiteral("~KVfree02.TMP")});
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(recovery));
    EXPECT_TRUE(QFileInfo::exists(folder + "/other.tmp"));

    // Nothing but the hold had kept this file; once released, the same sweep takes it.
    ReleaseTempFile(mine);
    EXPECT_EQ(sweepTempFiles(), QStringList{QFileInfo(mine).fileName()});
}

TEST(Leftovers, OnlyRegularFilesAreRemovedAndNoLinkIsFollowed) {
    kvtest::RunDir run;
    const QString folder = run.path("tmp");
    const QString outside = run.path("keep/data.kdt");
    kvtest::writeFile(outside, "someone's data");
    ASSERT_TRUE(QFile::link(outside, folder + "/~KVlink01.tmp"));
    ASSERT_TRUE(QDir().mkpath(folder + "/~KVdir01.tmp"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A sweep
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/~KVpipe01.tmp").constData(), 0600), 0);

    EXPECT_TRUE(sweepLeftovers(folder, kTemp).isEmpty()); // and it does not wait on the pipe
    EXPECT_EQ(namesIn(folder), (QStringList{QStringLiteral("~KVdir01.tmp"), QStringLiteral("~KVlink01.tmp"),
                                            QStringLiteral("~KVpipe01.tmp")}));
    EXPECT_EQ(kvtest::readFile(outside), QByteArray("someone's data"));
    // Following the link would put the lock on data.kdt, outside the swept folder, so the hold
    // itself must refuse links too.
    FileHold hold;
    EXPECT_FALSE(hold.hold(folder + "/~KVlink01.tmp"));
}

// The 6 in some kinds is the exact number of characters after the prefix: "Ab12Cd" has 6 and
// matches, "old" has 3 and "Ab12Cd-journal" 14, so both fail. An empty suffix list asks for no
// suffix.
TEST(Leftovers, KindsMatchByPrefixSuffixAndLength) {
    const struct {
        LeftoverKind kind;
        const char *name;
        bool matches;
    } cases[] = {
        {kTemp, "~KV1A2.tmp", true},
        {kTemp, "~kv1a2.TMP", true},
        {kTemp, "~KV.tmp", true},
        {kTemp, "~KV1A2.aus", false},
        {kTemp, "x~KV1A2.tmp", false},
        {{QStringLiteral(".plan.kds."), {}, 6}, ".plan.kds.Ab12Cd", true},
        {{QStringLiteral(".plan.kds."), {}, 6}, ".plan.kds.Ab12Cd-journal", false},
        {{QStringLiteral(".plan.kds."), {}, 6}, ".plan.kds.old", false},
        {{QStringLiteral("RMS"), {QStringLiteral(".TMP")}}, "RMS0001.tmp", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind.matches(QLatin1String(c.name)), c.matches);
    }
}

TEST(Leftovers, AHoldOnASweptFileFails) {
    kvtest::RunDir run;
    const QString path = run.path("tmp/~KVgone01.tmp");
    kvtest::writeFile(path, "x");
    ASSERT_EQ(sweepLeftovers(run.path("tmp"), kTemp).size(), 1);
    FileHold hold;
    // A process may learn a name just before a sweep removes the file. hold() then reports failure
    // and isHeld() agrees, so the caller cannot go on as if it owned the file.
    EXPECT_FALSE(hold.hold(path));
    EXPECT_FALSE(hold.isHeld());
}
