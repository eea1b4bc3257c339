// PageRecorderTest.cpp - painting on a page through QPainter: recorded in twips in order
// with the surface's own calls, transformations applied, texts at their point size.
#include "platform/print/PrintSurface.h"

#include "platform/vb/VbError.h"

#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

// Paints through the QPainter the surface hands out and checks what the document recorded. The
// painter exists only while a document is open, so the tests take it after StartDoc. What it
// paints and what the surface's own calls draw go into one list for each page, in the order of the
// calls, and each operation refers to a style that is looked up in the document.
class PageRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pdf = dir.filePath("painted.pdf");
        surface.usePdfFile(pdf);
        surface.setFontName("DejaVu Sans");
    }
    const std::vector<DrawOp> &ops(int page = 0) const { return surface.document().page(page).ops; }
    const DrawStyle &styleOf(const DrawOp &op) const { return surface.document().style(op.style); }

    QTemporaryDir dir;
    QString pdf;
    PrintSurface surface;
};

TEST_F(PageRecorderTest, PaintingIsRecordedInTwipsInOrderWithTheSurfaceCalls) {
    surface.StartDoc();
    surface.setDrawRect(0, 0, 100, 100);
    surface.DrawCommand(DrawRectangle);
    QPainter &page = surface.painter();
    page.setPen(QPen(Qt::red, 30));
    page.drawLine(QPointF(1440, 1440), QPointF(2880, 2000));
    page.setBrush(Qt::green);
    page.drawEllipse(QRectF(100, 200, 300, 400));
    // The painter is still in use when the surface draws again; this line must come fourth, after
    // the painted line and ellipse.
    surface.DrawCommand(DrawLine);
    surface.EndDoc();

    ASSERT_EQ(ops().size(), 4u);
    EXPECT_EQ(ops()[0].kind, DrawKind::Rectangle);
    EXPECT_EQ(ops()[1].kind, DrawKind::Line);
    // For a line, the corners of the rectangle are its two end points.
    EXPECT_EQ(ops()[1].rect.topLeft(), QPointF(1440, 1440));
    EXPECT_EQ(ops()[1].rect.bottomRight(), QPointF(2880, 2000));
    EXPECT_EQ(styleOf(ops()[1]).pen.widthF(), 30);
    EXPECT_EQ(styleOf(ops()[1]).pen.color(), QColor(Qt::red));
    EXPECT_EQ(ops()[2].kind, DrawKind::Ellipse);
    EXPECT_EQ(ops()[2].rect, QRectF(100, 200, 300, 400));
    EXPECT_EQ(styleOf(ops()[2]).brush.color(), QColor(Qt::green));
    EXPECT_EQ(ops()[3].kind, DrawKind::Line);
}

TEST_F(PageRecorderTest, TheTransformationIsAppliedToGeometryAndPens) {
    surface.StartDoc();
    QPainter &page = surface.painter();
    page.translate(1000, 500);
    // Scaling after translating sends a point (x, y) to (1000 + 2x, 500 + 2y). The 100 by 50
    // rectangle becomes 200 by 100 at (1000, 500), and the pen of 10 becomes 20.
    page.scale(2, 2);
    page.setPen(QPen(Qt::black, 10));
    page.drawRect(QRectF(0, 0, 100, 50));
    // Qt turns clockwise on a page whose y grows downwards, so the point (100, 0) lands at (1000,
    // 500 + 2 * 100), which is (1000, 700).
    page.rotate(90);
    page.drawLine(QPointF(0, 0), QPointF(100, 0));
    surface.EndDoc();
    ASSERT_EQ(ops().size(), 2u);
    EXPECT_EQ(ops()[0].rect, QRectF(1000, 500, 200, 100));
    EXPECT_DOUBLE_EQ(styleOf(ops()[0]).pen.widthF(), 20);
    EXPECT_EQ(ops()[1].kind, DrawKind::Path);
    EXPECT_NEAR(ops()[1].rect.bottom(), 700, 0.01); // down from the origin, rotated
    EXPECT_NEAR(ops()[1].rect.left(), 1000, 0.01);
}

TEST_F(PageRecorderTest, TextPaintedInPointsHasThePointSizeOnThePage) {
    surface.setFontSize(12);
    const double measured = surface.measureText("Router 7").width();
    surface.StartDoc();
    QPainter &page = surface.painter();
    QFont font("DejaVu Sans");
    font.setPointSizeF(12);
    page.setFont(font);
    page.setPen(Qt::blue);
    page.drawText(QPointF(2000, 3000), "Router 7");
    page.scale(0.5, 0.5);
    page.drawText(QPointF(2000, 3000), "Half");
    surface.EndDoc();
    ASSERT_EQ(ops().size(), 2u);
    const DrawOp &text = ops()[0];
    EXPECT_EQ(text.kind, DrawKind::BaselineText);
    EXPECT_EQ(text.text, "Router 7");
    EXPECT_EQ(text.rect.topLeft(), QPointF(2000, 3000));
    // The painter's font and the surface's font are set separately, so their widths are compared
    // within five per cent.
    EXPECT_NEAR(text.rect.width(), measured, measured * 0.05);
    EXPECT_EQ(styleOf(text).font.pointSizeF(), 12);
    EXPECT_EQ(styleOf(text).pen.color(), QColor(Qt::blue));
    // Halving the scale moves the start from (2000, 3000) to (1000, 1500) and turns 12 points into
    // 6.
    EXPECT_EQ(ops()[1].rect.topLeft(), QPointF(1000, 1500));
    EXPECT_EQ(styleOf(ops()[1]).font.pointSizeF(), 6);

    // EndDoc only holds the pages; the file has to be written here before pdftotext can read it.
    surface.Action(ActionPrintAll);
    QProcess text2;
    text2.start("pdftotext", {pdf, "-"});
    // This is also false when pdftotext cannot be started, so the test needs that program
    // installed.
    ASSERT_TRUE(text2.waitForFinished(30000));
    EXPECT_TRUE(text2.readAllStandardOutput().contains("Router 7"));
}

TEST_F(PageRecorderTest, APictureDrawnManyTimesIsHeldOnce) {
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    surface.StartDoc();
    for (int i = 0; i < 50; ++i) {
        surface.painter().drawPixmap(QRectF(i * 100, 0, 90, 90), icon, QRectF(icon.rect()));
        surface.painter().drawImage(QRectF(i * 100, 100, 90, 90), picture);
    }
    surface.NewPage();
    surface.painter().drawImage(QRectF(0, 0, 90, 90), picture);
    surface.EndDoc();
    // 50 rounds of two pictures and one more on the second page make 101 drawings of just two
    // different pictures.
    EXPECT_EQ(surface.document().pictureCount(), 2);
    EXPECT_EQ(ops(1).size(), 1u);
    EXPECT_EQ(ops(1)[0].kind, DrawKind::Picture);
}

TEST_F(PageRecorderTest, ThereIsNoPainterOutsideADocument) {
    EXPECT_THROW(surface.painter(), vb::VbError);
}

} // namespace
} // namespace print
