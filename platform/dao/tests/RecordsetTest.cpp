/*
 * Exercises recordsets over a parts table of three rows, alpha, beta and gamma, with qty 10, 20
 * and 30: moving, searching, adding, editing, deleting and the errors that misuse raises. A change
 * goes through AddNew or Edit, then assignments to fields, then Update; CancelUpdate drops it, and
 * so does moving away from an edit. Many tests read the result back through a second recordset or
 * a plain statement, so that they check the stored row and not what the first recordset remembers.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/tests/DaoFixture.h"

#include <cmath>

using namespace dao;
using daotest::errorOf;

class RecordsetTest : public daotest::PartsDatabase {
protected:
    // Collects the name column from the first record to the last, wherever the recordset stood
    // before, and leaves it at EOF. The count is tested first because MoveFirst raises
    // jetNoCurrentRecord on an empty recordset.
    QStringList names(Recordset &rs) {
        QStringList out;
        if (rs.RecordCount() == 0)
            return out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out.append(rs["name"].Value().toString());
        return out;
    }
};

// What each misuse of a recordset raises (0: nothing).
TEST_F(RecordsetTest, SemanticsAsATableOfCases) {
    // The table has a name column so that reading rs["name"] fails for want of a record and not
    // for want of the field.
    db.Execute("CREATE TABLE empty (id INTEGER PRIMARY KEY, name TEXT(10))");
    struct Case {
        const char *name;
        const char *source;
        int type;
        std::function<void(Recordset &)> action;
        int error;
    } cases[] = {
        {"empty recordset is at BOF and EOF", "empty", dbOpenTable,
         [](Recordset &rs) { EXPECT_TRUE(rs.Bof() && rs.Eof()); }, 0},
        {"MoveFirst on an empty recordset", "empty", dbOpenTable, [](Recordset &rs) { rs.MoveFirst(); },
         jetNoCurrentRecord},
        {"a field with no current record", "empty", dbOpenTable, [](Recordset &rs) { rs["name"].Value(); },
         jetNoCurrentRecord},
        {"MoveNext past EOF", "parts", dbOpenTable,
         [](Recordset &rs) {
             // Three moves from the first of three rows reach EOF without an error; the fourth,
             // made at EOF, is the one that raises.
             for (int i = 0; i < 4; ++i)
                 rs.MoveNext();
         },
         jetNoCurrentRecord},
        {"MoveNext onto EOF is fine", "parts", dbOpenTable,
         [](Recordset &rs) {
             for (int i = 0; i < 3; ++i)
                 rs.MoveNext();
             EXPECT_TRUE(rs.Eof());
         },
         0},
        {"MovePrevious before BOF", "parts", dbOpenDynaset,
         [](Recordset &rs) {
             // Stepping back from the first record is allowed and lands on BOF; only the second
             // step, made from there, raises.
             rs.MovePrevious();
             EXPECT_TRUE(rs.Bof());
             rs.MovePrevious();
         },
         jetNoCurrentRecord},
        {"Update without AddNew or Edit", "parts", dbOpenTable, [](Recordset &rs) { rs.Update(); },
         jetUpdateWithoutEdit},
        {"CancelUpdate without AddNew or Edit", "parts", dbOpenTable,
         [](Recordset &rs) { rs.CancelUpdate(); }, jetUpdateWithoutEdit},
        {"assignment without Edit", "parts", dbOpenTable, [](Recordset &rs) { rs["qty"].setValue(1); },
         jetUpdateWithoutEdit},
        {"Edit at EOF", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.MoveLast();
             rs.MoveNext();
             rs.Edit();
         },
         jetNoCurrentRecord},
        {"a field of a deleted record", "parts", dbOpenTable,
         [](Recordset &rs) {
             // Delete leaves the recordset on the deleted record and does not step to the next
             // one, so the read that follows has a place but no row.
             rs.Delete();
             rs["name"].Value();
         },
         jetRecordDeleted},
        {"Delete twice", "parts", dbOpenDynaset,
         [](Recordset &rs) {
             rs.Delete();
             rs.Delete();
         },
         jetRecordDeleted},
        {"a missing field", "parts", dbOpenTable, [](Recordset &rs) { rs.Fields("colour"); },
         jetItemNotFound},
        {"a field number out of range", "parts", dbOpenTable, [](Recordset &rs) { rs.Fields(6); },
         jetItemNotFound},
        {"assigning a counter", "parts", dbOpenTable,
         [](Recordset &rs) {
             // The counter is given out by AddNew itself, so it cannot be assigned even while the
             // new record is being filled in.
             rs.AddNew();
             rs["id"].setValue(99);
         },
         jetFieldNotUpdatable},
        {"text longer than its field", "parts", dbOpenTable,
         [](Recordset &rs) {
             // The text has 11 characters, counting the space, which is more than the field takes.
             // It is refused when assigned, not cut short.
             rs.Edit();
             rs["name"].setValue("eleven char");
         },
         jetFieldTooSmall},
        {"words into a number", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.Edit();
             rs["qty"].setValue("many");
         },
         jetConversion},
        {"\"nan\" into a number", "parts", dbOpenTable,
         [](Recordset &rs) {
             // Number parsers often accept "nan" and "inf" as numbers, so these words get cases of
             // their own beside "many".
             rs.Edit();
             rs["qty"].setValue("nan");
         },
         jetConversion},
        {"\"inf\" into a number", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.Edit();
             rs["qty"].setValue("-inf");
         },
         jetConversion},
        {"a number beyond a Long", "parts", dbOpenTable,
         [](Recordset &rs) {
             // A Long ends at 2147483647, so 3000000000 does not fit. It is tried here as a double
             // and in the next case as a 64-bit whole number, since a conversion may treat the two
             // differently.
             rs.Edit();
             rs["qty"].setValue(3e9);
         },
         vb::Err::Overflow},
        {"a whole number beyond a Long", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.Edit();
             rs["qty"].setValue(qint64(3000000000));
         },
         vb::Err::Overflow},
        {"whole numbers at the ends of a Long", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.Edit();
             rs["qty"].setValue(qint64(-2147483648));
             // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an
             // int, and the expected QVariant has to hold an int.
             EXPECT_EQ(rs["qty"].Value(), QVariant(-2147483647 - 1));
             rs["qty"].setValue(2147483647);
             EXPECT_EQ(rs["qty"].Value(), QVariant(2147483647));
         },
         0},
        {"not a number into a whole number", "parts", dbOpenTable,
         [](Recordset &rs) {
             // A NaN given as a double overflows, while the text "nan" above is a failed
             // conversion: the error depends on the type of the value assigned.
             rs.Edit();
             rs["qty"].setValue(std::nan(""));
         },
         vb::Err::Overflow},
        {"digits into a number", "parts", dbOpenTable,
         [](Recordset &rs) {
             rs.Edit();
             // The blanks around the digits are ignored, and the field reads back as the number 42
             // before Update is called.
             rs["qty"].setValue(" 42 ");
             EXPECT_EQ(rs["qty"].Value(), QVariant(42));
         },
         0},
        {"Seek on a dynaset", "parts", dbOpenDynaset, [](Recordset &rs) { rs.Seek("=", {1}); },
         jetNotSupported},
        {"Seek without an index", "parts", dbOpenTable, [](Recordset &rs) { rs.Seek("=", {1}); },
         jetNoCurrentIndex},
        {"an index the table lacks", "parts", dbOpenTable, [](Recordset &rs) { rs.setIndex("ByColour"); },
         jetNotAnIndex},
        {"a Seek comparison that is not one", "parts", dbOpenTable,
         [](Recordset &rs) {
             // The index is chosen first so that the comparison is what fails; without one, Seek
             // would raise jetNoCurrentIndex, as in the case above.
             rs.setIndex("PrimaryKey");
             rs.Seek("<>", {1});
         },
         jetInvalidArgument},
        {"AddNew on a snapshot", "parts", dbOpenSnapshot, [](Recordset &rs) { rs.AddNew(); }, jetReadOnly},
        {"Edit on a query over two tables", "SELECT a.name FROM parts a, parts b", dbOpenDynaset,
         [](Recordset &rs) { rs.Edit(); }, jetReadOnly},
        {"a table recordset over a query", "SELECT * FROM parts", dbOpenTable, [](Recordset &) {},
         jetInvalidOperation},
        {"a bookmark of another row set", "parts", dbOpenTable, [](Recordset &rs) { rs.setBookmark(12345); },
         jetInvalidBookmark},
        {"a misspelt column in a query", "SELECT colour FROM parts", dbOpenDynaset, [](Recordset &) {},
         jetUnknownName},
        {"a missing table", "SELECT * FROM paints", dbOpenDynaset, [](Recordset &) {}, jetNoSuchTable},
        {"a table name alone that is missing", "paints", dbOpenDefault, [](Recordset &) {}, jetNoSuchTable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] {
                      // The recordset is opened inside the checked call because some cases fail on
                      // opening and have an empty action. The cases share one database and their
                      // order counts: the two that delete take a row each for good, so those that
                      // need all three rows stand before them, and the later edits need just one
                      // row.
                      Recordset rs = db.OpenRecordset(c.source, c.type);
                      c.action(rs);
                  }),
                  c.error);
    }
}

TEST_F(RecordsetTest, WalksAndCountsWithoutMovingLast) {
    // The bound 20 keeps beta and gamma. RecordCount must give 2 before the recordset has moved;
    // callers need no MoveLast to get the full number.
    Recordset rs =
        db.OpenRecordset("SELECT * FROM parts WHERE qty >= ? ORDER BY qty DESC", dbOpenDynaset, {20});
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Updatable());
    EXPECT_EQ(names(rs), QStringList({"gamma", "beta"}));
    // A row of totals stands for no single row of the table, so there is nothing an edit could be
    // written to and the recordset is not updatable.
    Recordset snap = db.OpenRecordset("SELECT count(*) AS n, max(qty) AS top FROM parts");
    EXPECT_FALSE(snap.Updatable());
    EXPECT_EQ(snap["N"].Value().toInt(), 3);
    EXPECT_EQ(snap["top"].Value().toInt(), 30);
}

TEST_F(RecordsetTest, NullAndEmptyTextDiffer) {
    db.Execute("UPDATE parts SET name = '' WHERE qty = 20");
    Recordset rs = db.OpenRecordset("SELECT name FROM parts ORDER BY qty");
    // A Null comes back as an invalid QVariant and an empty text as a valid one. Code that looks
    // only at toString() sees an empty string for both, so the tests ask isValid() or isNull().
    EXPECT_TRUE(rs["name"].Value().isValid());
    rs.MoveNext();
    EXPECT_TRUE(rs["name"].Value().isValid());
    EXPECT_EQ(rs["name"].Value().toString(), QString(""));
    rs.MoveNext();
    EXPECT_FALSE(rs["name"].isNull());
    Recordset flags = db.OpenRecordset("parts");
    EXPECT_TRUE(flags["flag"].isNull());
    EXPECT_TRUE(flags["pic"].isNull());
}

TEST_F(RecordsetTest, AddNewShowsTheCounterAtOnceAndAppendsAtTheEnd) {
    Recordset rs = db.OpenRecordset("parts");
    rs.MoveFirst();
    rs.AddNew();
    // The number is read before Update, so that a caller can use it in other records while this
    // one is still being filled in.
    const int id = rs["id"].Value().toInt();
    EXPECT_EQ(id, 4);
    rs["name"].setValue("delta");
    rs.Update();
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("alpha")); // the current record stays
    // LastModified is the bookmark of the row just added; going to it is how a caller gets from
    // the old current record to the new one.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["id"].Value().toInt(), id);
    rs.MoveLast();
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("delta"));
    EXPECT_EQ(rs.RecordCount(), 4);
    // An abandoned AddNew burns its number, as the engine's counters did.
    rs.AddNew();
    EXPECT_EQ(rs["id"].Value().toInt(), 5);
    rs.CancelUpdate();
    rs.AddNew();
    EXPECT_EQ(rs["id"].Value().toInt(), 6);
    rs.Update();
    // Number 5 went with the cancelled record, so the second AddNew stored 6. Ids may have gaps
    // and must not be used to count rows.
    Recordset check = db.OpenRecordset("SELECT id FROM parts ORDER BY id DESC");
    EXPECT_EQ(check["id"].Value().toInt(), 6);
}

TEST_F(RecordsetTest, NewRecordStartsWithDefaults) {
    db.Execute("CREATE TABLE withdefaults (id INTEGER PRIMARY KEY, kind TEXT(10) DEFAULT 'hub', n INTEGER)");
    Recordset rs = db.OpenRecordset("withdefaults");
    rs.AddNew();
    EXPECT_EQ(rs["kind"].Value().toString(), QStringLiteral("hub"));
    EXPECT_FALSE(rs["n"].Value().isValid());
    // Update has to write this Null explicitly. If it left the column out of the insert as not
    // assigned, SQLite would fill in 'hub' again.
    rs["kind"].setValue(QVariant());
    rs.Update();
    rs.MoveFirst();
    EXPECT_FALSE(rs["kind"].Value().isValid()); // a Null written over a default stays Null
}

TEST_F(RecordsetTest, EditWritesOnlyTheChangedFields) {
    Recordset rs = db.OpenRecordset("parts");
    rs.Edit();
    rs["name"].setValue("ALPHA2");
    // Another program changes another field of the same row meanwhile.
    Database other = OpenDatabase(path);
    // This change lands between Edit and Update. If Update wrote the whole row as it was read at
    // Edit, qty would go back from 99 to 10 and the other program's change would be lost.
    other.Execute("UPDATE parts SET qty = 99 WHERE id = 1");
    rs.Update();
    Recordset check = db.OpenRecordset("SELECT name, qty FROM parts WHERE id = 1");
    EXPECT_EQ(check["name"].Value().toString(), QStringLiteral("ALPHA2"));
    EXPECT_EQ(check["qty"].Value().toInt(), 99);
}

TEST_F(RecordsetTest, MovingAwayDropsAnEdit) {
    Recordset rs = db.OpenRecordset("parts");
    rs.Edit();
    rs["qty"].setValue(5);
    // The move neither saves the edit nor raises an error, so a caller who forgets Update loses
    // the 5 silently and the stored 10 stays.
    rs.MoveNext();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    rs.MoveFirst();
    EXPECT_EQ(rs["qty"].Value().toInt(), 10);
}

TEST_F(RecordsetTest, DeleteThenMoveNextReachesTheFollowingRecord) {
    Recordset rs = db.OpenRecordset("SELECT * FROM parts ORDER BY qty");
    rs.MoveNext();
    // beta is deleted while current. The count falls to 2 at once, but the place between alpha and
    // gamma is kept, so that the usual loop of Delete followed by MoveNext does not skip gamma.
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.Eof());
    rs.MoveNext();
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("gamma"));
    // Going back from gamma passes over the deleted place and lands on alpha.
    rs.MovePrevious();
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("alpha"));
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 2);
}

TEST_F(RecordsetTest, ARowDeletedByAnotherProgramIsReportedDeleted) {
    Recordset rs = db.OpenRecordset("parts");
    Database other = OpenDatabase(path);
    other.Execute("DELETE FROM parts WHERE id = 2");
    // The move itself succeeds, since row 2 belonged to the recordset when it was opened. The
    // error comes when a field is read, and the recordset can still move on to gamma.
    rs.MoveNext();
    EXPECT_EQ(errorOf([&] { rs["name"].Value(); }), jetRecordDeleted);
    rs.MoveNext();
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("gamma"));
}

TEST_F(RecordsetTest, DynasetOverAQueryEditsItsTableThroughAliases) {
    // ORDER BY 2 sorts by the second column, qty, and the bound 15 leaves beta and gamma, so the
    // recordset opens on beta. An assignment to label has to reach the column name in parts,
    // whatever the case of the alias.
    Recordset rs = db.OpenRecordset("SELECT name AS label, qty FROM parts WHERE qty > ? ORDER BY 2",
                                    dbOpenDynaset, {15});
    ASSERT_TRUE(rs.Updatable());
    EXPECT_EQ(rs.tableName(), QStringLiteral("parts"));
    EXPECT_EQ(rs["label"].Value().toString(), QStringLiteral("beta"));
    rs.Edit();
    rs["LABEL"].setValue("bravo");
    rs.Update();
    EXPECT_EQ(db.OpenRecordset("SELECT name FROM parts WHERE qty = 20")["name"].Value().toString(),
              QStringLiteral("bravo"));
}

TEST_F(RecordsetTest, FindIgnoresCaseAndKeepsThePlaceOnNoMatch) {
    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot)}) {
        SCOPED_TRACE(type);
        Recordset rs = db.OpenRecordset("SELECT * FROM parts ORDER BY qty", type);
        rs.FindFirst("name = ?", {QStringLiteral("BETA")});
        EXPECT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs["qty"].Value().toInt(), 20);
        // The search starts after the current record: alpha and beta match as well, but gamma is
        // the one found.
        rs.FindNext("qty > ?", {5});
        EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("gamma"));
        // alpha lies before gamma and FindNext does not wrap round, so nothing is found and the
        // current record stays. The pattern uses SQLite's % because Find conditions here are not
        // in the Jet dialect.
        rs.FindNext("name LIKE 'a%'");
        EXPECT_TRUE(rs.NoMatch());
        EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("gamma"));
        // alpha matches too, but the search runs backwards from gamma and stops at the nearest
        // match, beta.
        rs.FindPrevious("qty < 30");
        EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("beta"));
        rs.FindLast("qty < 30");
        EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("beta"));
        rs.FindFirst("id = ?", {3});
        EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("gamma"));
    }
}

TEST_F(RecordsetTest, SeekOnThePrimaryKeyAndOnATextIndex) {
    Recordset rs = db.OpenRecordset("parts");
    rs.setIndex("PrimaryKey");
    rs.Seek("=", {2});
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("beta"));
    rs.Seek("=", {7});
    EXPECT_TRUE(rs.NoMatch());
    rs.setIndex("parts_name");
    rs.Seek("=", {QStringLiteral("GAMMA")});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["qty"].Value().toInt(), 30);
    // Compared by character codes, alpha would come after "B", since capitals precede small
    // letters, and would be the first match. With case ignored it is beta.
    rs.Seek(">=", {QStringLiteral("B")});
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("beta"));
    // Seek with < takes the nearest entry below the key. By character codes no name here would be
    // below "Beta"; with case ignored alpha is.
    rs.Seek("<", {QStringLiteral("Beta")});
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("alpha"));
    rs.MoveNext(); // the index order holds for moves as well
    EXPECT_EQ(rs["name"].Value().toString(), QStringLiteral("beta"));
}

TEST_F(RecordsetTest, LongBinaryInChunks) {
    QByteArray file(64000, '\0');
    // The pattern begins with a zero byte and holds more of them, so a value treated as text and
    // cut at a NUL would be noticed.
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 7);
    Recordset rs = db.OpenRecordset("parts");
    rs.Edit();
    // A first value is stored so that the next edit can show that it is replaced and not added to.
    rs["pic"].AppendChunk("old value");
    rs.Update();
    rs.Edit();
    rs["pic"].AppendChunk(file.left(32000)); // the first chunk of an edit replaces the value
    rs["pic"].AppendChunk(file.mid(32000));
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs["pic"].FieldSize(), 64000);
    EXPECT_EQ(rs["pic"].GetChunk(0, 32000) + rs["pic"].GetChunk(32000, 32000), file);
    // Only 10 bytes remain after offset 63990, so a request for 100 returns those 10 without an
    // error or padding.
    EXPECT_EQ(rs["pic"].GetChunk(63990, 100), file.right(10));
    EXPECT_EQ(rs["pic"].Type(), dbLongBinary);
}

TEST_F(RecordsetTest, TableAndFieldNamesIgnoreCase) {
    Recordset rs = db.OpenRecordset("PARTS");
    // A field is found by either spelling, but Name() reports the one used when the table was
    // created.
    EXPECT_EQ(rs.Fields("NAME").Name(), QStringLiteral("name"));
    EXPECT_TRUE(rs.hasField("Qty"));
    EXPECT_EQ(db.OpenRecordset("[Parts]").RecordCount(), 3);
    db.Execute("CREATE TABLE \"Order Lines\" (n INTEGER)");
    // With no type given, a bare table name opens as a table recordset, even when the name
    // contains a blank and has no brackets.
    EXPECT_EQ(db.OpenRecordset("order lines").Type(), dbOpenTable);
    EXPECT_EQ(db.OpenRecordset("[Order Lines]", dbOpenSnapshot).Type(), dbOpenSnapshot);
    // Of two fields whose names differ only in case, the first answers to either spelling.
    Recordset both = db.OpenRecordset("SELECT 1 AS qty, 2 AS QTY", dbOpenSnapshot);
    EXPECT_EQ(both.Fields("QTY").Value().toInt(), 1);
    EXPECT_EQ(both.Fields("qty").Value().toInt(), 1);
}

// Rows added one after another write different sets of columns; each row gets its own
// values and the rest stay Null, whether the recordset shows the rows it adds or not.
TEST_F(RecordsetTest, RowsAddedWithChangingColumnsKeepTheirOwnValues) {
    struct Row {
        const char *name; // nullptr: not written
        QVariant qty;     // invalid: not written
    };
    // Columns come and go from row to row, so a value left over from the row before would show.
    // After epsilon, which has no qty, zeta has one again; the fifth row writes nothing and must
    // still be added, with its counter alone.
    const Row rows[] = {{"delta", 1}, {"epsilon", {}}, {"zeta", 3}, {nullptr, 4}, {nullptr, {}}, {"eta", 6}};
    for (const int options : {0, int(dbAppendOnly)}) {
        SCOPED_TRACE(options);
        db.Execute("DELETE FROM parts");
        Recordset rs = db.OpenRecordset("parts", dbOpenTable, {}, options);
        QList<int> ids;
        for (const Row &row : rows) {
            rs.AddNew();
            // The ids are noted as they are given out, so the check below does not depend on where
            // the counter starts after the DELETE.
            ids.append(rs["id"].Value().toInt());
            if (row.name)
                rs["name"].setValue(row.name);
            if (row.qty.isValid())
                rs["qty"].setValue(row.qty);
            rs.Update();
            EXPECT_EQ(rs.LastModified(), ids.last());
        }
        // An append-only recordset does not count the rows it adds, so it stays at 0 although all
        // six are in the table.
        EXPECT_EQ(rs.RecordCount(), options ? 0 : 6);
        Recordset check = db.OpenRecordset("SELECT id, name, qty FROM parts ORDER BY id", dbOpenSnapshot);
        for (int i = 0; i < 6; ++i, check.MoveNext()) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(check.Eof());
            EXPECT_EQ(check["id"].Value().toInt(), ids[i]);
            EXPECT_EQ(check["name"].Value(), rows[i].name ? QVariant(QString(rows[i].name)) : QVariant());
            // Whether there is a value is compared first, because toInt() gives 0 for a Null and
            // would hide the difference.
            EXPECT_EQ(check["qty"].Value().isValid(), rows[i].qty.isValid());
            if (rows[i].qty.isValid()) {
                EXPECT_EQ(check["qty"].Value().toInt(), rows[i].qty.toInt());
            }
        }
        EXPECT_TRUE(check.Eof());
    }
}

// Texts written row after row, short and long, ASCII or not, with NULs, to changing sets
// of columns and past a row that fails, are each stored as the text given.
TEST_F(RecordsetTest, TextsOfRowsAddedOneAfterAnotherAreStoredAsGiven) {
    db.Execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, a TEXT, b TEXT, n INTEGER NOT NULL)");
    const QString longText = QString(300, u'x') + QStringLiteral("end");
    // The texts vary in length from one row to the next, so that a remnant of a longer one would
    // show. The text with a NUL is given its length, 10, because fromUtf16 would otherwise stop at
    // the NUL.
    struct Row {
        QVariant a, b; // invalid: not written
        bool fails;    // n is left out, which the table refuses
    } rows[] = {
        {QStringLiteral("alpha"), QStringLiteral("one"), false},
        {QStringLiteral("a"), {}, false},
        {longText, QStringLiteral("two"), false},
        {QStringLiteral("refused"), QStringLiteral("row"), true},
        {QStringLiteral("b"), QString(), false},
        {QStringLiteral("caf\u00e9"), QStringLiteral("\u4e2d\u6587"), false},
        {QString::fromUtf16(u"nul\0inside", 10), QStringLiteral("three"), false},
        {{}, QStringLiteral("x"), false},
        {QStringLiteral("gamma"), 42, false},
    };
    for (const int options : {0, int(dbAppendOnly)}) {
        SCOPED_TRACE(options);
        db.Execute("DELETE FROM notes");
        Recordset rs = db.OpenRecordset("notes", dbOpenTable, {}, options);
        QList<const Row *> kept;
        for (const Row &row : rows) {
            rs.AddNew();
            if (row.a.isValid())
                rs["a"].setValue(row.a);
            if (row.b.isValid())
                rs["b"].setValue(row.b);
            if (!row.fails)
                rs["n"].setValue(1);
            if (row.fails) {
                EXPECT_NE(errorOf([&] { rs.Update(); }), 0);
                // A failed Update leaves the AddNew pending, so it has to be cancelled. The rows
                // after it then show that nothing of the refused one is carried over.
                rs.CancelUpdate();
                continue;
            }
            rs.Update();
            kept.append(&row);
        }
        // The rows are read with a plain statement and typeof(), which tell what SQLite stored
        // without the recordset's own conversions.
        Statement check(db.connection(), "SELECT a, typeof(a), b, typeof(b) FROM notes ORDER BY id");
        for (const Row *row : kept) {
            SCOPED_TRACE(row->a.toString().toStdString());
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.text(0), row->a.toString());
            EXPECT_EQ(check.text(1), row->a.isValid() ? QStringLiteral("text") : QStringLiteral("null"));
            EXPECT_EQ(check.text(2), row->b.toString());
            // A QString() is a valid QVariant, so it is stored as empty text and not as Null. The
            // number 42 given to column b must likewise arrive as the text "42".
            EXPECT_EQ(check.text(3), row->b.isValid() ? QStringLiteral("text") : QStringLiteral("null"));
        }
        // No further row may follow, which shows that the refused one was not stored.
        EXPECT_FALSE(check.step());
        check.reset();
    }
}

// An append-only recordset reads none of the table's rows and keeps none that it adds:
// it has no record to be at, to edit or to order, and only a table can be opened so.
TEST_F(RecordsetTest, AnAppendOnlyRecordsetHasNoRowsToMoveTo) {
    // The actions open their own recordsets because in the last three cases the opening itself has
    // to fail.
    struct Case {
        const char *name;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"empty from the start",
         [&] {
             Recordset rs = db.OpenRecordset("parts", dbOpenTable, {}, dbAppendOnly);
             EXPECT_TRUE(rs.Bof() && rs.Eof());
             // parts holds three rows, but the count is 0, since the recordset starts out without
             // reading them.
             EXPECT_EQ(rs.RecordCount(), 0);
             EXPECT_EQ(rs.Type(), dbOpenTable);
             EXPECT_TRUE(rs.Updatable());
         },
         0},
        {"a dynaset of a table",
         [&] { EXPECT_EQ(db.OpenRecordset("parts", dbOpenDynaset, {}, dbAppendOnly).Type(), dbOpenDynaset); },
         0},
        {"MoveFirst", [&] { db.OpenRecordset("parts", dbOpenTable, {}, dbAppendOnly).MoveFirst(); },
         jetNoCurrentRecord},
        {"Edit", [&] { db.OpenRecordset("parts", dbOpenTable, {}, dbAppendOnly).Edit(); },
         jetNoCurrentRecord},
        {"an index",
         [&] {
             db.OpenRecordset("parts", dbOpenTable, {}, dbAppendOnly).setIndex(QStringLiteral("PrimaryKey"));
         },
         jetNotSupported},
        {"a query", [&] { db.OpenRecordset("SELECT * FROM parts", dbOpenDynaset, {}, dbAppendOnly); },
         jetInvalidArgument},
        {"a snapshot", [&] { db.OpenRecordset("parts", dbOpenSnapshot, {}, dbAppendOnly); },
         jetInvalidArgument},
        {"a missing table", [&] { db.OpenRecordset("nothing", dbOpenTable, {}, dbAppendOnly); },
         jetNoSuchTable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.action), c.error);
    }
    // None of the cases completes an AddNew, so the table must still have its three rows.
    EXPECT_EQ(db.OpenRecordset("parts").RecordCount(), 3);
}
