// What every connection holds against a file's contents: no writes around the engine,
// names that are file names only, and bounds on a statement's work and on memory.
#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"
#include "testing/EngineMemory.h"

#include <QDir>

using namespace dao;
using daotest::errorOf;

namespace {

// Sets a limit for one test and puts the default back.
struct TimeLimit {
    // m_old is filled in the initializer list, so it holds the limit in force before the body
    // changes it. The destructor puts that value back even when an ASSERT or an exception leaves
    // the test early, and later tests in the process keep their usual limit.
    explicit TimeLimit(int milliseconds) : m_old(statementTimeLimit()) {
        setStatementTimeLimit(milliseconds);
    }
    ~TimeLimit() { setStatementTimeLimit(m_old); }
    const int m_old;
};

// A view that never returns its one row.
const char *const kEndlessView = "CREATE VIEW endless AS WITH RECURSIVE r(x) AS "
                                 "(SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT count(*) AS n FROM r";

} // namespace

class ConnectionGuardsTest : public daotest::PartsDatabase {};

TEST_F(ConnectionGuardsTest, NoConnectionWritesAroundTheEngine) {
    struct Case {
        const char *name;
        ConnectionPtr conn;
    } cases[] = {
        {"file", db.connection()},
        {"memory", openMemoryConnection()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.conn->execute("CREATE TABLE IF NOT EXISTS t (a)");
        c.conn->execute("PRAGMA writable_schema = ON");
        EXPECT_NE(errorOf([&] { c.conn->execute("UPDATE sqlite_master SET sql = 'x' WHERE name = 't'"); }),
                  0);
    }
}

TEST_F(ConnectionGuardsTest, ANameThatLooksLikeAUriOpensTheFileOfThatName) {
    db.Close();
    const QString uriLike = QStringLiteral("file:plain.kds?mode=memory");
    ASSERT_TRUE(QFile::copy(path, dir.path(uriLike)));
    const QString before = QDir::currentPath();
    // Only a relative name begins with "file:", so the folder has to be the current one. Read as a
    // URI, mode=memory would give an empty database without parts. errorOf catches a failed open,
    // so the old folder is restored before the expectations.
    QDir::setCurrent(dir.root());
    const auto readRows = [&] {
        Database opened = OpenDatabase(uriLike, false, true);
        return opened.OpenRecordset("parts").RecordCount();
    };
    int rows = -1;
    const int error = errorOf([&] { rows = readRows(); });
    QDir::setCurrent(before);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(rows, 3);
}

TEST_F(ConnectionGuardsTest, AStatementThatNeverEndsIsStoppedWithError3360) {
    db.Execute(kEndlessView);
    db.Execute("CREATE TABLE twenty (n INTEGER)");
    for (int i = 0; i < 20; ++i)
        db.Execute("INSERT INTO twenty (n) VALUES (?)", {i});
    // Set only after the rows are in, so that the setup does not run against the 100 ms.
    const TimeLimit limit(100);
    struct Case {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"a view in the file", [&] { db.OpenRecordset("SELECT n FROM endless", dbOpenSnapshot); }},
        {"our own statement", [&] { db.connection()->execute("SELECT n FROM endless"); }},
        {"a user's filter, a seven-way join",
         [&] {
             // Twenty rows joined seven times are 20^7, or 1,280,000,000 combinations to count,
             // far more than 100 ms allows.
             db.OpenFilter("SELECT COUNT(*) FROM twenty a, twenty b, twenty c, twenty d, twenty e, "
                           "twenty f, twenty g");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.run), jetQueryTooComplex);
    }
    // The connection goes on working after a stopped statement.
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}

TEST_F(ConnectionGuardsTest, MemoryBeyondTheLimitIsError7InOurWords) {
    // 32 << 20 is 33,554,432 bytes, while the query below asks for one value of 64,000,000. The
    // limit stays in force to the end of the test, so the last read has to work under it.
    const kvtest::EngineMemory limit(qint64(32) << 20);
    try {
        db.OpenRecordset("SELECT length(randomblob(64000000))", dbOpenSnapshot);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::OutOfMemory);
        EXPECT_TRUE(e.description().contains("32 MB")) << e.description().toStdString();
    }
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}
