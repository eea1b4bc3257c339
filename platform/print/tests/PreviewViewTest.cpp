// PreviewViewTest.cpp - the page view: the page shown at the zoom, page flips, scrolling
// by dragging and the mouse signals.
#include "platform/print/PreviewView.h"

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace print {
namespace {

// Shows a document of two pages in a visible view and checks its geometry, its painted pixels and
// its answer to the mouse. Page one carries a solid black square and page two is blank, so the
// colour of one pixel tells which page is shown. The zoom and the page are set on the surface, and
// the view has to follow.
class PreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.surface().usePdfFile(dir.filePath("p.pdf"));
        view.resize(600, 400);
        view.show();
        PrintSurface &s = view.surface();
        s.StartDoc();
        s.setDrawRect(1440, 1440, 5000, 5000);
        s.setBrushColor(Qt::black);
        s.setBrushStyle(BrushSolid);
        s.DrawCommand(DrawRectangle);
        s.NewPage();
        s.EndDoc();
        // Pending show and resize events are handled first, so that the tests measure a view
        // already laid out.
        QApplication::processEvents();
    }
    QImage grab() { return view.viewport()->grab().toImage(); }

    QTemporaryDir dir;
    PreviewView view;
};

TEST_F(PreviewViewTest, ThePageGrowsWithTheZoom) {
    view.surface().setZoom(40);
    const QRect small = view.pageRect();
    view.surface().setZoom(80);
    const QRect large = view.pageRect();
    EXPECT_NEAR(large.width(), 2 * small.width(), 2);
    // Twips over 1440 are inches: a page of 12240 twips at 96 dots an inch and 40 per cent would
    // be about 326 pixels wide.
    EXPECT_NEAR(small.width(), view.surface().pageWidth() * 0.4 * view.logicalDpiX() / 1440, 1);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(PreviewViewTest, TheViewShowsThePageShown) {
    view.surface().setZoom(20);
    const QRect page = view.pageRect();
    // A point 3000 twips in from both edges lies inside the square, which runs from 1440 to 5000;
    // it is scaled to pixels on the shown page.
    const QPoint inBox = page.topLeft() + QPoint(page.width() * 3000 / view.surface().pageWidth(),
                                                 page.height() * 3000 / view.surface().pageHeight());
    EXPECT_EQ(grab().pixelColor(inBox), QColor(Qt::black));
    view.surface().setPreviewPage(2);
    EXPECT_EQ(grab().pixelColor(inBox), QColor(Qt::white));
}

TEST_F(PreviewViewTest, AVeryLargePageIsPaintedWhereItShows) {
    QPrinter *printer = view.surface().printer();
    // The size must change before StartDoc, so that the new document is made for the large page.
    printer->setPageSize(QPageSize(QPageSize::A0));
    PrintSurface &s = view.surface();
    s.StartDoc();
    s.setBrushColor(Qt::black);
    s.setBrushStyle(BrushSolid);
    s.setDrawRect(0, 0, 20000, 20000);
    s.DrawCommand(DrawRectangle);
    s.EndDoc();
    s.setZoom(200);
    const QRect page = view.pageRect();
    // Makes sure the page really exceeds 16,777,216 pixels, or the test would prove nothing; the
    // cast keeps the product from overflowing an int.
    ASSERT_GT(static_cast<qint64>(page.width()) * page.height(), 16 * 1024 * 1024);
    EXPECT_EQ(grab().pixelColor(page.topLeft() + QPoint(50, 50)), QColor(Qt::black));
}

TEST_F(PreviewViewTest, DraggingThePageScrollsItAndTellsOfTheButtons) {
    view.surface().setZoom(200);
    QSignalSpy down(&view, &PreviewView::mouseDown);
    QSignalSpy up(&view, &PreviewView::mouseUp);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    // A move event names no button as its cause, but must report the left one as held for the drag
    // to count.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), QPointF(300, 200), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 1);
    // Dragging from y 300 up to 200 pulls the page up with the pointer, so the scroll bar goes
    // from 0 to 100.
    EXPECT_EQ(view.verticalScrollBar()->value(), 100);
}

} // namespace
} // namespace print
