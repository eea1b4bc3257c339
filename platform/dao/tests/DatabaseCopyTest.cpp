// DatabaseCopyTest.cpp - a database copied into a new file by the kernel: byte for byte
// from a file with a rollback journal, under the source's read lock, refused where the
// file alone does not hold the database, and leaving another read of the file locked.
#include "platform/dao/DatabaseCopy.h"
#include "platform/dao/tests/DaoFixture.h"
#include "testing/Faults.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dao;
using daotest::errorOf;
using win::faults::Point;

namespace {

qint64 partsIn(const ConnectionPtr &db) {
    Statement q(db, QStringLiteral("SELECT count(*) FROM parts"));
    q.step();
    const qint64 rows = q.int64(0);
    q.reset();
    return rows;
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DatabaseFileCopy : public daotest::PartsDatabase {
protected:
    void SetUp() override {
        PartsDatabase::SetUp();
        db.Close();
        target = dir.path(QStringLiteral("copy.db"));
        QFile empty(target);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    QString target;
};

TEST_F(DatabaseFileCopy, AFileWithARollbackJournalIsCopiedByteForByte) {
    const ConnectionPtr source = openConnection(path, true);
    ASSERT_TRUE(copyDatabaseFile(source, target));
    EXPECT_EQ(bytesOf(target), bytesOf(path));
    EXPECT_EQ(partsIn(openConnection(target, true)), 3);
    // The read lock is given back and the source still reads: another connection's
    // change is written and seen.
    openConnectionNoWait(path, false)->execute(QStringLiteral("INSERT INTO parts (name) VALUES ('delta')"));
    EXPECT_EQ(partsIn(source), 4);
}

// A design on another filesystem than the temporary folder (a memory disk, a stick): the
// kernel does not copy between them, and the bytes go through the program instead.
TEST_F(DatabaseFileCopy, AFileOnAnotherFilesystemIsCopiedByteForByte) {
    QTemporaryDir memoryDisk(QStringLiteral("/dev/shm/kv-copy-XXXXXX"));
    struct stat there {
    }, here{};
    if (!memoryDisk.isValid() || ::stat("/dev/shm", &there) != 0 ||
        ::stat(QFile::encodeName(target).constData(), &here) != 0 || there.st_dev == here.st_dev)
        GTEST_SKIP() << "no memory disk apart from the test's folder";
    const QString away = memoryDisk.filePath(QStringLiteral("parts.db"));
    ASSERT_TRUE(QFile::copy(path, away));
    const ConnectionPtr source = openConnection(away, true);
    ASSERT_TRUE(copyDatabaseFile(source, target));
    EXPECT_EQ(bytesOf(target), bytesOf(away));
    EXPECT_EQ(partsIn(openConnection(target, true)), 3);
}

TEST_F(DatabaseFileCopy, WhereTheFileAloneDoesNotHoldTheDatabaseNothingIsWritten) {
    // A database in write-ahead-log mode whose last rows are still in the log: the
    // writer stays open, so that nothing is moved into the file.
    const QString walPath = dir.path(QStringLiteral("logged.db"));
    const ConnectionPtr writer = openConnection(walPath, false, true);
    writer->execute(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                   "CREATE TABLE parts (name TEXT); INSERT INTO parts VALUES ('a'), ('b')"));
    const struct {
        const char *name;
        ConnectionPtr source;
    } cases[] = {
        {"write-ahead log", openConnection(walPath, true)},
        {"database in memory", openMemoryConnection()},
    };
    cases[1].source->execute(
        QStringLiteral("CREATE TABLE parts (name TEXT); INSERT INTO parts VALUES ('a'), ('b')"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(copyDatabaseFile(c.source, target));
        EXPECT_EQ(QFileInfo(target).size(), 0);
        // The copy through the engine takes its place and holds every row.
        const ConnectionPtr copy = openConnection(target, false);
        copyDatabase(c.source, copy);
        EXPECT_EQ(partsIn(copy), 2);
        copy->close();
        QFile::resize(target, 0);
    }
}

TEST_F(DatabaseFileCopy, AFullDiskIsDiskFullAndEndsTheRead) {
    const ConnectionPtr source = openConnection(path, true);
    {
        const kvtest::FaultScope full(
            [](Point point, const QString &, qint64) { return point == Point::Write ? ENOSPC : 0; });
        EXPECT_EQ(errorOf([&] { copyDatabaseFile(source, target); }), vb::Err::DiskFull);
    }
    // No read is left open to hold other connections' changes back.
    openConnectionNoWait(path, false)->execute(QStringLiteral("INSERT INTO parts (name) VALUES ('delta')"));
    EXPECT_EQ(partsIn(source), 4);
}

// A look at SQLite's read locks on a file, as another program meets them: a lock on an
// open file description of its own meets this process's record locks too. Its descriptor
// stays open until the end, as closing one would drop the process's locks on the file.
class ReadLocks {
public:
    explicit ReadLocks(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY)) {}
    ~ReadLocks() { ::close(m_fd); }
    ReadLocks(const ReadLocks &) = delete;
    ReadLocks &operator=(const ReadLocks &) = delete;

    bool held() const {
        // The range SQLite read-locks for a reader: 510 bytes from 2 past its pending byte.
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000002;
        probe.l_len = 510;
        return ::fcntl(m_fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }

private:
    int m_fd;
};

TEST_F(DatabaseFileCopy, ABytesCopyFromAFileHeldOpenLeavesAReadThatBeganBeforeItLocked) {
    const ReadLocks locks(path);
    const ConnectionPtr source = openConnection(path, true);
    DatabaseFileBytes bytes(source);
    ASSERT_TRUE(bytes.isOpen());
    const ConnectionPtr reader = openConnection(path, true);
    reader->execute(QStringLiteral("BEGIN"));
    EXPECT_EQ(partsIn(reader), 3);
    ASSERT_TRUE(locks.held());
    ASSERT_TRUE(bytes.copyTo(source, target));
    // Another program still cannot change what the reader reads.
    EXPECT_TRUE(locks.held());
    reader->execute(QStringLiteral("COMMIT"));
    EXPECT_FALSE(locks.held());
    bytes.close();
    EXPECT_EQ(bytesOf(target), bytesOf(path)); // read only now: reading it opens and closes it
    EXPECT_FALSE(DatabaseFileBytes(openMemoryConnection()).isOpen());
}

} // namespace
