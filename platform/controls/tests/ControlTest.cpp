// Tests of the members every control shares: place and size, keys, stacking order,
// container, tag, tool tip, the screen's twips per pixel and the window's activation.
#include "ControlsFixture.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Shape.h"
#include "testing/ShownText.h"
#include "testing/VbErrors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsRectItem>

#include <cmath>
#include <functional>
#include <limits>

using kvtest::errorOf;
using namespace controls;

namespace kvcontrolstest {

// Arguments left out of Move keep their present value, and the single setters change one value
// each. A negative position is kept as given, such as a top of -45, while a negative width or
// height becomes 0.
TEST_F(ControlsTest, MoveChangesWhatItIsGiven) {
    struct Case {
        const char *name;
        // The call goes through the base class, so the cases use only what every control shares;
        // Image merely serves as a concrete control.
        std::function<void(Control &)> move;
        QRectF expected;
    } cases[] = {
        {"left", [](Control &c) { c.Move(500); }, QRectF(500, 200, 300, 400)},
        {"left, top", [](Control &c) { c.Move(500, 600); }, QRectF(500, 600, 300, 400)},
        {"left, top, width", [](Control &c) { c.Move(500, 600, 700); }, QRectF(500, 600, 700, 400)},
        {"all four", [](Control &c) { c.Move(500, 600, 700, 800); }, QRectF(500, 600, 700, 800)},
        {"Width let", [](Control &c) { c.setWidth(90); }, QRectF(100, 200, 90, 400)},
        {"Top let", [](Control &c) { c.setTop(-45); }, QRectF(100, -45, 300, 400)},
        {"negative size kept as 0", [](Control &c) { c.Move(1, 2, -5, -6); }, QRectF(1, 2, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh image at the same rectangle, so a value left unchanged can
        // be told from one set by an earlier case.
        Image image(workArea);
        image.Move(100, 200, 300, 400);
        c.move(image);
        EXPECT_EQ(image.geometry(), c.expected);
        EXPECT_EQ(image.Left(), c.expected.left());
        EXPECT_EQ(image.Height(), c.expected.height());
    }
}

// Infinities are refused with the same error as NaN. In the second call the first two arguments
// are good and only the width is not; the left edge must still be 100 afterwards, so the values
// have to be checked before the first of them is applied.
TEST_F(ControlsTest, NotANumberIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Image image(workArea);
    image.Move(100, 200, 300, 400);
    EXPECT_EQ(errorOf([&] { image.Move(nan); }), vb::Err::Overflow);
    EXPECT_EQ(errorOf([&] { image.Move(1, 2, inf); }), vb::Err::Overflow);
    EXPECT_EQ(errorOf([&] { image.setHeight(-inf); }), vb::Err::Overflow);
    EXPECT_EQ(image.geometry(), QRectF(100, 200, 300, 400));
}

// The key is built from the type and the index, not from the array's name: the array "shpMarker"
// gives "Shape0". "Image12" is likewise type Image with index 12, although the array happens to be
// called "Image1".
TEST_F(ControlsTest, KeyIsTypeNameAndIndex) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    ControlArray<Shape> shapes(QStringLiteral("shpMarker"), workArea);
    // Index 12 is loaded without 0 to 11 before it, so an index is a label for the element and not
    // its position.
    EXPECT_EQ(images.Load(12)->Key(), QStringLiteral("Image12"));
    EXPECT_EQ(shapes.Load(0)->Key(), QStringLiteral("Shape0"));
    // The array's name is kept as the object name, which its elements therefore share.
    EXPECT_EQ(images[12]->objectName(), QStringLiteral("Image1"));
    // A control outside any array counts as index 0, so its key equals that of element 0 in an
    // array of the same type.
    Image alone(workArea);
    EXPECT_EQ(alone.Key(), QStringLiteral("Image0"));
}

TEST_F(ControlsTest, CommonProperties) {
    Image image(workArea);
    EXPECT_EQ(image.Container(), workArea);
    image.setTag(QStringLiteral("Image4"));
    image.setToolTipText(QStringLiteral("<b>router</b> 1"));
    image.setVisible(false);
    EXPECT_EQ(image.Tag(), QStringLiteral("Image4"));
    EXPECT_EQ(image.ToolTipText(), QStringLiteral("<b>router</b> 1"));
    // Qt takes a tool tip that looks like markup for rich text. The property returns the text as
    // it was set, while the tip handed to Qt must be in a form that still shows the tags as plain
    // characters.
    EXPECT_EQ(kvtest::shownToolTip(image.toolTip()).toStdString(), "<b>router</b> 1") << "shown as written";
    EXPECT_FALSE(image.Visible());

    PictureBox other;
    scene.addItem(&other);
    image.setContainer(&other);
    EXPECT_EQ(image.Container(), &other);
    // A graphics item deletes its children when it is destroyed. The box was declared after the
    // image and so is destroyed first; it would then delete an image that lives on the stack.
    image.setContainer(workArea); // back, before other goes
}

// The control on top at a point of the work area.
Control *topAt(QGraphicsScene &scene, QPointF twips) {
    // The scene lists the items at a point from the topmost down, so the first match is the one in
    // front. Picture boxes are passed over because the work area is itself a control and lies
    // under every point; null means that nothing else is there.
    for (QGraphicsItem *item : scene.items(twips))
        if (auto *c = dynamic_cast<Control *>(item); c && c->type() != Control::PictureBoxType)
            return c;
    return nullptr;
}

// ZOrder(0) brings to the front and ZOrder(1) sends to the back. From back to front the order goes
// 0 1 2, then 2 0 1, then 2 1 0, and after the last two calls 1 0 2.
TEST_F(ControlsTest, ZOrderBringsToFrontAndSendsToBack) {
    ControlArray<Image> images(QStringLiteral("Image1"), workArea);
    for (int i = 0; i < 3; ++i) {
        Image *image = images.Load(i);
        image->Move(0, 0, 600, 600);
        // The scene's list leaves out hidden items, so an image that is not visible could not be
        // found on top.
        image->setVisible(true);
        image->ZOrder(0);
    }
    const QPointF middle(300, 300);
    EXPECT_EQ(topAt(scene, middle), images[2]);
    images[2]->ZOrder(1);
    EXPECT_EQ(topAt(scene, middle), images[1]);
    images[0]->ZOrder(0);
    EXPECT_EQ(topAt(scene, middle), images[0]);
    images[0]->ZOrder(1);
    images[1]->ZOrder(1);
    EXPECT_EQ(topAt(scene, middle), images[2]);
}

// An item inside a control that notes the activation events it is given.
class ActivationProbe : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    // Holds only activation and deactivation events, so an empty list means that neither arrived,
    // whatever else the item was sent.
    QList<QEvent::Type> seen;

protected:
    // The event is noted and then handled as usual, so the probe does not alter how the scene
    // behaves.
    bool sceneEvent(QEvent *event) override {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            seen.append(event->type());
        return QGraphicsRectItem::sceneEvent(event);
    }
};

TEST_F(ControlsTest, AWindowsActivationReachesTheSceneAndTheFocusButNoItemInsideAControl) {
    auto *inside = new ActivationProbe(QRectF(0, 0, 150, 150), workArea);
    // An item that is not focusable ignores setFocus, and the focus checks below would fail at the
    // first step.
    workArea->setFlag(QGraphicsItem::ItemIsFocusable);
    const struct {
        const char *name;
        QEvent::Type event;
        bool active;
    } steps[] = {
        {"the window becomes active", QEvent::WindowActivate, true},
        {"another window becomes active", QEvent::WindowDeactivate, false},
        {"the window is active again", QEvent::WindowActivate, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QEvent event(step.event);
        QCoreApplication::sendEvent(&scene, &event); // as the scene's view passes it on
        EXPECT_EQ(scene.isActive(), step.active);
        if (step.active)
            workArea->setFocus();                     // as a press on the work area gives it
        EXPECT_EQ(workArea->hasFocus(), step.active); // keys reach the control only then
        EXPECT_TRUE(inside->seen.isEmpty());
    }
}

// The two directions are limited separately, and 0 as well as a negative number becomes 1. Since
// pixels come from dividing twips by this value, it must never be 0.
TEST_F(ControlsTest, TwipsPerPixelBelowOneCountsAsOne) {
    win::setTwipsPerPixel(0, -3);
    EXPECT_EQ(win::TwipsPerPixelX(), 1);
    EXPECT_EQ(win::TwipsPerPixelY(), 1);
    win::setTwipsPerPixel(12, 20);
    EXPECT_EQ(win::TwipsPerPixelX(), 12);
    EXPECT_EQ(win::TwipsPerPixelY(), 20);
    // The value is kept outside the fixture and outlives this test, so the usual 15 is put back.
    win::setTwipsPerPixel(15, 15);
}

} // namespace kvcontrolstest
