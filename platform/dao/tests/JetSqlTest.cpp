/*
 * Checks that query text in the Jet dialect is rewritten for SQLite, and that a filter query can
 * read the database but not change it. The translation test compares strings alone, with no
 * database open. The filter tests build a table of three rows and send text through OpenFilter,
 * comparing the names that come back or the error raised.
 */
#include "platform/dao/JetSql.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/tests/DaoFixture.h"

using namespace dao;
using daotest::errorOf;

// Dates become day numbers counted from 30 December 1899, so 1 March 1999 is 36220 and noon on
// that day is 36220.5. Text comparisons gain COLLATE NOCASE because SQLite otherwise tells upper
// case from lower. The quoted 'True' and the name TrueName must keep their letters, which a plain
// search and replace would break.
TEST(JetSql, Translation) {
    struct Case {
        const char *jet;
        const char *sqlite;
    } cases[] = {
        {"SELECT [Device Name] FROM ChassisObjects", "SELECT \"Device Name\" FROM ChassisObjects"},
        {"[EmbeddedLinks] LIKE '*10BASET*'", "\"EmbeddedLinks\" LIKE '*10BASET*' COLLATE NOCASE"},
        {"Name = \"O'Brien\"", "Name = 'O''Brien' COLLATE NOCASE"},
        {"Name = 'say \"hi\"'", "Name = 'say \"hi\"' COLLATE NOCASE"},
        {"Record_Date > #3/1/1999#", "Record_Date > 36220"},
        {"Record_Date >= #1999-03-01 12:00#", "Record_Date >= 36220.5"},
        {"BlackBox = True AND RedundantPS = false", "BlackBox = 1 AND RedundantPS = 0"},
        {"Note = 'True'", "Note = 'True' COLLATE NOCASE"},
        {"[TrueName] = 1", "\"TrueName\" = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(translateJetSql(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite));
    }
    // An unclosed bracket, quote or date mark, or a month of 13, must raise a syntax error and not
    // give half-translated text.
    for (const char *bad : {"[Name = 1", "Name = 'x", "d > #13/45/1999#", "d > #3/1/1999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { translateJetSql(bad); }), jetSyntax);
    }
}

class JetFilter : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path("filter.db");
        db = CreateDatabase(path);
        db.Execute(
            "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, DeviceName TEXT(50), "
            "DeviceCategory TEXT(50), EmbeddedLinks LONGTEXT, BlackBox BOOLEAN, Record_Date DATETIME)");
        // Hub 12 lies exactly on 1 March 1999 and the other two on either side of it, so > and >=
        // give different answers. Hub and hub differ in case to show that comparisons ignore it.
        struct Row {
            const char *name, *category, *links;
            bool blackBox;
            double date;
        } rows[] = {
            {"Hub 12", "Hub", "1-12,12,10BASET,Ethernet,RJ-45;13,1,10BASE5,Ethernet,AUI;", false, 36220},
            {"Ring 8", "Concentrator", "1-8,8,4/16 Token Ring,Token Ring,RJ-45;", true, 36300},
            {"Fibre 4", "hub", "1-4,4,FDDI,FDDI,SC;", false, 36100.75},
        };
        for (const Row &r : rows)
            db.Execute("INSERT INTO chassisObjects (DeviceName, DeviceCategory, EmbeddedLinks, BlackBox, "
                       "Record_Date) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {r.name, r.category, r.links, r.blackBox, r.date});
    }
    QStringList names(const QString &jet) {
        Recordset rs = db.OpenFilter(jet);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out.append(rs["DeviceName"].Value().toString());
        return out;
    }
    kvtest::RunDir dir;
    QString path;
    Database db;
};

TEST_F(JetFilter, RunsUsersQueriesInTheJetDialect) {
    const QString select = QStringLiteral("SELECT * FROM CHASSISOBJECTS WHERE ");
    EXPECT_EQ(names(select + "[EmbeddedLinks] LIKE '*10baset*'"), QStringList{"Hub 12"});
    EXPECT_EQ(names(select + "([DeviceCategory] IN ('HUB')) ORDER BY ChassisID"),
              QStringList({"Hub 12", "Fibre 4"}));
    // Hub 12 and Fibre 4 are in the category, but 36220 is not greater than 36220 and 36100.75 is
    // earlier, so no row is left.
    EXPECT_EQ(names(select + "DeviceCategory = \"hub\" AND Record_Date > #3/1/1999#"), QStringList());
    EXPECT_EQ(names(select + "Record_Date >= #3/1/1999#"), QStringList({"Hub 12", "Ring 8"}));
    EXPECT_EQ(names(select + "BlackBox = True"), QStringList{"Ring 8"});
    // In Jet's LIKE a # stands for one digit, so ## takes the 12; inside quotes it must not be
    // read as a date mark.
    EXPECT_EQ(names(select + "DeviceName LIKE 'Hub ##'"), QStringList{"Hub 12"});
    // [!H] takes a first character other than H. A closing semicolon is accepted as long as no
    // second statement follows it.
    EXPECT_EQ(names(select + "DeviceName LIKE '[!H]*' ORDER BY DeviceName;"),
              QStringList({"Fibre 4", "Ring 8"}));
    Recordset rs = db.OpenFilter(select + "1 = 1");
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), jetReadOnly);
}

TEST_F(JetFilter, CannotWriteOrRunASecondStatement) {
    struct Case {
        const char *name;
        const char *jet;
        int error;
    } cases[] = {
        {"a delete", "DELETE FROM chassisObjects", jetReadOnly},
        {"an update", "UPDATE chassisObjects SET DeviceName = 'x'", jetReadOnly},
        {"a second statement", "SELECT * FROM chassisObjects; DELETE FROM chassisObjects",
         jetCharactersAfterEnd},
        {"a value that closes the string",
         "SELECT * FROM chassisObjects WHERE DeviceName = 'x'; DROP TABLE chassisObjects; --'",
         jetCharactersAfterEnd},
        {"attaching another file", "ATTACH DATABASE 'other.db' AS o", jetReadOnly},
        {"a pragma", "PRAGMA writable_schema = 1", jetReadOnly},
        {"a function outside the list", "SELECT load_extension('x')", jetReadOnly},
        {"a table being created", "CREATE TABLE x (a)", jetReadOnly},
        {"a malformed pattern", "SELECT * FROM chassisObjects WHERE DeviceName LIKE '[a-'", jetSyntax},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { db.OpenFilter(c.jet); }), c.error);
    }
    // The errors alone would not prove that nothing ran, so the rows are counted and the table
    // looked up afterwards.
    EXPECT_EQ(db.OpenRecordset("chassisObjects").RecordCount(), 3);
    EXPECT_TRUE(db.TableDefs().contains("chassisObjects"));
}
