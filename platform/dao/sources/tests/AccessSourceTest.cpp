/*
 * Checks that Access databases read back with the table names, field types and values they were
 * built from, and that unreadable files end in the expected error. The tests let jet4File build a
 * database in memory, alter single bytes where a special case needs it, write the result through
 * the fixture and open its path with OpenSourceDatabase. devices() is the shared sample table, so
 * a change to its rows or columns reaches several tests.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/sources/tests/JetWriter.h"
#include "platform/dao/sources/tests/SourceFixture.h"
#include "platform/vb/OleDate.h"

#include <QtEndian>

using namespace dao;
using namespace sourcetest;

namespace {

class AccessSourceTest : public SourceTest {};

JetTable devices() {
    JetTable t{"Devices",
               {{"Name", JetText},
                {"Ports", JetLong},
                {"Slots", JetInteger},
                {"Weight", JetDouble},
                {"Bought", JetDate},
                {"Managed", JetBool},
                {"Price", JetCurrency},
                {"Notes", JetMemo}},
               {}};
    // The third row holds values that are easily mistaken for missing ones: empty texts, day zero
    // of OLE dates and 0.0001, the smallest step of a currency. Other tests count three rows and
    // take the date from rows[0][4], so keep that column's place.
    t.rows = {
        {QString::fromUtf8("Hub café 日本"), 24, 2, 1.25, QDateTime(QDate(1999, 2, 15), QTime(8, 30)), true,
         199.5, "a note"},
        {"Bare", N, N, N, N, false, N, N},
        {"", -7, -1, -0.5, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true, 0.0001, ""},
    };
    return t;
}

TEST_F(AccessSourceTest, CatalogTablesAndValuesByType) {
    JetTable lower{"msysLowerCase", {{"A", JetLong}}, {{1}}};
    JetTable system{"MSysAccessStorage", {{"Id", JetLong}}, {{5}}, true};
    JetTable empty{"Empty", {{"A", JetText}}, {}};
    const QString path = write("devices.mdb", jet4File({devices(), lower, system, empty}));
    SourceDatabase db = OpenSourceDatabase(path, "");
    EXPECT_EQ(db.kind(), SourceKind::Access);
    // MSysObjects is not among the tables passed in, yet it must lead the list; the others follow
    // in the order given, system table included.
    EXPECT_EQ(tableNames(db),
              QStringList({"MSysObjects", "Devices", "msysLowerCase", "MSysAccessStorage", "Empty"}));
    // Stored as "Empty": the name is found whatever its case, and a table without rows is at its
    // end at once.
    EXPECT_TRUE(db.OpenRecordset("empty").Eof());

    const SourceTableDef def = db.TableDef(db.FindTable("DEVICES"));
    EXPECT_EQ(fieldNames(def),
              QStringList({"Name", "Ports", "Slots", "Weight", "Bought", "Managed", "Price", "Notes"}));
    QList<int> types;
    for (const SourceFieldDef &f : def.Fields)
        types.append(f.Type);
    EXPECT_EQ(types,
              QList<int>({dbText, dbLong, dbInteger, dbDouble, dbDate, dbBoolean, dbCurrency, dbMemo}));

    SourceRecordset rs = db.OpenRecordset("devices");
    // Whole numbers are expected as doubles, and the empty texts of the third row as N, while day
    // zero must stay a date.
    const QList<QVariantList> expected = {
        {QString::fromUtf8("Hub café 日本"), 24.0, 2.0, 1.25, QDateTime(QDate(1999, 2, 15), QTime(8, 30)),
         true, 199.5, "a note"},
        {"Bare", N, N, N, N, false, N, N},
        {N, -7.0, -1.0, -0.5, day(1899, 12, 30), true, 0.0001, N},
    };
    EXPECT_EQ(allRecords(rs), expected);
    EXPECT_EQ(db.OpenRecordset("MSysAccessStorage").Fields("id").Value(), 5.0);
}

TEST_F(AccessSourceTest, ManyRowsOverSeveralPagesAndManyColumns) {
    JetTable wide{"Wide", {}, {}};
    QVariantList values;
    // Each column holds its own number, so a value read from the wrong column shows: C250 must
    // give 250.
    for (int i = 1; i <= 250; ++i) {
        wide.columns.append({QStringLiteral("C%1").arg(i), JetLong});
        values.append(i);
    }
    wide.rows = {values};
    JetTable tall{"Tall", {{"N", JetLong}, {"Text", JetText}}, {}};
    // The numbers alone take 2000 * 4 = 8000 bytes, more than one 4096-byte page, so the rows must
    // spread over several.
    for (int i = 0; i < 2000; ++i)
        tall.rows.append({i, QStringLiteral("row %1").arg(i)});
    const QString path = write("big.mdb", jet4File({wide, tall}));
    SourceDatabase db = OpenSourceDatabase(path, "");
    SourceRecordset w = db.OpenRecordset("wide");
    ASSERT_EQ(w.FieldCount(), 250);
    EXPECT_EQ(w["c250"].Value(), 250.0);
    SourceRecordset t = db.OpenRecordset("tall");
    ASSERT_EQ(t.RecordCount(), 2000);
    int seen = 0;
    for (; !t.Eof(); t.MoveNext(), ++seen)
        ASSERT_EQ(t["text"].Value(), QStringLiteral("row %1").arg(seen));
}

// The version bytes of Jet 4 and of the Access versions up to 2019 name the same layout,
// which libmdb reads.
TEST_F(AccessSourceTest, LaterVersionsReadLikeJet4) {
    for (const char version : {'\x01', '\x02', '\x05', '\x06'}) {
        SCOPED_TRACE(static_cast<int>(version));
        QByteArray file = jet4File({devices()});
        file[0x14] = version;
        const QString path = write("version.mdb", file);
        EXPECT_EQ(allRecords(OpenSourceDatabase(path, "").OpenRecordset("Devices")).size(), 3);
    }
}

// A date cell holding a day number outside the runtime's dates reads as Null, as a damaged
// date does in the other readers.
TEST_F(AccessSourceTest, DateOutsideTheRuntimesRangeIsNull) {
    // The date is found by its stored bytes, a little-endian double (36206.354... for 1999-02-15
    // 08:30), so the test needs no knowledge of the page layout.
    QByteArray file = jet4File({devices()});
    QByteArray stored(8, '\0'), far(8, '\0');
    qToLittleEndian(vb::ToOleDate(devices().rows[0][4].toDateTime()), stored.data());
    qToLittleEndian(1e300, far.data());
    const qsizetype at = file.indexOf(stored);
    // Without a match, at would be -1 and no place for the replacement. The new value is also 8
    // bytes long, so nothing after it moves.
    ASSERT_GE(at, 0);
    file.replace(at, 8, far);
    const QString path = write("dates.mdb", file);
    SourceRecordset rs = OpenSourceDatabase(path, "").OpenRecordset("Devices");
    EXPECT_TRUE(rs["Bought"].isNull());
    // The bad date must cost only its own field, not the record.
    EXPECT_EQ(rs["Name"].Value(), QString::fromUtf8("Hub café 日本"));
}

TEST_F(AccessSourceTest, FilesThatAreNotAccessDatabases) {
    QByteArray jet2 = jet4File({devices()});
    jet2[0x14] = 0x07; // a version byte libmdb rejects, as Access 2.0's files are not read
    // The explicit length 16 keeps the terminating zero of the signature; with 4080 more bytes the
    // file is one full 4096-byte page.
    QByteArray sqlite = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0');
    // A case passes when the error number matches and the message contains says. The cut at 10000
    // bytes falls 1808 bytes into the third page, as two pages end at 8192.
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
        const char *says;
    } cases[] = {
        {"SQLite database", sqlite, jetUnrecognizedFormat, "no Access database"},
        {"random bytes", QByteArray(8192, '\x5a'), jetUnrecognizedFormat, "no Access database"},
        {"empty", "", jetUnrecognizedFormat, "empty"},
        {"unknown version", jet2, jetUnrecognizedFormat, "Access 2.0"},
        {"cut inside a page", jet4File({devices()}).left(10000), jetCorrupt, "whole pages"},
        {"header page only", jet4File({devices()}).left(JetPageSize), jetCorrupt, "whole pages"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("x.mdb", c.bytes);
        QString text;
        EXPECT_EQ(errorOf([&] { OpenSourceDatabase(path, ""); }, &text), c.error);
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
    }
}

} // namespace
