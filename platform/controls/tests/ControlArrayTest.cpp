// Tests of control arrays: loading, unloading, the errors of both, what a new element
// takes over, and events arriving with the element's index.
#include "platform/controls/ControlArray.h"
#include "ControlsFixture.h"
#include "platform/controls/Image.h"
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
    control->setVisible(true);
    QGraphicsSceneMouseEvent event(type);
    event.setButton(button);
    event.setButtons(button);
    event.setModifiers(modifiers);
    event.setPos(twips);
    scene.sendEvent(control, &event);
}

} // namespace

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
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(images[3], first);
}

TEST_F(ControlsTest, NewElementTakesOverTheLowestElementHidden) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *model = images.Load(0);
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    model->setStretch(true);
    model->setPicture(picture);
    model->Move(30, 45, 480, 240);
    model->setVisible(true);
    Image *copy = images.Load(5);
    EXPECT_FALSE(copy->Visible());
    EXPECT_TRUE(copy->Stretch());
    EXPECT_EQ(copy->Picture(), picture);
    EXPECT_EQ(copy->geometry(), QRectF(30, 45, 480, 240));
    EXPECT_EQ(copy->Container(), workArea);
}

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
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0], (QVariantList{4, 2, 1, 30.0f, 45.0f}));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
}

TEST_F(ControlsTest, TheArrayHearsAnEventBeforeTheElementsOwnReceivers) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    Image *first = images.Load(1);
    QStringList heard;
    QObject::connect(first, &Control::MouseDown, [&] { heard << QStringLiteral("element"); });
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&] { heard << QStringLiteral("array"); });
    sendMouse(scene, first, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {});
    EXPECT_EQ(heard, (QStringList{QStringLiteral("array"), QStringLiteral("element")}));

    // An array's receiver that unloads the element ends the event there.
    Image *second = images.Load(2);
    int ownDowns = 0;
    QObject::connect(second, &Control::MouseDown, [&] { ++ownDowns; });
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&](int index) {
        if (index == 2)
            images.Unload(2);
    });
    sendMouse(scene, second, QEvent::GraphicsSceneMousePress, Qt::LeftButton, {}, {});
    EXPECT_FALSE(images.isLoaded(2));
    EXPECT_EQ(ownDowns, 0);
}

TEST_F(ControlsTest, AnElementSetAsideLeavesTheArrayUntilPutBack) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    images.Load(1);
    Image *kept = images.Load(4);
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
    kept->setVisible(false);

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
    Image *newcomer = images.Load(2);
    EXPECT_FALSE(images.putBack(kept));
    EXPECT_EQ(images[2], newcomer);
    EXPECT_EQ(kvtest::errorOf([&] { images.setAside(3); }), vb::Err::ControlArrayElementMissing);
    // Unloading a control set aside deletes it and leaves the array alone.
    QPointer<Image> watch(kept);
    UnloadControl(kept);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(images[2], newcomer);
}

} // namespace kvcontrolstest
