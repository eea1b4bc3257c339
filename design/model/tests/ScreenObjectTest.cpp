// Tests of the sheet item: its kind factory, the forwarding to its kind-specific object,
// highlight, colour marker, visibility, stacking, labels and Clear.
#include "ModelFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/Label.h"

#include <QGraphicsScene>

namespace kvdesigntest {

// A refused kind must leave the item as it was new, with type 0 and no object, so that a caller
// who catches the error does not hold a half-made item.
TEST_F(ModelTest, UnsupportedKindsAreErrorFiveWithTheKindInTheText) {
    for (vb::Long kind : {0, 4, 5, 9, -1, 3, 7}) { // 3 and 7 while the program has no free items
        SCOPED_TRACE(kind);
        cScreenObject item(context);
        QString description;
        EXPECT_EQ(errorOf([&] { item.setIntType(kind); }, &description), vb::Err::InvalidCall);
        EXPECT_EQ(description,
                  QStringLiteral("Invalid or unsupported type value for ScreenObject. Bad value was %1.")
                      .arg(kind));
        EXPECT_EQ(item.intType(), 0);
        EXPECT_EQ(item.objActualPtr(), nullptr);
    }
    // Checked after the loop, because just some of the refused kinds need to leave this line in
    // the log.
    EXPECT_TRUE(logged(QStringLiteral("type: OLE objects are not supported.")));
}

// Setting a kind makes an object only where the item has none. The new object carries the item's
// ID and points back at the item.
TEST_F(ModelTest, EachKindMakesItsSurrogateOnceAndKeepsAGivenOne) {
    struct Case {
        vb::Long kind;
        const char *className;
    } cases[] = {{1, "cSurrogateDevice"}, {2, "cSurrogateColl"}, {6, "cSurrogateAggie"}, {8, "cOffpage"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        cScreenObject item(context);
        item.ID = QStringLiteral("Image7");
        item.setIntType(c.kind);
        ASSERT_NE(item.objActual(), nullptr);
        EXPECT_EQ(item.objActual()->className(), QLatin1String(c.className));
        EXPECT_EQ(item.objActual()->ID, QStringLiteral("Image7"));
        EXPECT_EQ(item.objActual()->objScreenObject, &item);
        // Holding the first object keeps its address in use, so a replacement could not pass for
        // it in the comparison below.
        const std::shared_ptr<ItemActual> first = item.objActualPtr();
        item.setIntType(c.kind);
        EXPECT_EQ(item.objActualPtr(), first);
    }
    cScreenObject item(context);
    item.setObjActual(item.NewOffpageObject());
    item.setIntType(1); // an existing object is kept, whatever its kind
    EXPECT_EQ(item.objActual()->className(), QStringLiteral("cOffpage"));
}

// Kinds 3 and 7 become available through a factory in the context. Unlike the surrogates, a free
// item gets a new object, control and ID when the same kind is set again.
TEST_F(ModelTest, FreeItemsMakeTheirOwnControlAndANewIdEachTime) {
    // The least an item's object has to supply; it only points at its label, which is loaded by
    // the control array.
    struct FreeText : ItemActual {
        controls::Label *label = nullptr;
        sotType kind() const override { return sotText; }
        QString className() const override { return QStringLiteral("cLabel"); }
        controls::Control *Control() const override { return label; }
    };
    controls::ControlArray<controls::Label> label1(QStringLiteral("Label1"), window.picWorkarea);
    // The factory takes the next index after the highest one. The empty array gives index 0, hence
    // the ID "Label0", and the second call gives "Label1".
    context.newFreeText = [&](cScreenObject &, controls::PictureBox &) -> std::shared_ptr<ItemActual> {
        auto text = std::make_shared<FreeText>();
        text->label = label1.Load(label1.UBound() + 1);
        return text;
    };
    cScreenObject item(context);
    // The factory is handed the parent's picture box, so without a parent the call fails before a
    // control is made.
    EXPECT_EQ(errorOf([&] { item.setIntType(3); }), vb::Err::ObjectNotSet); // the parent must come first
    item.setParent(&window);
    item.setIntType(3);
    EXPECT_EQ(item.ID, QStringLiteral("Label0"));
    EXPECT_EQ(item.Control()->Tag(), QStringLiteral("Label0"));
    item.setIntType(3);
    EXPECT_EQ(item.ID, QStringLiteral("Label1"));
    EXPECT_EQ(item.intType(), 3);
    EXPECT_EQ(item.objActual()->ID, QStringLiteral("Label1"));
}

// Asking for the object only logs and gives null, while a call that has to be forwarded to it
// raises an error.
TEST_F(ModelTest, AMissingObjectIsLoggedAndNothing) {
    cScreenObject item(context);
    EXPECT_EQ(item.objActual(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("cScreenObject.m_objactual is nothing... what now?")));
    EXPECT_EQ(errorOf([&] { item.RestoreLeft(); }), vb::Err::ObjectNotSet);
}

// What a member gives depends on the item's object: a device without its framework device answers
// with the context's text, a collection with an empty one, and an off-page item has -1 as its
// active port. Reading an absent member can be an error, but setting the collection on an off-page
// item is silently ignored.
TEST_F(ModelTest, ForwardingDependsOnTheKind) {
    auto device = newItem(sotDevice);
    auto collection = newItem(sotCollection);
    auto offpage = newItem(sotOffpage);
    EXPECT_EQ(device->Collection(), context.strNotAvailable); // no framework device yet
    EXPECT_EQ(collection->Collection(), QString());
    EXPECT_EQ(offpage->intActivePort(), -1);
    EXPECT_EQ(device->intActivePort(), 0);
    EXPECT_FALSE(collection->ObjectEdit());
    EXPECT_EQ(errorOf([&] { device->booHorzLines(); }), vb::Err::NoSuchMember); // a device has no such member
    offpage->setCollection(QStringLiteral("ignored")); // kinds without it take nothing
    EXPECT_EQ(offpage->objActual()->className(), QStringLiteral("cOffpage"));
}

// The value picks the way of showing: 2 marks the picture, 1 shows a tracker and 0 takes the
// highlight away. The plain white picture makes the frame's colour and its later removal visible
// in a single pixel and in the whole image.
TEST_F(ModelTest, HighlightShowsTheTrackerOrTheMarkedPicture) {
    auto item = newItem(sotDevice);
    const QImage plain = filledPicture(48, 32, Qt::white);
    auto picture = std::make_shared<cItemPicture>();
    picture->setPicture(plain);
    item->setItemPicture(picture);
    auto *image = static_cast<controls::Image *>(item->Control());

    item->setHighlight(2); // marked, no tracker
    EXPECT_TRUE(item->Marked());
    EXPECT_EQ(image->Picture().pixelColor(0, 0), QColor(0, 255, 255)); // the highlight frame
    EXPECT_TRUE(window.trackerLog.isEmpty());

    item->setHighlight(1); // selected with a tracker
    // The order counts: the tracker must be told about a multiple selection before it is shown.
    EXPECT_EQ(window.trackerLog,
              (QStringList{QStringLiteral("new tracker"), QStringLiteral("MultiplesSelected: False"),
                           QStringLiteral("Show")}));
    ASSERT_NE(item->Tracker(), nullptr);

    item->setHighlight(0);
    EXPECT_FALSE(item->Marked());
    EXPECT_EQ(image->Picture(), plain);
    EXPECT_EQ(window.trackerLog.last(), QStringLiteral("Hide"));
    EXPECT_EQ(item->Highlight(), 0);
    // Emptied so that only entries made by the following Move can be found; a tracker still held
    // by the item would be positioned with it.
    window.trackerLog.clear();
    item->Move({100});
    EXPECT_FALSE(window.trackerLog.contains(QStringLiteral("Position"))); // released
}

// A second colour repaints the existing marker instead of loading another, though the window is
// asked to reorder each time. At 15 units a pixel the border is 60 wide: 1500 - 60 = 1440 and 600
// + 2 * 60 = 720.
TEST_F(ModelTest, ColourMarkerSitsBehindAndIsCountedOnce) {
    auto item = newItem(sotDevice);
    item->Move({1500, 1500, 600, 450});
    item->setColor(0x0000FF);
    item->setColor(0x00FF00);
    ASSERT_NE(item->marker(), nullptr);
    EXPECT_EQ(window.shpMarker.Count(), 1);
    EXPECT_EQ(item->marker()->BackColor(), QColor(0, 255, 0));
    EXPECT_EQ(item->marker()->geometry(), QRectF(1440, 1440, 720, 570)); // 4 pixels around
    EXPECT_EQ(context.colMarkedObjects.Count(), 1);
    EXPECT_EQ(window.reorders, 2);

    // Colour 0 unloads the marker, but the item stays among the marked items, which is why the
    // next marked item brings their count to 2.
    item->setColor(0);
    EXPECT_EQ(item->marker(), nullptr);
    EXPECT_EQ(window.shpMarker.Count(), 0);

    auto gone = newItem(sotDevice);
    gone->setColor(0xFF);
    EXPECT_EQ(context.colMarkedObjects.Count(), 2);
    // The marked items must not keep an item alive, or this release would not bring the count back
    // to 1.
    gone.reset(); // a released item leaves the marked items
    EXPECT_EQ(context.colMarkedObjects.Count(), 1);
}

// The tracker and labels are told only when the value differs from the control's present state, so
// hiding a hidden item passes nothing on.
TEST_F(ModelTest, VisibleReachesLabelsAndTrackerOnlyOnAChange) {
    auto item = newItem(sotDevice);
    item->AddLabelFromSerialString(QStringLiteral("<9>"));
    // The highlight gives the item a tracker whose calls can be watched; its own entries are
    // cleared next.
    item->setHighlight(1);
    window.trackerLog.clear();
    item->setVisible(false); // already hidden, as a new control is
    EXPECT_TRUE(window.trackerLog.isEmpty());
    item->setVisible(true);
    EXPECT_EQ(window.trackerLog, QStringList{QStringLiteral("Visible: True")});
    item->setVisible(false);
    EXPECT_FALSE(item->Labels.Item(1)->Control()->Visible());
    EXPECT_EQ(window.trackerLog.last(), QStringLiteral("Visible: False"));
}

// The item moves as one group, with 1 sending it to the back and 0 bringing it to the front. Its
// inner order must be the same after either.
TEST_F(ModelTest, ZOrderKeepsLabelsOverControlOverMarker) {
    auto item = newItem(sotDevice);
    auto other = newItem(sotDevice);
    item->AddLabelFromSerialString(QStringLiteral("<9>"));
    item->setColor(0xFF);
    for (vb::Integer position : {1, 0}) {
        SCOPED_TRACE(position);
        // The other item is sent the opposite way first, so the result cannot come from where it
        // happened to be.
        other->ZOrder(position == 1 ? 0 : 1);
        item->ZOrder(position);
        const double label = item->Labels.Item(1)->Control()->zValue();
        const double control = item->Control()->zValue();
        const double marker = item->marker()->zValue();
        EXPECT_GT(label, control);
        EXPECT_GT(control, marker);
        // At the back the group's topmost part, the label, must lie below the other control; in
        // front its lowest part, the marker, must lie above it. With the inner order checked, this
        // covers the whole group.
        if (position == 1) {
            EXPECT_LT(label, other->Control()->zValue());
        } else {
            EXPECT_GT(marker, other->Control()->zValue());
        }
    }
}

// An empty serial string adds no label, and the label list counts from 1. Adding an existing label
// makes a further one with the same text.
TEST_F(ModelTest, LabelsAndTheLabelList) {
    auto item = newItem(sotDevice);
    item->AddLabelFromSerialString(QString());
    EXPECT_EQ(item->Labels.Count(), 0);
    item->AddLabelFromSerialString(QStringLiteral("<9>%N<24>"));
    ASSERT_EQ(item->Labels.Count(), 1);
    auto *first = static_cast<fakes::FakeLabel *>(item->Labels.Item(1).get());
    EXPECT_EQ(first->text, QStringLiteral("<9>%N<24>"));
    EXPECT_FALSE(item->FontSizeChangeEnabled);
    item->AddLabel(*first);
    EXPECT_EQ(static_cast<fakes::FakeLabel *>(item->Labels.Item(2).get())->text, first->text);
    // The pointer leads into the item's own list, so it is not used again once the label is
    // removed.
    item->RemoveLabel(*first);
    EXPECT_EQ(item->Labels.Count(), 1);

    item->setSerialString(QStringLiteral("<9>")); // no framework device yet: only cached
    EXPECT_EQ(item->SerialString(), QStringLiteral("<9>"));
    EXPECT_EQ(item->RestoreSerialString(), QStringLiteral("<9>")); // the read failed, the cache stays

    // Done last, since no label can be made in this context afterwards.
    context.labels = nullptr;
    EXPECT_EQ(errorOf([&] { item->AddLabelFromSerialString(QStringLiteral("<1>")); }), vb::Err::NoSuchMember);
}

// The redraws are counted by ends, not by lines: a line with two ends on the item is redrawn
// twice, and one that does not touch it is left alone.
TEST_F(ModelTest, ConnectedLinesAreRedrawnForEachEndOnTheItem) {
    auto item = newItem(sotDevice);
    auto other = newItem(sotDevice);
    window.segments.push_back(std::make_unique<fakes::FakeSegment>(item->Control(), other->Control()));
    window.segments.push_back(std::make_unique<fakes::FakeSegment>(item->Control(), item->Control()));
    window.segments.push_back(std::make_unique<fakes::FakeSegment>(other->Control(), other->Control()));
    item->Refresh_Connected_Lines();
    EXPECT_EQ(window.segments[0]->redraws, 1);
    EXPECT_EQ(window.segments[1]->redraws, 2); // both ends on the item
    EXPECT_EQ(window.segments[2]->redraws, 0);
    EXPECT_TRUE(window.segments[0]->visible);

    // A window that is not a sheet window gets no redraws even for a line on its item. It is
    // declared before the item so that it outlives it.
    fakes::FakeWindow palette(QStringLiteral("palette"), false);
    auto onPalette = newItem(sotDevice, palette);
    palette.segments.push_back(std::make_unique<fakes::FakeSegment>(onPalette->Control(), nullptr));
    onPalette->Refresh_Connected_Lines();
    EXPECT_EQ(palette.segments[0]->redraws, 0);
}

// The first argument leaves the control loaded and the second says whether the object is dropped.
// In either case the item lets go of its control; the fast call also shows the parent and labels
// gone.
TEST_F(ModelTest, ClearUnloadsUnlessFastAndKeepsTheObjectWhenAsked) {
    auto item = newItem(sotDevice);
    item->AddLabelFromSerialString(QStringLiteral("<9>"));
    const int loaded = window.Image1.Count();
    const std::shared_ptr<ItemActual> actual = item->objActualPtr();
    item->Clear(true, false);
    EXPECT_EQ(window.Image1.Count(), loaded); // fast: the control stays
    EXPECT_EQ(item->Control(), nullptr);
    EXPECT_EQ(item->objActualPtr(), actual);
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_EQ(item->Labels.Count(), 0);

    auto other = newItem(sotDevice);
    other->Clear();
    // The second item had raised the count by one, so the full Clear has to bring it back to the
    // number taken before.
    EXPECT_EQ(window.Image1.Count(), loaded);
    EXPECT_EQ(other->objActualPtr(), nullptr);
}

} // namespace kvdesigntest
