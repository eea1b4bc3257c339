/*
 * Runs the DAO layer against real files in a temporary folder and checks the error numbers it
 * raises, how open databases share a file, and how values pass in and out. The tests start from
 * the fixture's open db with its three parts rows, and several close it first to free the file or
 * open it in another mode. Dates and texts are also read back with typeof, which shows what SQLite
 * holds beneath a converted value. The busy timeout is set by a free function and not on one
 * database, so tests that set it to 0 end by setting 2000.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;
using daotest::errorOf;

class DatabaseTest : public daotest::PartsDatabase {};

TEST_F(DatabaseTest, FilesThatCannotBeOpenedGiveTheEngineNumbers) {
    // The file exists and can be read but lacks SQLite's header, so it is the content that is
    // refused, unlike the missing file and the folder.
    kvtest::writeFile(dir.path("notes.kdt"), QByteArray(4096, 'x'));
    struct Case {
        const char *name;
        QString path;
        int error;
    } cases[] = {
        {"missing file", dir.path("missing.kdt"), jetFileNotFound},
        {"text file", dir.path("notes.kdt"), jetUnrecognizedFormat},
        {"folder", dir.root(), jetCannotOpen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { OpenDatabase(c.path); }), c.error);
    }
    // The fixture has already made this file, and creating a database must not replace one that is
    // there.
    EXPECT_EQ(errorOf([&] { CreateDatabase(path); }), jetDatabaseExists);
}

// The errors of a working copy name the file the user opened where they are about the
// database's contents, which are that file's bytes, and the copy where it is the copy
// that fails.
TEST_F(DatabaseTest, AWorkingCopyIsNamedAfterItsOriginalWhereItsContentsAreWrong) {
    db.Close();
    QByteArray damaged = kvtest::readFile(path);
    // Bytes 16 and 17 of an SQLite header hold the page size, high byte first: 0x10 0x00 gives
    // 4096. The second page starts at that offset. The casts to uchar keep a byte above 0x7F from
    // turning negative where char is signed.
    const qsizetype pageSize = (uchar(damaged[16]) << 8) | uchar(damaged[17]);
    damaged.replace(pageSize, 64, QByteArray(64, '\xff')); // the table's first page
    const QString copy = dir.path("~KV1.tmp");
    const struct {
        const char *name;
        QByteArray bytes; // of the copy; none for no copy
        int error;
        bool namesOriginal;
    } cases[] = {
        {"not a database", QByteArray(4096, 'x'), jetUnrecognizedFormat, true},
        {"damaged", damaged, jetCorrupt, true},
        {"no copy", {}, jetFileNotFound, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the copy of the case before; the last one writes none, so the
        // file is really missing.
        QFile::remove(copy);
        if (!c.bytes.isEmpty())
            kvtest::writeFile(copy, c.bytes);
        QString description;
        // Damage in a table's page may show only when its rows are read, so errorOf covers the
        // open, the recordset and the move to the last row.
        EXPECT_EQ(
            errorOf([&] { OpenWorkingCopy(copy, path).OpenRecordset("parts").MoveLast(); }, &description),
            c.error);
        // The two checks together ask for exactly one of the names: with namesOriginal true the
        // original must appear and the copy must not, and with false the reverse.
        EXPECT_EQ(description.contains(path), c.namesOriginal) << description.toStdString();
        EXPECT_NE(description.contains(copy), c.namesOriginal) << description.toStdString();
    }
}

TEST_F(DatabaseTest, ExclusiveOpenKeepsOthersOutUntilClosed) {
    db.Close();
    // With no waiting, the refused open fails at once instead of trying for the length of the
    // timeout.
    setBusyTimeout(0);
    Database first = OpenDatabase(path, true);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path); }), jetFileInUse);
    first.Close();
    Database second = OpenDatabase(path);
    EXPECT_EQ(second.OpenRecordset("parts").RecordCount(), 3);
    setBusyTimeout(2000);
}

TEST_F(DatabaseTest, ReadOnlyDatabaseRefusesWrites) {
    Database ro = OpenDatabase(path, false, true);
    EXPECT_EQ(errorOf([&] { ro.Execute("DELETE FROM parts"); }), jetReadOnly);
    Recordset rs = ro.OpenRecordset("parts");
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), jetReadOnly);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), jetReadOnly);
    // Counted through the fixture's own writable connection, which shows that the refused DELETE
    // took no row from the file.
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}

TEST_F(DatabaseTest, WriteWhileAnotherHoldsTheLockIsCouldNotLock) {
    setBusyTimeout(0);
    db.Close();
    // Opened again after the timeout is set, so that both connections of this test are made with a
    // wait of 0.
    db = OpenDatabase(path);
    Database other = OpenDatabase(path);
    other.BeginTrans();
    other.Execute("UPDATE parts SET qty = 0");
    EXPECT_EQ(errorOf([&] { db.Execute("UPDATE parts SET qty = 1"); }), jetCouldNotLock);
    // The rollback gives up the write lock, and the very statement that was refused now has to
    // succeed on the same connection.
    other.Rollback();
    db.Execute("UPDATE parts SET qty = 1");
    setBusyTimeout(2000);
}

TEST_F(DatabaseTest, FullDiskIsError61AndLeavesNoPartialRow) {
    Recordset rs = db.OpenRecordset("parts");
    // SQLite does not cap a file below its present size, but the 64,000 byte picture needs more
    // than 15 pages of 4096 bytes, so the row cannot fit either way.
    db.Execute("PRAGMA max_page_count = 4");
    rs.AddNew();
    rs["name"].setValue("big");
    rs["pic"].AppendChunk(QByteArray(64000, 'p'));
    EXPECT_EQ(errorOf([&] { rs.Update(); }), vb::Err::DiskFull);
    rs.CancelUpdate();
    Recordset again = db.OpenRecordset("SELECT * FROM parts WHERE name = 'big'");
    EXPECT_EQ(again.RecordCount(), 0);
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced) {
    const QString hostile = QStringLiteral("x'); DROP TABLE parts; --");
    db.Execute("UPDATE parts SET name = ? WHERE qty = ?", {QStringLiteral("O'Brien"), 10});
    // The quote in the bound name needs no escaping, and the lower-case spelling finds the row
    // because the name column is declared COLLATE NOCASE.
    Recordset rs = db.OpenRecordset("SELECT name FROM parts WHERE name = ?", dbOpenSnapshot,
                                    {QStringLiteral("o'brien")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM parts WHERE name = ?", dbOpenDynaset, {hostile}).RecordCount(),
              0);
    // The text is refused for what follows the first statement, and the count after it shows that
    // the DELETE did not run.
    EXPECT_EQ(errorOf([&] { db.Execute("SELECT 1; DELETE FROM parts"); }), jetCharactersAfterEnd);
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}

TEST_F(DatabaseTest, ClosingTheDatabaseEndsItsRecordsets) {
    Recordset rs = db.OpenRecordset("parts");
    db.Close();
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), jetObjectClosed);
    EXPECT_EQ(errorOf([&] { db.Execute("SELECT 1"); }), jetObjectClosed);
    db.Close(); // a second Close is harmless
}

TEST_F(DatabaseTest, DatesFromOutsideAreDayNumbersWhateverTheDeclaredType) {
    const QDateTime noon(QDate(1999, 3, 1), QTime(12, 0));
    const QDateTime midnight(QDate(1999, 3, 1), QTime(0, 0));
    const ConnectionPtr conn = db.connection();
    // The declared type decides how SQLite stores a literal: 36220.5 stays a real in a REAL column
    // but becomes the text '36220.5' in a TEXT one. The empty type leaves the value as it was
    // given. The date read must be the same in each case.
    for (const char *declared : {"DATETIME", "DATE", "REAL", "NUMERIC", "TEXT", ""}) {
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS d; CREATE TABLE d (v %1)").arg(declared));
        struct Case {
            const char *name;
            QString literal;
            QDateTime expected;
        } cases[] = {
            {"real", "36220.5", noon},
            {"integer", "36220", midnight},
            {"numeric text", "' 36220.5'", noon},
            {"ISO text", "'1999-03-01T12:00:00'", noon},
            {"other text", "'yesterday'", {}},
            {"null", "NULL", {}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(declared) + " holding " + c.name);
            conn->execute(QStringLiteral("DELETE FROM d; INSERT INTO d VALUES (%1)").arg(c.literal));
            Statement q(conn, QStringLiteral("SELECT v FROM d"));
            ASSERT_TRUE(q.step());
            // Day 0 is 30 December 1899, so 36220 is 1 March 1999 and the .5 is noon. For NULL and
            // text that is no date, the expected value is an invalid QDateTime.
            EXPECT_EQ(dateFromStored(q.value(0)), c.expected);
            // A field of a date type gives the same date.
            if (c.expected.isValid()) {
                EXPECT_EQ(q.value(0, dbDate).toDateTime(), c.expected);
            }
        }
    }
}

TEST_F(DatabaseTest, ADateWrittenIntoANumberColumnIsItsDayNumber) {
    // Other tools declare date columns REAL: a date written there stays a date to read.
    db.Execute("CREATE TABLE stamps (id INTEGER PRIMARY KEY, LastUpdated REAL)");
    db.Execute("INSERT INTO stamps (LastUpdated) VALUES (36220)");
    const QDateTime noon(QDate(1999, 3, 2), QTime(12, 0));
    Recordset rs = db.OpenRecordset("stamps");
    rs.Edit();
    rs["LastUpdated"].setValue(noon);
    rs.Update();
    Recordset raw = db.OpenRecordset("SELECT typeof(LastUpdated) AS t, LastUpdated AS n FROM stamps");
    EXPECT_EQ(raw["t"].Value().toString(), QStringLiteral("real"));
    // The date is one day and a half after the 36220 stored before: 36220 + 1.5 = 36221.5.
    EXPECT_DOUBLE_EQ(raw["n"].Value().toDouble(), 36221.5);
    EXPECT_EQ(dateFromStored(raw["n"].Value()), noon);
}

TEST_F(DatabaseTest, StoredValuesThatNameNoDate) {
    const struct {
        const char *name;
        QVariant stored;
    } cases[] = {
        {"not a number", QStringLiteral("nan")},
        {"infinite", QStringLiteral("inf")},
        {"beyond the year 9999", 3e6},
        {"a blob of digits", QByteArray("45000")},
        {"a Yes/No value", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dateFromStored(c.stored).isValid());
    }
}

TEST_F(DatabaseTest, DatesAreStoredAsOleDayNumbers) {
    const QDateTime when(QDate(1999, 3, 1), QTime(12, 0));
    Recordset rs = db.OpenRecordset("parts");
    rs.Edit();
    rs["added"].setValue(when);
    rs.Update();
    // Adding 0 makes the column an expression, which has no declared type in SQLite, so the number
    // comes back as stored and not as a date.
    Recordset raw =
        db.OpenRecordset("SELECT typeof(added) AS t, added + 0 AS n FROM parts WHERE name = 'alpha'");
    EXPECT_EQ(raw["t"].Value().toString(), QStringLiteral("real"));
    EXPECT_DOUBLE_EQ(raw["n"].Value().toDouble(), 36220.5);
    Recordset back = db.OpenRecordset("parts");
    EXPECT_EQ(back["added"].Value().toDateTime(), when);
    EXPECT_EQ(back["added"].Type(), dbDate);
    // A date given as a value of a query compares as a day number too.
    Recordset later =
        db.OpenRecordset("SELECT * FROM parts WHERE added > ?", dbOpenSnapshot, {QDate(1999, 3, 1)});
    // The bound date is midnight, 36220, and the stored 36220.5 is greater; the other two rows
    // hold NULL and do not match. Bound as ISO text it would find nothing, as SQLite sorts numbers
    // before text.
    EXPECT_EQ(later.RecordCount(), 1);
}

TEST_F(DatabaseTest, TheVersionIsTheOneTheFileDeclares) {
    EXPECT_EQ(db.Version(), QStringLiteral("0.0"));
    db.Execute(QStringLiteral("PRAGMA user_version = 2"));
    EXPECT_EQ(db.Version(), QStringLiteral("2.0"));
    db.Close();
    // Opened afresh after the close, so the number has to come from the file and not from the
    // object that set it.
    EXPECT_EQ(OpenDatabase(path, false, true).Version(), QStringLiteral("2.0"));
}

TEST_F(DatabaseTest, BoundTextReadsBackExactlyAsGiven) {
    const ConnectionPtr conn = db.connection();
    // A column without a type converts nothing, so typeof below shows what the binding itself
    // chose.
    conn->execute(QStringLiteral("CREATE TABLE t (v)"));
    struct Case {
        const char *name;
        QString text;
    } cases[] = {
        {"empty", QStringLiteral("")},
        {"ASCII", QStringLiteral("RJ-45 10BASE-T")},
        {"with a NUL", QString::fromUtf16(u"a\0b", 3)},
        {"the last ASCII character", QString(QChar(0x7F))},
        {"Latin-1", QStringLiteral("Zürich")},
        {"Japanese", QStringLiteral("東京 ハブ")},
        {"long ASCII", QString(300, u'x')},
        {"long with a last non-ASCII character", QString(299, u'x') + QChar(0xE9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asVariant : {false, true}) {
            SCOPED_TRACE(asVariant ? "as a Variant" : "as a text");
            conn->execute(QStringLiteral("DELETE FROM t"));
            Statement insert(conn, QStringLiteral("INSERT INTO t VALUES (?1)"));
            if (asVariant)
                insert.bind(1, QVariant(c.text));
            else
                insert.bind(1, c.text);
            insert.run();
            // length of a text stops at the first NUL and counts characters; cast to a blob it
            // counts bytes. "a", NUL, "b" gives 3, and "Zürich" gives 7 for its six characters.
            Statement q(conn, QStringLiteral("SELECT v, typeof(v), length(CAST(v AS BLOB)) FROM t"));
            ASSERT_TRUE(q.step());
            EXPECT_EQ(q.text(0), c.text);
            EXPECT_EQ(q.text(1), QStringLiteral("text"));
            EXPECT_EQ(q.int64(2), c.text.toUtf8().size());
        }
    }
}
