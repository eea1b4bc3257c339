/*
 * Checks how Excel workbooks are read as databases: each sheet is a table, its first row gives the
 * field names and the rows below are the records. The workbooks come from biff5Workbook(), are
 * written to a file and then opened by its path.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/SourceFixture.h"

using namespace dao;
using namespace sourcetest;

namespace {

class ExcelSourceTest : public SourceTest {};

QList<BiffSheet> devicesWorkbook() {
    return {
        {QString::fromUtf8("Geräte"),
         {
             {"Name", "Ports", "Bought", "Name", QVariant(), 17},
             {QString::fromUtf8("Hub café"), 24, QDate(1999, 2, 15), "dup", "x", N},
             {N, 2.5, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), N, N, "last"},
         }},
        {"Empty", {}},
        {"Headings only", {{"A", "B"}}},
    };
}

TEST_F(ExcelSourceTest, SheetsHeadingsAndValues) {
    const QString path = write("devices.xls", biff5Workbook(devicesWorkbook()));
    SourceDatabase db = OpenSourceDatabase(path, "EXCEL 5.0");
    EXPECT_EQ(db.kind(), SourceKind::Excel);
    EXPECT_EQ(tableNames(db), QStringList({QString::fromUtf8("Geräte"), "Empty", "Headings only"}));

    const SourceTableDef def = db.TableDef(0);
    // The fourth heading repeats Name and the fifth is blank, so both take F and their column
    // number; the number 17 becomes the text 17.
    EXPECT_EQ(fieldNames(def), QStringList({"Name", "Ports", "Bought", "F4", "F5", "17"}));
    QList<int> types;
    for (const SourceFieldDef &f : def.Fields)
        types.append(f.Type);
    // The types follow the cells below the headings: F5 and 17 are text on the strength of one
    // cell each, as their other cell is empty.
    EXPECT_EQ(types, QList<int>({dbText, dbDouble, dbDate, dbText, dbText, dbText}));
    EXPECT_EQ(def.RecordCount, 2);

    SourceRecordset rs = db.OpenRecordset(QString::fromUtf8("GERÄTE"));
    const QList<QVariantList> expected = {
        {QString::fromUtf8("Hub café"), 24.0, day(1999, 2, 15), "dup", "x", N},
        {N, 2.5, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), N, N, "last"},
    };
    EXPECT_EQ(allRecords(rs), expected);

    // A sheet without cells stays in the list with no fields, while one with headings alone has
    // fields and no records.
    EXPECT_EQ(db.TableDef(1).Fields.size(), 0);
    EXPECT_EQ(db.OpenRecordset("empty").RecordCount(), 0);
    const SourceTableDef headings = db.TableDef(2);
    EXPECT_EQ(fieldNames(headings), QStringList({"A", "B"}));
    EXPECT_EQ(headings.RecordCount, 0);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("Sheet1"); }), jetNoSuchTable);
}

TEST_F(ExcelSourceTest, TwoHundredFiftyColumns) {
    QVariantList headings, values;
    for (int i = 1; i <= 250; ++i) {
        headings.append(QStringLiteral("H%1").arg(i));
        values.append(i);
    }
    const QString path = write("wide.xls", biff5Workbook({{"Wide", {headings, values}}}));
    SourceRecordset rs = OpenSourceDatabase(path, "Excel 8.0;").OpenRecordset(0);
    ASSERT_EQ(rs.FieldCount(), 250);
    EXPECT_EQ(rs["h250"].Value(), 250.0);
}

TEST_F(ExcelSourceTest, WorkbooksThatCannotBeRead) {
    BiffOptions locked;
    locked.protectedWorkbook = true;
    // Content decides, not the .xls extension: data that is no workbook is an unrecognized format,
    // while an encrypted workbook is recognized and then given as corrupt.
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"protected workbook", biff5Workbook(devicesWorkbook(), locked), jetCorrupt},
        {"HTML saved as .xls", "<html><body><table><tr><td>1</td></tr></table></body></html>",
         jetUnrecognizedFormat},
        {"CSV saved as .xls", "Name,Ports\nHub,24\n", jetUnrecognizedFormat},
        {"empty file", "", jetUnrecognizedFormat},
        {"compound file without a workbook", compoundFile(QByteArray(5000, 'x'), "WordDocument"),
         jetUnrecognizedFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("book.xls", c.bytes);
        QString text;
        // The error has to come from opening, before a table is asked for, and its text names the
        // file.
        EXPECT_EQ(errorOf([&] { OpenSourceDatabase(path, "EXCEL 5.0"); }, &text), c.error);
        EXPECT_TRUE(text.contains("book.xls")) << text.toStdString();
    }
}

TEST_F(ExcelSourceTest, WorkbookWithoutSheetsHasNoTables) {
    const QString path = write("none.xls", biff5Workbook({}));
    // Having no sheets is not an error, unlike a compound file with no workbook in it.
    EXPECT_EQ(OpenSourceDatabase(path, "EXCEL 5.0").TableCount(), 0);
}

} // namespace
