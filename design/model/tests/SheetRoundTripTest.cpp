// Items of every framework-backed kind over real framework objects: moved, zoomed and
// resized on a zoomed window, saved, and read back from the reopened sheet unzoomed
// (offpage connectors as their control was). Placing the reopened items where they
// were writes nothing.
#include "ModelFixture.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesigntest {

namespace {

// Table and key name are shared by the creation of the offpage record and its search after
// reopening. Both must use the same pair, or the record would not be found.
const QString kOffpageTable = QStringLiteral("OffpageIcons");
const QString kOffpageKey = QStringLiteral("OffpageIconID");

// Attaches record to the item's kind-specific object.
void attach(cScreenObject &item, const kvf::RecordPtr &record) {
    ItemActual *actual = item.objActual();
    // The casts are unchecked, so the record must be of the type that belongs to the item's kind.
    // A kind without a case here gets no record and no error.
    switch (item.intType()) {
    case sotDevice:
        static_cast<cSurrogateDevice *>(actual)->setKFWDevice(
            std::static_pointer_cast<kvf::FrameworkDevice>(record));
        break;
    case sotAggie:
        static_cast<cSurrogateAggie *>(actual)->setKFWDevice(
            std::static_pointer_cast<kvf::FrameworkAggregate>(record));
        break;
    case sotCollection:
        static_cast<cSurrogateColl *>(actual)->setKFWDevice(
            std::static_pointer_cast<kvf::CollectionRecord>(record));
        break;
    case sotOffpage:
        static_cast<cOffpage *>(actual)->setKFWDevice(
            std::static_pointer_cast<kvf::FrameworkForeignObject>(record));
        break;
    }
}

struct Kind {
    vb::Long kind;
    const char *name;
    bool unzoomed; // the stored fields are the control's divided by the zoom
};
// The order counts: records, ids and reopened are indexed with the same i, and later checks take
// items[0] as the device and items[2] as the combined device. A new kind needs an entry at the
// same place in each list, and the loops' bound of 4 raised.
const Kind kKinds[] = {
    {sotDevice, "device", true},
    {sotCollection, "collection", true},
    {sotAggie, "combined device", true},
    {sotOffpage, "offpage connector", false},
};

} // namespace

TEST_F(ModelTest, ScreenFieldsSurviveSaveAndReopen) {
    window.zoom = 1.5f;
    const kvf::DevicePtr device = sampleDevice("CRV", "CRV-H824");
    const kvf::AggregatePtr aggregate = sheet->AggregateSet().Create();
    const kvf::DevicePtr member1 = sampleDevice("CRV", "CRV-H812"), member2 = sampleDevice("HLX", "HLX-4000");
    aggregate->AddObject(member1);
    aggregate->AddObject(member2);
    const kvf::CollectionRecordPtr collection = sheet->CollectionSet().Create();
    const kvf::ForeignObjectPtr offpage = sheet->ForeignTable(kOffpageTable, QString(), kOffpageKey).Create();
    const kvf::RecordPtr records[] = {device, collection, aggregate, offpage};

    std::vector<std::unique_ptr<cScreenObject>> items;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKinds[i].name);
        auto item = newItem(kKinds[i].kind);
        attach(*item, records[i]);
        if (kKinds[i].kind == sotAggie)
            static_cast<cSurrogateAggie *>(item->objActual())->setPrimaryDevice(member2);
        // The text differs for each item, so mixed-up records would show. It holds angle brackets
        // and a percent sign, which the file must keep unchanged. Only %1 is replaced by arg(); %N
        // stays as it is.
        item->setSerialString(QStringLiteral("<9>%N<%1>").arg(i));
        // Placed at the window's zoom 1.5: 2000, 1000, 480 x 320 twips at zoom 1.
        item->Move({3000, 1500, 720, 480});
        item->setZoomFactor(3); // the window zooms in: 6000, 3000, 1440 x 960 on the screen
        // The width shrinks by 360 and the height by 240. Half of each goes to the near side, so
        // the left moves from 6000 to 6180 and the top from 3000 to 3120.
        item->Resize(0.75f);    // 1080 x 720 around the same centre: 6180, 3120
        EXPECT_EQ(item->Control()->geometry(), QRectF(6180, 3120, 1080, 720));
        items.push_back(std::move(item));
    }

    const QString path = run.path(QStringLiteral("design.kds"));
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    // Plain ids are kept because the records belong to the sheet that is about to close. They are
    // the only link to the same records in the reopened file.
    const qint64 ids[] = {device->ID(), collection->ID(), aggregate->ID(), offpage->ID()};
    // The items hold records of this sheet, so they go before it is closed.
    items.clear();
    sheet->CloseSheet(false);

    sheet = framework.OpenSheetFile(path);
    // The picture collection keeps a plain pointer to the sheet. It has to be pointed at the new
    // one before items are made, or it would still refer to the sheet just replaced.
    window.pictures.sheet = sheet.get();
    const kvf::RecordPtr reopened[] = {
        sheet->DeviceSet().FindByID(ids[0]), sheet->CollectionSet().FindByID(ids[1]),
        sheet->AggregateSet().FindByID(ids[2]),
        sheet->ForeignTable(kOffpageTable, QString(), kOffpageKey).FindByID(ids[3])};
    window.zoom = 1; // read back on an unzoomed window
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKinds[i].name);
        ASSERT_NE(reopened[i], nullptr);
        auto item = newItem(kKinds[i].kind);
        attach(*item, reopened[i]);
        // The divisor is the item's last zoom factor, 3, not the window's 1.5: 6180 / 3 = 2060,
        // 3120 / 3 = 1040, 1080 / 3 = 360 and 720 / 3 = 240. The offpage connector's fields are
        // stored undivided.
        const QRectF expected =
            kKinds[i].unzoomed ? QRectF(2060, 1040, 360, 240) : QRectF(6180, 3120, 1080, 720);
        EXPECT_EQ(
            QRectF(item->RestoreLeft(), item->RestoreTop(), item->RestoreWidth(), item->RestoreHeight()),
            expected);
        EXPECT_EQ(item->RestoreSerialString(), QStringLiteral("<9>%N<%1>").arg(i));
        EXPECT_EQ(reopened[i]->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));

        // Populating places the item where it was: nothing is written.
        sheet->Checkpoint();
        // Loading a design goes through the same Move as a user's drag, so Move must compare
        // before it writes. Otherwise opening a file would be enough to make it look changed.
        item->Move({item->RestoreLeft(), item->RestoreTop(), item->RestoreWidth(), item->RestoreHeight()});
        item->setVisible(true);
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
        items.push_back(std::move(item));
    }
    auto *aggie = static_cast<cSurrogateAggie *>(items[2]->objActual());
    // Compared by id, because the reopened sheet has its own object for the same device.
    EXPECT_EQ(aggie->PrimaryDevice()->ID(), member2->ID());
    EXPECT_EQ(aggie->Collection(), QStringLiteral("Top Level"));
    EXPECT_EQ(static_cast<cSurrogateDevice *>(items[0]->objActual())->Collection(),
              QStringLiteral("Top Level"));
}

// Works on the records directly, without items or surrogates, so a failure here points to the
// sheet's reading and writing. The aggregate's locations go through its SheetData, while the
// collection's map location is set on the record itself.
TEST_F(ModelTest, CombinedDeviceAndCollectionMembersSurviveSaveAndReopen) {
    const kvf::AggregatePtr aggregate = sheet->AggregateSet().Create();
    const kvf::CollectionRecordPtr collection = sheet->CollectionSet().Create();
    aggregate->setDisplayIcon(6);
    aggregate->setBlackBox(true);
    aggregate->SheetData().setCollectionName(QStringLiteral("Lab"));
    aggregate->SheetData().setMapLocation(QStringLiteral("C7"));
    aggregate->SheetData().setUserLocation(QStringLiteral("Rack 3"));
    collection->setMapLocation(QStringLiteral("A1"));
    collection->SheetData().setCollectionName(QStringLiteral("Top Level"));
    const QString path = run.path(QStringLiteral("members.kds"));
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    const qint64 aggregateId = aggregate->ID(), collectionId = collection->ID();
    sheet->CloseSheet(false);

    sheet = framework.OpenSheetFile(path);
    const kvf::AggregatePtr a = sheet->AggregateSet().FindByID(aggregateId);
    const kvf::CollectionRecordPtr c = sheet->CollectionSet().FindByID(collectionId);
    // Both must have been found before the checks below dereference them.
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->DisplayIcon(), 6);
    EXPECT_TRUE(a->BlackBox());
    EXPECT_EQ(a->SheetData().CollectionName(), QStringLiteral("Lab"));
    EXPECT_EQ(a->SheetData().MapLocation(), QStringLiteral("C7"));
    EXPECT_EQ(a->SheetData().UserLocation(), QStringLiteral("Rack 3"));
    EXPECT_EQ(c->MapLocation(), QStringLiteral("A1"));
    EXPECT_EQ(c->SheetData().CollectionName(), QStringLiteral("Top Level"));

    // Text that is no number must read as 0 and not raise an error, so one bad field cannot stop a
    // sheet from being shown.
    a->SetProperty(QStringLiteral("DisplayIcon"), QStringLiteral("a picture")); // damaged: no picture
    EXPECT_EQ(a->DisplayIcon(), 0);
}

} // namespace kvdesigntest
