#include "platform/win/Instances.h"
#include "platform/win/tests/HelperProcess.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace win;

namespace {

// A second process that takes a program's lock and keeps it until told to stop.
class LockHolder : public HelperProcess {
public:
    explicit LockHolder(const QString &program, const QString &helper = helperProgram())
        : HelperProcess({QStringLiteral("--hold"), program}, helper) {}
};

} // namespace

TEST(Instances, LockHeldByAnotherProcess) {
    kvtest::RunDir run;
    EXPECT_FALSE(isProgramRunning("kvdesign"));
    {
        LockHolder other("kvdesign");
        ASSERT_EQ(other.answer(), "locked");
        EXPECT_TRUE(isProgramRunning("kvdesign"));
        EXPECT_TRUE(isProgramRunning("KVDESIGN"));
        EXPECT_FALSE(isProgramRunning("kvstatic"));
        ProgramLock mine;
        EXPECT_FALSE(mine.tryAcquire("KVDesign"));
        other.stop();
        EXPECT_FALSE(isProgramRunning("kvdesign"));
        EXPECT_TRUE(mine.tryAcquire("kvdesign"));
    }
}

TEST(Instances, CrashReleasesTheLock) {
    kvtest::RunDir run;
    LockHolder other("devmerge");
    ASSERT_EQ(other.answer(), "locked");
    EXPECT_TRUE(isProgramRunning("devmerge"));
    other.crash();
    EXPECT_FALSE(isProgramRunning("devmerge"));
}

TEST(Instances, OwnLockCountsAndBlocksOthers) {
    kvtest::RunDir run;
    {
        ProgramLock lock;
        ASSERT_TRUE(lock.tryAcquire("kvstatic"));
        EXPECT_TRUE(lock.tryAcquire("kvstatic"));
        EXPECT_TRUE(isProgramRunning("kvstatic"));
        LockHolder other("kvstatic");
        EXPECT_EQ(other.answer(), "busy");
    }
    EXPECT_FALSE(isProgramRunning("kvstatic"));
}

TEST(Instances, ProcessByName) {
    kvtest::RunDir run;
    // The helper runs under a name of this test's own: other tests, and other test runs on
    // the machine, start it under its usual name and may still be ending.
    const QString name = QStringLiteral("kv-instances-probe-%1").arg(QCoreApplication::applicationPid());
    const QString helper = run.path(name);
    ASSERT_TRUE(QFile::link(helperProgram(), helper));
    EXPECT_FALSE(isProcessRunning(name));
    EXPECT_FALSE(isProcessRunning("no-such-process-name"));
    LockHolder other("smithy-test", helper);
    ASSERT_EQ(other.answer(), "locked");
    // Longer than the 15 characters of a command name, in another case, with ".exe".
    EXPECT_TRUE(isProcessRunning(name));
    EXPECT_TRUE(isProcessRunning(name.toUpper() + ".EXE"));
    other.stop();
    EXPECT_FALSE(isProcessRunning(name));
}
