// Tests of an item's geometry: the forms of Move and their limits, bad values, zoom,
// resizing, the aspect ratio, centring, the grid snap and the extents with labels.
#include "ModelFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/Image.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <limits>

namespace kvdesigntest {

namespace {
// Reads the rectangle from the control itself, so a zoomed item gives its scaled position and
// size.
QRectF geometryOf(const cScreenObject &item) {
    return item.Control()->geometry();
}

// The size in pixels matters only for its ratio, which the item takes as its aspect; 48 by 32
// gives 1.5.
std::shared_ptr<cItemPicture> pictureOf(int width, int height) {
    auto picture = std::make_shared<cItemPicture>();
    picture->setPicture(filledPicture(width, height, Qt::darkGreen));
    return picture;
}
} // namespace

// Values left out keep what the control has. The work area here is 12000 by 9000, so an item 600
// wide goes no further right than 11400. At a width of 13000 the right limit is 12000 - 13000 =
// -1000, and it wins over the limit at 0.
TEST_F(ModelTest, MoveTakesOneToFourValuesAndKeepsTheItemInside) {
    struct Case {
        const char *name;
        QVariantList loc;
        QRectF expected;
    } cases[] = {
        {"left only", {2000}, QRectF(2000, 1000, 600, 450)},
        {"left and top", {2000, 3000}, QRectF(2000, 3000, 600, 450)},
        {"with width", {2000, 3000, 900}, QRectF(2000, 3000, 900, 450)},
        {"all four", {2000, 3000, 900, 700}, QRectF(2000, 3000, 900, 700)},
        {"below 0", {-50, -10}, QRectF(0, 0, 600, 450)},
        {"beyond the work area", {11900, 8800}, QRectF(11400, 8550, 600, 450)},
        {"wider than the work area", {100, 100, 13000, 500}, QRectF(-1000, 100, 13000, 500)},
        {"numbers as texts",
         {QStringLiteral("2000"), QStringLiteral(" 3000 ")},
         QRectF(2000, 3000, 600, 450)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = newItem(sotDevice);
        // The start is set on the control directly, so the outcome depends on one call of the
        // item's own Move.
        item->Control()->Move(1000, 1000, 600, 450);
        item->Move(c.loc);
        EXPECT_EQ(geometryOf(*item), c.expected);
    }
}

// The values must be checked before the first is applied: in the case with the infinite width,
// left and top are good, yet they must not move the item either. The number of values is an
// invalid call, a text that is no number a type mismatch, and a number outside a Single an
// overflow.
TEST_F(ModelTest, MoveRefusesBadValuesAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        QVariantList loc;
        int error;
    } cases[] = {
        {"no value", {}, vb::Err::InvalidCall},
        {"five values", {1, 2, 3, 4, 5}, vb::Err::InvalidCall},
        {"not a number", {nan, 100}, vb::Err::Overflow},
        {"infinite width", {100, 100, std::numeric_limits<double>::infinity()}, vb::Err::Overflow},
        {"a text", {QStringLiteral("abc")}, vb::Err::TypeMismatch},
        {"beyond a Single", {1e300}, vb::Err::Overflow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = newItem(sotDevice);
        item->Control()->Move(1000, 1000, 600, 450);
        QString description;
        EXPECT_EQ(errorOf([&] { item->Move(c.loc); }, &description), c.error);
        // The fixed description belongs to a wrong number of values only.
        if (c.error == vb::Err::InvalidCall) {
            EXPECT_EQ(description, QStringLiteral("Invalid parameters on cScreenObject.Move"));
        }
        EXPECT_EQ(geometryOf(*item), QRectF(1000, 1000, 600, 450));
    }
    // The single setters and Center refuse such numbers with the same error as Move.
    auto item = newItem(sotDevice);
    EXPECT_EQ(errorOf([&] { item->setLeft(std::numeric_limits<float>::quiet_NaN()); }), vb::Err::Overflow);
    EXPECT_EQ(errorOf([&] { item->Center(std::numeric_limits<float>::infinity(), 0); }), vb::Err::Overflow);
}

TEST_F(ModelTest, ZoomScalesTheControlAndItsLabelsButNotTheFrameworkObject) {
    auto item = newItem(sotDevice);
    auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
    // The item needs a framework device here, or there would be no screen fields for Move to write
    // and for a zoom to leave alone.
    surrogate->setKFWDevice(sampleDevice());
    item->AddLabelFromSerialString(QStringLiteral("<9>"));
    item->Move({1000, 2000, 600, 400});
    EXPECT_EQ(surrogate->RestoreLeft(), 1000);
    // Taken after the Move, whose own writing would otherwise show up as a change made by the
    // zoom.
    sheet->Checkpoint();

    item->setZoomFactor(2);
    EXPECT_EQ(geometryOf(*item), QRectF(2000, 4000, 1200, 800));
    EXPECT_EQ(static_cast<fakes::FakeLabel *>(item->Labels.Item(1).get())->zoom, 2);
    EXPECT_EQ(item->zoomFactor(), 2);
    EXPECT_FALSE(sheet->DirtySinceCheckpoint()); // a zoom does not rewrite the screen fields

    item->setZoomFactor(0); // read as 1
    EXPECT_EQ(geometryOf(*item), QRectF(1000, 2000, 600, 400));
    // A refused factor must leave the old one in force, here the 1 that 0 was read as.
    EXPECT_EQ(errorOf([&] { item->setZoomFactor(std::numeric_limits<float>::quiet_NaN()); }),
              vb::Err::Overflow);
    EXPECT_EQ(item->zoomFactor(), 1);
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

// The item takes over its window's zoom as a starting factor and then keeps its own; an item
// without a window starts at 1.
TEST_F(ModelTest, ZoomOfTheWindowIsReadOnceAndZeroCountsAsOne) {
    window.zoom = 0;
    auto item = newItem(sotDevice);
    EXPECT_EQ(item->zoomFactor(), 1);
    window.zoom = 1.4f;
    EXPECT_EQ(item->zoomFactor(), 1); // cached
    cScreenObject orphan(context);
    EXPECT_EQ(orphan.zoomFactor(), 1);

    window.zoom = 1.4f;
    auto zoomed = newItem(sotDevice);
    zoomed->Move({1400, 1400, 700, 700}); // placed at the window's zoom
    // The control is scaled by the ratio of the new factor to the old, 2.8 / 1.4 = 2, not by the
    // new factor itself, so 1400 becomes 2800 and 700 becomes 1400.
    zoomed->setZoomFactor(2.8f);
    EXPECT_EQ(geometryOf(*zoomed), QRectF(2800, 2800, 1400, 1400));
}

// The default height is 32 pixels * 15 units * 1.4 = 672, and the width 672 * 48 / 32 = 1008. The
// centre stays at 3000 + 900 / 2 = 3450. The checks allow a small difference because 1.4 has no
// exact Single.
TEST_F(ModelTest, ResizeKeepsTheCentre) {
    window.zoom = 1.4f;
    auto item = newItem(sotDevice);
    item->setItemPicture(pictureOf(48, 32));
    item->Control()->Move(3000, 3000, 900, 900);
    item->Resize(0); // the default size: 32 pixels high at the zoom, the picture's aspect
    EXPECT_NEAR(item->Height(), 672, 0.01);
    EXPECT_NEAR(item->Width(), 1008, 0.01);
    EXPECT_NEAR(item->CenterX(), 3450, 0.01);
    EXPECT_NEAR(item->CenterY(), 3450, 0.01);
    // 0.75 * 1008 = 756.
    item->Resize(0.75f);
    EXPECT_NEAR(item->Width(), 756, 0.01);
    EXPECT_NEAR(item->CenterY(), 3450, 0.01);
}

// The smaller side is worked out from the larger with the aspect 1.5: 900 by 900 keeps its width
// and gets the height 900 / 1.5 = 600, while 400 by 900 keeps its height and gets the width 900 *
// 1.5 = 1350.
TEST_F(ModelTest, ResetAspectRatioKeepsTheLargerSide) {
    struct Case {
        const char *name;
        QSizeF before;
        QSizeF after;
    } cases[] = {
        {"square", {900, 900}, {900, 600}},
        {"taller than wide", {400, 900}, {1350, 900}},
        {"already right", {600, 400}, {600, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = newItem(sotDevice);
        item->setItemPicture(pictureOf(48, 32));
        item->Control()->Move(0, 0, c.before.width(), c.before.height());
        item->ResetAspectRatio();
        EXPECT_EQ(geometryOf(*item).size(), c.after);
    }
    auto bare = newItem(sotDevice); // no picture: nothing to keep
    bare->Control()->Move(0, 0, 700, 300);
    bare->ResetAspectRatio();
    EXPECT_EQ(geometryOf(*bare).size(), QSizeF(700, 300));
    // An aspect of 0 stands for an item without a picture and must not be used as a ratio.
    EXPECT_EQ(bare->OriginalAspect(), 0);
}

// The corner is the centre less half the size: 100 - 300 lies below 0 and becomes 0, while 5007 -
// 300 = 4707 stays as it is although the grid setting is on.
TEST_F(ModelTest, CenterClampsAndNeverSnaps) {
    kv::settings().snapGrid = true;
    auto item = newItem(sotDevice);
    item->Control()->Move(0, 0, 600, 450);
    item->Center(100, 100);
    EXPECT_EQ(geometryOf(*item), QRectF(0, 0, 600, 450));
    item->Center(5007, 4000);
    EXPECT_EQ(geometryOf(*item), QRectF(4707, 3775, 600, 450));
}

// It is the centre that snaps, not the corner, and only with the setting on and in a sheet window.
// The step g is 8 pixels * 15 units * zoom 1.5 = 180, so the centre lands on 6 * 180 = 1080.
TEST_F(ModelTest, MovesOnASheetWindowSnapToTheGrid) {
    kv::settings().gridSize = 8;
    window.zoom = 1.5f;
    struct Case {
        const char *name;
        bool snap;
        bool sheetWindow;
        double centre;
    } cases[] = {
        {"snapping", true, true, 1080}, // g = 180: 1000 + 7.5 + 90 = 1097.5 -> 1098 \ 180 = 6
        {"not snapping", false, true, 1000},
        {"on a palette", true, false, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::settings().snapGrid = c.snap;
        window.sheetWindow = c.sheetWindow;
        auto item = newItem(sotDevice);
        // With a side of 600, a move to 700 puts the unsnapped centre at exactly 1000.
        item->Control()->Move(0, 0, 600, 600);
        item->Move({700, 700});
        EXPECT_EQ(item->CenterX(), c.centre);
        EXPECT_EQ(item->CenterY(), c.centre);
        item->setCenterX(1000); // a centre given alone is placed on the grid too
        EXPECT_EQ(item->CenterX(), c.centre);
    }
}

// Without labels the extents are the control's own edges, here 1000 + 450 = 1450 at the bottom. A
// label below the item may push out the bottom only.
TEST_F(ModelTest, ExtentsTakeInTheLabels) {
    auto item = newItem(sotDevice);
    item->Control()->Move(1000, 1000, 600, 450);
    EXPECT_EQ(item->HighExtentY(), 1450);
    item->AddLabelFromSerialString(QStringLiteral("<9>"));
    item->Move({1000, 1000}); // places the label below the item (fakes::FakeLabel)
    EXPECT_EQ(item->LowExtentX(), 1000);
    EXPECT_EQ(item->LowExtentY(), 1000);
    EXPECT_EQ(item->HighExtentX(), 1600);
    // Only the direction is checked, as the label's height is a matter of the fake.
    EXPECT_GT(item->HighExtentY(), 1450);
}

} // namespace kvdesigntest
