// PrintSurfaceTest.cpp - documents, pages, the drawing calls and the page border of the
// print surface, read back from the recorded pages.
#include "platform/print/PrintSurface.h"

#include "platform/vb/VbError.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

// Drives the surface through documents, pages, drawing calls, borders, headers and pictures, and
// reads the result back from the recorded pages. Pen, brush, font and rectangle are state that the
// following calls pick up, and an operation keeps the style in force when it was drawn. Drawing
// needs an open document, so tests bracket it with StartDoc and EndDoc. The output file is named
// in SetUp, but no test here asks for the pages to be printed.
class PrintSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        surface.usePdfFile(dir.filePath("out.pdf"));
    }
    const RecordedPage &page(int index) const { return surface.document().page(index); }
    const DrawStyle &styleOf(const DrawOp &op) const { return surface.document().style(op.style); }

    QTemporaryDir dir;
    PrintSurface surface;
};

// This test stands outside the fixture because SetUp there already chooses a PDF file.
TEST(PrintSurfaceWithoutPrinter, HasPageHeightZeroUntilAPdfFileIsChosen) {
    PrintSurface surface;
    surface.adoptPrinter(nullptr); // not even the PDF file printer
    EXPECT_FALSE(surface.hasPrinter());
    EXPECT_EQ(surface.pageHeight(), 0);
    EXPECT_EQ(surface.deviceName(), "");
    surface.usePdfFile("/tmp/x.pdf");
    EXPECT_GT(surface.pageHeight(), 0);
    // The device name is the file's name without its folder.
    EXPECT_EQ(surface.deviceName(), "x.pdf");
    EXPECT_EQ(surface.port(), "PDF");
}

TEST_F(PrintSurfaceTest, LandscapeSwapsThePageSides) {
    // Both sides are read before the turn, since the same calls give the swapped values
    // afterwards.
    const double width = surface.pageWidth(), height = surface.pageHeight();
    EXPECT_LT(width, height);
    surface.setOrientation(Landscape);
    EXPECT_EQ(surface.orientation(), Landscape);
    EXPECT_DOUBLE_EQ(surface.pageWidth(), height);
    EXPECT_DOUBLE_EQ(surface.pageHeight(), width);
}

TEST_F(PrintSurfaceTest, DrawCommandsAreRecordedInTwipsWithTheirPenAndBrush) {
    surface.StartDoc();
    surface.setPenColor(Qt::red);
    surface.setPenWidth(30);
    surface.setPenStyle(PenDash);
    // One rectangle serves the three commands that follow; drawRoundRect brings its own corners
    // and leaves this state out of it.
    surface.setDrawRect(100, 200, 1100, 700);
    surface.DrawCommand(DrawLine);
    surface.setBrushColor(Qt::blue);
    surface.setBrushStyle(BrushSolid);
    surface.DrawCommand(DrawRectangle);
    surface.DrawCommand(DrawEllipse);
    surface.drawRoundRect(0, 0, 600, 300, 50, 40);
    surface.EndDoc();

    ASSERT_EQ(surface.pageCount(), 1);
    const auto &ops = page(0).ops;
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, DrawKind::Line);
    EXPECT_EQ(ops[0].rect.topLeft(), QPointF(100, 200));
    EXPECT_EQ(ops[0].rect.bottomRight(), QPointF(1100, 700));
    EXPECT_EQ(styleOf(ops[0]).pen.color(), QColor(Qt::red));
    EXPECT_EQ(styleOf(ops[0]).pen.widthF(), 30);
    EXPECT_EQ(styleOf(ops[0]).pen.style(), Qt::DashLine);
    // The brush was set after the line was drawn, so the line must still have none: later changes
    // do not reach operations already recorded.
    EXPECT_EQ(styleOf(ops[0]).brush.style(), Qt::NoBrush);
    EXPECT_EQ(ops[1].kind, DrawKind::Rectangle);
    EXPECT_EQ(styleOf(ops[1]).brush.color(), QColor(Qt::blue));
    EXPECT_EQ(ops[2].kind, DrawKind::Ellipse);
    EXPECT_EQ(ops[3].kind, DrawKind::RoundedRectangle);
    EXPECT_EQ(ops[3].corner, QSizeF(50, 40));
}

TEST_F(PrintSurfaceTest, PenAndBrushStylesByTheirCodes) {
    const struct {
        int code;
        Qt::PenStyle style;
    } cases[] = {{0, Qt::SolidLine},   {1, Qt::DashLine},       {2, Qt::DotLine},
                 {3, Qt::DashDotLine}, {4, Qt::DashDotDotLine}, {5, Qt::NoPen}};
    surface.StartDoc();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        surface.setPenStyle(c.code);
        surface.DrawCommand(DrawLine);
        // The page can be read while its document is still open, and the last operation is the
        // line just drawn with this code.
        EXPECT_EQ(styleOf(page(0).ops.back()).pen.style(), c.style);
    }
    // Codes past the known ones are refused with an error: 6 for a pen after 0 to 5, and likewise
    // 2 for a brush and 4 for a drawing.
    EXPECT_THROW(surface.setPenStyle(6), vb::VbError);
    EXPECT_THROW(surface.setBrushStyle(2), vb::VbError);
    EXPECT_THROW(surface.DrawCommand(4), vb::VbError);
    surface.setBrushStyle(BrushTransparent);
    surface.DrawCommand(DrawRectangle);
    EXPECT_EQ(styleOf(page(0).ops.back()).brush.style(), Qt::NoBrush);
}

TEST_F(PrintSurfaceTest, DrawingOutsideADocumentIsRefused) {
    try {
        surface.DrawCommand(DrawLine);
        // Reached only if the call above did not throw. The error is caught by hand because its
        // number matters as well as its type.
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::InvalidCall);
    }
    surface.StartDoc();
    surface.EndDoc();
    // A document that has ended refuses drawing just as one never started does.
    EXPECT_THROW(surface.printText("late"), vb::VbError);
}

TEST_F(PrintSurfaceTest, PagesAreCountedAndThePageShownStaysWithinThem) {
    surface.StartDoc();
    surface.NewPage();
    surface.NewPage();
    surface.EndDoc();
    // StartDoc opens the first page itself, so two calls of NewPage make three.
    EXPECT_EQ(surface.pageCount(), 3);
    EXPECT_EQ(surface.previewPage(), 1);
    surface.setPreviewPage(3);
    EXPECT_EQ(surface.previewPage(), 3);
    // A page number out of range goes to the nearest end: 9 gives 3 and 0 gives 1. The page shown
    // counts from 1, unlike the index used to read recorded pages.
    surface.setPreviewPage(9);
    EXPECT_EQ(surface.previewPage(), 3);
    surface.setPreviewPage(0);
    EXPECT_EQ(surface.previewPage(), 1);
    // Starting again drops the three pages held and leaves one new page.
    surface.Action(ActionStartDoc);
    EXPECT_EQ(surface.pageCount(), 1);
    // KillDoc is called with the document still open; it throws the pages away and closes the
    // document too.
    surface.KillDoc();
    EXPECT_EQ(surface.pageCount(), 0);
    EXPECT_FALSE(surface.isDocumentOpen());
    EXPECT_THROW(surface.Action(5), vb::VbError);
}

TEST_F(PrintSurfaceTest, ZoomIgnoresValuesNotAboveZero) {
    surface.setZoom(40);
    EXPECT_EQ(surface.zoom(), 40);
    // Neither 0 nor -5 raises an error; both are passed over and the zoom stays at 40.
    surface.setZoom(0);
    surface.setZoom(-5);
    EXPECT_EQ(surface.zoom(), 40);
}

TEST_F(PrintSurfaceTest, ThePageBorderIsDrawnAtTheMarginsWhenThePageEnds) {
    const struct {
        int style;
        int top, bottom, frames;
    } cases[] = {{BorderNone, 0, 0, 0},
                 {BorderBottom, 0, 1, 0},
                 {BorderTop, 1, 0, 0},
                 {BorderTopAndBottom, 1, 1, 0},
                 {BorderFrame, 0, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        surface.StartDoc();
        // The border is chosen after the page has begun and still counts for it, because it is
        // drawn when the page ends.
        surface.setPageBorder(c.style);
        surface.EndDoc();
        // The counts start over for each style, as StartDoc also begins again with an empty page.
        int top = 0, bottom = 0, frames = 0;
        for (const DrawOp &op : page(0).ops) {
            if (op.kind == DrawKind::Rectangle) {
                ++frames;
                EXPECT_EQ(op.rect, QRectF(QPointF(surface.marginLeft(), surface.marginTop()),
                                          QPointF(surface.pageWidth() - surface.marginRight(),
                                                  surface.pageHeight() - surface.marginBottom())));
            } else if (op.kind == DrawKind::Line) {
                EXPECT_EQ(op.rect.left(), surface.marginLeft());
                EXPECT_EQ(op.rect.right(), surface.pageWidth() - surface.marginRight());
                // Each comparison adds 1 when true and 0 when false, so with BorderTopAndBottom
                // one line raises the top count and the other the bottom count.
                top += op.rect.top() == surface.marginTop();
                bottom += op.rect.top() == surface.pageHeight() - surface.marginBottom();
            }
        }
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(PrintSurfaceTest, HeaderAndFooterPartsSitLeftCentreAndRightWithThePageNumber) {
    surface.setHeaderFontName("DejaVu Sans");
    surface.setHeaderFontSize(14);
    surface.StartDoc();
    // Bars separate the left, centre and right parts, and %d becomes the page number. Set after
    // StartDoc, the header still appears on the first page.
    surface.setHeader("Left|Middle|Page %d");
    // The two empty parts push the text to the right and record nothing, so each page holds four
    // texts and not six.
    surface.setFooter("||%d of many");
    surface.NewPage();
    surface.EndDoc();
    ASSERT_EQ(surface.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        QStringList texts;
        for (const DrawOp &op : page(p).ops) {
            ASSERT_EQ(op.kind, DrawKind::Text);
            texts << op.text;
            EXPECT_EQ(styleOf(op).font.pointSizeF(), 14);
            const double right = surface.pageWidth() - surface.marginRight();
            if (op.text == "Left") {
                EXPECT_EQ(op.rect.left(), surface.marginLeft());
            } else if (op.text.startsWith("Page")) {
                EXPECT_NEAR(op.rect.right(), right, 1);
            } else if (op.text == "Middle") {
                EXPECT_NEAR(op.rect.center().x(), (surface.marginLeft() + right) / 2, 1);
            }
            if (op.text.contains("of many")) {
                // The footer lies below the bottom margin and the header wholly above the top one,
                // so neither takes room from the page's own content.
                EXPECT_GT(op.rect.top(), surface.pageHeight() - surface.marginBottom());
            } else {
                EXPECT_LT(op.rect.bottom(), surface.marginTop());
            }
        }
        // The index counts from 0 and the printed number from 1: the second page reads "Page 2"
        // and "2 of many". The list also fixes the order, header parts before the footer.
        const QString number = QString::number(p + 1);
        EXPECT_EQ(texts, QStringList({"Left", "Middle", "Page " + number, number + " of many"}));
    }
}

TEST_F(PrintSurfaceTest, PicturesAreStretchedIntoTheRectangleAndHeldOnce) {
    QImage logo(32, 16, QImage::Format_RGB32);
    logo.fill(Qt::green);
    surface.StartDoc();
    surface.setDrawRect(0, 0, 640, 320);
    surface.drawPicture(logo);
    surface.NewPage();
    // The rectangle set on the first page is still in force after NewPage, so this picture gets
    // the same 640 by 320 twips.
    surface.drawPicture(logo);
    // A null image is passed over without an error, which leaves a single operation on the second
    // page.
    surface.drawPicture(QImage());
    surface.EndDoc();
    EXPECT_EQ(surface.document().pictureCount(), 1);
    ASSERT_EQ(page(1).ops.size(), 1u);
    EXPECT_EQ(page(1).ops[0].kind, DrawKind::Picture);
    EXPECT_EQ(page(1).ops[0].rect, QRectF(0, 0, 640, 320));
}

TEST_F(PrintSurfaceTest, AHugePictureIsHeldAtPrintResolutionForItsRectangle) {
    QImage scan(4000, 3000, QImage::Format_RGB32);
    scan.fill(Qt::gray);
    surface.StartDoc();
    surface.setDrawRect(0, 0, 1440, 1080); // one inch by three quarters
    surface.drawPicture(scan);
    surface.EndDoc();
    const QImage &held = surface.document().picture(0);
    // One inch at 300 pixels an inch is 300 wide, and 1080 twips are three quarters of an inch, so
    // 225 high. Holding all 4000 by 3000 pixels would gain nothing at that resolution.
    EXPECT_EQ(held.width(), 300);
    EXPECT_EQ(held.height(), 225);
}

TEST_F(PrintSurfaceTest, PicturesOfNoSizeAndOfTwentyThousandPixelsASide) {
    QImage huge(20000, 20000, QImage::Format_Mono); // 50 MB held as one bit a pixel
    // QImage is null when its memory cannot be had, so this stops the test before it draws a
    // picture that is not there.
    ASSERT_FALSE(huge.isNull());
    huge.fill(1);
    surface.StartDoc();
    surface.setDrawRect(0, 0, 2880, 2880);
    surface.drawPicture(QImage(0, 0, QImage::Format_RGB32));
    surface.drawPicture(huge);
    surface.EndDoc();
    ASSERT_EQ(page(0).ops.size(), 1u) << "the empty picture draws nothing";
    // The empty picture takes no place in the store, so picture 0 is the huge one. Its rectangle
    // of 2880 twips is two inches, hence 600 pixels a side.
    EXPECT_EQ(surface.document().picture(0).size(), QSize(600, 600));
}

} // namespace
} // namespace print
