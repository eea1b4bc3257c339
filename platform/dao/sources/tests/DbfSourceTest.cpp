/*
 * Checks how dBase and FoxPro tables are read. Each test builds the raw bytes of a table, and of
 * its memo file where it has one, writes them into the data folder and opens that folder as the
 * database, so that each .dbf in it is a table named after the file. The tests then compare what
 * the recordset gives with the expected values. A memo file has to lie beside its table under the
 * same base name.
 */
#include "platform/dao/sources/DbfSource.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/SourceFixture.h"

using namespace dao;
using namespace sourcetest;

namespace {

class DbfSourceTest : public SourceTest {
protected:
    // The callback holds a pointer to the fixture and adds to its log, so a test can check both
    // that a line came and that none did; a second open in one test adds to the same list.
    SourceDatabase open(const char *connect = "dBASE III;") {
        SourceOptions options;
        options.log = [this](const QString &line) { log.append(line); };
        return OpenSourceDatabase(folder(), connect, options);
    }
    QStringList log;
};

DbfSpec assets() {
    DbfSpec spec;
    spec.fields = {
        {"NAME", 'C', 12}, {"PORTS", 'N', 5}, {"PRICE", 'F', 9, 2}, {"BOUGHT", 'D', 8}, {"ACTIVE", 'L', 1}};
    spec.records = {
        {{"Hub A", "   24", "  199.50", "19990215", "T"}},
        {{"old", "1", "1", "19800101", "F"}, true},
        {{"", "", "", "", "?"}},
        {{"Router", "*****", "-3.5e2", "00000000", "y"}},
        {{"Bad date", "  0", "", "19991399", "n"}},
    };
    return spec;
}

TEST_F(DbfSourceTest, FieldsValuesAndDeletedRecords) {
    write("data/assets.dbf", dbfFile(assets()));
    SourceDatabase db = open();
    EXPECT_EQ(tableNames(db), QStringList{"assets"});
    const SourceTableDef def = db.TableDef(0);
    EXPECT_EQ(fieldNames(def), QStringList({"NAME", "PORTS", "PRICE", "BOUGHT", "ACTIVE"}));
    QList<int> types;
    for (const SourceFieldDef &f : def.Fields)
        types.append(f.Type);
    EXPECT_EQ(types, QList<int>({dbText, dbDouble, dbDouble, dbDate, dbBoolean}));
    EXPECT_EQ(def.RecordCount, 4); // the deleted record is skipped

    SourceRecordset rs = db.OpenRecordset("ASSETS");
    // Bytes that hold no value come back as N and not as an error: blank fields, the asterisks,
    // 00000000, the date with month 13 and the logical ?. An exponent is understood, so -3.5e2
    // gives -350, and lower-case y and n give true and false.
    const QList<QVariantList> expected = {
        {"Hub A", 24.0, 199.5, day(1999, 2, 15), true},
        {N, N, N, N, N},
        {"Router", N, -350.0, N, true},
        {"Bad date", 0.0, N, N, false},
    };
    EXPECT_EQ(allRecords(rs), expected);
    rs.MoveFirst();
    EXPECT_EQ(rs["bought"].Value().toDateTime(), day(1999, 2, 15));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DbfSourceTest, MemoFilesOfEachKind) {
    struct Case {
        const char *name;
        quint8 version;
        MemoKind kind;
        const char *extension;
    } cases[] = {
        {"dBase III .dbt", 0x83, MemoKind::DBase3, "dbt"},
        {"dBase IV .dbt", 0x8b, MemoKind::DBase4, "DBT"},
        {"FoxPro .fpt", 0xf5, MemoKind::FoxPro, "fpt"},
    };
    // 1040 bytes: with its framing this fills three 512-byte blocks, or 17 of FoxPro's 64-byte
    // ones, so a reader that stopped after one block would fail.
    const QByteArray longText = QByteArray("A long note. ").repeated(80); // several blocks
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoFileSpec memo = memoFile(c.kind, {"first note", longText});
        DbfSpec spec;
        spec.version = c.version;
        spec.fields = {{"ID", 'N', 3}, {"NOTES", 'M', 10}};
        // A blank pointer and block 0 both mean that the record has no memo.
        spec.records = {{{"1", memoPointer(memo.blocks[0])}},
                        {{"2", memoPointer(memo.blocks[1])}},
                        {{"3", ""}},
                        {{"4", memoPointer(0)}}};
        write("data/t.dbf", dbfFile(spec));
        write(QStringLiteral("data/t.") + c.extension, memo.bytes);
        // One connect string serves all three kinds, so the memo format has to be told from the
        // files themselves.
        SourceDatabase db = open("FoxPro 2.6;");
        SourceRecordset rs = db.OpenRecordset("t");
        EXPECT_EQ(rs.Fields("notes").Type(), dbMemo);
        EXPECT_EQ(allRecords(rs),
                  QList<QVariantList>(
                      {{1.0, "first note"}, {2.0, QString::fromLatin1(longText)}, {3.0, N}, {4.0, N}}));
        // The next case writes the same t.dbf with another memo file; a leftover one would lie
        // beside it and could be taken instead.
        QFile::remove(dir.path(QStringLiteral("data/t.") + c.extension));
    }
}

TEST_F(DbfSourceTest, MissingMemoFileReadsEmptyWithALogLine) {
    DbfSpec spec;
    spec.version = 0x83;
    spec.fields = {{"ID", 'N', 3}, {"NOTES", 'M', 10}};
    spec.records = {{{"1", memoPointer(1)}}};
    write("data/t.dbf", dbfFile(spec));
    SourceDatabase db = open();
    SourceRecordset rs = db.OpenRecordset("t");
    EXPECT_EQ(allRecords(rs), QList<QVariantList>({{1.0, N}}));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("t.dbf")) << log[0].toStdString();
}

TEST_F(DbfSourceTest, LanguageDriverPicksTheCodePage) {
    // oem is the code page handed in for tables whose driver byte names none. Byte 0xe4 with
    // driver 0x03 shows which one wins: it is ä in Windows-1252 but õ in CP850. With driver 0,
    // text that is valid UTF-8 is read as such, ahead of the OEM code page.
    struct Case {
        const char *name;
        quint8 driver;
        QByteArray oem;
        QByteArray stored;
        QString text;
    } cases[] = {
        {"CP850", 0x02, "CP437", "Ger\x84t", QString::fromUtf8("Gerät")},
        {"Windows ANSI", 0x03, "CP850", "Ger\xe4t", QString::fromUtf8("Gerät")},
        {"Japanese", 0x13, "CP850", "\x93\xfa\x96\x7b", QString::fromUtf8("日本")},
        {"none: the OEM code page", 0x00, "CP437", "\x9a", QString::fromUtf8("Ü")},
        {"none, Japanese user", 0x00, "CP932", "\x93\xfa", QString::fromUtf8("日")},
        {"none, UTF-8 text", 0x00, "CP850", "Z\xc3\xbcrich", QString::fromUtf8("Zürich")},
        {"none, UTF-8 Japanese", 0x00, "CP932", "\xe6\x97\xa5\xe6\x9c\xac", QString::fromUtf8("日本")},
        {"a named code page is kept over UTF-8", 0x03, "CP850", "Z\xc3\xbcrich",
         QString::fromUtf8("ZÃ¼rich")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DbfSpec spec;
        spec.languageDriver = c.driver;
        spec.fields = {{"NAME", 'C', 10}};
        spec.records = {{{c.stored}}};
        write("data/t.dbf", dbfFile(spec));
        SourceOptions options;
        options.oemCodePage = c.oem;
        // The database object is a temporary that is gone after this statement, so the recordset
        // must work without it.
        SourceRecordset rs = OpenSourceDatabase(folder(), "dBASE IV;", options).OpenRecordset("t");
        EXPECT_EQ(rs.Fields(0).Value(), c.text);
    }
    EXPECT_EQ(dbfCodePage(0x7b), QByteArray("CP932"));
    EXPECT_TRUE(dbfCodePage(0x00).isEmpty());
}

// UTF-8 is the table's text only when all of it is: one value in a code page, even in a
// deleted record, keeps the whole table in the OEM code page; memos follow the table.
TEST_F(DbfSourceTest, UnnamedCodePageIsUtf8OnlyWhenAllTextIs) {
    // 0x94 is ö in CP850 but cannot stand alone in UTF-8, so one such value settles the table. The
    // bytes c3 bc of the first record then read as the two CP850 characters ├╝.
    struct Case {
        const char *name;
        QByteArray other;
        bool deleted;
        QVariantList expected;
    } cases[] = {
        {"all UTF-8", "K\xc3\xb6ln", false, {QString::fromUtf8("Zürich"), QString::fromUtf8("Köln")}},
        {"one value in CP850", "K\x94ln", false, {QString::fromUtf8("Z├╝rich"), QString::fromUtf8("Köln")}},
        {"a deleted one in CP850", "K\x94ln", true, {QString::fromUtf8("Z├╝rich")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DbfSpec spec;
        spec.version = 0x83;
        spec.fields = {{"CITY", 'C', 10}, {"NOTE", 'M', 10}};
        // The literal is split because a hex escape takes in every hex digit after it, and the e
        // would become part of 0x9f.
        const MemoFileSpec memo = memoFile(MemoKind::DBase3, {"Stra\xc3\x9f"
                                                              "e"});
        spec.records = {{{"Z\xc3\xbcrich", memoPointer(memo.blocks[0])}}, {{c.other, ""}, c.deleted}};
        write("data/t.dbf", dbfFile(spec));
        write("data/t.dbt", memo.bytes);
        SourceOptions options;
        options.oemCodePage = "CP850";
        SourceRecordset rs = OpenSourceDatabase(folder(), "dBASE III;", options).OpenRecordset("t");
        QVariantList cities;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            cities.append(rs.Fields(0).Value());
        EXPECT_EQ(cities, c.expected);
        rs.MoveFirst();
        EXPECT_EQ(rs.Fields(1).Value(), c.expected[0] == QString::fromUtf8("Zürich")
                                            ? QString::fromUtf8("Straße")
                                            : QString::fromUtf8("Stra├ƒe"));
    }
}

TEST_F(DbfSourceTest, EmptyTableWideTableAndTableOrder) {
    DbfSpec empty;
    empty.fields = {{"NAME", 'C', 10}};
    write("data/Empty.dbf", dbfFile(empty));
    DbfSpec wide;
    for (int i = 1; i <= 250; ++i)
        wide.fields.append({"F" + QByteArray::number(i), 'C', 4});
    QList<QByteArray> values;
    for (int i = 1; i <= 250; ++i)
        values.append("v" + QByteArray::number(i));
    wide.records = {{values}};
    write("data/wide.DBF", dbfFile(wide));
    write("data/assets.dbf", dbfFile(assets()));
    write("data/readme.txt", "not a table");

    SourceDatabase db = open("dBASE 5.0;");
    // The order ignores case: by character code Empty would come before assets. The extension .DBF
    // counts as well, and readme.txt is left out.
    EXPECT_EQ(tableNames(db), QStringList({"assets", "Empty", "wide"}));
    SourceRecordset none = db.OpenRecordset("empty");
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_TRUE(none.Eof());
    // An empty table still has its fields, but with no record to stand on, reading a value is an
    // error and not N.
    EXPECT_EQ(errorOf([&] { none.Fields(0).Value(); }), jetNoCurrentRecord);
    SourceRecordset rs = db.OpenRecordset("WIDE");
    ASSERT_EQ(rs.FieldCount(), 250);
    EXPECT_EQ(rs["f250"].Value(), "v250");
}

} // namespace
