/*
 * Checks what the import sources share whatever the format: how a connect string picks the reader,
 * which error a bad path gives, how a recordset moves, and that reading leaves the folder as it
 * was. Each test writes its files into the fixture's own folder, opens them through
 * OpenSourceDatabase and compares values, or the error number that errorOf hands back.
 */
#include "platform/dao/DaoError.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/tests/BiffWriter.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "platform/dao/sources/tests/JetWriter.h"
#include "platform/dao/sources/tests/SourceFixture.h"

#include <QDir>
#include <QDirIterator>

using namespace dao;
using namespace sourcetest;

namespace {

class SourceDatabaseTest : public SourceTest {};

// Letter case, blanks around the name and the closing semicolon make no difference: "  text ; "
// gives the same kind as "TEXT;". An empty string stands for Access.
TEST_F(SourceDatabaseTest, TypeSpecifiersNameTheReader) {
    struct Case {
        const char *connect;
        SourceKind kind;
    } cases[] = {
        {"", SourceKind::Access},           {"TEXT;", SourceKind::Text},
        {"EXCEL 5.0", SourceKind::Excel},   {"Excel 8.0;", SourceKind::Excel},
        {"FoxPro 2.6;", SourceKind::XBase}, {"FoxPro 2.5;", SourceKind::XBase},
        {"FoxPro 2.0;", SourceKind::XBase}, {"dBASE III;", SourceKind::XBase},
        {"dBASE IV;", SourceKind::XBase},   {"dBASE 5.0;", SourceKind::XBase},
        {"  text ; ", SourceKind::Text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connect);
        EXPECT_EQ(sourceKindOf(c.connect), c.kind);
    }
    // A specifier no reader answers must raise an error and not fall back on Access, as the empty
    // string does.
    for (const char *unknown : {"Paradox 4.x;", "ODBC;DSN=x", "Lotus WK3;"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(errorOf([&] { sourceKindOf(unknown); }), jetNoInstallableIsam);
    }
}

TEST_F(SourceDatabaseTest, MissingFilesAndFolders) {
    // Nothing is written below this path, so the names built from it have neither a file nor a
    // parent folder.
    const QString missing = dir.path("nothing/here");
    const QString file = write("plain.txt", "x");
    struct Case {
        const char *connect;
        QString name;
        int error;
    } cases[] = {
        {"", missing + ".mdb", jetFileNotFound}, {"EXCEL 5.0", missing + ".xls", jetFileNotFound},
        {"TEXT;", missing, jetFileNotFound},     {"dBASE III;", missing, jetFileNotFound},
        {"TEXT;", file, jetFileNotFound}, // a file where the folder should be
        {"", dir.root(), jetCannotOpen},  // a folder where the file should be
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.connect) + " " + c.name.toStdString());
        QString text;
        EXPECT_EQ(errorOf([&] { OpenSourceDatabase(c.name, c.connect); }, &text), c.error);
    }
}

TEST_F(SourceDatabaseTest, RecordsetWalksForwardAndFindsFieldsWithoutRegardToCase) {
    write("data/t.txt", "a,b\nc,d\n");
    SourceDatabase db = OpenSourceDatabase(folder(), "TEXT;");
    EXPECT_EQ(errorOf([&] { db.OpenRecordset("missing#txt"); }), jetNoSuchTable);
    // The folder holds one table, so index 1 is the first out of range.
    EXPECT_EQ(errorOf([&] { db.TableName(1); }), jetItemNotFound);
    EXPECT_EQ(db.FindTable("T#TXT"), 0);
    // The extension belongs to the table name. FindTable reports a miss with -1, where
    // OpenRecordset and TableName raise an error.
    EXPECT_EQ(db.FindTable("t"), -1);

    SourceRecordset rs = db.OpenRecordset("t#txt");
    EXPECT_EQ(rs.Name(), "t#txt");
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_EQ(rs["COLUMN_1"].Value(), "a");
    EXPECT_EQ(rs.Fields(1).Name(), "Column_2");
    EXPECT_TRUE(rs.hasField("column_2"));
    EXPECT_EQ(errorOf([&] { rs.Fields("Column_3"); }), jetItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.Fields(2); }), jetItemNotFound);
    // A field and a copy of the recordset follow the recordset's one position.
    const SourceField second = rs.Fields(1);
    const SourceRecordset copy = rs;
    rs.MoveNext();
    EXPECT_EQ(second.Value(), "d");
    EXPECT_EQ(copy.AbsolutePosition(), 1);
    // Leaving the last record is allowed once: this step sets Eof and position -1, and the next
    // MoveNext is an error. MoveFirst then makes the same recordset usable again.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(copy.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), jetNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Fields(0).Value(); }), jetNoCurrentRecord);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(0).Value(), "a");

    db.Close();
    EXPECT_EQ(errorOf([&] { db.TableCount(); }), jetObjectClosed);
    EXPECT_EQ(rs.Fields(0).Value(), "a"); // an open recordset keeps its table
}

// Opening and reading every kind leaves the folder exactly as it was: no lock, index,
// description or temporary file appears and no file changes.
TEST_F(SourceDatabaseTest, ReadingWritesNothing) {
    // The record's memo pointer leads into t.dbt, so the memo file takes part in the check beside
    // t.dbf.
    DbfSpec spec;
    spec.version = 0x83;
    spec.fields = {{"N", 'C', 4}, {"M", 'M', 10}};
    spec.records = {{{"a", memoPointer(1)}}};
    write("data/t.dbf", dbfFile(spec));
    write("data/t.dbt", memoFile(MemoKind::DBase3, {"memo"}).bytes);
    write("data/t.txt", "a,b\n");
    write("data/t.xls", biff5Workbook({{"S", {{"A"}, {1}}}}));
    write("data/t.mdb", jet4File({{"T", {{"A", JetLong}}, {{1}}}}));
    // One string for each entry: name, time of change and contents in hex. Hidden entries are
    // listed too, so a hidden lock file would show up as an extra string.
    auto snapshot = [this] {
        QStringList state;
        QDirIterator it(folder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            state.append(info.fileName() + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                         QString::fromLatin1(kvtest::readFile(info.filePath()).toHex()));
        }
        // The iterator promises no order, so unsorted lists could differ although the folder did
        // not change.
        state.sort();
        return state;
    };
    const QStringList before = snapshot();
    // allRecords fetches every value, so the files are really read and not just opened. Database
    // and recordset are temporaries, gone at the end of each statement, so the second snapshot
    // shows what remains after they are released.
    EXPECT_EQ(allRecords(OpenSourceDatabase(folder(), "dBASE III;").OpenRecordset("t")).size(), 1);
    EXPECT_EQ(allRecords(OpenSourceDatabase(folder(), "TEXT;").OpenRecordset("t#txt")).size(), 1);
    EXPECT_EQ(allRecords(OpenSourceDatabase(folder() + "/t.xls", "EXCEL 5.0").OpenRecordset(0)).size(), 1);
    EXPECT_EQ(allRecords(OpenSourceDatabase(folder() + "/t.mdb", "").OpenRecordset("T")).size(), 1);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
