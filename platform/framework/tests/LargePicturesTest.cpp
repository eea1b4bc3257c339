// LargePicturesTest.cpp - one action that stores more large pictures than the database
// engine may hold in its memory: every picture reaches the working copy, the save writes
// them all and the file opened again holds them byte for byte; and a save after SQLite
// rolled the working transaction back on its own says why.
#include "FrameworkFixture.h"

#include "platform/dao/Sqlite.h"
#include "testing/EngineMemory.h"

#include <QCoreApplication>

using namespace kvf;

namespace {

constexpr qint64 kMB = qint64(1) << 20;

// A photograph's bytes as a picture row holds them: each its own.
QByteArray photograph(int number, qsizetype size = 10 * kMB) {
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u + quint32(number);
    for (char &b : bytes) { // xorshift: bytes that no page of another picture repeats
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x);
    }
    return bytes;
}

// The bytes of picture `index` of the sheet, read with plain SQL.
QByteArray storedPicture(FrameworkDesignSheet &sheet, int index) {
    dao::Statement q(sheet.workingConnection(), "SELECT Picture FROM pictures WHERE PictureID = ?1");
    q.bind(1, qint64(index));
    return q.step() ? q.blob(0) : QByteArray("<no row>");
}

class LargePictures : public kvftest::FrameworkTest {
protected:
    // Whether each picture of the file at path is the photograph stored under its index.
    void expectPhotographsIn(const QString &path, const QList<int> &indexes) {
        SheetPtr reopened = framework.OpenSheetFile(path);
        for (int i = 0; i < indexes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(storedPicture(*reopened, indexes[i]) == photograph(i)) << "not byte for byte";
        }
        reopened->CloseSheet(false);
    }
};

TEST_F(LargePictures, AnActionStoringMorePicturesThanTheEngineMayHoldIsSavedWhole) {
    const kvtest::EngineMemory limit(64 * kMB);
    SheetPtr sheet = framework.NewSheet();
    // A table made by the same action, as a new design makes its own.
    sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
    QList<int> indexes;
    for (int i = 0; i < 8; ++i) // one action: the program does not wait in between
        indexes.append(sheet->StorePictureBytes(photograph(i)));
    const QString path = file(QStringLiteral("photographs.kds"));
    EXPECT_TRUE(sheet->SaveSheetAs(path));
    sheet->CloseSheet(false);
    expectPhotographsIn(path, indexes);
}

// An import runs whole or not at all, in a savepoint of the working copy that no commit
// may end: its pictures reach the working copy all the same.
TEST_F(LargePictures, ACollectionImportedWithMorePicturesThanTheEngineMayHoldIsSavedWhole) {
    const QString source = file(QStringLiteral("album.kds"));
    {
        SheetPtr album = framework.NewSheet();
        album->CollectionSet().Create(); // its sheet window
        for (int i = 0; i < 8; ++i) {
            album->StorePictureBytes(photograph(i));
            QCoreApplication::processEvents(); // committed, as the program waits
        }
        EXPECT_TRUE(album->SaveSheetAs(source));
        album->CloseSheet(false);
    }
    const kvtest::EngineMemory limit(64 * kMB);
    SheetPtr sheet = framework.NewSheet();
    const QList<int> before{sheet->StorePictureBytes(QByteArray("a picture of the design's own"))};
    ASSERT_NE(sheet->ImportCollection(source), nullptr);
    const QString path = file(QStringLiteral("imported.kds"));
    EXPECT_TRUE(sheet->SaveSheetAs(path));
    sheet->CloseSheet(false);
    SheetPtr reopened = framework.OpenSheetFile(path);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(storedPicture(*reopened, before[0] + 1 + i) == photograph(i)) << "not byte for byte";
    }
}

// An action that stores more than the engine holds commits in its middle; when SQLite then
// rolls the rest of it back, the pictures committed before are no longer the whole action:
// the save says so, rather than write part of the action as if all were well.
TEST_F(LargePictures, ASaveAfterARollbackThatTookPartOfAnActionSaysSo) {
    SheetPtr sheet = framework.NewSheet();
    const dao::ConnectionPtr working = sheet->workingConnection();
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failFifth BEFORE INSERT ON main.pictures "
                                    "WHEN (SELECT count(*) FROM main.pictures) = 4 "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    for (int i = 0; i < 4; ++i) // one action: the program does not wait in between
        sheet->StorePictureBytes(photograph(i));
    EXPECT_NE(kvtest::errorOf([&] { sheet->StorePictureBytes(photograph(4)); }), 0);
    ASSERT_FALSE(working->inTransaction()) << "SQLite rolled the transaction back";
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failFifth"));

    const QString path = file(QStringLiteral("part-of-an-action.kds"));
    QString description;
    EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheetAs(path); }, &description), 0);
    EXPECT_TRUE(description.contains(QLatin1String("could not be kept"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QLatin1String("the disk failed"))) << description.toStdString();
    sheet->CloseSheet(false);
}

// SQLite may answer a write by rolling the whole working transaction back (out of memory,
// a failing disk). When that took a table the sheet had made in it, the save says what was
// lost and why, in the failed write's own words, instead of failing on the table; and the
// save after it writes the sheet with the table made again.
TEST_F(LargePictures, ASaveAfterARollbackThatTookATableSaysWhyAndTheNextOneWrites) {
    SheetPtr sheet = framework.NewSheet();
    sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
    const dao::ConnectionPtr working = sheet->workingConnection();
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.pictures "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the engine ran out of memory'); END"));
    EXPECT_NE(kvtest::errorOf([&] { sheet->StorePictureBytes(photograph(0, 1000)); }), 0);
    ASSERT_FALSE(working->inTransaction()) << "SQLite rolled the transaction back";
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));

    const QString path = file(QStringLiteral("after-a-rollback.kds"));
    QString description;
    EXPECT_NE(kvtest::errorOf([&] { sheet->SaveSheetAs(path); }, &description), 0);
    EXPECT_TRUE(description.contains(QLatin1String("could not be kept"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QLatin1String("the engine ran out of memory")))
        << description.toStdString();
    EXPECT_FALSE(description.contains(QLatin1String("ChildMedias"))) << description.toStdString();

    EXPECT_TRUE(sheet->SaveSheetAs(path)); // once told, the user may save what is left
    sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"))
        .Create()
        ->SetProperty(QStringLiteral("Mark"), QStringLiteral("kept"));
    EXPECT_TRUE(sheet->SaveSheet());
    sheet->CloseSheet(false);
    EXPECT_EQ(kvftest::queryText(path, "SELECT count(*) FROM ChildMedias"), QStringLiteral("1"));
}

} // namespace
