// Damaged and hostile files: each gives an error or data, never a crash or a hang. The
// fuzz runs are bounded and seeded, so a failure repeats.
#include "platform/dao/DaoError.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/JetWriter.h"
#include "platform/dao/sources/tests/SourceFixture.h"

#include <QtEndian>
#include <random>

using namespace dao;
using namespace sourcetest;

namespace {

class DamagedSourcesTest : public SourceTest {
protected:
    // Opens the database, reads every table to its end, and gives the error number (0
    // when all was read).
    int readAll(const QString &name, const char *connect, QString *text = nullptr) {
        return errorOf(
            [&] {
                SourceDatabase db = OpenSourceDatabase(name, connect);
                for (int t = 0; t < db.TableCount(); ++t)
                    allRecords(db.OpenRecordset(t));
            },
            text);
    }

    // Every error a damaged file may give.
    static bool isFileError(int error) {
        return error == 0 || error == jetUnrecognizedFormat || error == jetCorrupt;
    }

    // Reads `bytes` cut after every byte (the file is shortened step by step, which costs
    // no writing), then `flips` copies with a few random bytes changed. Cut positions
    // beyond `dense` are taken every `stride` bytes.
    void fuzz(const QString &path, const QByteArray &bytes, const QString &name, const char *connect,
              int flips, qsizetype dense, qsizetype stride = 1) {
        kvtest::writeFile(path, bytes);
        for (qsizetype cut = bytes.size() - 1; cut >= 0; --cut) {
            if (cut > dense && (cut - dense) % stride != 0)
                continue;
            ASSERT_TRUE(QFile::resize(path, cut));
            const int error = readAll(name, connect);
            ASSERT_TRUE(isFileError(error)) << "cut at " << cut << ": error " << error;
        }
        std::mt19937 random(20240611);
        for (int run = 0; run < flips; ++run) {
            QByteArray changed = bytes;
            const int count = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < count; ++i)
                changed[random() % changed.size()] = static_cast<char>(random());
            kvtest::writeFile(path, changed);
            const int error = readAll(name, connect);
            ASSERT_TRUE(isFileError(error)) << "flip run " << run << ": error " << error;
        }
    }
};

DbfSpec memoTable() {
    DbfSpec spec;
    spec.version = 0xf5;
    spec.fields = {{"NAME", 'C', 8}, {"N", 'N', 4}, {"D", 'D', 8}, {"L", 'L', 1}, {"M", 'M', 10}};
    spec.records = {{{"a", "1", "20010203", "T", memoPointer(8)}},
                    {{"b", "2", "", "F", ""}, true},
                    {{"c", "3", "19991231", "?", memoPointer(9)}}};
    return spec;
}

TEST_F(DamagedSourcesTest, BadDbfFilesGiveTheEngineErrors) {
    const QByteArray sound = dbfFile(memoTable());
    const int firstRecord = 32 + 5 * 32 + 1;
    auto with = [&](int at, QByteArray bytes) {
        QByteArray changed = sound;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    QByteArray count(4, '\0');
    qToLittleEndian(quint32(4), count.data());
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
        const char *says;
    } cases[] = {
        {"empty file", "", jetUnrecognizedFormat, "empty"},
        {"not a table", "Name,Ports\n", jetUnrecognizedFormat, "first byte"},
        {"Visual FoxPro", with(0, "\x30"), jetUnrecognizedFormat, "first byte"},
        {"cut in the header", sound.left(20), jetCorrupt, "header"},
        {"cut in the field descriptors", sound.left(100), jetCorrupt, "header length"},
        {"cut in a record", sound.left(firstRecord + 10), jetCorrupt, "records"},
        {"record count beyond the file", with(4, count), jetCorrupt, "counts 4 records"},
        {"field length 0", with(32 + 16, QByteArray(1, '\0')), jetCorrupt, "length 0"},
        {"field length 255", with(32 + 16, "\xff"), jetCorrupt, "length 255"},
        {"record length too small", with(10, QByteArray("\x05\x00", 2)), jetCorrupt, "bytes a record"},
        {"header length beyond the file", with(8, QByteArray("\xff\x7f", 2)), jetCorrupt, "header length"},
        {"memo pointer past the memo file", with(firstRecord + 22, memoPointer(9999)), jetCorrupt,
         "past the end"},
        {"memo pointer that is no number", with(firstRecord + 22, "  12x45678"), jetCorrupt, "no number"},
    };
    write("data/t.fpt", memoFile(MemoKind::FoxPro, {"first", "second"}).bytes);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write("data/t.dbf", c.bytes);
        QString text;
        EXPECT_EQ(readAll(folder(), "FoxPro 2.6;", &text), c.error);
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_TRUE(text.contains("t.")) << text.toStdString();
    }
}

// A record that cannot be read raises its error on the move and on every read of its
// values after it, never reads as Nulls.
TEST_F(DamagedSourcesTest, DamagedRecordKeepsRaisingItsError) {
    DbfSpec spec = memoTable();
    spec.records[2].values[4] = memoPointer(9999);
    write("data/t.dbf", dbfFile(spec));
    write("data/t.fpt", memoFile(MemoKind::FoxPro, {"first", "second"}).bytes);
    SourceRecordset rs = OpenSourceDatabase(folder(), "FoxPro 2.6;").OpenRecordset("t");
    EXPECT_EQ(rs["NAME"].Value(), "a");
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), jetCorrupt);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs["NAME"].Value(); }), jetCorrupt);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DamagedSourcesTest, MemoFileWithABadHeaderOrBlockLength) {
    write("data/t.dbf", dbfFile(memoTable()));
    QByteArray memo = memoFile(MemoKind::FoxPro, {"first", "second"}).bytes;
    memo[6] = 0;
    memo[7] = 0; // block size 0
    write("data/t.fpt", memo);
    EXPECT_EQ(readAll(folder(), "FoxPro 2.6;"), jetCorrupt);
    memo = memoFile(MemoKind::FoxPro, {"first", "second"}).bytes;
    qToBigEndian(quint32(0x7fffffff), memo.data() + 8 * 64 + 4); // the first text's length
    write("data/t.fpt", memo);
    QString text;
    EXPECT_EQ(readAll(folder(), "FoxPro 2.6;", &text), jetCorrupt);
    EXPECT_TRUE(text.contains("t.fpt")) << text.toStdString();
}

TEST_F(DamagedSourcesTest, FuzzedTextFiles) {
    const QByteArray sound = "\"Hub, 8\",24,x\r\nRouter,,\"a\"\"b\"\n\xEF\xBB\xBF\xC3\xA4,\x84\rlast";
    fuzz(dir.path("data/t.txt"), sound, folder(), "TEXT;", 300, sound.size());
}

TEST_F(DamagedSourcesTest, FuzzedDbfAndMemoFiles) {
    const QByteArray table = dbfFile(memoTable());
    const QByteArray memo = memoFile(MemoKind::FoxPro, {"first", QByteArray("second ").repeated(20)}).bytes;
    write("data/t.fpt", memo);
    fuzz(dir.path("data/t.dbf"), table, folder(), "FoxPro 2.6;", 500, table.size());
    write("data/t.dbf", table);
    fuzz(dir.path("data/t.fpt"), memo, folder(), "FoxPro 2.6;", 300, memo.size());
}

TEST_F(DamagedSourcesTest, FuzzedWorkbooks) {
    const QByteArray book =
        biff5Workbook({{"Devices", {{"Name", "Ports", "Bought"}, {"Hub", 24, QDate(1999, 2, 15)}}},
                       {"Second", {{"A"}, {QString::fromUtf8("ä")}}}});
    const QString path = dir.path("book.xls");
    // Every byte of the compound file's header, allocation table, directory and the
    // workbook's records; the zeros that pad the stream are cut every 61 bytes.
    fuzz(path, book, path, "EXCEL 5.0", 150, 512 * 3 + 480, 61);
}

TEST_F(DamagedSourcesTest, FuzzedAccessFiles) {
    JetTable t{
        "Devices",
        {{"Name", JetText}, {"Ports", JetLong}, {"Bought", JetDate}, {"Ok", JetBool}, {"Notes", JetMemo}},
        {{"Hub", 24, QDateTime(QDate(1999, 2, 15), QTime(0, 0)), true, "note"},
         {"x", QVariant(), QVariant(), false, QVariant()}}};
    const QByteArray file = jet4File({t});
    const QString path = dir.path("t.mdb");
    fuzz(path, file, path, "", 100, file.size());
}

// The table's usage map pointed at row 1 of the page just past the end of the file: libmdb
// reads that page as zeros, takes a usage map of length 0 and crashes searching it. The
// reader process crashes instead of the program, which gets 3049.
TEST_F(DamagedSourcesTest, UsageMapPointerPastTheEndCrashesOnlyTheReader) {
    JetTable t{"Devices", {{"Name", JetText}}, {{"Hub"}}};
    QByteArray file = jet4File({t});
    const quint32 pastTheEnd = static_cast<quint32>(file.size() / JetPageSize) << 8 | 1;
    qToLittleEndian(pastTheEnd, file.data() + 4 * JetPageSize + 55); // the table's definition page
    const QString path = write("t.mdb", file);
    SourceDatabase db = OpenSourceDatabase(path, "");
    EXPECT_EQ(tableNames(db), QStringList({"MSysObjects", "Devices"}));
    QString text;
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("Devices"); }, &text), jetCorrupt);
    EXPECT_TRUE(text.contains("t.mdb") && text.contains("stopped on it (signal")) << text.toStdString();
    EXPECT_EQ(db.OpenRecordset("MSysObjects").RecordCount(), 2); // the other tables still read
}

} // namespace
