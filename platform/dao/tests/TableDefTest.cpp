/*
 * Checks the table-definition side of the dao library against a small parts table: finding
 * definitions, building tables and fields, the error numbers for refused names and types, and how
 * schema changes reach recordsets opened later. The fixture supplies the open database as db and
 * its file as path, through which some tests open a second connection. A new table is put together
 * with CreateTableDef, CreateField and AppendField and exists after TableDefs().Append, while
 * AppendField on an existing table changes it directly. Calls expected to fail run inside errorOf,
 * whose number is compared, 0 meaning no error.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"

#include <optional>

using namespace dao;
using daotest::errorOf;

class TableDefTest : public daotest::PartsDatabase {};

TEST_F(TableDefTest, TablesAndFieldsFoundWithoutRegardToCase) {
    dao::TableDefs defs = db.TableDefs();
    EXPECT_EQ(defs.Count(), 1); // SQLite's own tables are not listed
    TableDef parts = defs("PARTS");
    EXPECT_EQ(parts.Name(), QStringLiteral("parts"));
    const FieldDef name = parts.Fields("Name");
    EXPECT_EQ(name.Type, dbText);
    EXPECT_EQ(name.Size, 10);
    EXPECT_EQ(parts.Fields("id").Attributes, int(dbAutoIncrField));
    EXPECT_EQ(parts.Fields("added").Type, dbDate);
    EXPECT_EQ(parts.Fields("flag").Type, dbBoolean);
    // A missing table or field gives jetItemNotFound here; opening a recordset on a missing table
    // gives jetNoSuchTable instead.
    EXPECT_EQ(errorOf([&] { defs("paints"); }), jetItemNotFound);
    EXPECT_EQ(errorOf([&] { parts.Fields("colour"); }), jetItemNotFound);
}

TEST_F(TableDefTest, NewTableWithCounterAndNonEmptyText) {
    TableDef def = db.CreateTableDef("FamilyTable");
    FieldDef id = def.CreateField("ID", dbLong, 4);
    id.Attributes = dbAutoIncrField;
    def.AppendField(id);
    def.AppendField(def.CreateField("ProductID", dbLong, 4));
    def.AppendField(def.CreateField("FamilyID", dbLong, 4));
    FieldDef description = def.CreateField("Description", dbText, 10);
    // The size passed to CreateField is only a starting value: 255 replaces 10 before the append,
    // and 255 is what the stored definition reports.
    description.Size = 255;
    description.AllowZeroLength = false;
    def.AppendField(description);
    dao::TableDefs defs = db.TableDefs();
    defs.Append(def);
    EXPECT_EQ(errorOf([&] {
                  TableDef again = db.CreateTableDef("familytable");
                  again.AppendField(again.CreateField("X", dbLong));
                  db.TableDefs().Append(again);
              }),
              jetTableExists);
    TableDef made = db.TableDefs()("FamilyTable");
    ASSERT_EQ(made.FieldCount(), 4);
    // Fields are numbered from 0 in the order they were appended, so 3 is the fourth.
    EXPECT_EQ(made.Fields(3).Name, QStringLiteral("Description"));
    EXPECT_EQ(made.Fields(3).Size, 255);
    Recordset rs = db.OpenRecordset("FamilyTable");
    rs.AddNew();
    rs["Description"].setValue("");
    // The refused Update keeps the new record open: the value is corrected and Update called again
    // without a second AddNew.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), jetZeroLength);
    rs["Description"].setValue("routers");
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs["ID"].Value().toInt(), 1);
}

TEST_F(TableDefTest, AppendingAFieldLeavesOldRowsNull) {
    TableDef parts = db.TableDefs()("parts");
    FieldDef colour = parts.CreateField("Colour", dbText, 50);
    colour.DefaultValue = QStringLiteral("grey");
    parts.AppendField(colour);
    EXPECT_EQ(parts.Fields("colour").Size, 50);
    Recordset rs = db.OpenRecordset("parts");
    // The default "grey" is not filled into rows that were there before; they read as an invalid
    // QVariant, which stands for Null.
    EXPECT_FALSE(rs["Colour"].Value().isValid());
    // No field is set before Update, so "grey" in the last row can only come from the default.
    rs.AddNew();
    rs.Update();
    rs.MoveLast();
    EXPECT_EQ(rs["Colour"].Value().toString(), QStringLiteral("grey"));
    EXPECT_EQ(errorOf([&] { parts.AppendField(parts.CreateField("COLOUR", dbText, 5)); }),
              jetFieldDefinedTwice);
    // A field the database refuses leaves neither the column nor an open savepoint behind.
    FieldDef weight = parts.CreateField("Weight", dbDouble);
    // SQLite refuses to add a NOT NULL column that has no default other than NULL, which makes
    // this append fail.
    weight.Required = true;
    EXPECT_NE(errorOf([&] { parts.AppendField(weight); }), 0);
    EXPECT_FALSE(parts.hasField("Weight"));
    // SQLite rejects a BEGIN while a savepoint is open, so a leftover one would show up here.
    EXPECT_EQ(errorOf([&] {
                  db.BeginTrans();
                  db.CommitTrans();
              }),
              0);
}

TEST_F(TableDefTest, NamesAndTypesAreChecked) {
    TableDef parts = db.TableDefs()("parts");
    struct Case {
        const char *name;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"a quote in a field name", [&] { parts.CreateField("a\"b", dbText, 5); }, jetInvalidName},
        {"a bracket in a field name", [&] { parts.CreateField("x]", dbText, 5); }, jetInvalidName},
        {"an empty field name", [&] { parts.CreateField("", dbText, 5); }, jetInvalidName},
        {"an unknown type", [&] { parts.CreateField("x", 99); }, jetInvalidFieldType},
        {"text beyond 255", [&] { parts.CreateField("x", dbText, 300); }, jetInvalidArgument},
        {"a hostile table name", [&] { db.CreateTableDef("t\"; DROP TABLE parts; --"); }, jetInvalidName},
        {"a counter added to a table",
         [&] {
             // The same attribute is accepted for a table still being built, as with FamilyTable;
             // on an existing table it is refused.
             FieldDef f = parts.CreateField("n", dbLong);
             f.Attributes = dbAutoIncrField;
             parts.AppendField(f);
         },
         jetInvalidOperation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.action), c.error);
    }
    // The table and its three rows are still there, so the DROP inside the table name was not run.
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}

TEST_F(TableDefTest, AColumnAddedByAnotherConnectionIsSeen) {
    // This first opening matters: it lets db read the old columns, so that the later checks would
    // catch a remembered list.
    EXPECT_FALSE(db.OpenRecordset("parts").hasField("colour"));
    Database other = OpenDatabase(path);
    other.Execute("ALTER TABLE parts ADD COLUMN colour TEXT(5)");
    EXPECT_TRUE(db.OpenRecordset("parts").hasField("colour"));
    EXPECT_TRUE(db.TableDefs()("parts").hasField("colour"));
}

TEST_F(TableDefTest, AColumnAddedByAnotherConnectionIsSeenByAQuery) {
    EXPECT_FALSE(db.OpenRecordset("SELECT * FROM parts").hasField("colour"));
    Database other = OpenDatabase(path);
    other.Execute("ALTER TABLE parts ADD COLUMN colour TEXT(5)");
    other.Execute("UPDATE parts SET colour = 'red'");
    // The SQL text is the same as in the first opening, so anything kept for that text would lack
    // colour.
    Recordset rs = db.OpenRecordset("SELECT * FROM parts");
    EXPECT_EQ(rs.Fields("colour").Value().toString(), QStringLiteral("red"));
}

TEST_F(TableDefTest, AChangeRolledBackIsForgotten) {
    // A rolled-back change takes the schema's version number back, and the next change
    // gives it the same number again: what was read during the first must not be reused.
    struct Case {
        const char *name;
        std::function<void(Database &)> begin, rollback;
    } cases[] = {
        {"a transaction", [](Database &d) { d.BeginTrans(); }, [](Database &d) { d.Rollback(); }},
        {"a savepoint", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The savepoint case has no functions of its own: emplace opens it, and leaving the
            // block destroys it unreleased, which undoes the column.
            std::optional<Savepoint> step;
            if (c.begin)
                c.begin(db);
            else
                step.emplace(db.connection(), "step");
            db.Execute("ALTER TABLE parts ADD COLUMN colour TEXT(5)");
            // These reads give db a chance to remember both the new column and the absence of
            // paints, two facts the rollback and the next change make wrong.
            EXPECT_TRUE(db.OpenRecordset("SELECT * FROM parts").hasField("colour"));
            EXPECT_TRUE(db.OpenRecordset("parts").hasField("colour"));
            EXPECT_EQ(errorOf([&] { db.OpenRecordset("paints"); }), jetNoSuchTable);
            if (c.rollback)
                c.rollback(db);
        }
        db.Execute("CREATE TABLE paints (id INTEGER PRIMARY KEY)");
        Recordset query = db.OpenRecordset("SELECT * FROM parts");
        EXPECT_FALSE(query.hasField("colour"));
        EXPECT_EQ(query.Fields("name").Value().toString(), QStringLiteral("alpha"));
        EXPECT_FALSE(db.OpenRecordset("parts").hasField("colour"));
        EXPECT_EQ(db.OpenRecordset("paints").RecordCount(), 0);
        // Restores the schema for the next case, which again expects paints to be missing.
        db.Execute("DROP TABLE paints");
    }
}
