#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/tests/SourceFixture.h"

using namespace dao;
using namespace sourcetest;

namespace {

const QVariant N; // Null

class TextSourceTest : public SourceTest {
protected:
    // The records of "list.txt" holding `bytes`, read through the folder database.
    QList<QVariantList> read(const QByteArray &bytes, QStringList *fields = nullptr,
                             const QByteArray &oem = "CP850") {
        write("data/list.txt", bytes);
        SourceOptions options;
        options.oemCodePage = oem;
        SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;", options);
        SourceRecordset rs = db.OpenRecordset("LIST#TXT");
        if (fields)
            *fields = fieldNames(db.TableDef(db.FindTable("list#txt")));
        return allRecords(rs);
    }
};

TEST_F(TextSourceTest, LinesAndValuesFollowTheDescription) {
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
        for (int i = 1; i <= c.columns; ++i)
            expected.append(QStringLiteral("Column_%1").arg(i));
        EXPECT_EQ(fields, expected);
    }
}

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
    EXPECT_EQ(rs.Fields(0).Type(), dbText);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(TextSourceTest, FilesWithNulBytesAreNoTextFiles) {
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
        SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
        QString text;
        EXPECT_EQ(errorOf([&] { db.OpenRecordset("list#txt"); }, &text), jetUnrecognizedFormat);
        EXPECT_TRUE(text.contains("list.txt")) << text.toStdString();
    }
}

TEST_F(TextSourceTest, TablesAreTheFolderTextFilesInNameOrder) {
    write("data/b.csv", "x");
    write("data/J456123.TXT", "y");
    write("data/a.tab", "z");
    write("data/notes.dat", "not a table");
    write("data/sub/c.txt", "not in the folder");
    SourceDatabase db = OpenSourceDatabase(folder() + "\\", "Text;");
    EXPECT_EQ(tableNames(db), QStringList({"a#tab", "b#csv", "J456123#TXT"}));
    EXPECT_EQ(db.FindTable("j456123#txt"), 2);
    SourceRecordset rs = db.OpenRecordset("j456123#txt");
    EXPECT_EQ(rs.Fields(0).Value(), "y");
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("notes#dat"); }), jetNoSuchTable);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("sub/c#txt"); }), jetNoSuchTable);
}

TEST_F(TextSourceTest, TwoHundredFiftyColumns) {
    QByteArray line = "v1";
    for (int i = 2; i <= 250; ++i)
        line += ",v" + QByteArray::number(i);
    QStringList fields;
    const QList<QVariantList> records = read(line + "\n", &fields);
    ASSERT_EQ(fields.size(), 250);
    EXPECT_EQ(fields.last(), "Column_250");
    EXPECT_EQ(records[0][249], "v250");
}

} // namespace
