// DrawStylesTest.cpp - the drawing style dialog: its three load sources, the style and
// width rules, the colour column that widens it, and what OK and Cancel keep.
#include "design/dialogs/dlgDrawStyles.h"

#include "foundation/Settings.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"
#include "testing/RunDir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvdesign;

namespace {

// The dialogs here are built straight on a DrawingValues and an optional shape, with no framework
// window round them; values stands for the program-wide style, which the dialog reads and OK
// writes back.
class DrawStylesTest : public ::testing::Test {
protected:
    // Settings changed by a test before this one must not reach the dialog.
    DrawStylesTest() { kv::resetSettings(); }
    template <class T> T *control(dlgDrawStyles &dialog, const QString &name) {
        T *found = dialog.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The images, samples and swatches are labels without a click() of their own, so a real mouse
    // click is sent to them.
    void press(dlgDrawStyles &dialog, const QString &name) {
        QTest::mouseClick(control<QLabel>(dialog, name), Qt::LeftButton);
    }
    static bool marked(QLabel *image) { return image->frameShape() == QFrame::Box; }
    // The marked image of a row ("Image1" styles, "Image2" widths); -1 for none or many.
    int markedOf(dlgDrawStyles &dialog, const char *row) {
        // -1 means none marked so far. A second mark turns the result into -2, and it stays there,
        // so two marked images can never pass as an index: marks at 1 and 3 go -1, 1, -2.
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (marked(control<QLabel>(dialog, QStringLiteral("%1_%2").arg(QLatin1String(row)).arg(i))))
                found = found == -1 ? i : -2;
        return found;
    }

    kvtest::RunDir run;
    DrawingValues values;
};

TEST_F(DrawStylesTest, ADashedLineIsOnePixelWideAndAWideLineSolid) {
    // One dialog runs through the cases, so a case begins with the marks left by the one before.
    // The numbers are indexes, one below the line width: Image2_3 is width 4.
    dlgDrawStyles dialog(values, nullptr);
    const struct {
        const char *first, *then;
        int style, width;
    } cases[] = {
        {"Image2_3", "Image1_1", 1, 0}, // dash after width 4 resets the width to 1
        {"Image1_2", "Image2_4", 0, 4}, // width 5 after dot resets the style to solid
        {"Image1_4", "Image2_0", 4, 0}, // width 1 keeps the style
        {"Image2_2", "Image1_0", 0, 2}, // solid keeps the width
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.then);
        press(dialog, QLatin1String(c.first));
        press(dialog, QLatin1String(c.then));
        EXPECT_EQ(markedOf(dialog, "Image1"), c.style);
        EXPECT_EQ(markedOf(dialog, "Image2"), c.width);
    }
}

TEST_F(DrawStylesTest, WithoutACurrentShapeItStartsFromTheProgramWideStyle) {
    values.intDrawLineStyle = 2;
    values.booDrawFill = true;
    values.lngDrawFillColor = 0x00FFFF;
    values.lngDrawLineColor = 0x0000FF;
    dlgDrawStyles dialog(values, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Current Object Style")); // the caller overrides it
    EXPECT_EQ(markedOf(dialog, "Image1"), 2);
    // The width was left at its default, which marks the first image.
    EXPECT_EQ(markedOf(dialog, "Image2"), 0);
    EXPECT_TRUE(control<QCheckBox>(dialog, "Check1")->isChecked());
    EXPECT_EQ(dialog.logic().fillColor(), 0x00FFFF);
    EXPECT_EQ(dialog.logic().lineColor(), 0x0000FF);
}

TEST_F(DrawStylesTest, ALineKeepsTheProgramWideFillAndOkStoresIt) {
    values.lngDrawFillColor = 0x808080;
    values.booDrawFill = true;
    controls::Line line;
    // Style and width of the line count from 1 and the images from 0: style 1 marks image 0, width
    // 3 marks image 2.
    line.setBorderStyle(1);
    line.setBorderWidth(3);
    line.setBorderColor(controls::fromVbColor(0x008000));
    dlgDrawStyles dialog(values, &line);
    EXPECT_EQ(markedOf(dialog, "Image1"), 0);
    EXPECT_EQ(markedOf(dialog, "Image2"), 2);
    EXPECT_FALSE(control<QCheckBox>(dialog, "Check1")->isEnabled());
    EXPECT_FALSE(control<QLabel>(dialog, "Picture1_1")->isEnabled());
    EXPECT_EQ(dialog.logic().lineColor(), 0x008000);
    press(dialog, "Picture1_1"); // disabled: no column
    EXPECT_FALSE(dialog.logic().wide());
    QTest::mouseClick(control<QPushButton>(dialog, "Command1_0"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(values.lngDrawFillColor, 0x808080);
    EXPECT_FALSE(values.booDrawFill); // the switch as the dialog showed it
    // Stored as the index again: a border width of 3 goes back as 2.
    EXPECT_EQ(values.intDrawLineWidth, 2);
    EXPECT_EQ(values.lngDrawLineColor, 0x008000);
}

TEST_F(DrawStylesTest, AnUnfilledShapeShowsItsBackColourUnchecked) {
    controls::Shape shape;
    shape.setBackStyle(0);
    shape.setBackColor(controls::fromVbColor(0xC0C0C0));
    shape.setBorderStyle(3);
    shape.setBorderWidth(1);
    dlgDrawStyles dialog(values, &shape);
    EXPECT_FALSE(control<QCheckBox>(dialog, "Check1")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, "Check1")->isEnabled());
    EXPECT_EQ(dialog.logic().fillColor(), 0xC0C0C0);
    EXPECT_EQ(markedOf(dialog, "Image1"), 2);

    // Border values no choice stands for are taken as the nearest.
    shape.setBorderStyle(0);
    // Five widths are offered, so 9 ends at the last, index 4, and style 0, below the first style,
    // ends at index 0.
    shape.setBorderWidth(9);
    dlgDrawStyles odd(values, &shape);
    EXPECT_EQ(markedOf(odd, "Image1"), 0);
    EXPECT_EQ(markedOf(odd, "Image2"), 4);
}

TEST_F(DrawStylesTest, TheColourColumnWidensTheDialogUntilAColourIsChosen) {
    dlgDrawStyles dialog(values, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.width(), dialog.narrowWidth());
    EXPECT_LT(dialog.narrowWidth(), dialog.wideWidth());
    EXPECT_FALSE(dialog.logic().swatchesShown());

    // The fill starts switched off. Pressing its sample opens the colour column and checks the box
    // in the same step.
    press(dialog, "Picture1_1"); // the fill sample
    EXPECT_EQ(dialog.width(), dialog.wideWidth());
    EXPECT_TRUE(dialog.logic().swatchesShown());
    EXPECT_TRUE(control<QCheckBox>(dialog, "Check1")->isChecked());
    EXPECT_EQ(control<QGroupBox>(dialog, "Frame1_3")->title(), QStringLiteral("Fill Color"));
    press(dialog, "ColorSelect_12");
    EXPECT_EQ(dialog.width(), dialog.narrowWidth());
    EXPECT_EQ(dialog.logic().fillColor(), 0x0000FF);

    // The same swatches serve both samples; the sample pressed last decides which colour changes,
    // and the frame's title says which.
    press(dialog, "Picture1_0"); // the line sample
    EXPECT_EQ(control<QGroupBox>(dialog, "Frame1_3")->title(), QStringLiteral("Line Color"));
    press(dialog, "ColorSelect_9");
    EXPECT_EQ(dialog.logic().lineColor(), 0xFF0000);
    // The fill colour chosen before must survive the choice of a line colour.
    EXPECT_EQ(dialog.logic().fillColor(), 0x0000FF);

    // Cancel keeps the program-wide style.
    QTest::mouseClick(control<QPushButton>(dialog, "Command1_1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The dialog held a new line colour and a checked fill box by now, so unchanged values show
    // that Cancel writes neither of them.
    EXPECT_EQ(values.lngDrawLineColor, 0);
    EXPECT_FALSE(values.booDrawFill);
}

} // namespace
