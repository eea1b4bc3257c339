// Tests of the view port: its scroll bars show only for an extent larger than the room
// it has, scroll through exactly the part that does not fit, and report every scroll; a
// change asked to repaint the views whole paints each view once, whole.
#include "platform/controls/ViewPort.h"
#include "platform/controls/Line.h"
#include "platform/controls/TwipsView.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <gtest/gtest.h>

using namespace controls;

namespace {

class ViewPortTest : public ::testing::Test {
protected:
    ViewPortTest() : port(&scene) {
        win::setTwipsPerPixel(15, 15);
        port.resize(400, 300);
        bar = port.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &port);
    }
    QScrollBar *scrollBar(Qt::Orientation o) {
        for (QScrollBar *b : port.findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
            if (b->orientation() == o)
                return b;
        return nullptr;
    }

    QGraphicsScene scene;
    ViewPort port;
    int bar = 0;
};

TEST_F(ViewPortTest, BarsShowForWhatDoesNotFitAndScrollThroughTheRest) {
    struct Case {
        const char *name;
        double width, height; // twips
        bool horz, vert;
        int horzMax, vertMax;
    };
    const int w = 400 * 15, h = 300 * 15;
    const Case cases[] = {
        {"fits", w, h, false, false, 0, 0},
        {"taller", w / 2.0, h + 1500, false, true, 0, 1500},
        {"wider", w + 3000, h / 2.0, true, false, 3000, 0},
        // the vertical bar takes room, so a sheet just as wide as the port needs both
        {"taller and full width", w, h + 1500, true, true, bar * 15, 1500 + bar * 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        port.setVirtualWidth(c.width);
        port.setVirtualHeight(c.height);
        EXPECT_EQ(!scrollBar(Qt::Horizontal)->isHidden(), c.horz);
        EXPECT_EQ(!scrollBar(Qt::Vertical)->isHidden(), c.vert);
        EXPECT_EQ(scrollBar(Qt::Horizontal)->maximum(), c.horzMax);
        EXPECT_EQ(scrollBar(Qt::Vertical)->maximum(), c.vertMax);
    }
}

TEST_F(ViewPortTest, ScrollPositionsAreReportedAndLimited) {
    port.setVirtualWidth(400 * 15);
    port.setVirtualHeight(10000);
    QSignalSpy scrolled(&port, &ViewPort::Scroll);
    port.setScrollTop(1000);
    EXPECT_EQ(port.ScrollTop(), 1000);
    EXPECT_EQ(scrolled.count(), 1);
    port.setScrollTop(1e9); // as far as it goes
    EXPECT_EQ(port.ScrollTop(), 10000 - 300 * 15 + (scrollBar(Qt::Horizontal)->isHidden() ? 0 : bar * 15));
    port.setVirtualHeight(100); // fits again: back to the top
    EXPECT_EQ(port.ScrollTop(), 0);
    EXPECT_EQ(port.ScrollLeft(), 0);
}

TEST_F(ViewPortTest, TheSceneStaysAtTheTopLeftCorner) {
    port.setVirtualHeight(100000);
    port.setScrollTop(5000);
    EXPECT_EQ(port.view()->toPixels(QPointF(0, 0)), QPoint(0, 0));
    EXPECT_EQ(port.view()->toTwips(QPoint(10, 20)), QPointF(150, 300));
}

// The areas a widget paints.
class PaintedAreas : public QObject {
public:
    QList<QRegion> areas;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            areas << static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

TEST_F(ViewPortTest, AChangeRepaintingTheViewsWholePaintsEachOnceWholeAndLaterChangesOnlyTheirArea) {
    scene.setSceneRect(0, 0, 1, 1); // as a sheet's scene has
    std::vector<Line *> lines;
    for (int i = 0; i < 20; ++i) {
        auto *line = new Line;
        scene.addItem(line);
        line->setLine(QLineF(300.0 * i, 150, 300.0 * i + 200, 3000));
        lines.push_back(line);
    }
    port.show();
    QApplication::processEvents();
    PaintedAreas painted;
    QWidget *viewport = port.view()->viewport();
    viewport->installEventFilter(&painted);
    // Qt may take more than one turn of the event loop to bring an update to the paint:
    // turns until the paint came, a bounded number of them, then one more for a second.
    const auto paint = [&] {
        for (int turn = 0; turn < 10 && painted.areas.isEmpty(); ++turn)
            QApplication::processEvents();
        QApplication::processEvents();
    };

    repaintViewsWhole(*lines.front());
    for (Line *line : lines) {
        line->setBorderStyle(3);
        line->setBorderWidth(2);
        line->setLine(line->line().translated(15, 0));
    }
    paint();
    ASSERT_EQ(painted.areas.size(), 1) << "one paint, not one more for the changed lines";
    EXPECT_EQ(painted.areas[0], QRegion(viewport->rect())) << "the one paint is whole";

    painted.areas.clear();
    lines.back()->setBorderColor(Qt::red);
    paint();
    ASSERT_EQ(painted.areas.size(), 1);
    EXPECT_TRUE(painted.areas[0].contains(port.view()->toPixels(lines.back()->line().p1())));
    EXPECT_FALSE(painted.areas[0].contains(port.view()->toPixels(lines.front()->line().p1())));
}

} // namespace
