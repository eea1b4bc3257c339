/*
 * Checks how the text files of a folder become tables: how bytes split into records and values,
 * how they are decoded, which files count as tables and which are refused. The tests write files
 * below the fixture's data folder, open that folder with the "TEXT;" specifier and name a file as
 * a table with # in place of its dot. Columns are called Column_1, Column_2 and so on, and the
 * record with the most commas, quoted ones included, decides how many there are; shorter records
 * are filled up with Null.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/tests/SourceFixture.h"

using namespace dao;
using namespace sourcetest;

namespace {

// Lookup from inside this unnamed namespace finds this constant before the one of the same name in
// SourceFixture.h, which the using directive makes visible only at global scope, so the name is
// not ambiguous.
const QVariant N; // Null

class TextSourceTest : public SourceTest {
protected:
    // The records of "list.txt" holding `bytes`, read through the folder database.
    QList<QVariantList> read(const QByteArray &bytes, QStringList *fields = nullptr,
                             const QByteArray &oem = "CP850") {
        // The name is the same on every call, so in a loop over cases each file takes the place of
        // the one before. The database is opened anew each time and keeps nothing from the earlier
        // case.
        write("data/list.txt", bytes);
        SourceOptions options;
        options.oemCodePage = oem;
        SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;", options);
        // Written in capitals although the file is list.txt, so each call also checks that table
        // names are found without regard to case.
        SourceRecordset rs = db.OpenRecordset("LIST#TXT");
        // The names come from the table definition and not from a record, so they are there for an
        // empty file too, which has one column and no records.
        if (fields)
            *fields = fieldNames(db.TableDef(db.FindTable("list#txt")));
        return allRecords(rs);
    }
};

TEST_F(TextSourceTest, LinesAndValuesFollowTheDescription) {
    // A quoted line end belongs to the value only if a later quote closes it; otherwise the value
    // stops at its own line end. Commas count even inside quotes: the record 1,"a, / ""b"", / c",2
    // has two commas on its first line and one on each of the next two, four in all, which makes
    // five columns for three values and leaves two Null.
    struct Case {
        const char *name;
        QByteArray bytes;
        int columns;
        QList<QVariantList> records;
    } cases[] = {
        {"LF line ends", "a,b\nc,d\n", 2, {{"a", "b"}, {"c", "d"}}},
        {"CR LF line ends", "a,b\r\nc,d\r\n", 2, {{"a", "b"}, {"c", "d"}}},
        {"CR line ends", "a,b\rc,d", 2, {{"a", "b"}, {"c", "d"}}},
        {"mixed line ends, an empty line counts", "a\r\n\nb\rc", 1, {{"a"}, {N}, {"b"}, {"c"}}},
        {"the most commas give the columns",
         "a,b,c,d,e\nx,y\n",
         5,
         {{"a", "b", "c", "d", "e"}, {"x", "y", N, N, N}}},
        {"quoted comma raises the count, value stays whole",
         "\"Hub, 8 port\",3\nx\n",
         3,
         {{"Hub, 8 port", "3", N}, {"x", N, N}}},
        {"doubled quotes inside quotes", "\"say \"\"hi\"\"\",b\n", 2, {{"say \"hi\"", "b"}}},
        {"text after a closing quote is kept", "\"ab\"cd,e\n", 2, {{"abcd", "e"}}},
        {"unclosed quote runs to the line end", "\"a,b\nc\n", 2, {{"a,b", N}, {"c", N}}},
        {"a quoted line end stays in its value",
         "\"ProCurve\nline two\",5\nHub,6\n",
         2,
         {{"ProCurve\nline two", "5"}, {"Hub", "6"}}},
        {"quoted CR LF, commas and quotes across lines",
         "1,\"a,\r\n\"\"b\"\",\r\nc\",2\r\n3,x,y,z\r\n",
         5, // the quoted commas count
         {{"1", "a,\r\n\"b\",\r\nc", "2", N, N}, {"3", "x", "y", "z", N}}},
        {"commas of every line of a record count",
         "\"a,\nb,\nc\"\nd\n",
         3,
         {{"a,\nb,\nc", N, N}, {"d", N, N}}},
        {"a quote no later quote closes runs to its line end",
         "a,\"b\nc\nd\n",
         2,
         {{"a", "b"}, {"c", N}, {"d", N}}},
        {"empty values and a trailing comma are Null", ",x,,\n", 4, {{N, "x", N, N}}},
        {"blanks are kept", " a , b \n", 2, {{" a ", " b "}}},
        {"empty file", "", 1, {}},
        {"one line without end", "only", 1, {{"only"}}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBFGer\xC3\xA4t,\xE6\x97\xA5\xE6\x9C\xAC\n",
         2,
         {{QString::fromUtf8("Gerät"), QString::fromUtf8("日本")}}},
        {"not UTF-8: the OEM code page",
         "Ger\x84t,\x9a\n",
         2,
         {{QString::fromUtf8("Gerät"), QString::fromUtf8("Ü")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fields;
        EXPECT_EQ(read(c.bytes, &fields), c.records);
        QStringList expected;
        // Column names count from 1 while field indexes count from 0, so Column_1 is Fields(0).
        for (int i = 1; i <= c.columns; ++i)
            expected.append(QStringLiteral("Column_%1").arg(i));
        EXPECT_EQ(fields, expected);
    }
}

// The byte 0x93 cannot start a UTF-8 character, so the file is read in the OEM code page given.
// The half-width characters take one byte each, the others two. The last value is a lead byte with
// no second byte: it must become one U+FFFD and leave the line end alone, so there is still one
// record of three values.
TEST_F(TextSourceTest, JapaneseOemCodePageIsShiftJis) {
    EXPECT_EQ(oemCodePageFor("ja"), QByteArray("CP932"));
    EXPECT_EQ(oemCodePageFor("en"), QByteArray("CP850"));
    // "日本,ﾊﾌﾞ" in Shift-JIS, with a cut double-byte character at the end.
    const QList<QVariantList> records =
        read("\x93\xfa\x96\x7b,\xca\xcc\xde,\x93\n", nullptr, oemCodePageFor("ja"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0][0], QString::fromUtf8("日本"));
    EXPECT_EQ(records[0][1], QString::fromUtf8("ﾊﾌﾞ"));
    EXPECT_EQ(records[0][2], QString(QChar(0xfffd)));
}

TEST_F(TextSourceTest, ColumnsAreAllTextAndFoundByName) {
    write("data/list.txt", "a,b\n");
    SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
    SourceRecordset rs = db.OpenRecordset("LIST#txt");
    EXPECT_EQ(rs.Fields("column_2").Value(), "b");
    // The type is text whatever the values look like; no column is guessed to be a number or a
    // date.
    EXPECT_EQ(rs.Fields(0).Type(), dbText);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(TextSourceTest, FilesWithNulBytesAreNoTextFiles) {
    // The lengths are given because a QByteArray made from a plain literal stops at the first NUL.
    // The byte-order mark is a literal of its own since the letter a is a hex digit and would
    // otherwise be taken into the \xFE escape.
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 with a byte-order mark", QByteArray("\xFF\xFE"
                                                     "a\0,\0b\0\r\0\n\0",
                                                     12)},
        {"UTF-16 without one", QByteArray("a\0,\0b\0", 6)},
        {"a NUL in a line", QByteArray("a,b\0c\n", 6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write("data/list.txt", c.bytes);
        // Opening the folder stands outside errorOf and has to succeed: a bad file is refused when
        // its table is opened, so it does not block the other tables of the folder.
        SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
        QString text;
        EXPECT_EQ(errorOf([&] { db.OpenRecordset("list#txt"); }, &text), jetUnrecognizedFormat);
        // The message gives the file's name with its dot, not the table name with #.
        EXPECT_TRUE(text.contains("list.txt")) << text.toStdString();
    }
}

TEST_F(TextSourceTest, TablesAreTheFolderTextFilesInNameOrder) {
    write("data/b.csv", "x");
    write("data/J456123.TXT", "y");
    write("data/a.tab", "z");
    write("data/notes.dat", "not a table");
    write("data/sub/c.txt", "not in the folder");
    // A backslash at the end of the folder's path is accepted.
    SourceDatabase db = OpenSourceDatabase(folder() + "\\", "Text;");
    // The order ignores case: by character code the capital J would come before a and b.
    EXPECT_EQ(tableNames(db), QStringList({"a#tab", "b#csv", "J456123#TXT"}));
    EXPECT_EQ(db.FindTable("j456123#txt"), 2);
    SourceRecordset rs = db.OpenRecordset("j456123#txt");
    EXPECT_EQ(rs.Fields(0).Value(), "y");
    // Both files exist on disk, but only names in the table list can be opened, so neither another
    // extension nor a path into a subfolder gets through.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("notes#dat"); }), jetNoSuchTable);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("sub/c#txt"); }), jetNoSuchTable);
}

TEST_F(TextSourceTest, RecordsSpanQuotedLineEndsInCountAndValues) {
    // A record counts once however many lines its quoted values take.
    write("data/list.csv", "\"ProCurve\r\n2524\",Osaka\r\n\"Hub\",\"K\xc3\xb6ln\r\n3\"\r\nlast,\r\n");
    SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
    SourceRecordset rs = db.OpenRecordset("list#csv");
    // Five lines make three records, as the first two records take two lines each.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(allRecords(rs), (QList<QVariantList>{{"ProCurve\r\n2524", "Osaka"},
                                                   {"Hub", QString::fromUtf8("K\xc3\xb6ln\r\n3")},
                                                   {"last", N}}));
}

TEST_F(TextSourceTest, TwoHundredFiftyColumns) {
    // The first value has no comma before it, so the loop adds 249 commas for 250 columns.
    QByteArray line = "v1";
    for (int i = 2; i <= 250; ++i)
        line += ",v" + QByteArray::number(i);
    QStringList fields;
    const QList<QVariantList> records = read(line + "\n", &fields);
    ASSERT_EQ(fields.size(), 250);
    EXPECT_EQ(fields.last(), "Column_250");
    EXPECT_EQ(records[0][249], "v250");
}

// A file as wide as the most columns a table holds reads; one column more is refused,
// before any record costs a value per column: one line of commas among many short lines.
TEST_F(TextSourceTest, ColumnsAreBoundedAtWhatATableHolds) {
    // Columns are commas plus one: 254 commas give 255 columns, which still fit, and 255 commas
    // give the first width refused.
    struct Case {
        const char *name;
        int commas;
        bool refused;
    } cases[] = {{"255 columns", 254, false}, {"256 columns", 255, true}, {"60,000 commas", 60000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One wide line sets the width for all 19,001 records. With 60,000 commas, filling each up
        // with Null would take more than 1.1 billion values, so the refusal has to come before the
        // records are built.
        QByteArray bytes = "a" + QByteArray(c.commas, ',') + "\n";
        for (int i = 0; i < 19000; ++i)
            bytes += "a\n";
        write("data/wide.csv", bytes);
        SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
        QString text;
        // errorOf returns 0 when nothing is raised, which is what the accepted width expects.
        const int error = errorOf([&] { db.OpenRecordset("wide#csv"); }, &text);
        if (!c.refused) {
            EXPECT_EQ(error, 0) << text.toStdString();
            EXPECT_EQ(db.TableDef(db.FindTable("wide#csv")).Fields.size(), 255);
            continue;
        }
        EXPECT_EQ(error, jetCorrupt);
        EXPECT_TRUE(text.contains("wide.csv")) << text.toStdString();
        EXPECT_TRUE(text.contains("It has more lines or columns than a table can hold."))
            << text.toStdString();
    }
}

// A quoted line end or comma within the limit does not refuse the file, and a record of
// many lines counts its commas once.
TEST_F(TextSourceTest, TheBoundCountsRecordsNotTheirLines) {
    // The quoted value holds 200 commas and one more follows its closing quote, so 201 commas give
    // 202 columns, below the limit of 255. If the record's commas were added again for each of its
    // 201 lines, the file would be refused.
    QByteArray bytes = "\"";
    for (int i = 0; i < 200; ++i)
        bytes += "line,\n";
    bytes += "\",x\n";
    write("data/long.csv", bytes);
    SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
    SourceRecordset rs = db.OpenRecordset("long#csv");
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldCount(), 202);
    EXPECT_EQ(rs.Fields(1).Value(), "x");
}

} // namespace
