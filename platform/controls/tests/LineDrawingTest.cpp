// Tests of light lines and their painter: they draw as Line controls of the same look do,
// in their layers, within bounds of the lines shown, and hold an index of their array.
#include "platform/controls/LineDrawing.h"
#include "ControlsFixture.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "testing/VbErrors.h"

#include <algorithm>
#include <memory>

using kvtest::errorOf;
using namespace controls;

namespace kvcontrolstest {

namespace {

// Renders a work area and compares images, and asks painters for their bounds and lines, to hold
// light lines to what Line controls do. A light line registers with the painter it is given, and
// the painter draws the shown ones; either may go first, and a line without a painter can still
// hold an index or a tag. Lengths are in twips, 15 to a pixel. The line here runs from pixel 10 to
// 190 at 757 twips, 50.47 pixels down, so it falls within pixel row 50.
const QLineF kAcross(10 * 15, 50 * 15 + 7, 190 * 15, 50 * 15 + 7);

} // namespace

TEST_F(ControlsTest, ALightLineDrawsTheSamePixelsAsALineControl) {
    struct Case {
        int style;
        int width;
        QLineF line;
    } cases[] = {{1, 1, kAcross}, {2, 1, kAcross}, {3, 1, QLineF(150, 150, 2800, 1400)},
                 {4, 2, kAcross}, {5, 1, kAcross}, {1, 3, QLineF(2900, 100, 100, 1300)}};
    // Taken while nothing is drawn, to show later that a hidden light line leaves no mark and a
    // shown one does.
    const QImage blank = render();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("style %1 width %2").arg(c.style).arg(c.width).toStdString());
        QImage asControl;
        {
            // The control goes at the end of this block, so the second image holds the light line
            // alone.
            Line line(workArea);
            line.setLine(c.line);
            line.setBorderStyle(c.style);
            line.setBorderWidth(c.width);
            line.setBorderColor(Qt::blue);
            asControl = render();
        }
        LinePainter painter(workArea);
        LightLine line(&painter);
        line.setLine(c.line);
        line.setBorderStyle(c.style);
        line.setBorderWidth(c.width);
        line.setBorderColor(Qt::blue);
        EXPECT_EQ(render(), blank) << "hidden until shown";
        line.setVisible(true);
        // Without this, two blank images would pass the comparison below.
        EXPECT_NE(render(), blank);
        EXPECT_EQ(render(), asControl);
    }
}

// Order shows in the pixels where looks overlap: the red line at 750 twips crosses the first blue
// one at (825, 750) and is drawn over it.
TEST_F(ControlsTest, APaintersLinesDrawTheSamePixelsAsLineControlsOneAfterAnother) {
    // A bent media's pieces end where the next begins; a look that changes in the middle
    // and a wide line across the others.
    const struct {
        QLineF line;
        int style, width;
        QColor color;
    } lines[] = {
        {QLineF(150, 150, 1500, 1350), 1, 1, Qt::blue},   {QLineF(1500, 1350, 2850, 150), 1, 1, Qt::blue},
        {QLineF(2850, 150, 2850, 1350), 1, 1, Qt::blue},  {QLineF(300, 750, 2700, 750), 1, 4, Qt::red},
        {QLineF(300, 900, 2700, 900), 1, 4, Qt::red},     {QLineF(300, 300, 2700, 1200), 2, 1, Qt::black},
        {QLineF(2700, 1200, 300, 1300), 2, 1, Qt::black}, {QLineF(150, 1350, 2850, 1350), 1, 1, Qt::blue},
    };
    QImage asControls;
    {
        std::vector<std::unique_ptr<Line>> controls;
        for (const auto &l : lines) {
            auto &line = controls.emplace_back(std::make_unique<Line>(workArea));
            line->setLine(l.line);
            line->setBorderStyle(l.style);
            line->setBorderWidth(l.width);
            line->setBorderColor(l.color);
        }
        asControls = render();
    }
    LinePainter painter(workArea);
    // Held by pointer because the painter knows its lines by address; a growing vector of the
    // lines themselves would move them.
    std::vector<std::unique_ptr<LightLine>> light;
    for (const auto &l : lines) {
        auto &line = light.emplace_back(std::make_unique<LightLine>(&painter));
        line->setLine(l.line);
        line->setBorderStyle(l.style);
        line->setBorderWidth(l.width);
        line->setBorderColor(l.color);
        line->setVisible(true);
    }
    EXPECT_EQ(render(), asControls);
}

TEST_F(ControlsTest, LinesOfTheLowerLayerAreDrawnUnderTheOthers) {
    LinePainter painter(workArea);
    LightLine line(&painter, LightLine::Over);
    line.setLine(kAcross);
    line.setVisible(true);
    LightLine highlight(&painter, LightLine::Under); // given later, drawn first
    highlight.setLine(kAcross);
    highlight.setBorderWidth(5);
    highlight.setBorderColor(Qt::yellow);
    highlight.setVisible(true);
    EXPECT_EQ(painter.lines(), (std::vector<LightLine *>{&highlight, &line}));
    const QImage image = render();
    // At 757 twips a 5 pixel pen covers pixel rows 48 to 52 and a 1 pixel pen row 50, so row 50
    // shows the line on top and row 52 only the highlight.
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 52), QColor(Qt::yellow));
    // The painter takes no buttons, so presses go on to what lies under its lines.
    EXPECT_EQ(painter.acceptedMouseButtons(), Qt::NoButton);
}

TEST_F(ControlsTest, APaintersBoundsHoldItsShownLinesWithTheirPens) {
    LinePainter painter(workArea);
    EXPECT_TRUE(painter.boundingRect().isEmpty());
    auto first = std::make_unique<LightLine>(&painter);
    first->setLine(QLineF(300, 300, 600, 300));
    first->setVisible(true);
    // A whole pen width is added on each side, 15 twips here: 300 to 600 becomes 285 to 615, and
    // the flat line gets a height of 30.
    EXPECT_EQ(painter.boundingRect(), QRectF(285, 285, 330, 30));
    LightLine second(&painter);
    second.setLine(QLineF(1500, 1500, 1500, 3000));
    EXPECT_EQ(painter.boundingRect(), QRectF(285, 285, 330, 30)) << "a hidden line is not drawn";
    second.setVisible(true);
    second.setBorderWidth(2);
    // A 2 pixel pen adds 30 twips a side, so the second line takes 1470 to 1530 by 1470 to 3030;
    // united with the first, the bounds run from 285 to 1530 across and 285 to 3030 down.
    EXPECT_EQ(painter.boundingRect(), QRectF(285, 285, 1245, 2745));
    first.reset();
    EXPECT_EQ(painter.lines(), std::vector<LightLine *>{&second});
    EXPECT_EQ(painter.boundingRect(), QRectF(1470, 1470, 60, 1560));
}

// A line's ends may come in either order; bounds reckoned from the first end alone would get a
// negative size for lines running left or up.
TEST_F(ControlsTest, APaintersBoundsHoldItsLinesWhicheverWayTheyRun) {
    const struct {
        const char *name;
        QLineF first, second;
        QRectF bounds; // with pens of 1 pixel, 15 twips
    } cases[] = {
        {"left to right, downwards", QLineF(300, 300, 600, 300), QLineF(450, 100, 450, 900),
         QRectF(285, 85, 330, 830)},
        {"right to left, upwards", QLineF(600, 300, 300, 300), QLineF(450, 900, 450, 100),
         QRectF(285, 85, 330, 830)},
        {"crossing slants", QLineF(900, 0, 0, 900), QLineF(-300, -600, 1200, 300),
         QRectF(-315, -615, 1530, 1530)},
        {"a point and a line", QLineF(50, 50, 50, 50), QLineF(1000, 2000, 700, 1200),
         QRectF(35, 35, 980, 1980)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LinePainter painter(workArea);
        LightLine first(&painter), second(&painter);
        first.setLine(c.first);
        second.setLine(c.second);
        first.setVisible(true);
        second.setVisible(true);
        EXPECT_EQ(painter.boundingRect(), c.bounds);
        // Each is widened before they are united, since Qt's union leaves out a rectangle with
        // neither width nor height: the point at (50, 50) would be lost and the left edge would be
        // 685, not 35.
        EXPECT_EQ(painter.boundingRect(), (first.geometry().adjusted(-15, -15, 15, 15) |
                                           second.geometry().adjusted(-15, -15, 15, 15)));
    }
}

TEST_F(ControlsTest, ALightLineHoldsItsIndexOfTheArrayUntilItGoes) {
    ControlArray<Line> lines(QStringLiteral("Line1"), workArea);
    lines.Load(0)->setBorderWidth(3);
    // The index is reserved first and then handed to the line, which gives it back when destroyed.
    lines.reserveIndex(2);
    {
        LightLine line(nullptr);
        line.setArrayIndex(&lines, 2);
        line.copyLookFrom(*lines[0]);
        EXPECT_EQ(line.BorderWidth(), 3);
        EXPECT_EQ(line.Key(), QStringLiteral("Line2"));
        EXPECT_TRUE(lines.isLoaded(2));
        EXPECT_EQ(lines.Count(), 2);
        EXPECT_EQ(lines.UBound(), 2);
        // The array counts index 2 as taken but has no control to give for it, so loading it and
        // asking for it fail with different errors.
        EXPECT_EQ(errorOf([&] { lines.Load(2); }), vb::Err::ObjectAlreadyLoaded);
        EXPECT_EQ(errorOf([&] { lines.Item(2); }), vb::Err::ControlArrayElementMissing);
        EXPECT_EQ(lines.Load(1)->BorderWidth(), 3) << "a new control takes the template's look";
    }
    EXPECT_FALSE(lines.isLoaded(2));
    // Still two: index 2 was given back, but control 1 was loaded meanwhile.
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.UBound(), 1);
}

// Every index an array gives, the highest too, is held and given back as it was.
TEST_F(ControlsTest, ALightLineHoldsTheHighestIndexOfAnArrayToo) {
    ControlArray<Line> lines(QStringLiteral("Line1"), workArea);
    // 255 and 256 lie on either side of what a byte holds, and 32767 is the most a signed 16-bit
    // number holds; the layer and visibility set beside the index must not disturb it.
    for (const int index : {1, 255, 256, 32767}) {
        SCOPED_TRACE(index);
        lines.reserveIndex(index);
        {
            LightLine line(nullptr, LightLine::Under);
            line.setArrayIndex(&lines, index);
            line.setVisible(true);
            EXPECT_EQ(line.Index(), index);
            EXPECT_EQ(line.Key(), QStringLiteral("Line%1").arg(index));
            EXPECT_TRUE(line.Visible());
        }
        EXPECT_FALSE(lines.isLoaded(index));
    }
}

// A painter gone before its lines (with its window) leaves them drawn by none.
// A line that takes its tag from its painter answers what the painter's LineTags make for
// it, until a tag is set; without LineTags, or once its painter is gone, it answers none.
TEST_F(ControlsTest, ALightLineAnswersTheTagItsPainterMakesForIt) {
    // Answers a line's place in its list, so the second line gives 7:1, and a question mark for a
    // line it was not told of. It is declared before the painter that gets its address, and so
    // outlives it.
    struct NumberedTags : LineTags {
        std::vector<const LightLine *> lines;
        QString lineTag(const LightLine &line) const override {
            const auto at = std::find(lines.begin(), lines.end(), &line);
            return at == lines.end() ? QStringLiteral("?") : QStringLiteral("7:%1").arg(at - lines.begin());
        }
    } tags;
    auto painter = std::make_unique<LinePainter>(workArea);
    LightLine first(painter.get()), second(painter.get()), own(painter.get());
    tags.lines = {&first, &second};
    first.takeTagFromPainter();
    second.setTag(QStringLiteral("kept"));
    // Taking the tag from the painter replaces the line's own, so the text set just before is not
    // seen again.
    second.takeTagFromPainter();
    own.setTag(QStringLiteral("own"));
    EXPECT_EQ(first.Tag(), QString()) << "no LineTags yet";
    painter->setLineTags(&tags);
    EXPECT_EQ(first.Tag(), QStringLiteral("7:0"));
    EXPECT_EQ(second.Tag(), QStringLiteral("7:1"));
    EXPECT_EQ(own.Tag(), QStringLiteral("own"));
    second.setTag(QStringLiteral("set"));
    EXPECT_EQ(second.Tag(), QStringLiteral("set"));
    Line look(workArea);
    look.setTag(QStringLiteral("looked"));
    // Copying a look brings the tag along, and that tag too wins over the painter's.
    first.copyLookFrom(look);
    EXPECT_EQ(first.Tag(), QStringLiteral("looked"));
    first.takeTagFromPainter();
    // With the painter gone there is nothing to ask, so the line answers no tag rather than the
    // last one made for it.
    painter.reset();
    EXPECT_EQ(first.Tag(), QString());
    EXPECT_EQ(own.Tag(), QStringLiteral("own"));
}

// A tag of a line's own is the text it was given, an empty one too, and goes with the line.
TEST_F(ControlsTest, ALightLinesOwnTagReadsBackAsGivenAndGoesWithIt) {
    const struct {
        const char *name;
        QString tag;
    } cases[] = {
        {"none", QString()},
        {"empty", QStringLiteral("")},
        {"text", QStringLiteral("Line7")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto line = std::make_unique<LightLine>(nullptr);
        line->setTag(c.tag);
        EXPECT_EQ(line->Tag(), c.tag);
        // Qt finds a null string equal to an empty one, so the comparison above cannot tell them
        // apart.
        EXPECT_EQ(line->Tag().isNull(), c.tag.isNull());
        line.reset();
        const LightLine next(nullptr); // where the last one was, as like as not
        EXPECT_TRUE(next.Tag().isNull());
    }
}

TEST_F(ControlsTest, LightLinesOutliveTheirPainter) {
    auto painter = std::make_unique<LinePainter>(workArea);
    LightLine line(painter.get());
    line.setVisible(true);
    // The painter lets go of its lines as it is destroyed; the calls after this must work with no
    // painter.
    painter.reset();
    EXPECT_EQ(line.painter(), nullptr);
    line.setLine(kAcross);
    line.ZOrder(0);
    EXPECT_TRUE(line.Visible());
}

// A painter is a child of its container, deleted with it, and then clears the pointer
// that holds it, whether deleted so or on its own.
TEST_F(ControlsTest, APainterClearsItsHolderWhenItGoes) {
    for (const bool withContainer : {true, false}) {
        SCOPED_TRACE(withContainer ? "with its container" : "on its own");
        auto container = std::make_unique<PictureBox>(workArea);
        // Owned by the container as its parent item, so it is deleted by hand only in the second
        // case, while the container still lives.
        auto *painter = new LinePainter(container.get());
        EXPECT_EQ(painter->parentItem(), container.get());
        EXPECT_EQ(painter->Container(), container.get());
        LinePainter *holder = painter;
        // The painter writes null through this address when it goes, so the holder has to live
        // longer than the painter.
        painter->setHolder(&holder);
        LightLine line(painter);
        if (withContainer)
            container.reset();
        else
            delete painter;
        EXPECT_EQ(holder, nullptr);
        EXPECT_EQ(line.painter(), nullptr);
    }
}

} // namespace kvcontrolstest
