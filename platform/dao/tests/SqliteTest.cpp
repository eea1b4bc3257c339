// The thin layer over SQLite: text bound as SQLite itself would store it, statements kept
// for their next use whatever happens to the connection meanwhile, and the change mark.
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"

#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace dao;
using daotest::errorOf;

namespace {

class SqliteTest : public daotest::PartsDatabase {
protected:
    ConnectionPtr conn() { return db.connection(); }
};

} // namespace

TEST_F(SqliteTest, TextIsStoredAsSQLitesOwnConversionStoresIt) {
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"ASCII", QStringLiteral("chassisObjects")},
        {"empty", QStringLiteral("")},
        {"null text", QString()},
        {"embedded NUL", QString::fromUtf16(u"before\0after", 12)},
        {"Latin-1", QStringLiteral("Größe")},
        {"Japanese", QStringLiteral("ネットワーク機器 ①")},
        {"astral", QString::fromUtf16(u"\U0001F600 x")},
        {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("ab")},
        {"long ASCII", QString(1000, QChar(u'x'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // As SQLite converts UTF-16 itself, the way every text was bound before.
        Statement own(conn(), QStringLiteral("SELECT typeof(?1), hex(?1), ?1"));
        if (c.text.isNull())
            sqlite3_bind_null(own.handle(), 1);
        else
            sqlite3_bind_text16(own.handle(), 1, c.text.utf16(), int(c.text.size() * 2), SQLITE_TRANSIENT);
        ASSERT_TRUE(own.step());
        Statement ours(conn(), QStringLiteral("SELECT typeof(?2), hex(?2), ?2"));
        ours.bind(2, c.text);
        ASSERT_TRUE(ours.step());
        EXPECT_EQ(ours.text(0), own.text(0));
        EXPECT_EQ(ours.text(1), own.text(1));
        EXPECT_EQ(ours.text(2), own.text(2));
        // A Variant's text, a null one too, binds as text.
        Statement variant(conn(), QStringLiteral("SELECT typeof(?3), hex(?3)"));
        variant.bind(3, QVariant(c.text));
        ASSERT_TRUE(variant.step());
        EXPECT_EQ(variant.text(0), QStringLiteral("text"));
        EXPECT_EQ(variant.text(1), c.text.isNull() ? QString() : own.text(1));
    }
}

// A text read as the one before it when it holds the same is that one, shared; any other
// is read as it is stored.
TEST_F(SqliteTest, ATextTheSameAsTheOneBeforeIsSharedWithIt) {
    const struct {
        const char *name;
        const char *stored; // SQL
        QString before;
        bool shared;
    } cases[] = {
        {"the same ASCII", "'RJ-45'", QStringLiteral("RJ-45"), true},
        {"another text", "'RJ-45'", QStringLiteral("RJ-11"), false},
        {"a longer one", "'RJ-45'", QStringLiteral("RJ-4"), false},
        {"another case", "'rj-45'", QStringLiteral("RJ-45"), false},
        {"both empty", "''", QStringLiteral(""), true},
        {"empty after none", "''", QString(), true},
        {"Null after empty", "NULL", QStringLiteral(""), false},
        {"Null after a text", "NULL", QStringLiteral("RJ-45"), false},
        {"the same Latin-1", "'Größe'", QStringLiteral("Größe"), false},
        {"a NUL inside", "CAST(x'6100620063' AS TEXT)", QString::fromUtf16(u"a\0b\0c", 5), true},
        {"a number", "42", QStringLiteral("42"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Statement q(conn(), QStringLiteral("SELECT %1").arg(QLatin1String(c.stored)));
        ASSERT_TRUE(q.step());
        const QString read = q.text(0, c.before);
        EXPECT_EQ(read, q.text(0));
        EXPECT_EQ(read.isNull(), q.text(0).isNull());
        if (!c.before.isEmpty()) { // an empty text has no characters to share
            EXPECT_EQ(read.constData() == c.before.constData(), c.shared);
        }
    }
}

TEST_F(SqliteTest, ATextKeyFindsItsRowWhateverTheCase) {
    Statement q(conn(), QStringLiteral("SELECT qty FROM parts WHERE name = ?1"));
    for (const char *name : {"beta", "BETA", "Beta"}) {
        SCOPED_TRACE(name);
        q.bind(1, QString::fromLatin1(name));
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.int64(0), 20);
        q.reset();
    }
}

TEST_F(SqliteTest, TheSameStatementRunsTwiceAtOnce) {
    const QString sql = QStringLiteral("SELECT name FROM parts WHERE id >= ?1 ORDER BY id");
    Statement outer(conn(), sql);
    outer.bind(1, 1);
    QStringList pairs;
    while (outer.step()) {
        Statement inner(conn(), sql);
        inner.bind(1, 3);
        ASSERT_TRUE(inner.step());
        pairs << outer.text(0) + QLatin1Char('/') + inner.text(0);
    }
    EXPECT_EQ(pairs, (QStringList{"alpha/gamma", "beta/gamma", "gamma/gamma"}));
    // Kept: the next use finds it reset, with no value left bound.
    Statement again(conn(), sql);
    EXPECT_FALSE(again.step()); // id >= Null
}

TEST_F(SqliteTest, AStatementInUseOutlivesASchemaChangeAndTheConnectionsEnd) {
    const QString sql = QStringLiteral("SELECT name FROM parts ORDER BY id");
    {
        Statement reading(conn(), sql);
        ASSERT_TRUE(reading.step());
        conn()->execute(QStringLiteral("CREATE TABLE later (x)"));
        // The schema moved: what the connection keeps is let go of, the statement in use
        // included, which goes on to its end.
        EXPECT_EQ(storedTableName(conn(), QStringLiteral("LATER")), QStringLiteral("later"));
        ASSERT_TRUE(reading.step());
        EXPECT_EQ(reading.text(0), QStringLiteral("beta"));
    }
    Statement again(conn(), sql);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.text(0), QStringLiteral("alpha"));
    const ConnectionPtr kept = conn();
    db.Close();
    EXPECT_FALSE(kept->isOpen()); // the statement still held is finalized when it goes
}

TEST_F(SqliteTest, TheChangeMarkMovesWithEveryWriteWhateverItsPath) {
    const ConnectionPtr c = conn();
    c->execute(QStringLiteral("CREATE TABLE log (n INTEGER); CREATE VIEW entries AS SELECT n FROM log; "
                              "CREATE TRIGGER entered INSTEAD OF INSERT ON entries "
                              "BEGIN INSERT INTO log VALUES (new.n); END"));
    const ConnectionPtr other = openConnection(path, false);
    const auto run = [](const ConnectionPtr &on, const char *sql) { on->execute(QString::fromLatin1(sql)); };
    std::optional<Savepoint> step;
    const struct {
        const char *name;
        std::function<void()> before; // run before the first mark is taken
        std::function<void()> between;
        bool moves;
    } cases[] = {
        {"a read", [] {}, [&] { run(c, "SELECT count(*) FROM parts"); }, false},
        {"a transaction of reads ended", [] {}, [&] { run(c, "COMMIT; BEGIN; SELECT count(*) FROM parts"); },
         false},
        {"an empty savepoint released", [] {}, [&] { run(c, "SAVEPOINT s; SELECT 1 FROM parts; RELEASE s"); },
         false},
        {"an insert", [] {}, [&] { run(c, "INSERT INTO parts (name) VALUES ('delta')"); }, true},
        {"an update", [] {}, [&] { run(c, "UPDATE parts SET qty = qty WHERE id = 1"); }, true},
        {"a delete", [] {}, [&] { run(c, "DELETE FROM parts WHERE id = 3"); }, true},
        // An insert into a view counts nothing itself: only the row its trigger writes.
        {"a row a trigger wrote", [] {}, [&] { run(c, "INSERT INTO entries VALUES (1)"); }, true},
        {"a rollback", [&] { run(c, "UPDATE parts SET qty = 2 WHERE id = 1"); },
         [&] { run(c, "ROLLBACK; BEGIN; SELECT count(*) FROM parts"); }, true},
        {"a rollback SQLite made on its own", [&] { run(c, "UPDATE parts SET qty = 3 WHERE id = 1"); },
         [&] {
             Statement clash(c, QStringLiteral("UPDATE OR ROLLBACK parts SET id = 2 WHERE id = 1"));
             EXPECT_NE(errorOf([&] { clash.run(); }), 0);
             run(c, "BEGIN; SELECT count(*) FROM parts");
         },
         true},
        {"a savepoint released", [&] { run(c, "SAVEPOINT s"); },
         [&] { run(c, "UPDATE parts SET qty = 5 WHERE id = 2; RELEASE s"); }, true},
        {"a savepoint rolled back",
         [&] {
             step.emplace(c, "step");
             run(c, "UPDATE parts SET qty = 7 WHERE id = 2");
         },
         [&] { step.reset(); }, true},
        {"going back to a savepoint by hand",
         [&] { run(c, "SAVEPOINT s; UPDATE parts SET qty = 8 WHERE id = 2"); },
         [&] { run(c, "ROLLBACK TO s; RELEASE s"); }, true},
        // As other code on the connection may: the second run takes the statement kept.
        {"going back to a savepoint through a statement",
         [&] {
             run(c, "SAVEPOINT s");
             Statement(c, QStringLiteral("ROLLBACK TO s")).run();
             run(c, "UPDATE parts SET qty = 9 WHERE id = 2");
         },
         [&] {
             Statement(c, QStringLiteral("ROLLBACK TO s")).run();
             run(c, "RELEASE s");
         },
         true},
        {"another connection's commit", [] {},
         [&] {
             run(c, "COMMIT");
             run(other, "UPDATE parts SET qty = 99 WHERE id = 1");
             run(c, "BEGIN; SELECT count(*) FROM parts");
         },
         true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Every mark is taken while a transaction holds the file's lock.
        run(c, "BEGIN; SELECT count(*) FROM parts");
        k.before();
        const auto first = c->changeMark();
        EXPECT_TRUE(c->changeMark().unchangedSince(first));
        k.between();
        EXPECT_EQ(!c->changeMark().unchangedSince(first), k.moves);
        run(c, "COMMIT");
    }
    // With no transaction holding the lock another connection may write at any moment:
    // no mark is alike, even to itself.
    const auto free = c->changeMark();
    EXPECT_FALSE(free.unchangedSince(free));
}

TEST_F(SqliteTest, OurOwnSqlRunsWholeAndFailsAlikeEveryTime) {
    const ConnectionPtr c = conn();
    c->execute(QStringLiteral("CREATE TABLE notes (n INTEGER NOT NULL)"));
    c->execute(QStringLiteral("INSERT INTO notes VALUES (1); INSERT INTO notes VALUES (2);"));
    const auto count = [&] {
        Statement q(c, QStringLiteral("SELECT count(*) FROM notes"));
        return q.step() ? q.int64(0) : -1;
    };
    EXPECT_EQ(count(), 2);
    const int refused = errorOf([&] { c->execute(QStringLiteral("INSERT INTO notes VALUES (NULL)")); });
    EXPECT_NE(refused, 0);
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        QString description;
        EXPECT_EQ(
            errorOf([&] { c->execute(QStringLiteral("INSERT INTO notes VALUES (NULL)")); }, &description),
            refused);
        EXPECT_TRUE(description.contains(QLatin1String("notes.n"))) << description.toStdString();
        c->execute(QStringLiteral("INSERT INTO notes VALUES (3)"));
    }
    EXPECT_EQ(count(), 5);
    c->execute(QStringLiteral("BEGIN"));
    EXPECT_NE(errorOf([&] { c->execute(QStringLiteral("BEGIN")); }), 0);
    EXPECT_TRUE(c->inTransaction());
    c->execute(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(c->inTransaction());
    EXPECT_NE(errorOf([&] { c->execute(QStringLiteral("SELECT * FROM nowhere")); }), 0);
}

// What a transaction holds in memory until its commit, for a cache that must keep room
// beside it: the pages whose originals its journal in memory keeps, and the pages it added
// to the file; nothing outside a transaction or once it ends.
TEST_F(SqliteTest, ATransactionTellsTheBytesOfThePagesItHoldsUntilItsEnd) {
    const ConnectionPtr c = openConnection(dir.path(QStringLiteral("held.db")), false, true);
    c->execute(QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA page_size = 4096; "
                              "CREATE TABLE pages (id INTEGER PRIMARY KEY, body TEXT)"));
    const QString page(3000, QChar(u'x')); // one row to a page
    const auto insertRows = [&](int first, int count) {
        Statement put(c, QStringLiteral("INSERT INTO pages (id, body) VALUES (?1, ?2)"));
        for (int id = first; id < first + count; ++id)
            put.bind(1, qint64(id)).bind(2, page).run();
    };
    insertRows(1, 100);
    // A row written again as it stands leaves its page unchanged: each change writes a new letter.
    char16_t letter = u'a';
    const auto changeRows = [&](int first, int count) {
        Statement change(c, QStringLiteral("UPDATE pages SET body = ?1 WHERE id BETWEEN ?2 AND ?3"));
        change.bind(1, QString(3000, QChar(++letter)))
            .bind(2, qint64(first))
            .bind(3, qint64(first + count - 1))
            .run();
    };
    const struct {
        const char *name;
        int changed, added; // rows of a page each
        const char *end;
    } cases[] = {
        {"nothing written", 0, 0, "COMMIT"},
        {"rows changed", 40, 0, "COMMIT"},
        {"rows added", 0, 30, "COMMIT"},
        {"both, rolled back", 20, 25, "ROLLBACK"},
    };
    int rows = 100;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c->bytesHeldByTransaction(), 0);
        c->execute(QStringLiteral("BEGIN"));
        changeRows(1, k.changed);
        insertRows(rows + 1, k.added);
        // The table's last page may be changed too, and the journal's header is rounded up.
        const qint64 pages = k.changed + k.added;
        EXPECT_GE(c->bytesHeldByTransaction(), pages * 4096);
        EXPECT_LE(c->bytesHeldByTransaction(), (pages + 3) * 4096);
        c->execute(QLatin1String(k.end));
        EXPECT_EQ(c->bytesHeldByTransaction(), 0);
        if (QLatin1String(k.end) == QLatin1String("COMMIT"))
            rows += k.added;
    }
}

TEST_F(SqliteTest, CachedPagesAreLetGoOfExceptThoseATransactionChanged) {
    const ConnectionPtr c = openConnection(dir.path(QStringLiteral("cached.db")), false, true);
    c->execute(
        QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA cache_spill = OFF; PRAGMA page_size = 4096; "
                       "CREATE TABLE pages (id INTEGER PRIMARY KEY, body TEXT)"));
    const auto body = [](qint64 id, char16_t letter) {
        return QString(3000, QChar(letter)) + QString::number(id);
    };
    {
        Statement put(c, QStringLiteral("INSERT INTO pages (id, body) VALUES (?1, ?2)"));
        for (qint64 id = 1; id <= 200; ++id) // one row to a page
            put.bind(1, id).bind(2, body(id, u'a')).run();
    }
    const auto readAll = [&](int changedUpTo) {
        Statement read(c, QStringLiteral("SELECT id, body FROM pages ORDER BY id"));
        int rows = 0;
        while (read.step()) {
            ++rows;
            const qint64 id = read.value(0).toLongLong();
            EXPECT_EQ(read.text(1), body(id, id <= changedUpTo ? u'b' : u'a')) << id;
        }
        EXPECT_EQ(rows, 200);
    };
    const struct {
        const char *name;
        int changed; // rows, and so pages, changed by the open transaction
    } cases[] = {
        {"nothing changed", 0},
        {"pages changed", 50},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        c->execute(QStringLiteral("BEGIN"));
        Statement change(c, QStringLiteral("UPDATE pages SET body = ?1 || id WHERE id <= ?2"));
        change.bind(1, QString(3000, QChar(u'b'))).bind(2, qint64(k.changed)).run();
        readAll(k.changed);
        const qint64 held = c->bytesHeldByTransaction();
        EXPECT_GE(held, k.changed * 4096);
        const qint64 left = c->releaseCachedPages();
        // Its changes stay (with a few pages of their tree): they live nowhere else until
        // the transaction ends. The 200 pages it only read are gone.
        EXPECT_GE(left, held);
        EXPECT_LT(left, held + 20 * 4096);
        readAll(k.changed); // read again from the file
        c->execute(QStringLiteral("ROLLBACK"));
        readAll(0);
    }
}

// The head of a blob is read without the rest: after the cache let go of every page, its
// first bytes cost a few page reads where the whole blob costs hundreds. A text gives its
// bytes as stored; a row that is not there, a null and a number give none.
TEST_F(SqliteTest, ABlobsHeadIsReadWithoutItsOtherPages) {
    const ConnectionPtr c = openConnection(dir.path(QStringLiteral("blobs.db")), false, true);
    c->execute(QStringLiteral(
        "PRAGMA page_size = 4096; CREATE TABLE pictures (id INTEGER PRIMARY KEY, bytes BLOB)"));
    QByteArray large(1 << 20, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 >> 3);
    Statement put(c, QStringLiteral("INSERT INTO pictures (id, bytes) VALUES (?1, ?2)"));
    put.bind(1, qint64(1)).bind(2, large).run();
    put.bind(1, qint64(2)).bind(2, QByteArray("short")).run();
    put.bind(1, qint64(3)).bind(2, QStringLiteral("text, no blob")).run();
    put.bind(1, qint64(4)).bind(2, QVariant()).run();
    put.bind(1, qint64(5)).bind(2, qint64(42)).run();
    const auto pagesRead = [&](const std::function<void()> &read) {
        c->releaseCachedPages();
        int misses = 0, highest = 0;
        sqlite3_db_status(c->handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
        read();
        sqlite3_db_status(c->handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0);
        return misses;
    };
    std::optional<QByteArray> head;
    EXPECT_LE(pagesRead([&] { head = c->blobHead("pictures", "bytes", 1, 1000); }), 5);
    EXPECT_EQ(head, large.left(1000));
    EXPECT_GE(pagesRead([&] { head = c->blobHead("pictures", "bytes", 1, large.size()); }), 200)
        << "the whole";
    EXPECT_EQ(head, large);
    EXPECT_EQ(c->blobHead("pictures", "bytes", 2, 1000), QByteArray("short"));
    EXPECT_EQ(c->blobHead("pictures", "bytes", 3, 4), QByteArray("text"));
    EXPECT_EQ(c->blobHead("pictures", "bytes", 4, 1000), std::nullopt) << "null";
    EXPECT_EQ(c->blobHead("pictures", "bytes", 5, 1000), std::nullopt) << "a number";
    EXPECT_EQ(c->blobHead("pictures", "bytes", 6, 1000), std::nullopt) << "no such row";
}
