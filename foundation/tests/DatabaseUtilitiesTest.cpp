// DatabaseUtilitiesTest.cpp - long binary values, pictures from fields and added fields,
// on real database files.
#include "foundation/DatabaseUtilities.h"
#include "foundation/tests/FoundationTestSupport.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A file in memory that remembers the size of every read and write made of it.
class RecordingBuffer : public QBuffer {
public:
    // Sizes are in call order, so a test can compare the whole list with the pieces it expects.
    QList<qint64> reads, writes;

protected:
    // The size recorded is what the buffer delivered, not what was asked for. A last read that
    // finds the end of the data is left out, so the lists hold only pieces with content.
    qint64 readData(char *data, qint64 maxSize) override {
        const qint64 n = QBuffer::readData(data, maxSize);
        if (n > 0)
            reads.append(n);
        return n;
    }
    // Here the size is the one requested, noted before the buffer takes the data.
    qint64 writeData(const char *data, qint64 size) override {
        writes.append(size);
        return QBuffer::writeData(data, size);
    }
};

// The bytes begin 7, 38, 69 and run through all 256 values before they repeat, because 31 is odd.
// A piece shifted by a few bytes therefore no longer matches.
QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

class DatabaseUtilities : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one begins with a fresh database and
    // a single row.
    void SetUp() override {
        path = dir.path("pictures.kdt");
        db = dao::CreateDatabase(path);
        db.Execute(
            "CREATE TABLE pictures (pictureId INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT(50), "
            "Picture BLOB)");
        // Picture stays Null in this row. The tests below fill it with an UPDATE that needs no
        // WHERE, as there is no other row yet.
        db.Execute("INSERT INTO pictures (Description) VALUES ('old')");
    }
    // Members are destroyed in reverse order, so db goes before the directory its file lies in.
    // Keep dir first.
    kvtest::RunDir dir;
    QString path;
    dao::Database db;
};

} // namespace

// Pieces are at most 32000 bytes, and copying begins where the file stands. From position 10 of
// 64000 bytes, 63990 remain, which gives 32000 and 31990. An empty file gives no piece at all.
TEST_F(DatabaseUtilities, FileGoesIntoTheFieldInPiecesFromItsPosition) {
    struct Case {
        int fileSize;
        int startAt;
        QList<qint64> pieces;
    } cases[] = {
        {64000, 0, {32000, 32000}},
        {64001, 0, {32000, 32000, 1}},
        {10, 0, {10}},
        {64000, 10, {32000, 31990}},
        {0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 bytes from %2").arg(c.fileSize).arg(c.startAt).toStdString());
        const QByteArray content = pattern(c.fileSize);
        RecordingBuffer file;
        file.setData(content);
        // Unbuffered matters: with QIODevice's own buffer in between, the recorded sizes could be
        // those of that buffer and not those FileToField asks for.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        file.seek(c.startAt);
        dao::Recordset rs = db.OpenRecordset("pictures");
        rs.AddNew();
        FileToField(file, rs["Picture"]);
        EXPECT_EQ(file.reads, c.pieces);
        rs.Update();
        // Each case adds a row of its own, so the one just stored is the last. Update has to come
        // first, since the new row is not in the table before it.
        rs.MoveLast();
        // The chunk asked for may be longer than the value: 64000 bytes are requested where only
        // 63990 were stored.
        EXPECT_EQ(rs["Picture"].GetChunk(0, c.fileSize), content.mid(c.startAt));
    }
}

TEST_F(DatabaseUtilities, FieldGoesToTheFileInPieces) {
    struct Case {
        int fieldSize;
        QList<qint64> pieces;
    } cases[] = {{10, {10}}, {64000, {32000, 32000}}, {64001, {32000, 32000, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fieldSize);
        const QByteArray content = pattern(c.fieldSize);
        // Each case overwrites the one row, so the recordset opened below stands on the new
        // content.
        db.Execute("UPDATE pictures SET Picture = ?", {content});
        RecordingBuffer file;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        FieldToFile(file, db.OpenRecordset("pictures")["Picture"]);
        EXPECT_EQ(file.writes, c.pieces);
        EXPECT_EQ(file.data(), content);
    }
}

TEST_F(DatabaseUtilities, FieldToAFullFileIsAnError) {
    db.Execute("UPDATE pictures SET Picture = ?", {pattern(100)});
    QBuffer readOnly;
    // A device opened only for reading stands in for a full disk: QIODevice::write returns -1 and
    // takes nothing. FieldToFile must turn that into an error and not end quietly.
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    try {
        FieldToFile(readOnly, db.OpenRecordset("pictures")["Picture"]);
        FAIL() << "a write that took nothing passed";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::PathFileAccess);
    }
}

TEST_F(DatabaseUtilities, ReadPictureShowsItAndRemovesTheTemporaryCopy) {
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is encoded in memory, so the test needs no image file. The second row holds
    // bytes that no image reader accepts.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    db.Execute("UPDATE pictures SET Picture = ?", {png});
    db.Execute("INSERT INTO pictures (Description, Picture) VALUES ('broken', ?)",
               {QByteArray("not a picture")});
    kvtest::LogCatcher log;
    QLabel label;
    dao::Recordset rs = db.OpenRecordset("pictures");
    EXPECT_EQ(readpicture(rs["Picture"], &label), 0);
    EXPECT_EQ(label.pixmap().size(), QSize(20, 12));
    rs.MoveNext();
    // The result is 0 for the broken picture too. The failure shows only in the log, which is why
    // the catcher is set up before both calls.
    EXPECT_EQ(readpicture(rs["Picture"], &label), 0);
    EXPECT_EQ(label.pixmap().size(), QSize(20, 12)); // the control keeps its picture
    EXPECT_TRUE(kvtest::texts(log).join('\n').contains(
        QRegularExpression("Message: Error 481 in readpicture: .* is not a picture that can be shown: ")))
        << kvtest::texts(log).join('\n').toStdString();
    // This check comes after both calls, so it covers the temporary copy of the failed picture as
    // well as that of the good one.
    EXPECT_EQ(QDir(dir.tempDir()).entryList(QDir::Files), QStringList());
}

TEST_F(DatabaseUtilities, EnsureFieldAddsOnlyWhatIsMissing) {
    db.Execute("CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY, PartNumber TEXT(50))");
    db.Execute("INSERT INTO ChassisObjects (PartNumber) VALUES ('HX-12')");
    kvtest::LogCatcher log;
    // The names differ from the table's only in case, and the size asked for is 10 where the field
    // has 50. The field counts as present: the call succeeds and the table keeps its two columns.
    EXPECT_TRUE(EnsureField(path, "chassisobjects", "partnumber", dao::dbText, 10));
    EXPECT_EQ(db.TableDefs()("ChassisObjects").FieldCount(), 2);

    EXPECT_TRUE(EnsureField(path, "ChassisObjects", "AlternatePartNumber", dao::dbText, 50));
    const dao::FieldDef added = db.TableDefs()("ChassisObjects").Fields("AlternatePartNumber");
    EXPECT_EQ(added.Type, dao::dbText);
    EXPECT_EQ(added.Size, 50);

    // The last argument is the default value of the new field. It applies to rows added later, as
    // the checks below show.
    EXPECT_TRUE(EnsureField(path, "ChassisObjects", "Rack", dao::dbLong, 50, 7));
    EXPECT_EQ(db.TableDefs()("ChassisObjects").Fields("Rack").Type, dao::dbLong);
    dao::Recordset rs = db.OpenRecordset("ChassisObjects");
    EXPECT_FALSE(rs["Rack"].Value().isValid()); // rows already there stay Null
    rs.AddNew();
    // The default is already readable after AddNew, before any Update.
    EXPECT_EQ(rs["Rack"].Value(), QVariant(7));
    EXPECT_TRUE(kvtest::texts(log).isEmpty());
}

// Failures come in two kinds. A bad type or field name is logged and returns false, while a
// missing table or database is raised as a VbError.
TEST_F(DatabaseUtilities, EnsureFieldRefusesUnknownTypesAndNames) {
    db.Execute("CREATE TABLE t (a TEXT(5))");
    struct Case {
        const char *field;
        int type;
        // Only the beginning of the log text is compared, so what follows the error number 3125 is
        // left open.
        const char *logged;
    } cases[] = {
        {"b", 99, "Unable to add field <b> to database table. Error 3259: Invalid field data type."},
        {"x\"; DROP TABLE t; --", dao::dbText,
         "Unable to add field <x\"; DROP TABLE t; --> to database table. Error 3125: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // A new catcher for each case keeps the count at exactly one message.
        kvtest::LogCatcher log;
        EXPECT_FALSE(EnsureField(path, "t", c.field, c.type, 10));
        ASSERT_EQ(kvtest::texts(log).size(), 1);
        EXPECT_TRUE(kvtest::texts(log)[0].startsWith(QStringLiteral("Message: ") + c.logged))
            << kvtest::texts(log)[0].toStdString();
    }
    // The table still exists with its single column, so the SQL inside the second field name was
    // not carried out.
    EXPECT_EQ(db.TableDefs()("t").FieldCount(), 1);
    for (const auto &[table, error] : {std::pair{"missing", int(dao::jetNoSuchTable)}}) {
        try {
            EnsureField(path, table, "a", dao::dbText, 5);
            FAIL() << "a missing table was not reported";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), error);
        }
    }
    try {
        EnsureField(dir.path("none.kdt"), "t", "a", dao::dbText, 5);
        FAIL() << "a missing database was not reported";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), dao::jetFileNotFound);
    }
}
