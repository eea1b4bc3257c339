// Tests of what each control kind draws and how it sizes itself: shapes by type, lines
// by dash style and width, labels that fit their caption, images at their natural size.
#include "ControlsFixture.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"
#include "testing/VbErrors.h"

#include <QFontMetricsF>

using kvtest::errorOf;
using namespace controls;

namespace kvcontrolstest {

namespace {
// The match is exact, so a pixel blended with its neighbours at a smoothed edge counts as another
// colour. Probe points therefore belong well inside an area or well outside it.
bool isColour(const QImage &image, int x, int y, QColor colour) {
    return image.pixelColor(x, y) == colour;
}
} // namespace

// Shape 0 fills its whole rectangle and is the one case where the corner pixel is red. Shapes 1, 3
// and 5 are drawn in a centred square as wide as the shorter side: 30 pixels, from x = 25 to x =
// 55, which leaves pixel 20 bare. Shapes 2 and 4 reach across the full width but cut the corner.
TEST_F(ControlsTest, ShapesFillTheirOutline) {
    // A 60 x 30 pixel shape at pixel (10, 10) without a border: a corner point and a
    // point left of the centred square tell the six outlines apart.
    struct Case {
        int shape;
        bool cornerFilled; // pixel (11, 11)
        bool sideFilled;   // pixel (20, 25): inside a rectangle, left of a centred square
    } cases[] = {{0, true, true},   {1, false, false}, {2, false, true},
                 {3, false, false}, {4, false, true},  {5, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        // The shape lives for one pass only. Its destructor takes it out of the scene, so the next
        // picture shows the next shape alone.
        Shape shape(workArea);
        shape.Move(150, 150, 900, 450);
        shape.setShape(c.shape);
        // The probes look for the back colour, so the fill is switched on and the border off; a
        // border line could otherwise cover pixel (11, 11), which lies close to the edge.
        shape.setBackStyle(1);
        shape.setBackColor(Qt::red);
        shape.setBorderStyle(0);
        const QImage image = render();
        EXPECT_TRUE(isColour(image, 40, 25, Qt::red)); // the centre
        EXPECT_EQ(isColour(image, 11, 11, Qt::red), c.cornerFilled);
        EXPECT_EQ(isColour(image, 20, 25, Qt::red), c.sideFilled);
    }
    Shape shape(workArea);
    // Shape numbers run from 0 to 5, so 6 is the first one refused. The refused call leaves the
    // earlier value, here the 0 a new shape starts with.
    EXPECT_EQ(errorOf([&] { shape.setShape(6); }), vb::Err::InvalidPropertyValue);
    EXPECT_EQ(shape.ShapeValue(), 0);
}

// Each style is judged by counting black pixels along the line's own row, which does not depend on
// the exact dash pattern. Style 1 is the unbroken one; styles 2 to 5 must leave gaps.
TEST_F(ControlsTest, LinesDrawTheirDashStyleAndPixelWidth) {
    struct Case {
        int style;
        int width;
        bool gaps;
    } cases[] = {{1, 1, false}, {2, 1, true}, {3, 1, true}, {4, 1, true}, {5, 1, true}, {1, 3, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("style %1 width %2").arg(c.style).arg(c.width).toStdString());
        Line line(workArea);
        // The extra 7 twips put the line in the middle of pixel row 50, which covers twips 750 to
        // 764. On the row's edge, rounding could move it to the neighbouring row and the count
        // would miss it.
        line.setLine(QLineF(10 * 15, 50 * 15 + 7, 190 * 15, 50 * 15 + 7));
        line.setBorderStyle(c.style);
        line.setBorderWidth(c.width);
        const QImage image = render();
        int black = 0;
        for (int x = 10; x < 190; ++x)
            black += isColour(image, x, 50, Qt::black);
        // The line is 180 pixels long. Ten of them are allowed for the ends, so an unbroken line
        // has at least 170 black pixels and a dashed one fewer.
        EXPECT_EQ(black < 170, c.gaps) << black;
        // A line of width 3 is centred on row 50 and covers rows 49 to 51, so row 51 is black for
        // that width only. Row 53 stays clear for both widths.
        EXPECT_EQ(isColour(image, 100, 51, Qt::black), c.width == 3);
        EXPECT_EQ(isColour(image, 100, 53, Qt::black), false);
    }
}

// A line has a direction that its rectangle alone does not show. Move fits the line into the new
// rectangle and keeps that direction: the first end was at the upper right, so it goes to (1200,
// 0) and the second to (0, 800).
TEST_F(ControlsTest, LineGeometryIsTheRectangleBetweenItsEnds) {
    Line line(workArea);
    line.setLine(QLineF(900, 300, 300, 700)); // from upper right to lower left
    EXPECT_EQ(line.geometry(), QRectF(300, 300, 600, 400));
    line.Move(0, 0, 1200, 800);
    EXPECT_EQ(line.line(), QLineF(1200, 0, 0, 800));
    // Moving one end changes the rectangle too: with Y1 at 0 and Y2 at 50 the height becomes 50.
    line.setY2(50);
    EXPECT_EQ(line.Height(), 50);
}

// Three behaviours are compared: auto size alone changes both width and height, auto size with
// word wrap changes the height only, and without auto size a caption changes neither.
TEST_F(ControlsTest, LabelsFitTheirCaption) {
    Label label(workArea);
    label.Move(0, 0, 600, 300);
    label.setAutoSize(true);
    label.setCaption(QStringLiteral("Router"));
    const QFontMetricsF metrics(label.Font());
    // The text is measured in pixels, rounded up to a whole pixel and only then turned into twips.
    // A text 40.2 pixels wide gives 41 * 15 = 615 twips; rounding after the conversion would give
    // 603.
    EXPECT_EQ(label.Width(), std::ceil(metrics.horizontalAdvance(QStringLiteral("Router"))) * 15);
    EXPECT_EQ(label.Height(), std::ceil(metrics.height()) * 15);
    const double oneLine = label.Height();
    label.setCaption(QStringLiteral("Router\nSecond floor"));
    EXPECT_GT(label.Height(), oneLine * 1.5);

    Label wrapped(workArea);
    wrapped.Move(0, 0, 900, 100);
    wrapped.setWordWrap(true);
    wrapped.setAutoSize(true);
    wrapped.setCaption(QStringLiteral("one two three four five six seven eight nine ten"));
    EXPECT_EQ(wrapped.Width(), 900); // the width stays, the height grows
    EXPECT_GT(wrapped.Height(), oneLine * 2);

    // Auto size is left off here, so the long caption must not touch the rectangle set by Move.
    Label fixed(workArea);
    fixed.Move(0, 0, 600, 300);
    fixed.setCaption(QStringLiteral("a caption much longer than six hundred twips"));
    EXPECT_EQ(fixed.geometry(), QRectF(0, 0, 600, 300));
}

// Labels fitted one after another, each differing from the one before in one thing only,
// each fit their own caption.
TEST_F(ControlsTest, LabelsFittedInTurnEachFitTheirOwnCaption) {
    // The temporary label is there only to give the default font. It is gone again at the end of
    // this statement, while the copied font stays.
    const QFont plain = Label(workArea).Font();
    QFont bold = plain, larger = plain;
    bold.setBold(true);
    larger.setPointSizeF(plain.pointSizeF() * 2);
    const QString words = QStringLiteral("one two three four five six seven eight nine ten");
    const struct {
        const char *name;
        QFont font;
        QString caption;
        bool wrap;
        // Unwrapped rows give 0 because auto size replaces their width anyway. For "wrapped at
        // nothing" the 0 is meant: the caption is wrapped into no width at all, and the label must
        // keep that width.
        double width; // twips, for a wrapped caption
    } cases[] = {
        {"plain", plain, words, false, 0},
        {"the same again", plain, words, false, 0},
        {"bold", bold, words, false, 0},
        {"larger", larger, words, false, 0},
        {"another caption", larger, QStringLiteral("Router"), false, 0},
        {"wrapped", plain, words, true, 900},
        {"wrapped narrower", plain, words, true, 600},
        {"wrapped at nothing", plain, words, true, 0},
        {"plain once more", plain, words, false, 0},
        {"larger once more", larger, words, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Label label(workArea);
        label.Move(0, 0, c.width, 300);
        label.setWordWrap(c.wrap);
        label.setFont(c.font);
        label.setCaption(c.caption);
        // Auto size is switched on last, so this call has to fit a caption and font that were set
        // before it. The other tests switch it on first and rely on the later changes to fit the
        // label.
        label.setAutoSize(true);
        const QFontMetricsF metrics(c.font);
        // The expected size is measured afresh from the font, so a size carried over from an
        // earlier label would show. The 1e6 pixels stand for no limit: a wrapped caption is
        // bounded only by its width, 900 / 15 = 60 pixels, and an unwrapped one breaks only at its
        // own line ends.
        const QRectF pixels =
            c.wrap ? metrics.boundingRect(QRectF(0, 0, c.width / 15, 1e6), Qt::TextWordWrap, c.caption)
                   : metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, c.caption);
        EXPECT_EQ(label.Width(), c.wrap ? c.width : std::ceil(pixels.width()) * 15);
        EXPECT_EQ(label.Height(), std::ceil(pixels.height()) * 15);
    }
}

// Captions of several lines, the lines of some shared, in turn and in several fonts, each
// fit as the layout of the whole caption measures it.
TEST_F(ControlsTest, LabelsOfSeveralLinesFitAsTheirWholeCaptionMeasures) {
    const QFont plain = Label(workArea).Font();
    QFont bold = plain, larger = plain;
    bold.setBold(true);
    larger.setPointSizeF(plain.pointSizeF() * 1.7);
    const char16_t *captions[] = {
        u"Hub 5\r\nStackHub 12",
        u"Hub 6\r\nStackHub 12",
        u"Router\nSecond floor",
        u"Hub 5\r\nStackHub 12", // again
        u"a\nb\nc\nd",
        u"  leading\ntrailing  ",
        u"x\r\n\r\ny",
        u"x  \nyy", // spaces that end a line take no room
        u"wide line \r\nx",
        u"y\nx ", // but at the end of the caption they do
        u" \nx",
        u"Größe 5\nÉtage ĳ",
        u"one\n\nthree", // an empty line
        u"last line empty\n",
        u"tab\there\nx",
        u"שלום\nabc", // right to left
        u"abc\nשלום",
        u"VAV\nAVA\nWA.",
    };
    // Every caption is fitted in every font, and the fonts take turns on the outside. A line such
    // as "StackHub 12" thus comes back both within one font and in another, where its earlier size
    // would be wrong.
    for (const QFont &font : {plain, bold, larger}) {
        for (const char16_t *caption : captions) {
            const QString text = QString::fromUtf16(caption);
            SCOPED_TRACE(text.toStdString() + " in " + font.toString().toStdString());
            Label label(workArea);
            label.setFont(font);
            label.setAutoSize(true);
            label.setCaption(text);
            // The caption is measured as a whole, not line by line. Spaces at a line's end count
            // differently from spaces at the caption's end, so adding up separately measured lines
            // could give another width.
            const QRectF pixels = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text);
            EXPECT_EQ(label.Width(), std::ceil(pixels.width()) * 15);
            EXPECT_EQ(label.Height(), std::ceil(pixels.height()) * 15);
        }
    }
}

// One label is fitted after each change and the other only once, after both changes. The final
// rectangles must be equal, so putting off the fit saves work without changing the result.
TEST_F(ControlsTest, ALabelHeldToFitOnceFitsAsItWouldHaveAtEachChange) {
    Label each(workArea), once(workArea);
    QFont big = each.Font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    for (Label *label : {&each, &once}) {
        label->Move(300, 450, 600, 300);
        label->setAutoSize(true);
    }
    const auto change = [&big](Label &label) {
        label.setCaption(QStringLiteral("Router\nSecond floor"));
        label.setFont(big);
    };
    // The rectangle is read after auto size was switched on, since that call may already have
    // changed the size. Both labels have had the same steps, so it serves for both.
    const QRectF before = each.geometry();
    change(each);
    {
        // The hold lasts as long as this object. Leaving the block destroys it, and that is when
        // the label is fitted.
        Label::FitOnce held(&once);
        change(once);
        EXPECT_EQ(once.geometry(), before); // not yet fitted
    }
    EXPECT_EQ(once.geometry(), each.geometry());
    // Without this check the test would also pass if neither label had been fitted at all.
    EXPECT_NE(each.geometry(), before);
}

// The label spans the whole 200 pixels, so a single right-aligned letter must leave the left half
// without a dark pixel.
TEST_F(ControlsTest, LabelAlignmentAndBackStyle) {
    workArea->setBackColor(Qt::yellow);
    Label label(workArea);
    label.Move(0, 0, 200 * 15, 20 * 15);
    label.setCaption(QStringLiteral("W"));
    label.setAlignment(Label::vbRightJustify);
    label.setBackStyle(Label::vbTransparent);
    const QImage image = render();
    EXPECT_TRUE(isColour(image, 2, 2, Qt::yellow)); // transparent: the work area shows
    int darkLeft = 0, darkRight = 0;
    // Yellow lies in the middle of the lightness scale, as the average of 255 and 0. A limit much
    // above 128 would count the bare background as dark.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                (x < 100 ? darkLeft : darkRight)++;
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 0);
}

// Without stretch the picture decides the size: 32 x 24 pixels at 15 twips make 480 x 360,
// whatever Move gave before. With stretch the control keeps its size and the picture is scaled to
// it.
TEST_F(ControlsTest, ImagesTakeTheirPictureSizeUnlessStretched) {
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    Image image(workArea);
    image.Move(0, 0, 100, 100);
    image.setPicture(picture);
    EXPECT_EQ(image.geometry(), QRectF(0, 0, 480, 360));
    image.setStretch(true);
    image.Move(0, 0, 1500, 750);
    image.setPicture(picture);
    EXPECT_EQ(image.geometry(), QRectF(0, 0, 1500, 750));
    // The stretched image is 1500 / 15 = 100 by 750 / 15 = 50 pixels, so (99, 49) is its last
    // pixel. The picture unscaled would end at (31, 23).
    EXPECT_TRUE(isColour(render(), 99, 49, Qt::blue));
}

// Red is in the lowest byte, green in the next and blue in the third, the reverse of the usual
// RRGGBB. 0xFFFF00 is therefore cyan, with no red, and red 0x12, green 0x34, blue 0x56 become
// 0x563412.
TEST_F(ControlsTest, ColoursKeepRedInTheLowByte) {
    EXPECT_EQ(fromVbColor(0xFFFF00), QColor(0, 255, 255));
    EXPECT_EQ(fromVbColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(toVbColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

} // namespace kvcontrolstest
