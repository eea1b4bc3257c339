// The kinds of a table's values read from its pages: numbers and Null pass, anything else
// in a column asked for does not, and every table or file the pages cannot tell plainly
// is left to SQL.
#include "platform/dao/StoredTypes.h"
#include "platform/dao/tests/DaoFixture.h"

#include <random>
#include <sqlite3.h>

using namespace dao;

namespace {

// A table of rows enough for a tree of several levels, each with a text long enough to
// run onto pages of its own every tenth row.
const char *const kParts =
    "CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, note TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
    "INSERT INTO parts SELECT i, 'part ' || i, i * 7, CASE WHEN i % 3 = 0 THEN NULL ELSE i / 4.0 END, "
    "CASE WHEN i % 10 = 0 THEN printf('%.*c', 5000, 'x') END FROM n;";

// The same rows moved to a table kept by its primary key, whose keys run onto pages of
// their own every tenth row (its rows are on its interior pages too), then changed by then.
QString keyedParts(const char *then = "") {
    return QStringLiteral(
               "CREATE TABLE keyed (name TEXT, qty INTEGER, part INTEGER, PRIMARY KEY (part, name)) "
               "WITHOUT ROWID; INSERT INTO keyed SELECT name || ifnull(note, ''), qty, id FROM parts; "
               "DROP TABLE parts; ALTER TABLE keyed RENAME TO parts; ") +
           QLatin1String(then);
}

} // namespace

TEST(StoredTypes, NumbersAndNullPassAndAnythingElseInAColumnAskedForDoesNot) {
    const struct {
        const char *name;
        QString sql; // run after kParts
        QList<int> positions;
        bool numbersOnly;
    } cases[] = {
        {"numbers and Null", "", {2, 3}, true},
        {"the row number's own column", "", {0, 2}, true},
        {"a column of texts", "", {1}, false},
        {"a text in the last row", "UPDATE parts SET qty = 'many' WHERE id = 3000", {2, 3}, false},
        {"a text in the first row", "UPDATE parts SET price = 'dear' WHERE id = 1", {2, 3}, false},
        {"an empty blob", "UPDATE parts SET qty = x'' WHERE id = 1500", {2}, false},
        {"a text in a column not asked for", "UPDATE parts SET price = 'dear' WHERE id = 1", {2}, true},
        {"a column added later, absent from the older rows",
         "ALTER TABLE parts ADD COLUMN bins INTEGER DEFAULT 5",
         {2, 5},
         false},
        {"a computed column",
         "DROP TABLE parts; CREATE TABLE parts (id INTEGER PRIMARY KEY, "
         "twice INTEGER AS (id * 2), qty INTEGER); INSERT INTO parts (id, qty) VALUES (1, 2)",
         {2},
         false},
        {"a table kept by its key, its key's columns first in a row", keyedParts(), {1, 2}, true},
        {"a text in a table kept by its key",
         keyedParts("UPDATE parts SET qty = 'many' WHERE part = 2000"),
         {1, 2},
         false},
        {"a text in the key of a table kept by its key",
         keyedParts("UPDATE parts SET part = 'first' WHERE part = 1"),
         {1, 2},
         false},
        {"an empty table", "DELETE FROM parts", {2, 3}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        const ConnectionPtr file = openConnection(path, false, true);
        file->execute(kParts);
        if (!c.sql.isEmpty())
            file->execute(c.sql);
        EXPECT_EQ(pagesHoldOnlyNumbers(file, "parts", c.positions), c.numbersOnly);
    }
}

// A row of 600 fields: its record's header alone is longer than any part of a record that
// stays on a page of 512 bytes.
QString wideTable() {
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY")}, ones{QStringLiteral("1")};
    for (int i = 1; i < 600; ++i) {
        columns.append(QStringLiteral("c%1 INTEGER").arg(i));
        ones.append(QStringLiteral("1"));
    }
    return QStringLiteral("DROP TABLE parts; CREATE TABLE parts (%1); INSERT INTO parts VALUES (%2)")
        .arg(columns.join(u','), ones.join(u','));
}

TEST(StoredTypes, FilesAndStatesThePagesCannotTellAreLeftToSql) {
    const struct {
        const char *name;
        QString setUp; // before kParts
        QString after; // after kParts
    } cases[] = {
        {"a file in WAL form", QStringLiteral("PRAGMA journal_mode = WAL"), QString()},
        {"edits not yet written", QString(), QStringLiteral("BEGIN; UPDATE parts SET qty = 1 WHERE id = 1")},
        {"a record header on overflow pages", QStringLiteral("PRAGMA page_size = 512"), wideTable()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        const ConnectionPtr file = openConnection(path, false, true);
        if (!c.setUp.isEmpty())
            file->execute(c.setUp);
        file->execute(kParts);
        if (!c.after.isEmpty())
            file->execute(c.after);
        EXPECT_FALSE(pagesHoldOnlyNumbers(file, "parts", {2}));
    }
    const ConnectionPtr memory = openMemoryConnection();
    memory->execute(kParts);
    EXPECT_FALSE(pagesHoldOnlyNumbers(memory, "parts", {2}));
}

namespace {

// What SQL says of the same rows, by each value's own type: whether every row holds a
// number or Null in each of columns.
bool sqlFindsNumbersOnly(const ConnectionPtr &file, const QStringList &columns) {
    QStringList other;
    for (const QString &c : columns)
        other.append(QStringLiteral("typeof(%1) IN ('text', 'blob')").arg(c));
    Statement q(file, QStringLiteral("SELECT count(*) FROM parts WHERE %1").arg(other.join(" OR ")));
    return q.step() && q.int64(0) == 0;
}

// A random table as another program may leave one: of page size, reserved bytes, kind of
// tree, column types, values (numbers, Null, texts and blobs short or running onto pages
// of their own), deleted and changed rows and columns added later, all drawn from seed.
void writeRandomTable(const ConnectionPtr &file, unsigned seed, QString &described) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const int pageSizes[] = {512, 1024, 4096, 16384, 65536};
    const int pageSize = pageSizes[pick(5)];
    const int reserve = QList<int>{0, 0, 8, 32}.at(pick(4));
    sqlite3 *db = file->handle();
    file->execute(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    file->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    if (pick(4) == 0)
        file->execute(QStringLiteral("PRAGMA auto_vacuum = FULL"));
    int reserved = reserve; // given back as it was before
    sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved);
    const bool keyed = pick(3) == 0;
    const bool rowNumberKey = !keyed && pick(2) == 0;
    const char *types[] = {"INTEGER", "REAL", "TEXT", "BLOB", "NUMERIC", ""};
    const int columns = 2 + pick(6);
    QStringList defs{QStringLiteral("c0 INTEGER%1").arg(rowNumberKey ? " PRIMARY KEY" : "")};
    for (int c = 1; c < columns; ++c)
        defs.append(QStringLiteral("c%1 %2").arg(c).arg(QLatin1String(types[pick(6)])));
    if (keyed)
        defs.append(pick(2) ? QStringLiteral("PRIMARY KEY (c1, c0)") : QStringLiteral("PRIMARY KEY (c0)"));
    file->execute(
        QStringLiteral("CREATE TABLE parts (%1)%2").arg(defs.join(u','), keyed ? " WITHOUT ROWID" : ""));
    // Each column holds numbers alone, numbers but for one row, or anything; the one
    // row's value is drawn among the kinds of values that are not numbers.
    const int rows = QList<int>{0, 1, 30, 400, 1500}.at(pick(5));
    QList<int> mix, oddRow;
    for (int c = 0; c < columns; ++c) {
        mix.append(c == 0 ? 0 : pick(3));
        oddRow.append(pick(std::max(rows, 1)));
    }
    enum Kind { Whole, Real, Null, NumberText, EmptyText, EmptyBlob, ShortText, LongText, Blob, Kinds };
    const auto bindValue = [&](sqlite3_stmt *st, int at, Kind kind) {
        const QByteArray bytes(kind == LongText || (kind == Blob && pick(2)) ? 1 + pick(pageSize * 3)
                               : kind == ShortText || kind == Blob           ? 1 + pick(30)
                                                                             : 0,
                               char('a' + pick(26)));
        switch (kind) {
        case Whole:
            sqlite3_bind_int64(st, at, qint64(random()) * (pick(2) ? 1 : 1'000'003) - 1'000'000);
            break;
        case Real:
            sqlite3_bind_double(st, at, double(random()) / 7.0);
            break;
        case Null:
            sqlite3_bind_null(st, at);
            break;
        case NumberText: // a number in a column of numbers, a text in any other
            sqlite3_bind_text(st, at, "42", 2, SQLITE_STATIC);
            break;
        case EmptyBlob:
        case Blob:
            sqlite3_bind_blob(st, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_text(st, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    };
    // A key's columns hold no Null.
    const auto number = [&](bool inKey) { return Kind(inKey ? pick(2) : pick(3)); };
    const auto other = [&] { return Kind(EmptyText + pick(Kinds - EmptyText)); };
    const auto kindOf = [&](int column, int row) {
        const bool inKey = keyed && column == 1;
        if (mix[column] == 0 || (mix[column] == 1 && row != oddRow[column]))
            return number(inKey);
        return mix[column] == 1 || pick(2) ? other() : number(inKey);
    };
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks.append(QStringLiteral("?"));
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO parts VALUES (%1)").arg(marks.join(u',')).toUtf8(), -1,
                       &insert, nullptr);
    file->execute(QStringLiteral("BEGIN"));
    for (int r = 0; r < rows; ++r) {
        sqlite3_bind_int64(insert, 1, r);
        for (int c = 1; c < columns; ++c)
            bindValue(insert, c + 1, kindOf(c, r));
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(insert);
    }
    file->execute(QStringLiteral("COMMIT"));
    sqlite3_finalize(insert);
    const int deleted = pick(3);
    if (deleted)
        file->execute(
            QStringLiteral("DELETE FROM parts WHERE c0 % %1 = %2").arg(deleted + 1).arg(pick(deleted + 1)));
    if (rows > 0 && pick(3) == 0) {
        sqlite3_stmt *change = nullptr;
        const int column = 1 + pick(columns - 1);
        sqlite3_prepare_v2(db, QStringLiteral("UPDATE parts SET c%1 = ?1 WHERE c0 = ?2").arg(column).toUtf8(),
                           -1, &change, nullptr);
        bindValue(change, 1, pick(2) ? other() : number(keyed && column == 1));
        sqlite3_bind_int64(change, 2, pick(rows));
        sqlite3_step(change);
        sqlite3_finalize(change);
    }
    if (pick(5) == 0)
        file->execute(QStringLiteral("ALTER TABLE parts ADD COLUMN c%1 INTEGER DEFAULT %2")
                          .arg(columns)
                          .arg(pick(2) ? "7" : "'seven'"));
    if (pick(5) == 0)
        file->execute(QStringLiteral("VACUUM"));
    described = QStringLiteral("seed %1: page %2, reserved %3, %4, %5 rows: %6")
                    .arg(seed)
                    .arg(pageSize)
                    .arg(reserve)
                    .arg(keyed          ? "without row numbers"
                         : rowNumberKey ? "row number key"
                                        : "row numbers")
                    .arg(rows)
                    .arg(defs.join(u','));
}

} // namespace

TEST(StoredTypes, ThePagesNeverShowNumbersAloneWhereSqlFindsSomethingElse) {
    int numbersBoth = 0, numbersSqlAlone = 0, others = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        kvtest::RunDir dir;
        const ConnectionPtr file = openConnection(dir.path("file.db"), false, true);
        QString described;
        writeRandomTable(file, seed, described);
        SCOPED_TRACE(described.toStdString());
        QStringList names;
        Statement info(file, QStringLiteral("SELECT name FROM pragma_table_info('parts')"));
        while (info.step())
            names.append(info.text(0));
        info.reset();
        // Each column alone, then all of them.
        QList<QList<int>> asked;
        QList<int> all;
        for (int c = 0; c < names.size(); ++c) {
            asked.append(QList<int>{c});
            all.append(c);
        }
        asked.append(all);
        for (const QList<int> &positions : asked) {
            QStringList columns;
            for (const int p : positions)
                columns.append(names.at(p));
            SCOPED_TRACE(columns.join(u',').toStdString());
            const bool sql = sqlFindsNumbersOnly(file, columns);
            const bool pages = pagesHoldOnlyNumbers(file, QStringLiteral("parts"), positions);
            EXPECT_TRUE(sql || !pages);
            numbersBoth += sql && pages;
            numbersSqlAlone += sql && !pages;
            others += !sql;
        }
    }
    // Both kinds of table came, and the pages told it for most of numbers alone.
    EXPECT_GT(others, 100);
    EXPECT_GT(numbersBoth, 10 * numbersSqlAlone);
}
