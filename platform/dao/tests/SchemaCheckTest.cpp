// A file's schema held against our own: what passes, what is refused (321), and that
// nothing of the file runs while it is looked at.
#include "platform/dao/SchemaCheck.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/SqlText.h"
#include "platform/dao/tests/DaoFixture.h"
#include "testing/SavedSchema.h"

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

// Builds the OwnSchema under test from a live database: kOurs is run on a connection in memory,
// and the schema is taken from what that connection then holds. With the default, Refused, SQL of
// the file's own on a table of ours is an error for check; the tests of prepareCopy pass LeftOut
// instead, so that it is dropped from the copy.
OwnSchema ourSchema(OwnSchema::FileSql fileSql = OwnSchema::FileSql::Refused) {
    const ConnectionPtr made = openMemoryConnection();
    made->execute(kOurs);
    OwnSchema schema(made, fileSql);
    // Of the two tables, parts alone has its number columns registered. The cases that expect 321
    // for a stored text or blob therefore put it in qty, price, added or flag, while name goes on
    // holding text.
    schema.keepNumbersIn("parts", OwnSchema::numberColumns(made, "parts"));
    return schema;
}

// A file at path holding our schema (and two parts with a line of log each, when rows)
// changed by sql, which may rewrite the schema's text as another program can
// (writable_schema); a connection to it that reads the schema afresh.
ConnectionPtr changedFile(const QString &path, const QString &sql, bool rows = true) {
    {
        // The inner block lets go of this connection before the file is changed below, so the
        // change comes from outside, as it would from another program, and the connection returned
        // at the end is a new one.
        const ConnectionPtr file = openConnection(path, false, true);
        file->execute(kOurs);
        // The log rows name no id, so in the empty table they get 1 and 2; cases further down rely
        // on those keys. Callers whose sql inserts a part with id 1 itself must pass false, or the
        // primary key refuses the second one.
        if (rows)
            file->execute(
                "INSERT INTO parts VALUES (1, 'a', 2, 2.5, 36220.5, 1), (2, 'b', 3, NULL, NULL, 0); "
                "INSERT INTO log (partId, text) VALUES (1, 'made'), (2, 'made')");
    }
    kvtest::changeAsAnotherProgram(path, sql);
    return openConnection(path, false);
}

// The text of every row that query gives, one line each.
QString rowsOf(const ConnectionPtr &db, const QString &query) {
    // Makes rows comparable as one string: values joined by a bar, rows by a line break. The rows
    // (1, 'a') and (2, NULL) give "1|a", a line break, then "2|<null>". A query without rows gives
    // an empty string.
    QStringList rows;
    Statement q(db, query);
    while (q.step()) {
        QStringList values;
        // Null gets a mark of its own because toString would make it an empty string, the same as
        // an empty text; the tests for a default left out depend on telling the two apart.
        for (int i = 0; i < q.columnCount(); ++i)
            values.append(q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char('\n'));
}

// The schema's text of name as db holds it.
QString sqlOf(const ConnectionPtr &db, const char *name) {
    // The name is compared as written, case included. One that the schema lacks gives an empty
    // string, so comparing two databases through this also shows an object that one of them has
    // lost.
    return rowsOf(db,
                  QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(QLatin1String(name)));
}

// Writes a field of parts that another program gave a definition of its own.
QString partsWith(const char *from, const QString &to) {
    // The piece to replace has to stand in the text of parts in kOurs exactly as given. Passing
    // "flag BOOLEAN)" with its closing bracket lets the replacement add further fields or a
    // constraint of the whole table before closing it again.
    return kvtest::fieldRedefined(QStringLiteral("parts"), QLatin1String(from), to);
}

// An SQL expression that the cases below put into DEFAULT (...) and GENERATED ALWAYS AS (...). The
// statement run on the prepared copy, such as INSERT ... DEFAULT VALUES or SELECT *, would have to
// evaluate it if the copy still carried it, so an error there shows that it was left in.
const QString kOverflow = QLatin1String(kvtest::kFailsWhenWorkedOut);

} // namespace

// Table names match without regard to case, as in SQLite, so LOG finds log. The index and the
// trigger are in our schema too but are no tables, and must answer false just like an unknown
// name.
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

// Each case changes a file that starts with our schema and no rows, then runs check on it. Layout
// does not count, and a table of ours may be absent. Another program's tables may carry CHECKs,
// computed fields and indexes of their own, but on our tables the same things are refused, as are
// foreign triggers, views and virtual tables in place of ours. A default in brackets passes when
// it holds a plain value, as (0) does, and is refused when it holds a call, as (upper('x')) does.
TEST(SchemaCheck, ForeignTriggersViewsAndOddTablesAreRefused) {
    const OwnSchema schema = ourSchema();
    struct Case {
        const char *name;
        // SQLite keeps a text that is no number as text even in an INTEGER column, so 'many' stays
        // text in qty. The text '12' would become the number 12 there, which is why that case
        // remakes qty as BLOB, where it stays text. ALTER TABLE cannot add a STORED field, so that
        // case rewrites the schema's text through partsWith.
        QString sql; // run on a file that holds our schema
        // What check must raise; 0 means that it returns without an error.
        int error;
    } cases[] = {
        {"ours as made", "", 0},
        {"our trigger laid out otherwise",
         "DROP TRIGGER parts_Log; CREATE TRIGGER parts_Log AFTER DELETE ON parts BEGIN DELETE FROM log "
         "WHERE partId = old.id; END",
         0},
        {"tables and indexes of another program",
         "CREATE TABLE notes (t TEXT CHECK (t <> ''), n INTEGER GENERATED ALWAYS AS (length(t))); "
         "CREATE INDEX notes_t ON notes (t)",
         0},
        {"an index of another program on a table of ours", "CREATE INDEX parts_n ON parts (name)", 321},
        {"an index of ours laid out otherwise",
         "DROP INDEX log_part; CREATE INDEX log_part\n  ON   log (partId)", 0},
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
        {"a CHECK on a table of ours", partsWith("qty INTEGER", "qty INTEGER CHECK (qty < 100)"), 321},
        {"a CHECK of the table as a whole",
         partsWith("flag BOOLEAN)", "flag BOOLEAN, CONSTRAINT small CHECK (qty < 100))"), 321},
        {"a default worked out by an expression", partsWith("name TEXT", "name TEXT DEFAULT (upper('x'))"),
         321},
        {"a computed field", "ALTER TABLE log ADD COLUMN twice INTEGER GENERATED ALWAYS AS (partId * 2)",
         321},
        {"a field computed and stored",
         partsWith("flag BOOLEAN)", "flag BOOLEAN, big INTEGER AS (qty > 1) STORED)"), 321},
        {"defaults that are values, and the word check in a name, a text and a comment",
         partsWith("name TEXT",
                   "name TEXT DEFAULT 'CHECK (1)' /* CHECK */, \"check\" INTEGER DEFAULT -1, "
                   "[Check2] REAL DEFAULT +2.5e3, pic BLOB DEFAULT x'00', at DEFAULT CURRENT_TIMESTAMP, "
                   "word DEFAULT plain, none DEFAULT NULL, yes DEFAULT TRUE, d DEFAULT (0)"),
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that file.db never starts with what the case before
        // left in it.
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        // No rows are put in beforehand, since several cases insert a part with id 1 of their own.
        const ConnectionPtr file = changedFile(path, c.sql, false);
        QString description;
        EXPECT_EQ(errorOf([&] { schema.check(file, path); }, &description), c.error)
            << description.toStdString();
    }
}

// The working copy of a sheet or palette: SQL of its own that a file's tables carry is
// left out of it, their stored values kept; a file of our own making is left as it is.
TEST(SchemaCheck, AWorkingCopyIsMadeWithoutTheSqlOfTheFilesTablesAndKeepsTheirValues) {
    // The file is opened, its rows and schema version are noted, prepareCopy runs on that same
    // connection, and then the schema's text, the rows and one further statement are compared with
    // what was noted. A view is still refused with LeftOut; what is dropped is the SQL carried by
    // tables.
    const OwnSchema schema = ourSchema(OwnSchema::FileSql::LeftOut);
    // A second database with our schema, untouched by any case, as the measure for the text that
    // our tables, index and trigger must have in the prepared copy.
    const ConnectionPtr made = openMemoryConnection();
    made->execute(kOurs);
    struct Case {
        const char *name;
        // Where SQLite would refuse the plain statement, the schema is written directly. CREATE
        // VIRTUAL TABLE fails for a module that is not there, for example, so that case inserts
        // its row into sqlite_master itself.
        QString sql;           // run on a file that holds our schema and two parts
        int error;             // of the copy's preparation
        // A query, not the rows themselves: it runs before and after the preparation and must give
        // the same both times. Left empty where the rows of parts, compared in each case that
        // succeeds, are enough.
        QString kept;          // rows the copy keeps as the file held them
        // Chosen so that SQL left behind would make it fail: qty 500 breaks CHECK (qty < 100), and
        // n in notes is computed from t. Empty means that nothing is run.
        QString then;          // runs on the copy once it is prepared
        const char *table;     // a table made otherwise than ours, or nullptr
        // Three forms occur. A table without SQL to leave out keeps its own text. One of ours with
        // further fields gets our text with those fields appended, such as "note" TEXT. One of the
        // file's own, or one that lacks a field of ours, is written anew from its fields, with
        // each name in quotes and the key, WITHOUT ROWID and AUTOINCREMENT kept.
        QString tableSql;      // what makes it in the copy
        // Layout alone does not cause a remake: log with other spaces and line breaks stays, while
        // log with "id" in quotes and integer in small letters is remade into our text.
        bool remade;           // whether the copy's schema is changed
        QString keptThen = {}; // the rows of kept after then, where they are known
    } cases[] = {
        {"ours as made", "", 0, {}, "INSERT INTO parts (qty) VALUES (500)", nullptr, {}, false},
        {"a CHECK on a table of ours",
         partsWith("qty INTEGER", "qty INTEGER CHECK (qty < 100)"),
         0,
         {},
         "INSERT INTO parts (qty) VALUES (500)",
         nullptr,
         {},
         true},
        {"a default worked out by an expression",
         partsWith("name TEXT", QStringLiteral("name TEXT DEFAULT (%1)").arg(kOverflow)),
         0,
         {},
         "INSERT INTO parts DEFAULT VALUES",
         nullptr,
         {},
         true},
        {"a computed field",
         QStringLiteral("ALTER TABLE parts ADD COLUMN big INTEGER GENERATED ALWAYS AS (%1)").arg(kOverflow),
         0,
         {},
         "SELECT * FROM parts",
         nullptr,
         {},
         true},
        {"a further field with a constraint and a default of its own",
         "ALTER TABLE parts ADD COLUMN note TEXT NOT NULL DEFAULT 'none' CHECK (note <> ''); "
         "UPDATE parts SET note = 'kept' WHERE id = 2",
         0, "SELECT id, note FROM parts ORDER BY id",
         "INSERT INTO parts (qty) VALUES (1); INSERT INTO parts (note) "
         "VALUES ('')",
         "parts",
         "CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price CURRENCY, added "
         "DATETIME, "
         "flag BOOLEAN, \"note\" TEXT)",
         true},
        {"a table of ours laid out otherwise",
         "DROP TABLE log; CREATE TABLE log(id INTEGER PRIMARY KEY,partId INTEGER,\n\ttext TEXT); "
         "CREATE INDEX log_part ON log (partId); INSERT INTO log VALUES (5, 1, 'again')",
         0, "SELECT * FROM log ORDER BY id", "DELETE FROM parts WHERE id = 1", "log",
         "CREATE TABLE log(id INTEGER PRIMARY KEY,partId INTEGER,\n\ttext TEXT)", false},
        {"a table of ours written otherwise",
         "DROP TABLE log; CREATE TABLE log (\"id\" INTEGER PRIMARY KEY, partId integer, text TEXT); "
         "INSERT INTO log VALUES (5, 1, 'again')",
         0,
         "SELECT * FROM log ORDER BY id",
         "DELETE FROM parts WHERE id = 1",
         nullptr,
         {},
         true},
        {"fields that another program added plain",
         "ALTER TABLE log ADD COLUMN note TEXT; "
         "ALTER TABLE log ADD COLUMN \"odd, \"\"name\"\"\" VARCHAR(10, 2); "
         "ALTER TABLE log ADD COLUMN [bare]; UPDATE log SET note = 'kept', [bare] = x'01' WHERE id = 2",
         0, "SELECT * FROM log ORDER BY id", "INSERT INTO log (partId, note) VALUES (1, 'new')", "log",
         "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, note TEXT, "
         "\"odd, \"\"name\"\"\" VARCHAR(10, 2), [bare])",
         false},
        {"a CHECK on a field added",
         "ALTER TABLE log ADD COLUMN note TEXT CHECK (note <> 'x')",
         0,
         {},
         "INSERT INTO log (note) VALUES ('x')",
         "log",
         "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, \"note\" TEXT)",
         true},
        {"a CHECK on a field added whose type is written as a text",
         "ALTER TABLE log ADD COLUMN note 'TEXT' CHECK (note <> 'x')",
         0,
         {},
         "INSERT INTO log (note) VALUES ('x')",
         "log",
         "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, \"note\" TEXT)",
         true},
        {"a default worked out by an expression on a field added",
         kvtest::fieldRedefined(QStringLiteral("log"), QStringLiteral("text TEXT)"),
                                QStringLiteral("text TEXT, note TEXT DEFAULT (%1))").arg(kOverflow)),
         0,
         {},
         "INSERT INTO log DEFAULT VALUES",
         "log",
         "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, \"note\" TEXT)",
         true},
        {"a field added plain and a CHECK of the table as a whole after it",
         kvtest::fieldRedefined(QStringLiteral("log"), QStringLiteral("text TEXT)"),
                                QStringLiteral("text TEXT, note TEXT, CHECK (text <> 'x'))")),
         0,
         {},
         "INSERT INTO log (text) VALUES ('x')",
         "log",
         "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, \"note\" TEXT)",
         true},
        {"a field added that changes the rows of another table",
         "ALTER TABLE log ADD COLUMN owner INTEGER REFERENCES parts (id) ON UPDATE CASCADE; "
         "UPDATE log SET owner = partId",
         0, "SELECT * FROM log ORDER BY id", "PRAGMA foreign_keys = ON; UPDATE parts SET id = 7 WHERE id = 1",
         "log", "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, \"owner\" INTEGER)",
         true, "1|1|made|1\n2|2|made|2"},
        {"a table of ours that lacks a field of ours, with a CHECK",
         "DROP TABLE log; CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER CHECK (partId > 0)); "
         "INSERT INTO log VALUES (5, 1)",
         0, "SELECT * FROM log ORDER BY id", "INSERT INTO log (partId) VALUES (0)", "log",
         "CREATE TABLE \"log\" (\"id\" INTEGER, \"partId\" INTEGER, PRIMARY KEY (\"id\"))", true},
        {"a table of its own with SQL of its own and its keys counted",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT CHECK (t <> 'x') DEFAULT "
         "(upper('y')), n INTEGER AS (length(t)) STORED, k INT); INSERT INTO notes (t, k) VALUES ('a', 1), "
         "('b', 2), ('c', 3); DELETE FROM notes WHERE id = 3",
         0, "SELECT id, t, k FROM notes ORDER BY id", "INSERT INTO notes (t) VALUES ('x')", "notes",
         "CREATE TABLE \"notes\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"t\" TEXT, \"k\" INT)", true,
         "1|a|1\n2|b|2\n4|x|<null>"}, // the key of the row the file took back is not given again
        {"a table of its own keyed by two fields, without row numbers",
         "CREATE TABLE pairs (a TEXT, b INTEGER, c TEXT DEFAULT (lower('Q')), PRIMARY KEY (b, a)) WITHOUT "
         "ROWID; INSERT INTO pairs (a, b) VALUES ('x', 1), ('y', 1)",
         0, "SELECT * FROM pairs ORDER BY b, a", "INSERT INTO pairs (a, b) VALUES ('z', 1)", "pairs",
         "CREATE TABLE \"pairs\" (\"a\" TEXT, \"b\" INTEGER, \"c\" TEXT, PRIMARY KEY (\"b\", \"a\")) WITHOUT "
         "ROWID",
         true},
        {"a table of its own without SQL of its own",
         "CREATE TABLE plain (t TEXT NOT NULL DEFAULT 'x' COLLATE NOCASE UNIQUE)",
         0,
         {},
         {},
         "plain",
         "CREATE TABLE plain (t TEXT NOT NULL DEFAULT 'x' COLLATE NOCASE UNIQUE)",
         false},
        {"a virtual table of a module this program lacks",
         "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('table', 'odd', 'odd', 0, "
         "'CREATE VIRTUAL TABLE odd USING nosuchmodule()'); PRAGMA writable_schema = OFF",
         0,
         {},
         {},
         "odd",
         "CREATE VIRTUAL TABLE odd USING nosuchmodule()",
         false},
        {"a row that our table cannot hold",
         "DROP TABLE log; CREATE TABLE log (id INT, partId INTEGER, text TEXT); "
         "INSERT INTO log VALUES (1, 1, 'a'), (1, 2, 'b')",
         321,
         {},
         {},
         nullptr,
         {},
         true},
        {"a view", "CREATE VIEW cheap AS SELECT * FROM parts", 321, {}, {}, nullptr, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        const ConnectionPtr copy = changedFile(path, c.sql);
        // The fields are named because SELECT * would also read a computed field, and in one case
        // working that out is what must not happen. It also leaves out fields that another program
        // added.
        const QString ours =
            QStringLiteral("SELECT id, name, qty, price, added, flag FROM parts ORDER BY id");
        // Both are read before prepareCopy, which changes this very database; afterwards there
        // would be nothing left to compare with.
        const QString rows = rowsOf(copy, ours), kept = c.kept.isEmpty() ? QString() : rowsOf(copy, c.kept);
        // SQLite changes this number when the schema changes, so comparing it before and after
        // tells whether the preparation touched the schema, even where the text ends up the same.
        const QString version = rowsOf(copy, QStringLiteral("PRAGMA schema_version"));
        QString description;
        EXPECT_EQ(errorOf([&] { schema.prepareCopy(copy, path); }, &description), c.error)
            << description.toStdString();
        // A refused copy is looked at no further, so the remaining fields of the two cases that
        // expect 321, remade among them, have no effect.
        if (c.error != 0)
            continue;
        EXPECT_EQ(rowsOf(copy, QStringLiteral("PRAGMA schema_version")) != version, c.remade);
        // Dropping a table takes its indexes with it. Where the case drops log and makes it again
        // without log_part, the comparison holds only if prepareCopy has put the index back. A
        // table named by the case is skipped here and compared with tableSql below.
        for (const char *name : {"parts", "log", "log_part", "parts_Log"})
            if (!c.table || qstrcmp(name, c.table) != 0) {
                EXPECT_EQ(sqlOf(copy, name).toStdString(), sqlOf(made, name).toStdString()) << name;
            }
        if (c.table) {
            EXPECT_EQ(sqlOf(copy, c.table).toStdString(), c.tableSql.toStdString());
        }
        EXPECT_EQ(rowsOf(copy, ours).toStdString(), rows.toStdString());
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(rowsOf(copy, c.kept).toStdString(), kept.toStdString());
        }
        if (!c.then.isEmpty()) {
            // Reaching the end without an error is the proof that the constraint, default or
            // computed field no longer acts.
            EXPECT_NO_THROW(copy->execute(c.then));
        }
        // Shows what the statement did as well as that it ran. With ON UPDATE CASCADE still there,
        // owner would follow the part's new id from 1 to 7; it must stay 1. In notes the deleted
        // row had key 3, so the new row must get 4.
        if (!c.keptThen.isEmpty()) {
            EXPECT_EQ(rowsOf(copy, c.kept).toStdString(), c.keptThen.toStdString());
        }
    }
}

// Another program may give a field a type in quotes that holds the words of a constraint
// or no type SQLite reads bare: the field keeps that type in the working copy, and its
// words make no constraint there, on a table of ours or one of the file's own.
TEST(SchemaCheck, ATypeInQuotesStaysATypeInTheWorkingCopy) {
    const OwnSchema schema = ourSchema(OwnSchema::FileSql::LeftOut);
    // Read without quotes, these would give a CHECK, a NOT NULL, a default, a collation, a
    // reference or a computed field, and VARCHAR() would not parse. CHECK (0) would refuse a new
    // row with 0 as its result, but CHECK (1) lets each row in, so that one shows only in the
    // schema's text and the type.
    const char *const types[] = {
        "TEXT CHECK (0)",    "TEXT CHECK (1)",      "INTEGER NOT NULL DEFAULT 7",
        "TEXT DEFAULT (42)", "TEXT COLLATE NOCASE", "INTEGER REFERENCES parts",
        "VARCHAR()",         "TEXT AS (1)",
    };
    for (const char *type : types) {
        SCOPED_TRACE(type);
        kvtest::RunDir dir;
        const QString path = dir.path("file.db");
        const QString quoted = quoteName(QLatin1String(type));
        // Both places marked %1 get the same quoted type. The CHECK on n gives notes something to
        // leave out, so it is written anew, while log has nothing of the kind: the two ways a
        // table can pass through the preparation are covered at once.
        const ConnectionPtr copy = changedFile(
            path, QStringLiteral("ALTER TABLE log ADD COLUMN extra %1; CREATE TABLE notes (n INTEGER "
                                 "CHECK (n > 0), extra %1); INSERT INTO notes VALUES (1, 2)")
                      .arg(quoted));
        const std::string logRows =
            rowsOf(copy, QStringLiteral("SELECT * FROM log ORDER BY id")).toStdString();
        QString description;
        // Kept in a variable so that a failed preparation is reported once and the loop goes on to
        // the next type, without a row of further failures from a copy that was never prepared.
        const int error = errorOf([&] { schema.prepareCopy(copy, path); }, &description);
        EXPECT_EQ(error, 0) << description.toStdString();
        if (error != 0)
            continue;
        const struct {
            const char *table;
            QString sql;
        } written[] = {
            // a type in quotes is a type alone: the table of ours is kept as it was written
            {"log",
             "CREATE TABLE log (id INTEGER PRIMARY KEY, partId INTEGER, text TEXT, extra " + quoted + ")"},
            {"notes", "CREATE TABLE \"notes\" (\"n\" INTEGER, \"extra\" " + quoted + ")"},
        };
        for (const auto &r : written) {
            SCOPED_TRACE(r.table);
            EXPECT_EQ(sqlOf(copy, r.table).toStdString(), r.sql.toStdString());
            // SQLite gives the declared type here without its quotes, so it must equal the bare
            // text. Had the words turned into a constraint, the type would be cut short: TEXT in
            // place of TEXT CHECK (1).
            EXPECT_EQ(
                rowsOf(copy, QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = 'extra'")
                                 .arg(QLatin1String(r.table)))
                    .toStdString(),
                type);
        }
        EXPECT_EQ(rowsOf(copy, QStringLiteral("SELECT * FROM log ORDER BY id")).toStdString(), logRows);
        // The words of the type decide whether SQLite stores the second value as the number 2 or
        // the text '2'; both print the same, so one expected string serves for all the types.
        EXPECT_EQ(rowsOf(copy, QStringLiteral("SELECT * FROM notes")).toStdString(), "1|2");
        // The 0 would break CHECK (n > 0) if notes still had it. Neither insert names extra, so
        // the next query shows whether a default such as 7 or 42 fills it.
        EXPECT_NO_THROW(
            copy->execute("INSERT INTO log (partId) VALUES (3); INSERT INTO notes (n) VALUES (0)"));
        // UNION ALL matters: a plain UNION takes two Nulls for duplicates and would give one row
        // instead of one from each table.
        EXPECT_EQ(
            rowsOf(copy, QStringLiteral("SELECT extra FROM log WHERE partId = 3 UNION ALL SELECT extra FROM "
                                        "notes WHERE n = 0"))
                .toStdString(),
            "<null>\n<null>")
            << "no default";
        // What was written back is kept as it stands the next time.
        const QString version = rowsOf(copy, QStringLiteral("PRAGMA schema_version"));
        // Preparing a copy twice must change nothing the second time. What the first run wrote has
        // to pass as free of SQL to leave out, quoted types included, or the table would be remade
        // at each preparation.
        EXPECT_NO_THROW(schema.prepareCopy(copy, path));
        EXPECT_EQ(rowsOf(copy, QStringLiteral("PRAGMA schema_version")), version) << "not remade again";
    }
}

// First means first by row, not by the order of the fields. Row 2 has 'today' in added and row 3
// has 'many' in qty; qty stands before added in the table, yet added must be named because its row
// comes first. The 1.5 in price is a number and is passed over.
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

// Guards against our own files being refused: each kind is created, closed and opened again, and
// opening must raise no error.
TEST(SchemaCheck, DeviceFilesOfOurOwnMakingPass) {
    kvtest::RunDir dir;
    for (DeviceFileKind kind : {DeviceFileKind::DeviceDatabase, DeviceFileKind::CumulativeMergeFile,
                                DeviceFileKind::NonCumulativeMergeFile}) {
        // The number of the kind goes into the name because the three files share one directory.
        const QString path = dir.path(QStringLiteral("f%1.kdm").arg(int(kind)));
        CreateDeviceDatabase(path, kind).Close();
        EXPECT_EQ(errorOf([&] { OpenDeviceDatabase(path).Close(); }), 0);
    }
}

// SQLite allows AUTOINCREMENT on nothing but an INTEGER PRIMARY KEY that is the row number, so the
// word settles the question. INTEGER PRIMARY KEY DESC, by contrast, is a key beside the row
// number, which is why plain answers false. Names match in any case, and an unknown table or
// column gives false, not an error.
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
        {"counted", "id", true},       {"COUNTED", "ID", true}, {"counted", "n", false},
        {"plain", "id", false}, // a row number too, but not told from one declared DESC
        {"loose", "id", false},        {"keyed", "id", false},  {"missing", "id", false},
        {"counted", "missing", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        EXPECT_EQ(isRowNumberKey(file, QLatin1String(c.table), QLatin1String(c.column)), c.rowNumber);
    }
}
