// Tests of control arrays: loading, unloading, the errors of both, what a new element
// takes over, and events arriving with the element's index.
#include "platform/controls/ControlArray.h"
#include "ControlsFixture.h"
#include "platform/controls/Image.h"
#include "testing/ShownText.h"
#include "testing/VbErrors.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <functional>

using kvtest::errorOf;
using namespace controls;

namespace kvcontrolstest {

namespace {

// A mouse event handed to a shown control as the scene hands one over.
void sendMouse(QGraphicsScene &scene, Control *control, QEvent::Type type, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers, QPointF twips) {
    // Elements load hidden, and a scene hands mouse events to visible items, so the control is
    // shown first. It stays shown afterwards: a test that depends on a hidden control must hide it
    // again itself.
    control->setVisible(true);
    QGraphicsSceneMouseEvent event(type);
    event.setButton(button);
    event.setButtons(button);
    event.setModifiers(modifiers);
    // The position is in the control's own coordinates. The event is sent straight to the control
    // without a search for the item under the mouse, so the point need not lie inside the control.
    event.setPos(twips);
    scene.sendEvent(control, &event);
}

// A new QImage holds undefined pixels until it is filled; filled, two such pictures compare equal
// by content, which the tests of taken-over pictures rely on.
QImage redPicture() {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

// Indexes may have gaps: with 3 and 7 loaded, Count is 2 and not the span of 5. Unloading 3 leaves
// 7 where it is, without renumbering, and an empty array answers -1 as its lower bound.
TEST_F(ControlsTest, LoadAndUnloadKeepTheIndexes) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    EXPECT_EQ(images.LBound(), -1);
    images.Load(3);
    images.Load(7);
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images.LBound(), 3);
    EXPECT_EQ(images.UBound(), 7);
    EXPECT_EQ(images[7]->Index(), 7);
    images.Unload(3);
    EXPECT_FALSE(images.isLoaded(3));
    EXPECT_EQ(images.indexes(), QList<int>{7});
}

TEST_F(ControlsTest, LoadAndUnloadErrors) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *first = images.Load(3);
    // Each action runs against the same array, which holds element 3 alone, so none may succeed or
    // the later rows would start from another state. 32768 is the first index past the upper
    // limit, -1 the first below the lower one.
    struct Case {
        const char *name;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"already loaded", [&] { images.Load(3); }, vb::Err::ObjectAlreadyLoaded},
        {"unload of a missing element", [&] { images.Unload(4); }, vb::Err::ControlArrayElementMissing},
        {"missing element", [&] { images.element(9); }, vb::Err::ControlArrayElementMissing},
        {"negative index", [&] { images.Load(-1); }, vb::Err::ControlArrayElementMissing},
        {"index beyond 32767", [&] { images.Load(32768); }, vb::Err::ControlArrayElementMissing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString description;
        EXPECT_EQ(errorOf(c.action, &description), c.error);
        EXPECT_FALSE(description.isEmpty());
    }
    // The refused calls must leave no trace: the count is still 1, and the second Load(3) has not
    // replaced the control that the first one made.
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(images[3], first);
}

TEST_F(ControlsTest, NewElementTakesOverTheLowestElementHidden) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *model = images.Load(0);
    const QImage picture = redPicture();
    model->setStretch(true);
    model->setPicture(picture);
    model->Move(30, 45, 480, 240);
    model->setToolTipText(QStringLiteral("<i>port</i> 2"));
    // The model is shown on purpose. Were it hidden, a copy that wrongly took over its visibility
    // would be hidden too, and the check below would prove nothing.
    model->setVisible(true);
    Image *copy = images.Load(5);
    EXPECT_FALSE(copy->Visible());
    EXPECT_TRUE(copy->Stretch());
    EXPECT_EQ(copy->Picture(), picture);
    EXPECT_EQ(copy->geometry(), QRectF(30, 45, 480, 240));
    EXPECT_EQ(copy->ToolTipText(), QStringLiteral("<i>port</i> 2"));
    // ToolTipText gives back the text as set, while toolTip is what Qt displays, and Qt may read
    // tags in it as rich text. The user must see the tags as plain characters, so both are
    // checked.
    EXPECT_EQ(kvtest::shownToolTip(copy->toolTip()).toStdString(), "<i>port</i> 2");
    EXPECT_EQ(copy->Container(), workArea);
}

// The container owns the controls, so deleting it deletes them behind the array's back. The array
// outlives both here and must drop its elements and its container; a later Load then has nowhere
// to put a control and raises ObjectNotSet.
TEST_F(ControlsTest, ElementsDeletedWithTheirContainerLeaveTheArray) {
    auto *box = new PictureBox(workArea);
    ControlArray<Image> images(QStringLiteral("Image1"), box);
    images.Load(1);
    images.Load(2);
    delete box;
    EXPECT_EQ(images.Count(), 0);
    EXPECT_EQ(images.container(), nullptr);
    EXPECT_EQ(kvtest::errorOf([&] { images.Load(1); }), vb::Err::ObjectNotSet);
}

TEST_F(ControlsTest, EventsArriveWithTheIndex) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(1);
    images.Load(4);
    QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
    QSignalSpy clicks(&images, &ControlArrayBase::DblClick);
    sendMouse(scene, images[4], QEvent::GraphicsSceneMousePress, Qt::RightButton, Qt::ShiftModifier,
              {30, 45});
    sendMouse(scene, images[1], QEvent::GraphicsSceneMouseDoubleClick, Qt::LeftButton, {}, {});
    // Both events have been sent by now, so a count of one also shows that the double click on
    // element 1 was not reported as a MouseDown as well.
    ASSERT_EQ(downs.size(), 1);
    // The arguments are the element's index 4, button 2 for the right one, shift state 1 for the
    // Shift key, then the position 30, 45 as floats.
    EXPECT_EQ(downs[0], (QVariantList{4, 2, 1, 30.0f, 45.0f}));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
}

TEST_F(ControlsTest, TheArrayHearsAnEventBeforeTheElementsOwnReceivers) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *first = images.Load(1);
    QStringList heard;
    // The element's receiver is connected before the array's, yet the array's must run first. The
    // order therefore comes from how the control hands on its event and not from the order of the
    // connections.
    QObject::connect(first, &Control::MouseDown, [&] { heard << QStringLiteral("element"); });
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&] { heard << QStringLiteral("array"); });
    sendMouse(scene, first, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {});
    EXPECT_EQ(heard, (QStringList{QStringLiteral("array"), QStringLiteral("element")}));

    // An array's receiver that unloads the element ends the event there.
    Image *second = images.Load(2);
    int ownDowns = 0;
    QObject::connect(second, &Control::MouseDown, [&] { ++ownDowns; });
    // The receiver takes just the index, as Qt lets a slot leave out trailing arguments. It
    // unloads the very element whose event is being delivered, so the control's code must not go
    // on to its own receivers after the array has been told.
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&](int index) {
        if (index == 2)
            images.Unload(2);
    });
    sendMouse(scene, second, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {});
    // From here on the pointer second must not be used, since its element was unloaded during the
    // event; the checks ask the array and the counter instead.
    EXPECT_FALSE(images.isLoaded(2));
    EXPECT_EQ(ownDowns, 0);
}

TEST_F(ControlsTest, AnElementSetAsideLeavesTheArrayUntilPutBack) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(1);
    Image *kept = images.Load(4);
    // Shown first, so that the hidden state checked after setAside is the work of setAside and not
    // left over from loading.
    kept->setVisible(true);
    EXPECT_EQ(images.setAside(4), kept);
    EXPECT_FALSE(kept->Visible());
    EXPECT_FALSE(images.isLoaded(4));
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(kept->array(), nullptr);
    EXPECT_EQ(kept->Container(), workArea);
    QSignalSpy asideDowns(&images, &ControlArrayBase::MouseDown);
    sendMouse(scene, kept, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {3, 5});
    EXPECT_EQ(asideDowns.size(), 0); // it belongs to no array meanwhile
    // Sending the mouse event made the control visible, so this restores the hidden state in which
    // setAside left it.
    kept->setVisible(false);

    // putBack is given no index: the control still knows that it was element 4 and returns there.
    // A second call finds the place taken, by the control itself, and answers false without
    // raising an error.
    EXPECT_TRUE(images.putBack(kept));
    EXPECT_EQ(images[4], kept);
    EXPECT_EQ(kept->array(), &images);
    EXPECT_FALSE(images.putBack(kept)); // it is loaded already
    QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
    sendMouse(scene, kept, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {3, 5});
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 4);
}

TEST_F(ControlsTest, AnElementSetAsideIsNotPutBackWhereItWouldDisplaceAnother) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    ControlArray<Image> others(QStringLiteral("Image2"), workArea);
    Image *kept = images.Load(2);
    images.setAside(2);
    EXPECT_FALSE(others.putBack(kept)); // not this array's element
    // Setting the element aside freed index 2, so a new element can be loaded there. putBack then
    // has to refuse, because accepting would push out the newcomer.
    Image *newcomer = images.Load(2);
    EXPECT_FALSE(images.putBack(kept));
    EXPECT_EQ(images[2], newcomer);
    EXPECT_EQ(kvtest::errorOf([&] { images.setAside(3); }), vb::Err::ControlArrayElementMissing);
    // Unloading a control set aside deletes it and leaves the array alone.
    QPointer<Image> watch(kept);
    // The control set aside still carries index 2, now used by the newcomer. Unloading must go by
    // the control and not by its index, or the wrong element would be deleted. The deletion is
    // immediate, as the QPointer checked next shows.
    UnloadControl(kept);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(images[2], newcomer);
}

TEST_F(ControlsTest, AnElementLoadedAsARecordIsLoadedAndGetsItsControlWhenAskedFor) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *model = images.Load(0);
    const QImage picture = redPicture();
    model->setPicture(picture);
    model->setBorderStyle(1);
    model->Move(30, 45, 90, 90);
    model->setTag(QStringLiteral("model"));
    // The record takes its place, size and tag from the lowest element, as a loaded control would,
    // but no Image is created. It counts as loaded in every other respect, so loading index 5
    // again fails by either call.
    const Element<Image> record = images.LoadRecord(5);
    EXPECT_TRUE(images.isLoaded(5));
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images.UBound(), 5);
    EXPECT_EQ(images.indexes(), (QList<int>{0, 5}));
    // madeElement looks without creating, whereas the subscript operator creates the control of a
    // record. Checks that a record is still a record must therefore use madeElement.
    EXPECT_EQ(images.madeElement(5), nullptr);
    EXPECT_EQ(record.geometry(), QRectF(30, 45, 90, 90));
    EXPECT_EQ(record.Tag(), QStringLiteral("model"));
    EXPECT_EQ(kvtest::errorOf([&] { images.Load(5); }), vb::Err::ObjectAlreadyLoaded);
    EXPECT_EQ(kvtest::errorOf([&] { images.LoadRecord(5); }), vb::Err::ObjectAlreadyLoaded);

    // Moved, tagged and hidden as a record: still no control.
    record.Move(300, 600);
    record.setTag(QStringLiteral("12"));
    record.setVisible(false);
    EXPECT_EQ(images.madeElement(5), nullptr);
    EXPECT_FALSE(record.Visible());
    EXPECT_EQ(images.geometryOf(5), QRectF(300, 600, 90, 90));

    // This access turns the record into a control. The control gets what the record was given,
    // place 300, 600 and tag 12, and from the model what the record never changed: size 90 by 90,
    // the picture and the border.
    Image *made = images[5];
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(record.madeControl(), made);
    EXPECT_EQ(record.control(), made);
    EXPECT_EQ(made->Index(), 5);
    EXPECT_EQ(made->array(), &images);
    EXPECT_EQ(made->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(made->Container(), workArea);
    EXPECT_EQ(made->geometry(), QRectF(300, 600, 90, 90));
    EXPECT_EQ(made->Tag(), QStringLiteral("12"));
    EXPECT_EQ(made->Picture(), picture);
    EXPECT_EQ(made->BorderStyle(), 1);
    EXPECT_FALSE(made->Visible());
    // The control takes the record's place at index 5 and is not added beside it, so the count
    // stays 2.
    EXPECT_EQ(images.Count(), 2);
    // The same element now: moving it moves the control.
    record.Move(150, 150);
    EXPECT_EQ(made->geometry(), QRectF(150, 150, 90, 90));
}

TEST_F(ControlsTest, ShowingARecordMakesItsControlAndDrawsIt) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *model = images.Load(0); // hidden, as a loaded element is
    model->Move(0, 0, 150, 150);
    model->setBorderStyle(1);
    // The record takes over the size of 150 twips and the border. At 15 twips a pixel, its place
    // at 300, 300 puts its top-left corner at pixel 20, 20, which is looked at before and after it
    // is shown.
    const Element<Image> record = images.LoadRecord(2);
    record.Move(300, 300);
    const QImage before = render();
    // Something visible needs a control to paint it, so showing a record creates one, while hiding
    // it or moving it does not.
    record.setVisible(true);
    ASSERT_NE(record.madeControl(), nullptr);
    EXPECT_TRUE(record.Visible());
    const QImage after = render();
    EXPECT_NE(before, after);
    EXPECT_EQ(after.pixelColor(20, 20), QColor(Qt::black)); // its border, at 300 twips
    EXPECT_EQ(before.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(ControlsTest, RecordsUnloadAndGoWithTheirContainer) {
    auto *box = new PictureBox(workArea);
    ControlArray<Image> images(QStringLiteral("Image1"), box);
    images.Load(1);
    const Element<Image> record = images.LoadRecord(4);
    images.LoadRecord(6);
    images.Unload(6);
    EXPECT_FALSE(images.isLoaded(6));
    EXPECT_EQ(images.UBound(), 4);
    EXPECT_EQ(images.Count(), 2);
    // Unloading through the reference has the same effect as unloading through the array. The
    // reference itself stays usable and reports that it is no longer loaded, while the array
    // raises an error for the index.
    record.Unload();
    EXPECT_FALSE(record.isLoaded());
    EXPECT_EQ(images.indexes(), QList<int>{1});
    EXPECT_EQ(kvtest::errorOf([&] { images.Unload(4); }), vb::Err::ControlArrayElementMissing);
    EXPECT_EQ(kvtest::errorOf([&] { images.geometryOf(4); }), vb::Err::ControlArrayElementMissing);
    // An element still a record goes with its container, as the controls go.
    const Element<Image> kept = images.LoadRecord(7);
    delete box;
    EXPECT_EQ(images.Count(), 0);
    EXPECT_FALSE(kept.isLoaded());
    EXPECT_EQ(kept.control(), nullptr);
}

// Controls, records and reserved indexes side by side: each answers as what it is, a
// record is no reserved index to give back, and an array that goes leaves only its
// controls, which stay with their container.
TEST_F(ControlsTest, RecordsReservedIndexesAndControlsStayApart) {
    // Created on the heap so that the test can delete the array while its container, and so its
    // control, lives on.
    auto *images = new ControlArray<Image>(QStringLiteral("Image1"), workArea);
    const Element<Image> first = images->LoadRecord(0);
    images->reserveIndex(1);
    Image *control = images->Load(2);
    const Element<Image> record = images->LoadRecord(3);
    // The record at 0 and the reserved index 1 are lower, but neither has a control, so the
    // template is the control at 2.
    EXPECT_EQ(images->templateControl(), control);
    EXPECT_EQ(images->indexes(), (QList<int>{0, 1, 2, 3}));
    for (int index : {0, 1, 3})
        EXPECT_EQ(images->madeElement(index), nullptr) << index;
    EXPECT_EQ(images->madeElement(2), control);
    EXPECT_EQ(kvtest::errorOf([&] { images->geometryOf(1); }), vb::Err::ControlArrayElementMissing);
    // freeIndex gives back reserved indexes alone: called on the record at 3 it changes nothing,
    // called on 1 it frees the index. With record 3 then unloaded, 0 and 2 remain, hence a count
    // of 2.
    images->freeIndex(3);
    EXPECT_TRUE(record.isLoaded());
    images->freeIndex(1);
    EXPECT_FALSE(images->isLoaded(1));
    record.Unload();
    EXPECT_EQ(images->UBound(), 2);
    EXPECT_EQ(images->Count(), 2);
    const QPointer<Image> kept(control);
    delete images;
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->array(), nullptr);
    // This reference outlives its array. It must notice that the array is gone and answer false
    // instead of reaching into it.
    EXPECT_FALSE(first.isLoaded());
}

TEST_F(ControlsTest, ARecordRefusesWhatAControlRefuses) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(0)->Move(0, 0, 90, 90);
    const Element<Image> record = images.LoadRecord(3);
    // A NaN cannot be a position, and a record must raise the same Overflow error at once, rather
    // than store the value and fail later when its control is made.
    EXPECT_EQ(kvtest::errorOf([&] { record.Move(qQNaN(), 0); }), vb::Err::Overflow);
    EXPECT_EQ(kvtest::errorOf([&] { images.LoadRecord(-1); }), vb::Err::ControlArrayElementMissing);
    images.setGeometryOf(3, QRectF(10, 20, -5, 30)); // a negative size is kept as zero
    EXPECT_EQ(record.geometry(), QRectF(10, 20, 0, 30));
    // A control loaded when the lowest element is a record takes its place and tag.
    ControlArray<Image> others(QStringLiteral("Image2"), workArea);
    const Element<Image> lowest = others.LoadRecord(1);
    lowest.Move(60, 75);
    lowest.setTag(QStringLiteral("first"));
    // No control exists in this array yet, so the new one has to copy from the record at 1.
    // Reading the record must not turn it into a control, which the last check confirms.
    Image *next = others.Load(2);
    EXPECT_EQ(next->geometry().topLeft(), QPointF(60, 75));
    EXPECT_EQ(next->Tag(), QStringLiteral("first"));
    EXPECT_EQ(others.madeElement(1), nullptr);
}

TEST_F(ControlsTest, AReferenceComparesWithAControlAsWithAReferenceToIt) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(0)->Move(0, 0, 90, 90);
    Image *loaded = images.Load(1);
    const Element<Image> record = images.LoadRecord(2), made = images.LoadRecord(3),
                         gone = images.LoadRecord(4);
    // Without this the element at 3 would still be a record and madeElement(3) would be null, so
    // the row for its control below would merely repeat the row for none.
    made.setVisible(true); // made into its control
    gone.Unload();
    Image alone(workArea);
    const struct {
        const char *name;
        ControlRef ref;
    } refs[] = {{"nothing", ControlRef()},     {"a control", ControlRef(loaded)},
                {"a record", record},          {"an element made", made},
                {"an element unloaded", gone}, {"a control in no array", &alone}};
    const struct {
        const char *name;
        const Control *control;
    } controls[] = {{"none", nullptr},
                    {"the loaded control", loaded},
                    {"the element's control", images.madeElement(3)},
                    {"the lowest control", images.madeElement(0)},
                    {"a control in no array", &alone}};
    for (const auto &r : refs)
        for (const auto &c : controls) {
            SCOPED_TRACE(std::string(r.name) + " against " + c.name);
            // Comparing directly with a control must give the same answer as wrapping the control
            // in a reference first. The 6 references against 5 controls make 30 pairs. The cast is
            // needed because a reference is built from a non-const control.
            EXPECT_EQ(r.ref == c.control, r.ref == ControlRef(const_cast<Control *>(c.control)));
        }
    // The loop proves agreement alone and would pass if both comparisons were wrong in the same
    // way, so these two fix answers that must be true.
    EXPECT_TRUE(ControlRef(made) == images.madeElement(3));
    EXPECT_TRUE(ControlRef() == nullptr);
}

TEST_F(ControlsTest, AReferenceStandsForItsControlOrRecordUntilUnloaded) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(0)->Move(0, 0, 90, 90);
    Image *control = images.Load(1);
    const ControlRef toControl(control), toRecord(images.LoadRecord(2));
    EXPECT_TRUE(toControl);
    EXPECT_TRUE(toRecord);
    EXPECT_EQ(toRecord.array(), &images);
    EXPECT_EQ(toRecord.Index(), 2);
    EXPECT_EQ(toControl.Index(), 1);
    EXPECT_FALSE(toRecord == toControl);
    EXPECT_EQ(toControl, control);
    // Stays a record to the end, so that the index list after the unloading, 0 and 3, shows that
    // just the two elements meant were removed.
    images.LoadRecord(3);

    // Moved and hidden as a record; its place is read without a control.
    toRecord.Move(300, 600);
    toRecord.setVisible(false);
    EXPECT_EQ(toRecord.madeControl(), nullptr);
    EXPECT_FALSE(toRecord.Visible());
    EXPECT_EQ(toRecord.geometry(), QRectF(300, 600, 90, 90));
    // Width comes from the lowest element, 90, and Left from the move, 300, which gives 390 while
    // no control exists yet.
    EXPECT_DOUBLE_EQ(toRecord.Left() + toRecord.Width(), 390);

    // Shown, it gets its control, and stands for it.
    toRecord.setVisible(true);
    Image *made = images.Item(2);
    EXPECT_EQ(toRecord.madeControl(), made);
    EXPECT_TRUE(toRecord.Visible());
    EXPECT_EQ(made->geometry(), QRectF(300, 600, 90, 90));
    // A reference made while the element was a record equals the control made later, and in both
    // directions, so references kept by callers stay valid across that change.
    EXPECT_EQ(toRecord, made);
    EXPECT_EQ(ControlRef(made), toRecord);

    // Unloaded, either reads as nothing, and two such compare equal as nothing does.
    toRecord.Unload();
    toControl.Unload();
    EXPECT_FALSE(toRecord);
    EXPECT_FALSE(toControl);
    EXPECT_EQ(toRecord.control(), nullptr);
    // After unloading, reading the place gives an empty rectangle and raises no error, so a caller
    // may ask a stale reference without testing it first.
    EXPECT_EQ(toRecord.geometry(), QRectF());
    EXPECT_EQ(toRecord, ControlRef());
    EXPECT_EQ(images.indexes(), (QList<int>{0, 3}));
    // A control in no array is deleted.
    const ControlRef loose(new Image(workArea));
    loose.Unload();
    EXPECT_FALSE(loose);
}

TEST_F(ControlsTest, AReferenceMovesItsElementAndKeepsItsSize) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(0)->Move(0, 0, 90, 60);
    // A reference is an array and an index, so the one to index 4 can be made before that index is
    // reserved a few lines below.
    const Element<Image> record = images.LoadRecord(1), made = images.LoadRecord(2),
                         gone = images.LoadRecord(3), reserved(&images, 4);
    made.setVisible(true); // made into its control
    gone.Unload();
    images.reserveIndex(4); // an index without a control or record of its own
    const struct {
        const char *name;
        ControlRef ref;
        QRectF after; // of the move to 300, 450
        int error;
    } cases[] = {{"a record", record, QRectF(300, 450, 90, 60), 0},
                 {"an element made", made, QRectF(300, 450, 90, 60), 0},
                 {"an element unloaded", gone, QRectF(), 0},
                 {"a reserved index", reserved, QRectF(), vb::Err::ControlArrayElementMissing}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An expected error of 0 means that the call must raise none. A move of an unloaded
        // element is silently ignored, whereas a reserved index, which is in use but has nothing
        // to move, raises ControlArrayElementMissing.
        EXPECT_EQ(errorOf([&] { c.ref.Move(300, 450); }), c.error);
        EXPECT_EQ(errorOf([&] { c.ref.geometry(); }), c.error);
        // Where an error is expected, reading the geometry would raise it again, this time outside
        // errorOf, and break off the test.
        if (c.error == 0) {
            EXPECT_EQ(c.ref.geometry(), c.after);
        }
    }
    EXPECT_EQ(images.madeElement(1), nullptr) << "a record stays a record";
    // Asks the control itself and not the reference, to show that the move reached it: the place
    // is new, and the size of 90 by 60 is kept although Move was given none.
    EXPECT_EQ(images.Item(2)->geometry(), QRectF(300, 450, 90, 60));
}

} // namespace kvcontrolstest
