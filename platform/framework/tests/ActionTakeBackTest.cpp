// ActionTakeBackTest.cpp - an action taken back leaves none of its rows in the working copy,
// also those that commits in its middle wrote, however much that was; what cannot be
// removed yet takes no later work with it and is left out of every save until it is
// removed; and a combined device whose copy fails leaves none of its members behind.
#include "FrameworkFixture.h"

#include "platform/dao/Sqlite.h"
#include "testing/EngineMemory.h"
#include "testing/FullDisk.h"
#include "testing/HeldEdits.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <functional>

using namespace kvf;

namespace {

constexpr qint64 kMegabytes = qint64(1) << 20;

qint64 rowsIn(const dao::ConnectionPtr &db, const char *table) {
    dao::Statement q(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return q.step() ? q.int64(0) : -1;
}

class ActionTakeBack : public kvftest::FrameworkTest {
protected:
    // A device and its picture, as a paste makes them.
    static void pasteOne(FrameworkDesignSheet &sheet, int number, qsizetype size) {
        const DevicePtr device = sheet.DeviceSet().Create();
        device->SetMember(QStringLiteral("DisplayIcon"),
                          sheet.StorePictureBytes(kvtest::largePicture(number, size)));
    }
};

// Removals that fail (here a trigger refuses them; on a real disk, an I/O error): the rows
// stay in the working copy for now, but no later work goes with them, and every save leaves
// them out; once they can be removed, the next commit removes them from the working copy.
TEST_F(ActionTakeBack, RowsThatCannotBeRemovedYetAreLeftOutOfEverySave) {
    const kvtest::HeldEdits bound(2 * kMegabytes);
    SheetPtr sheet = framework.NewSheet();
    pasteOne(*sheet, 0, kMegabytes / 2); // before the action: kept
    const dao::ConnectionPtr db = sheet->workingConnection();
    db->execute(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE DELETE ON main.pictures "
                               "BEGIN SELECT RAISE(FAIL, 'disk I/O error'); END"));
    sheet->BeginAction();
    for (int i = 1; i <= 3; ++i)
        pasteOne(*sheet, i, 3 * kMegabytes / 2); // commits in the middle of the action
    sheet->TakeBackAction();
    pasteOne(*sheet, 4, kMegabytes / 2); // later work: kept

    for (const char *name : {"pending.kds", "pending-again.kds"}) {
        SCOPED_TRACE(name);
        const QString path = file(QString::fromLatin1(name));
        EXPECT_TRUE(sheet->SaveSheetAs(path));
        const dao::ConnectionPtr saved = dao::openConnection(path, true);
        EXPECT_EQ(rowsIn(saved, "chassisObjects"), 2);
        EXPECT_EQ(rowsIn(saved, "pictures"), 2);
    }
    EXPECT_GT(rowsIn(db, "pictures"), 2) << "still in the working copy";

    db->execute(QStringLiteral("DROP TRIGGER temp.refused"));
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_EQ(rowsIn(db, "chassisObjects"), 2);
    EXPECT_EQ(rowsIn(db, "pictures"), 2);
    sheet->CloseSheet(false);
}

// An action that committed more on its way than the database engine may hold in its memory,
// taken back: the take-back finishes, and later work is saved whole without any of it.
TEST_F(ActionTakeBack, ATakeBackOfMoreThanTheEngineMayHoldFinishes) {
    const kvtest::HeldEdits bound(2 * kMegabytes);
    const kvtest::EngineMemory limit(16 * kMegabytes);
    SheetPtr sheet = framework.NewSheet();
    pasteOne(*sheet, 0, kMegabytes / 2); // before the action: kept
    sheet->BeginAction();
    for (int i = 1; i <= 16; ++i)
        pasteOne(*sheet, i, 3 * kMegabytes / 2); // 24 MB, committed on the way
    sheet->TakeBackAction();
    const dao::ConnectionPtr db = sheet->workingConnection();
    EXPECT_EQ(rowsIn(db, "chassisObjects"), 1);
    EXPECT_EQ(rowsIn(db, "pictures"), 1);

    pasteOne(*sheet, 20, kMegabytes / 2); // later work
    const QString path = file(QStringLiteral("after-a-large-take-back.kds"));
    EXPECT_TRUE(sheet->SaveSheetAs(path));
    const dao::ConnectionPtr saved = dao::openConnection(path, true);
    EXPECT_EQ(rowsIn(saved, "chassisObjects"), 2);
    EXPECT_EQ(rowsIn(saved, "pictures"), 2);
    sheet->CloseSheet(false);
}

// A record an action made is let go of when SQLite rolls the working transaction back on
// its own, which took its row: asked anything next, it raises error 91 or has no edition,
// never reading through the sheet it no longer has; and the action hears of the rollback.
TEST_F(ActionTakeBack, ARecordARollbackTookRaises91AtItsNextUse) {
    const struct {
        const char *use;
        std::function<void(const DevicePtr &)> expect;
    } uses[] = {
        {"a property",
         [](const DevicePtr &device) {
             EXPECT_EQ(kvtest::errorOf([&] { device->GetProperty(QStringLiteral("Name")); }), 91);
         }},
        {"its sheet's edition",
         [](const DevicePtr &device) { EXPECT_EQ(device->sheetEdition(), SheetEdition()); }},
    };
    for (const auto &use : uses) {
        SCOPED_TRACE(use.use);
        SheetPtr sheet = framework.NewSheet();
        QCoreApplication::processEvents(); // the new sheet's own edits are committed
        const dao::ConnectionPtr db = sheet->workingConnection();
        db->execute(QStringLiteral("CREATE TEMP TRIGGER rolledBack BEFORE INSERT ON main.pictures "
                                   "BEGIN SELECT RAISE(ROLLBACK, 'disk I/O error'); END"));
        sheet->BeginAction();
        const DevicePtr device = sheet->DeviceSet().Create();
        EXPECT_NE(kvtest::errorOf([&] { sheet->StorePictureBytes(QByteArray("a picture")); }), 0);
        use.expect(device); // the first use since the rollback
        db->execute(QStringLiteral("DROP TRIGGER temp.rolledBack"));
        QString why;
        EXPECT_NE(kvtest::errorOf([&] { sheet->RaiseIfActionRolledBack(); }, &why), 0);
        EXPECT_TRUE(why.contains(QLatin1String("disk I/O error"))) << why.toStdString();
        sheet->TakeBackAction();
        EXPECT_EQ(rowsIn(db, "chassisObjects"), 0);
        sheet->CloseSheet(false);
    }
}

// An action within another taken back alone (an item of a paste passed over), and then the
// other: none of the rows of either stays.
TEST_F(ActionTakeBack, AnActionWithinAnotherIsTakenBackAloneOrWithIt) {
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create(); // before: kept
    sheet->BeginAction();
    sheet->DeviceSet().Create();
    sheet->BeginAction();
    sheet->DeviceSet().Create();
    sheet->TakeBackAction();
    const dao::ConnectionPtr db = sheet->workingConnection();
    EXPECT_EQ(rowsIn(db, "chassisObjects"), 2);
    sheet->BeginAction();
    sheet->DeviceSet().Create();
    sheet->EndAction(); // its rows are the outer action's
    sheet->TakeBackAction();
    EXPECT_EQ(rowsIn(db, "chassisObjects"), 1);
    const QString path = file(QStringLiteral("within.kds"));
    EXPECT_TRUE(sheet->SaveSheetAs(path));
    EXPECT_EQ(rowsIn(dao::openConnection(path, true), "chassisObjects"), 1);
    sheet->CloseSheet(false);
}

// A combined device copied onto a disk that fills after its first member's picture: the
// copy fails and leaves no member and no picture behind, however far it came.
TEST_F(ActionTakeBack, ACombinedDeviceWhoseCopyFailsLeavesNothingBehind) {
    const kvtest::HeldEdits bound(2 * kMegabytes);
    SheetPtr source = framework.NewSheet();
    const AggregatePtr combined = source->AggregateSet().Create();
    for (int i = 0; i < 3; ++i) {
        const DevicePtr member = source->DeviceSet().Create();
        member->SetMember(QStringLiteral("DisplayIcon"),
                          source->StorePictureBytes(kvtest::largePicture(i, 3 * kMegabytes / 2)));
        combined->AddObject(member);
    }
    kvtest::FullDisk disk(run.tempDir());
    SheetPtr target = framework.NewSheet();
    disk.setRoom(2 * kMegabytes); // one commit of a member's picture
    EXPECT_THROW(target->AggregateSet().CopyAggregate(combined), vb::VbError);
    EXPECT_GT(disk.refused(), 0);
    const dao::ConnectionPtr db = target->workingConnection();
    EXPECT_EQ(rowsIn(db, "chassisObjects"), 0);
    EXPECT_EQ(rowsIn(db, "aggregateObjects"), 0);
    EXPECT_EQ(rowsIn(db, "pictures"), 0);

    disk.setRoom(-1);
    const AggregatePtr copy = target->AggregateSet().CopyAggregate(combined);
    EXPECT_EQ(copy->Objects(1).ObjectCount(), 3);
    EXPECT_EQ(rowsIn(db, "pictures"), 3);
    target->CloseSheet(false);
    source->CloseSheet(false);
}

} // namespace
