// A file's schema held against our own: what passes, what is refused (321), and that
// nothing of the file runs while it is looked at.
#include "platform/dao/SchemaCheck.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/tests/DaoFixture.h"

using namespace dao;
using daotest::errorOf;

namespace {

// Our schema: two tables, an index and a trigger, laid out as our code writes them.
const char *const kOurs = "CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, "
                          "price CURRENCY, added DATETIME, flag BOOLEAN);\n"
                          "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT);\n"
                          "CREATE INDEX log_part ON log (partId);\n"
                          "CREATE TRIGGER parts_Log AFTER DELETE ON parts BEGIN\n"
                          "    DELETE FROM log WHERE partId = old.id;\n"
                          "END;\n";

OwnSchema ourSchema() {
    const ConnectionPtr made = openMemoryConnection();
    made->execute(kOurs);
    OwnSchema schema(made);
    schema.keepNumbersIn("parts", OwnSchema::numberColumns(made, "parts"));
    return schema;
}

} // namespace

TEST(SchemaCheck, OurTablesAreHeldWhateverTheirCase) {
    const OwnSchema schema = ourSchema();
    const struct {
        const char *name;
        bool ours;
    } cases[] = {{"parts", true}, {"LOG", true}, {"log_part", false}, {"parts_Log", false}, {"notes", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schema.holdsTable(QString::fromLatin1(c.name)), c.ours);
    }
}

TEST(SchemaCheck, ForeignTriggersViewsAndOddTablesAreRefused) {
    const OwnSchema schema = ourSchema();
    struct Case {
        const char *name;
        const char *sql; // run on a file that holds our schema
        int error;
    } cases[] = {
        {"ours as made", "", 0},
        {"our trigger laid out otherwise",
         "DROP TRIGGER parts_Log; CREATE TRIGGER parts_Log AFTER DELETE ON parts BEGIN DELETE FROM log "
         "WHERE partId = old.id; END",
         0},
        {"tables and indexes of another program",
         "CREATE TABLE notes (t TEXT); CREATE INDEX notes_t ON notes (t); CREATE INDEX parts_n ON parts "
         "(name)",
         0},
        {"a table of ours missing", "DROP TABLE log", 0},
        {"numbers where numbers belong", "INSERT INTO parts VALUES (1, 'a', 2, 2.5, 36220.5, 1)", 0},
        {"a trigger of its own", "CREATE TRIGGER wipe AFTER INSERT ON log BEGIN DELETE FROM parts; END", 321},
        {"our trigger with another body",
         "DROP TRIGGER parts_Log; CREATE TRIGGER parts_Log AFTER DELETE ON parts BEGIN DELETE FROM log; END",
         321},
        {"a view of its own", "CREATE VIEW cheap AS SELECT * FROM parts WHERE price < 1", 321},
        {"a view in place of a table",
         "DROP TABLE log; CREATE VIEW log AS SELECT 1 AS id, 1 AS partId, '' AS text", 321},
        {"a virtual table in place of a table", "DROP TABLE log; CREATE VIRTUAL TABLE log USING fts5(text)",
         321},
        {"text in a number column", "INSERT INTO parts (id, qty) VALUES (1, 'many')", 321},
        {"a blob in a date column", "INSERT INTO parts (id, added) VALUES (1, x'00')", 321},
        {"an empty text in a flag", "INSERT INTO parts (id, flag) VALUES (1, '')", 321},
        {"an empty blob in a price", "INSERT INTO parts (id, price) VALUES (1, x'')", 321},
        {"text of digits where the column keeps text as it is",
         "DROP TABLE parts; CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, qty BLOB, "
         "price CURRENCY, added DATETIME, flag BOOLEAN); INSERT INTO parts (id, qty) VALUES (1, '12')",
         321},
        {"the largest and smallest numbers and Null",
         "INSERT INTO parts VALUES (1, 'a', 9223372036854775807, -1e308, NULL, -9223372036854775808)", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        const ConnectionPtr file = openConnection(path, false, true);
        file->execute(kOurs);
        file->execute(c.sql);
        EXPECT_EQ(errorOf([&] { schema.check(file, path); }), c.error);
    }
}

TEST(SchemaCheck, TheRefusalNamesTheFirstFieldThatHoldsNoNumber) {
    const OwnSchema schema = ourSchema();
    kvtest::RunDir dir;
    const QString path = dir.path("file.db");
    const ConnectionPtr file = openConnection(path, false, true);
    file->execute(kOurs);
    file->execute(
        "INSERT INTO parts (id, qty) VALUES (1, 2); INSERT INTO parts (id, price, added) VALUES (2, 1.5, "
        "'today'); INSERT INTO parts (id, qty) VALUES (3, 'many')");
    QString description;
    EXPECT_EQ(errorOf([&] { schema.check(file, path); }, &description), 321);
    EXPECT_TRUE(description.contains(QLatin1String("<added> of table <parts>"))) << description.toStdString();
}

TEST(SchemaCheck, DeviceFilesOfOurOwnMakingPass) {
    kvtest::RunDir dir;
    for (DeviceFileKind kind : {DeviceFileKind::DeviceDatabase, DeviceFileKind::CumulativeMergeFile,
                                DeviceFileKind::NonCumulativeMergeFile}) {
        const QString path = dir.path(QStringLiteral("f%1.kdm").arg(int(kind)));
        CreateDeviceDatabase(path, kind).Close();
        EXPECT_EQ(errorOf([&] { OpenDeviceDatabase(path).Close(); }), 0);
    }
}

TEST(SchemaCheck, OnlyAnAutoIncrementKeyCountsAsTheRowNumber) {
    const ConnectionPtr file = openMemoryConnection();
    file->execute("CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER); "
                  "CREATE TABLE plain (id INTEGER PRIMARY KEY, n INTEGER); "
                  "CREATE TABLE loose (id INT, n INTEGER); "
                  "CREATE TABLE keyed (id INTEGER, n INTEGER, PRIMARY KEY (id, n)) WITHOUT ROWID");
    const struct {
        const char *table, *column;
        bool rowNumber;
    } cases[] = {
        {"counted", "id", true},
        {"COUNTED", "ID", true},
        {"counted", "n", false},
        {"plain", "id", false}, // a row number too, but not told from one declared DESC
        {"loose", "id", false},
        {"keyed", "id", false},
        {"missing", "id", false},
        {"counted", "missing", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        EXPECT_EQ(isRowNumberKey(file, QLatin1String(c.table), QLatin1String(c.column)), c.rowNumber);
    }
}
