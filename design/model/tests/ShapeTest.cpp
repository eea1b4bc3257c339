// Tests of freeform shapes and free pictures on their records: what a save writes (only
// what changed, unzoomed), what a restore shows, and zooming from where the user left a
// shape.
#include "platform/controls/Shape.h"
#include "ModelFixture.h"
#include "design/model/cFreePic.h"
#include "design/model/cItemPicture.h"
#include "design/model/cShape.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Image.h"
#include "platform/controls/Line.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"

namespace kvdesigntest {

// Both helpers work on the fixture's sheet, so a shape under test reads and writes real records,
// and the sheet can report whether a save touched them.
class ShapeTest : public ModelTest {
protected:
    // Makes a record that no cShape has written, so a restore can be tested against property
    // values chosen by the test.
    kvf::ForeignObjectPtr newDrawingRecord() {
        return sheet
            ->ForeignTable(QStringLiteral("DrawingObjects"), QString(), QStringLiteral("DrawingObjectID"))
            .Create();
    }
    // Reads through the shape's own record, so the shape must have one by now: call this after a
    // save that made it or after setKfwShape. Values come back as text, and a property that was
    // not written compares equal to an empty string.
    QString stored(const cShape &shape, const char *name) const {
        return shape.kfwShape()->GetProperty(QLatin1String(name));
    }
};

// A line keeps its two ends, each divided by the zoom, while the properties that belong to a box
// or its fill stay empty. Left and Top are written as well and here equal the first end.
TEST_F(ShapeTest, ALineSavedAtZoomTwoStoresItsUnzoomedEndsAndNoBox) {
    auto *line = new controls::Line(window.picWorkarea);
    line->setLine(QLineF(100, 100, 400, 300));
    line->setBorderColor(Qt::blue);
    cShape shape;
    shape.setZoomFactor(2); // drawn on a window at zoom 2
    shape.setMyShape(line, &window);
    shape.Save();
    // Stops the test if the save made no record, because stored() would otherwise dereference a
    // null pointer.
    ASSERT_TRUE(shape.kfwShape());
    // At zoom 2 the ends 100, 100 and 400, 300 become 50, 50 and 200, 150. Type -1 marks a line,
    // where a shape stores its shape number. Colours are stored with blue in the high byte, so
    // pure blue is 255 * 65536 = 16711680.
    const struct {
        const char *name;
        const char *value;
    } expected[] = {{"CollectionKey", "1"},
                    {"Type", "-1"},
                    {"Left", "50"},
                    {"Top", "50"},
                    {"X1", "50"},
                    {"Y1", "50"},
                    {"X2", "200"},
                    {"Y2", "150"},
                    {"LineStyle", "1"},
                    {"LineWidth", "1"},
                    {"LineColor", "16711680"},
                    {"Width", ""},
                    {"Height", ""},
                    {"FillColor", ""},
                    {"UseFill", ""}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(stored(shape, e.name), QLatin1String(e.value));
    }

    // The first save wrote many properties, so the mark is set after it. A clean sheet then shows
    // that the second save compared its values with the record before writing.
    sheet->Checkpoint();
    shape.Save(); // unchanged: nothing is written
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());

    // The control is still at zoom 2, so its new end 500 is stored as 250. Left is checked too,
    // since moving the right end must not shift the other one.
    line->setX2(500); // one change: one write
    shape.Save();
    EXPECT_TRUE(sheet->DirtySinceCheckpoint());
    EXPECT_EQ(stored(shape, "X2"), QStringLiteral("250"));
    EXPECT_EQ(stored(shape, "Left"), QStringLiteral("50"));
}

TEST_F(ShapeTest, AShapeSurvivesSaveAndRestoreWithItsLook) {
    auto *drawn = new controls::Shape(window.picWorkarea);
    drawn->setShape(controls::Shape::vbShapeRoundedRectangle);
    drawn->Move(300, 450, 600, 150);
    drawn->setBorderStyle(2);
    drawn->setBorderWidth(3);
    drawn->setBorderColor(Qt::red);
    drawn->setBackStyle(1);
    drawn->setBackColor(Qt::yellow);
    cShape original;
    original.setMyShape(drawn, &window);
    original.Save();
    // No zoom was set, so the control's numbers are stored as they are. A shape also gets a far
    // corner: X2 is 300 + 600 = 900. UseFill follows from back style 1, and 4 is the number of the
    // rounded rectangle.
    EXPECT_EQ(stored(original, "Width"), QStringLiteral("600"));
    EXPECT_EQ(stored(original, "UseFill"), QStringLiteral("True"));
    EXPECT_EQ(stored(original, "X2"), QStringLiteral("900"));
    EXPECT_EQ(stored(original, "Type"), QStringLiteral("4"));

    // A second control with default looks shares the first one's record, so each property checked
    // below must have come from that record and not from the drawn control.
    auto *shown = new controls::Shape(window.picWorkarea);
    cShape restored;
    restored.setMyShape(shown, &window);
    restored.setKfwShape(original.kfwShape());
    restored.Restore();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->ShapeValue(), controls::Shape::vbShapeRoundedRectangle);
    EXPECT_EQ(shown->geometry(), QRectF(300, 450, 600, 150));
    EXPECT_EQ(shown->BorderStyle(), 2);
    EXPECT_EQ(shown->BorderWidth(), 3);
    EXPECT_EQ(shown->BorderColor(), QColor(Qt::red));
    EXPECT_EQ(shown->BackStyle(), 1);
    EXPECT_EQ(shown->BackColor(), QColor(Qt::yellow));

    // Reading and writing must be exact opposites for this to hold. If a colour or a size came
    // back in a slightly different form, merely opening and saving a design would mark it as
    // changed.
    sheet->Checkpoint();
    restored.Save(); // what was read is what is stored
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(ShapeTest, ALineIsRestoredFromItsEnds) {
    // The record is filled by hand, without Left, Top, Width or Height, so the line has to be
    // built from X1, Y1, X2 and Y2 alone. Y2 is negative to show that an end above the origin is
    // kept and not clamped. Colour 255 has its low byte full, which is red.
    auto record = newDrawingRecord();
    const std::pair<const char *, const char *> values[] = {
        {"Type", "-1"}, {"X1", "10"},       {"Y1", "20"},       {"X2", "310"},
        {"Y2", "-40"},  {"LineStyle", "3"}, {"LineWidth", "1"}, {"LineColor", "255"}};
    for (const auto &[name, value] : values)
        record->SetProperty(QLatin1String(name), QLatin1String(value));
    auto *line = new controls::Line(window.picWorkarea);
    cShape shape;
    shape.setMyShape(line, &window);
    shape.setKfwShape(record);
    shape.Restore();
    EXPECT_EQ(line->line(), QLineF(10, 20, 310, -40));
    EXPECT_EQ(line->BorderStyle(), 3);
    EXPECT_EQ(line->BorderColor(), QColor(Qt::red));
    EXPECT_TRUE(line->isVisible());
}

// Zooming must scale the control's present place, not one remembered from when it was attached.
// With a remembered place, the dragged shape would jump back to 200, 200 instead of going to 600,
// 600.
TEST_F(ShapeTest, ZoomScalesFromWhereTheUserLeftTheShape) {
    const struct {
        const char *name;
        // The check below uses isNull(), which is true for the point 0, 0. A case that drags a
        // shape to the origin would therefore count as not dragged.
        QPointF draggedTo; // null: not dragged
        QRectF expected;
    } cases[] = {
        {"left in place", {}, {200, 200, 400, 200}},
        {"dragged first", {300, 300}, {600, 600, 400, 200}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *drawn = new controls::Shape(window.picWorkarea);
        drawn->Move(100, 100, 200, 100);
        cShape shape;
        shape.setZoomFactor(1);
        shape.setMyShape(drawn, &window);
        shape.setZoomFactor(1);
        // This Move passes only a position. The size stays 200 x 100, which is why both cases
        // expect 400 x 200 at zoom 2.
        if (!c.draggedTo.isNull())
            drawn->Move(c.draggedTo.x(), c.draggedTo.y());
        shape.setZoomFactor(2);
        EXPECT_EQ(drawn->geometry(), c.expected);
        // Going back to zoom 1 must halve the numbers exactly, so a round trip through zoom leaves
        // neither drift nor a second scaling.
        shape.setZoomFactor(1);
        EXPECT_EQ(drawn->geometry(), QRectF(c.expected.topLeft() / 2, c.expected.size() / 2));
        delete drawn;
    }
}

TEST_F(ShapeTest, ANewShapeAtZoomTwoIsStoredUnzoomed) {
    cShape shape;
    // With the zoom set first, setMyShape must take the control's coordinates as already zoomed.
    // If it took them as zoom 1, X2 would be stored as 400 instead of 200.
    shape.setZoomFactor(2); // the form's zoom comes before the control
    auto *line = new controls::Line(window.picWorkarea);
    line->setLine(QLineF(100, 100, 400, 300));
    shape.setMyShape(line, &window);
    shape.Save();
    EXPECT_EQ(stored(shape, "X2"), QStringLiteral("200"));
    // The control follows the same reading: from zoom 2 to zoom 1 its ends are halved, 400, 300
    // becoming 200, 150.
    shape.setZoomFactor(1);
    EXPECT_EQ(line->line(), QLineF(50, 50, 200, 150));
}

TEST_F(ShapeTest, KeysNamesAndKinds) {
    controls::ControlArray<controls::Shape> shpShape(QStringLiteral("shpShape"), window.picWorkarea, nullptr);
    // Index 7 in the control array becomes the number in the key, after a letter for the kind of
    // control. The name is the array's and carries no index. A line outside an array has index 0,
    // hence L0.
    controls::Shape *box = shpShape.Load(7);
    cShape shape;
    EXPECT_EQ(shape.mytype(), QStringLiteral("unknown"));
    shape.setMyShape(box, &window);
    EXPECT_EQ(cShape::keyOf(*box), QStringLiteral("S7"));
    EXPECT_EQ(shape.getName(), QStringLiteral("shpShape"));
    EXPECT_EQ(shape.mytype(), QStringLiteral("Shape"));
    controls::Line line;
    EXPECT_EQ(cShape::keyOf(line), QStringLiteral("L0"));
}

TEST_F(ShapeTest, BadStoredValuesAreReportedAndNothingIsWritten) {
    const struct {
        const char *name;
        const char *property;
        const char *value;
        int error;
    } cases[] = {
        {"a shape type beyond the six", "Type", "9", vb::Err::InvalidPropertyValue},
        {"a width that is no number", "Width", "wide", vb::Err::TypeMismatch},
        {"a colour beyond a Long", "FillColor", "99999999999", vb::Err::Overflow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto record = newDrawingRecord();
        // Type 0 is valid, so in the second and third cases the tested property is the only bad
        // one. In the first case the next line replaces it with 9.
        record->SetProperty(QStringLiteral("Type"), QStringLiteral("0"));
        record->SetProperty(QLatin1String(c.property), QLatin1String(c.value));
        // Set after the record has been filled, or the test's own writes would count as changes
        // made by Restore.
        sheet->Checkpoint();
        auto *drawn = new controls::Shape(window.picWorkarea);
        cShape shape;
        shape.setMyShape(drawn, &window);
        shape.setKfwShape(record);
        EXPECT_EQ(errorOf([&] { shape.Restore(); }), c.error);
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
        delete drawn;
    }
}

// Covers both missing halves: with a window but no control, Save makes no record, and with a
// control but no record, Restore leaves the control as it was.
TEST_F(ShapeTest, NothingIsSavedWithoutAControlOrARecordToRestore) {
    cShape shape;
    shape.SheetWindow = &window;
    shape.Save();
    EXPECT_FALSE(shape.kfwShape());
    auto *drawn = new controls::Shape(window.picWorkarea);
    // Hidden first because a restore that finds a record shows the control. Staying hidden proves
    // that Restore stopped early.
    drawn->setVisible(false);
    shape.setMyShape(drawn, &window);
    shape.Restore(); // no record: nothing
    EXPECT_FALSE(drawn->isVisible());
}

class FreePicTest : public ModelTest {
protected:
    FreePicTest() {
        // The model asks the context for its free pictures. This factory hands out a cFreePic on a
        // new image of the test window, which is what makes the casts of objActual() to cFreePic
        // valid. It captures the fixture, so it may run only while the fixture lives.
        context.newFreePicture = [this](cScreenObject &, controls::PictureBox &workArea) {
            return std::make_shared<cFreePic>(*window.newImage(), workArea);
        };
    }
    std::unique_ptr<cScreenObject> newPicture() {
        auto item = std::make_unique<cScreenObject>(context);
        item->setParent(&window);
        item->setIntType(sotPicture);
        return item;
    }
};

TEST_F(FreePicTest, AFreePictureIsStoredOnlyOnceComplete) {
    std::unique_ptr<cScreenObject> item = newPicture();
    auto *picture = static_cast<cFreePic *>(item->objActual());
    item->setItemPicture(window.pictures.AddPicture(filledPicture(32, 32, Qt::green), {}));
    item->Control()->Move(600, 300, 480, 480);
    // Picture and place are already set here, so the missing completion flag is what holds the
    // save back. Without that check, an item still being built would leave a record behind.
    picture->Save(); // half built: nothing
    EXPECT_FALSE(picture->KFWDevice());

    picture->setBooInitComplete(true);
    window.zoom = 2;
    item->setZoomFactor(2);
    // Placed again after the zoom change, so the control's numbers at zoom 2 are known: 600 / 2 =
    // 300 is stored for the left and 480 / 2 = 240 for the width.
    item->Control()->Move(600, 300, 480, 480);
    picture->Save();
    ASSERT_TRUE(picture->KFWDevice());
    const kvf::FrameworkRecord &r = *picture->KFWDevice();
    EXPECT_EQ(r.GetProperty(QStringLiteral("ScreenLeft")), QStringLiteral("300"));
    EXPECT_EQ(r.GetProperty(QStringLiteral("ScreenWidth")), QStringLiteral("240"));
    EXPECT_EQ(r.GetProperty(QStringLiteral("CollectionKey")), QStringLiteral("1"));
    const QString icon = r.GetProperty(QStringLiteral("DisplayIcon"));
    // The record holds the picture's DMIndex as a whole number in text form, not the image.
    // Restoring needs the window's picture collection to find the picture again.
    EXPECT_EQ(icon, QString::number(vb::CLng(item->ItemPicture()->DMIndex)));

    sheet->Checkpoint();
    picture->Save();
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());

    // Read back into a new item: the same picture, at the stored place, shown.
    std::unique_ptr<cScreenObject> again = newPicture();
    auto *restored = static_cast<cFreePic *>(again->objActual());
    restored->setKFWDevice(picture->KFWDevice());
    // Hidden beforehand so that the check on Visible() can pass only if Restore shows the item.
    again->setVisible(false);
    restored->Restore();
    // Restore must also set the completion flag, or later saves of the restored picture would be
    // skipped.
    EXPECT_TRUE(restored->booInitComplete);
    EXPECT_TRUE(again->Visible());
    // The window is still at zoom 2, but this item was never given a zoom factor, so the control
    // gets the stored numbers unscaled: 600, 300 at zoom 2 comes back as 300, 150.
    EXPECT_EQ(again->Control()->geometry(), QRectF(300, 150, 240, 240));
    EXPECT_EQ(again->ItemPicture(), item->ItemPicture());
}

} // namespace kvdesigntest
