// PriceTableModelTest.cpp - the grid's table: order, columns, what may be edited, how
// prices are stored, pages read only as rows are shown, refusals of the database.
#include "staticedit/PriceTableModel.h"

#include "staticedit/EditorDatabase.h"
#include "staticedit/tests/Fixtures.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kvstatic {

namespace {
// Opens PriceTableModel on freshly written fixture files and checks it from two sides: through the
// Qt model calls a grid makes, and with SQL on a separate connection that shows what reached the
// file. Column 0 is the tag, 1 the part number, 3 the price, and 4 and 5 the alternate fields.
// Signal spies on rowWritten and dataError tell writes that happened from those refused. The
// cell() helper reads the display text, which for prices differs from the editing text.
QString cell(const PriceTableModel &m, int row, int column) {
    return m.data(m.index(row, column)).toString();
}
} // namespace

TEST(PriceTableModel, RowsByTagThenPartWithoutRegardToCase) {
    kvtest::RunDir run;
    const QString db = run.path("template.kdt");
    fixtures::writeDeviceDatabase(db, 8, 4);
    PriceTableModel devices(TableKind::Devices);
    devices.open(db);
    ASSERT_EQ(devices.rowCount(), 8);
    EXPECT_EQ(devices.columnCount(), 6);
    QStringList keys;
    for (int r = 0; r < devices.rowCount(); ++r)
        keys << cell(devices, r, 0) + QLatin1Char('/') + cell(devices, r, 1);
    // Comparing the joined text gives the same order as tag first and part second, because none of
    // the fixture's tags is the beginning of another.
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(keys, sorted);
    // Eight devices over four tags give two rows each: 3Com in rows 0 and 1, bay in 2 and 3, Cisco
    // in 4 and 5, hp in 6 and 7. A case-sensitive order would put Cisco before bay.
    EXPECT_EQ(cell(devices, 0, 0), QStringLiteral("3Com"));
    EXPECT_EQ(cell(devices, 2, 0), QStringLiteral("bay")); // "bay" before "Cisco", case aside

    PriceTableModel cards(TableKind::Cards);
    cards.open(db);
    EXPECT_EQ(cards.rowCount(), 4);
    EXPECT_EQ(cards.fieldName(2), QStringLiteral("CardDescriptor"));
    EXPECT_EQ(cards.fieldName(3), QStringLiteral("Price"));
    EXPECT_TRUE(cell(cards, 0, 2).startsWith(QStringLiteral("Card descriptor")));
}

TEST(PriceTableModel, OnlyPriceAndAlternateFieldsAreEditable) {
    kvtest::RunDir run;
    const QString db = run.path("template.kdt");
    fixtures::writeDeviceDatabase(db);
    PriceTableModel m(TableKind::Devices);
    m.open(db);
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(bool(m.flags(m.index(0, c)) & Qt::ItemIsEditable), c >= 3);
    }
    // A direct setData call does not pass through the flags, so the model itself has to refuse the
    // key columns.
    EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("NEW-PART")));
    EXPECT_NE(cell(m, 0, 1), QStringLiteral("NEW-PART"));
}

TEST(PriceTableModel, PricesAreStoredAsNumbersOrNull) {
    kvtest::RunDir run;
    const QString db = run.path("template.kdt");
    fixtures::writeDeviceDatabase(db);
    // Fixed so that "12.50" is a price and "12,50" is not, whatever the machine's settings. The
    // default locale is shared by the whole process, which is why the test sets it again at its
    // end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    PriceTableModel m(TableKind::Devices);
    m.open(db);
    QSignalSpy written(&m, &PriceTableModel::rowWritten);
    // Taken before any edit and used as the key in the SQL below; part numbers are unique in the
    // fixture, so the queries find exactly this row.
    const QString part = cell(m, 0, 1);
    const QString priceOf = QStringLiteral("SELECT PurchasePrice FROM chassisObjects WHERE PartNumber = ?");
    // A Currency column keeps whole amounts as integers and others as reals: numbers both.
    const QString typeOf =
        QStringLiteral("SELECT CASE WHEN typeof(PurchasePrice) IN ('integer', 'real') THEN "
                       "'number' ELSE typeof(PurchasePrice) END FROM chassisObjects WHERE "
                       "PartNumber = ?");
    // The cases build on each other, as all are typed into the same cell. A refused text must
    // leave the earlier price, so "abc" and "12,50" still find the 12.5 stored by the first case.
    struct Case {
        const char *typed;
        bool taken;
        const char *storedType;
        double value;
    } cases[] = {
        {"12.50", true, "number", 12.5}, {"abc", false, "number", 12.5}, {"12,50", false, "number", 12.5},
        {"1e3", true, "number", 1000},   {"", true, "null", 0},          {"7", true, "number", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(m.setData(m.index(0, 3), QString::fromUtf8(c.typed)), c.taken);
        EXPECT_EQ(fixtures::readValue(db, typeOf, {part}).toString(), QString::fromUtf8(c.storedType));
        // After the empty text the column is Null, so there is no number to compare.
        if (QByteArray(c.storedType) == "number") {
            EXPECT_DOUBLE_EQ(fixtures::readValue(db, priceOf, {part}).toDouble(), c.value);
        }
    }
    // One signal for each accepted text, "12.50", "1e3", the empty one and "7"; the two refused
    // texts send none.
    EXPECT_EQ(written.count(), 4);
    EXPECT_EQ(cell(m, 0, 3), QLocale().toCurrencyString(7.0));
    // Editing starts from a plain number with two decimals, without the currency sign of the
    // display text.
    EXPECT_EQ(m.data(m.index(0, 3), Qt::EditRole).toString(), QStringLiteral("7.00"));
    EXPECT_TRUE(m.setData(m.index(0, 3), QStringLiteral("7.00")));
    EXPECT_EQ(written.count(), 4); // the same value is no change
    QLocale::setDefault(QLocale::c());
}

TEST(PriceTableModel, AlternateFieldsTakeFiftyCharactersAndEmptyIsNull) {
    kvtest::RunDir run;
    const QString db = run.path("template.kdt");
    fixtures::writeDeviceDatabase(db);
    PriceTableModel m(TableKind::Devices);
    m.open(db);
    QSignalSpy errors(&m, &PriceTableModel::dataError);
    EXPECT_TRUE(m.setData(m.index(1, 4), QStringLiteral("Acme")));
    EXPECT_EQ(cell(m, 1, 4), QStringLiteral("Acme"));
    // One character more than the TEXT(50) column declares. The refusal must show both in the
    // return value and as a dataError signal whose first argument is the error number.
    EXPECT_FALSE(m.setData(m.index(1, 5), QString(51, QLatin1Char('x'))));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 3163);
    EXPECT_TRUE(m.setData(m.index(1, 4), QString()));
    // The fixture leaves this column without values and only row 1 was given "Acme", so a count of
    // 0 proves that clearing stored Null; an empty string would be counted.
    EXPECT_EQ(fixtures::readValue(db, QStringLiteral("SELECT count(*) FROM chassisObjects WHERE "
                                                     "AlternateManufacturer IS NOT NULL"))
                  .toInt(),
              0);
}

TEST(PriceTableModel, MissingFieldsShowNothingAndCannotBeEdited) {
    kvtest::RunDir run;
    const QString palette = run.path("bare.kdp");
    fixtures::writePalette(palette, 3, false);
    PriceTableModel m(TableKind::Devices);
    m.open(palette);
    // The column positions stay the same when the table lacks a field: columns 4 and 5 can still
    // be asked for, but read as empty and refuse editing, while the price in column 3 stays
    // editable.
    EXPECT_FALSE(m.hasField(4));
    EXPECT_FALSE(m.flags(m.index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_TRUE(cell(m, 0, 4).isEmpty());
    EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsEditable);
}

TEST(PriceTableModel, RowsAreReadInPagesAsTheyAreShown) {
    kvtest::RunDir run;
    const QString db = run.path("template.kdt");
    fixtures::writeDeviceDatabase(db, 2000, 0);
    PriceTableModel m(TableKind::Devices);
    m.open(db);
    EXPECT_EQ(m.rowCount(), 2000);
    // The row count must be known without loading any page of rows.
    EXPECT_EQ(m.pagesRead(), 0);
    EXPECT_FALSE(cell(m, 1999, 1).isEmpty());
    // Row 1900 has to come from the page loaded for row 1999, so the count stays at 1. Row 0 lies
    // outside it and costs a second page, which also shows that reading the end did not load
    // everything before it.
    EXPECT_FALSE(cell(m, 1900, 1).isEmpty());
    EXPECT_EQ(m.pagesRead(), 1);
    EXPECT_FALSE(cell(m, 0, 1).isEmpty());
    EXPECT_EQ(m.pagesRead(), 2);
}

TEST(PriceTableModel, AWriteTheDatabaseRefusesIsReportedAndKeepsTheOldValue) {
    kvtest::RunDir run;
    const QString db = run.path("~KV9.tmp");
    fixtures::writeDeviceDatabase(db);
    PriceTableModel m(TableKind::Devices);
    m.open(db);
    // Read before the lock is taken, so this value comes from the unlocked file.
    const QString before = cell(m, 0, 3);
    dao::ConnectionPtr other = OpenDatabaseFile(db, false);
    // The second connection now holds the file, so the model's own write meets the lock.
    Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
    QSignalSpy errors(&m, &PriceTableModel::dataError);
    EXPECT_FALSE(m.setData(m.index(0, 3), QStringLiteral("99")));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), errFileLocked);
    EXPECT_EQ(m.lastErrorNumber(), errFileLocked);
    // The lock is released before the cell is read again, so that reading cannot be what gets
    // refused.
    Exec(other, QStringLiteral("ROLLBACK"));
    EXPECT_EQ(cell(m, 0, 3), before);
}

TEST(PriceTableModel, AFileWithoutTheTableDoesNotOpen) {
    kvtest::RunDir run;
    const QString palette = run.path("cards-only.kdp");
    kvtest::writeFile(palette, {});
    // An empty file holds no tables at all.
    PriceTableModel m(TableKind::Devices);
    EXPECT_ANY_THROW(m.open(palette));
    // After the failed open the model must count as closed and show no rows; the type of the
    // exception is left open.
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.rowCount(), 0);
}

} // namespace kvstatic
