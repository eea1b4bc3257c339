// The kinds of a table's values read from its pages: numbers and Null pass, anything else
// in a column asked for does not, and every table or file the pages cannot tell plainly
// is left to SQL.
#include "platform/dao/StoredTypes.h"
#include "platform/dao/tests/DaoFixture.h"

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
