// FileLockTest.cpp - the probe for a database file that another program holds locked:
// which locks it sees, and that it answers at once, without waiting for a lock to go.
#include "platform/dao/FileLock.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;
using daotest::errorOf;

namespace {

// Counts SQLite's waits for a lock: a VFS over the system's one, the default while the
// object lives, whose sleep (what SQLite's busy handler calls between two tries) is
// counted. Only connections opened while it lives are counted.
class LockWaits {
public:
    LockWaits() {
        s_real = sqlite3_vfs_find(nullptr);
        s_sleeps = 0;
        m_vfs = *s_real;
        m_vfs.zName = "kvtest-lockwaits";
        m_vfs.xSleep = [](sqlite3_vfs *, int microseconds) {
            ++s_sleeps;
            return s_real->xSleep(s_real, microseconds);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~LockWaits() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    LockWaits(const LockWaits &) = delete;
    LockWaits &operator=(const LockWaits &) = delete;
    int count() const { return s_sleeps; }

private:
    static inline sqlite3_vfs *s_real = nullptr;
    static inline int s_sleeps = 0;
    sqlite3_vfs m_vfs{};
};

qint64 busyTimeOf(const ConnectionPtr &conn) {
    Statement q(conn, QStringLiteral("PRAGMA busy_timeout"));
    q.step();
    const qint64 ms = q.int64(0);
    q.reset();
    return ms;
}

// Sets the busy time of connections opened from now on for one test, and puts it back.
struct BusyTime {
    explicit BusyTime(int ms, int old) : m_old(old) { setBusyTimeout(ms); }
    ~BusyTime() { setBusyTimeout(m_old); }
    const int m_old;
};

} // namespace

class FileLockTest : public daotest::PartsDatabase {
protected:
    void SetUp() override {
        PartsDatabase::SetUp();
        db.Close();
    }
};

TEST_F(FileLockTest, ALockHeldElsewhereIsSeenAtOnceAndALetGoFileIsFree) {
    const struct {
        const char *name;
        const char *hold;
    } cases[] = {
        {"another program reads the file", "BEGIN; SELECT count(*) FROM parts"},
        {"another program is about to change it", "BEGIN IMMEDIATE; UPDATE parts SET qty = qty + 1"},
        // The lock that keeps readers out: opening the file meets it already.
        {"another program changes it under an exclusive lock", "BEGIN EXCLUSIVE; UPDATE parts SET qty = 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionPtr other = openConnection(path, false);
        other->execute(QString::fromLatin1(c.hold));
        const LockWaits waits;
        EXPECT_TRUE(fileHeldElsewhere(path));
        EXPECT_EQ(waits.count(), 0);
        // Still open, but no longer in the middle of anything: free.
        other->execute(QStringLiteral("ROLLBACK"));
        EXPECT_FALSE(fileHeldElsewhere(path));
        other->close();
    }
    EXPECT_FALSE(fileHeldElsewhere(dir.path(QStringLiteral("missing.db"))));
    QFile text(dir.path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database, long enough to be read as one: ");
    text.write(QByteArray(200, 'x'));
    text.close();
    EXPECT_FALSE(fileHeldElsewhere(text.fileName()));
}

TEST_F(FileLockTest, AConnectionThatMustNotWaitHasNoBusyTimeAndTheOthersKeepTheirs) {
    const ConnectionPtr before = openConnection(path, false);
    const qint64 usual = busyTimeOf(before);
    EXPECT_GT(usual, 0);
    EXPECT_EQ(busyTimeOf(openConnectionNoWait(path, false)), 0);
    EXPECT_EQ(busyTimeOf(openConnectionNoWait(path, true)), 0);
    EXPECT_EQ(busyTimeOf(before), usual);
    EXPECT_EQ(busyTimeOf(openConnection(path, false)), usual);

    // Against a lock that keeps readers out, an ordinary connection waits (here briefly)
    // before it gives up; the one that must not wait gives up without one.
    const ConnectionPtr other = openConnection(path, false);
    other->execute(QStringLiteral("BEGIN EXCLUSIVE; UPDATE parts SET qty = 0"));
    {
        const BusyTime brief(5, int(usual));
        const LockWaits waits;
        EXPECT_EQ(errorOf([&] { openConnection(path, true); }), jetFileInUse);
        EXPECT_GT(waits.count(), 0);
    }
    const LockWaits waits;
    EXPECT_EQ(errorOf([&] { openConnectionNoWait(path, true); }), jetFileInUse);
    EXPECT_EQ(waits.count(), 0);
    other->execute(QStringLiteral("ROLLBACK"));
}
