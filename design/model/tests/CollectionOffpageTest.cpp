// Tests of the collection and offpage surrogates: their screen fields (unzoomed for a
// collection, as the control has them for an offpage connector), what each remembers
// before its record comes, the nested sheet's title, and what they read without one.
#include "ModelFixture.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateColl.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesigntest {

// The window of a nested sheet, as the sheet window offers its title.
class NestedWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER Title)
public:
    // The MEMBER property lets code that knows only a QObject set this by the name "Title", while
    // the test reads the field directly.
    QString Title;
};

class RecordSurrogates : public ModelTest {
protected:
    // Offpage records are rows of a foreign table, unlike collection records, which come from the
    // sheet's CollectionSet. Each call creates another row.
    kvf::ForeignObjectPtr newOffpageRecord() {
        return sheet->ForeignTable(QStringLiteral("OffpageIcons"), QString(), QStringLiteral("OffpageIconID"))
            .Create();
    }
};

TEST_F(RecordSurrogates, CollectionsStoreUnzoomedAndOffpagesTheControlsValues) {
    // The zoom must differ from 1, or stored and control values would be equal and the test could
    // not tell the two kinds apart. At zoom 2 the collection stores left 2000 / 2 = 1000 and
    // height 600 / 2 = 300, while the connector keeps 2000 and 600.
    window.zoom = 2;
    auto collection = newItem(sotCollection);
    auto offpage = newItem(sotOffpage);
    const kvf::CollectionRecordPtr record = sheet->CollectionSet().Create();
    const kvf::ForeignObjectPtr icon = newOffpageRecord();
    // The records are attached before the move, so the move itself writes the screen fields. The
    // casts rely on the kind passed to newItem.
    static_cast<cSurrogateColl *>(collection->objActual())->setKFWDevice(record);
    static_cast<cOffpage *>(offpage->objActual())->setKFWDevice(icon);
    collection->Move({2000, 1000, 900, 600});
    offpage->Move({2000, 1000, 900, 600});
    EXPECT_EQ(record->GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("1000"));
    EXPECT_EQ(record->GetProperty(QStringLiteral("ScreenHeight")), QStringLiteral("300"));
    EXPECT_EQ(icon->GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("2000"));
    EXPECT_EQ(icon->GetProperty(QStringLiteral("ScreenHeight")), QStringLiteral("600"));
    EXPECT_EQ(record->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    EXPECT_EQ(icon->GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    // RestoreWidth follows the same rule as the stored fields: 900 / 2 = 450 for the collection,
    // 900 for the connector.
    EXPECT_EQ(collection->RestoreWidth(), 450);
    EXPECT_EQ(offpage->RestoreWidth(), 900);

    // Unchanged places write nothing, for the collection too.
    sheet->Checkpoint();
    // The same left and top are given again after the checkpoint. For the collection, the
    // comparison has to be made in unzoomed units: 2000 against a stored 1000 would otherwise look
    // like a change and dirty the sheet.
    collection->Move({2000, 1000});
    offpage->Move({2000, 1000});
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(RecordSurrogates, OnlyACollectionRemembersAPositionForItsRecord) {
    auto collection = newItem(sotCollection);
    auto offpage = newItem(sotOffpage);
    // Both items move while they have no record. The collection holds the position until
    // setKFWDevice hands it one, whereas the connector logs the missing device and the position is
    // lost to the record.
    collection->Move({300, 400, 500, 600});
    offpage->Move({300, 400, 500, 600});
    EXPECT_TRUE(logged(QStringLiteral("cOffpage notify_position: no device...")));
    const kvf::CollectionRecordPtr record = sheet->CollectionSet().Create();
    const kvf::ForeignObjectPtr icon = newOffpageRecord();
    static_cast<cSurrogateColl *>(collection->objActual())->setKFWDevice(record);
    static_cast<cOffpage *>(offpage->objActual())->setKFWDevice(icon);
    EXPECT_EQ(record->GetProperty(QStringLiteral("ScreenTop")), QStringLiteral("400"));
    // A null QString equals an empty one, so this holds for a field that was never written.
    EXPECT_EQ(icon->GetProperty(QStringLiteral("ScreenTop")), QString());
}

TEST_F(RecordSurrogates, CollectionMembers) {
    auto item = newItem(sotCollection);
    auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
    // Without a record these three reads answer with fixed defaults, but deviceIdentifier raises.
    // An unknown member name has its own error.
    EXPECT_EQ(surrogate->DisplayIcon(), -1);
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Not Available"));
    EXPECT_EQ(surrogate->MapLocation(), QString());
    EXPECT_EQ(errorOf([&] { surrogate->deviceIdentifier(); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { surrogate->Member(QStringLiteral("Manufacturer")); }), vb::Err::NoSuchMember);
    // Setters called without a record log a line and raise nothing.
    surrogate->setDisplayIcon(3);
    surrogate->setCollection(QStringLiteral("x"));
    EXPECT_TRUE(logged(QStringLiteral("no device to serialize displayicon")));
    EXPECT_TRUE(logged(QStringLiteral("no device... now what")));

    const kvf::CollectionRecordPtr record = sheet->CollectionSet().Create();
    NestedWindow nested;
    // The window is tied to the record, not to the surrogate, so one SetMember call must reach
    // both the SheetTitle field and the window's Title.
    record->setAssociatedForm(&nested);
    surrogate->setKFWDevice(record);
    surrogate->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Second Floor"));
    EXPECT_EQ(nested.Title, QStringLiteral("Second Floor")); // the nested sheet's window too
    EXPECT_EQ(record->GetProperty(QStringLiteral("SheetTitle")), QStringLiteral("Second Floor"));
    surrogate->setDeviceCategory(QStringLiteral("Floor"));
    surrogate->setMapLocation(QStringLiteral("A1"));
    surrogate->setDisplayIcon(4);
    // The lower-case name finds the value set through setDeviceCategory, so member names are
    // matched without regard to case.
    EXPECT_EQ(surrogate->Member(QStringLiteral("devicecategory")).toString(), QStringLiteral("Floor"));
    EXPECT_EQ(record->MapLocation(), QStringLiteral("A1"));
    EXPECT_EQ(surrogate->DisplayIcon(), 4);

    // With a record attached, the collection's name is read from the record's sheet data, so this
    // value wins over the one passed to the setter.
    record->SheetData().setCollectionName(QStringLiteral("Top Level"));
    surrogate->setCollection(QStringLiteral("Elsewhere")); // changes nothing on a record
    EXPECT_EQ(surrogate->Collection(), QStringLiteral("Top Level"));
    EXPECT_FALSE(item->ObjectEdit());

    // The record outlives the item here, which lets the next line see that the link to the window
    // was cleared.
    item.reset(); // the surrogate goes with its item and lets go of the window
    EXPECT_EQ(record->AssociatedForm(), nullptr);
}

TEST_F(RecordSurrogates, OffpageMembersNeedTheirRecord) {
    auto item = newItem(sotOffpage);
    auto *surrogate = static_cast<cOffpage *>(item->objActual());
    // Unlike a collection, a connector without a record raises even when its icon is read. Setting
    // the serial string raises too, while setting the icon only logs.
    EXPECT_EQ(errorOf([&] { surrogate->DisplayIcon(); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { surrogate->RestoreLeft(); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { surrogate->setSerialString(QStringLiteral("<1>")); }), vb::Err::ObjectNotSet);
    surrogate->setDisplayIcon(2);
    EXPECT_TRUE(logged(QStringLiteral("cOffpage DisplayIcon: no kfwDevice to serialize...")));

    const kvf::ForeignObjectPtr icon = newOffpageRecord();
    surrogate->setKFWDevice(icon);
    surrogate->setDisplayIcon(2);
    // The serial string goes in and comes back through the item, with "%N" unchanged.
    item->setSerialString(QStringLiteral("<1>%N<2>"));
    EXPECT_EQ(surrogate->DisplayIcon(), 2);
    EXPECT_EQ(item->RestoreSerialString(), QStringLiteral("<1>%N<2>"));
    // Writing the field directly bypasses the numeric setter. The text is converted only when
    // DisplayIcon reads it, so the mismatch is raised there.
    icon->SetProperty(QStringLiteral("DisplayIcon"), QStringLiteral("not a number"));
    EXPECT_EQ(errorOf([&] { surrogate->DisplayIcon(); }), vb::Err::TypeMismatch);
    // A collection accepts deviceIdentifier, but a connector has no such member even with its
    // record attached.
    EXPECT_EQ(errorOf([&] { surrogate->Member(QStringLiteral("deviceIdentifier")); }), vb::Err::NoSuchMember);
}

} // namespace kvdesigntest

#include "CollectionOffpageTest.moc"
