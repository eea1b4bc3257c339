// PageTextTest.cpp - measuring and printing texts and paragraphs on the print surface.
#include "platform/print/PrintSurface.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

// Measures texts, prints them and compares the recorded places with the measures. SetUp fixes the
// font, since the expected heights and widths depend on it. Printing starts at the current
// position and moves it, so the tests set or read that position between calls, then pick out the
// text operations of a page.
class PageTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface.usePdfFile(dir.filePath("text.pdf"));
        surface.setFontName("DejaVu Sans");
        surface.setFontSize(12);
    }
    std::vector<DrawOp> texts(int page) const {
        std::vector<DrawOp> found;
        for (const DrawOp &op : surface.document().page(page).ops)
            if (op.kind == DrawKind::Text)
                found.push_back(op);
        return found;
    }

    QTemporaryDir dir;
    PrintSurface surface;
};

TEST_F(PageTextTest, TextIsMeasuredInTwipsAndGrowsWithTheFontSize) {
    const QSizeF twelve = surface.measureText("Router");
    // A point is 20 twips, so 12 points are 240; the line height must lie between 240 and 360.
    EXPECT_GT(twelve.height(), 12 * 20);
    EXPECT_LT(twelve.height(), 12 * 20 * 1.5);
    surface.setFontSize(24);
    const QSizeF big = surface.measureText("Router");
    EXPECT_NEAR(big.width(), 2 * twelve.width(), twelve.width() * 0.1);
    // The font is still at 24 points here, so two lines are compared with the larger height.
    EXPECT_NEAR(surface.measureText("a\nb").height(), 2 * big.height(), 1);
}

TEST_F(PageTextTest, PrintedTextStartsAtTheCurrentPositionAndMovesIt) {
    surface.StartDoc();
    surface.setCurrentX(2000);
    surface.setCurrentY(3000);
    surface.setTextColor(Qt::red);
    const double wide = surface.measureText("Hub").width();
    surface.printText("Hub");
    EXPECT_NEAR(surface.currentX(), 2000 + wide, 0.01);
    // The line break records no text of its own: it moves to the left margin on a lower line,
    // leaving two operations in all.
    surface.printText("\nnext");
    surface.EndDoc();
    const auto found = texts(0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rect.topLeft(), QPointF(2000, 3000));
    EXPECT_EQ(surface.document().style(found[0].style).textColor, QColor(Qt::red));
    EXPECT_EQ(found[1].rect.left(), surface.marginLeft());
    EXPECT_GT(found[1].rect.top(), 3000);
}

TEST_F(PageTextTest, AParagraphWrapsWithinTheMarginsAndGoesOnToNewPages) {
    QStringList words;
    // Numbered words are all different, so one lost, repeated or out of order spoils the
    // comparison at the end.
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("word%1").arg(i);
    surface.StartDoc();
    surface.setCurrentY(surface.marginTop());
    // A blank paragraph still takes one line but records no text, as the first text found on page
    // 0 starts below it.
    surface.printParagraph(" ");
    const double afterBlank = surface.currentY();
    EXPECT_NEAR(afterBlank - surface.marginTop(), surface.measureText("x").height(), 0.01);
    surface.printParagraph(words.join(' '));
    surface.EndDoc();

    ASSERT_GT(surface.pageCount(), 2);
    QStringList printed;
    for (int p = 0; p < surface.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const auto found = texts(p);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().rect.top(), p == 0 ? afterBlank : surface.marginTop());
        for (const DrawOp &op : found) {
            EXPECT_EQ(op.rect.left(), surface.marginLeft());
            EXPECT_LE(op.rect.right(), surface.pageWidth() - surface.marginRight());
            EXPECT_LE(op.rect.bottom(), surface.pageHeight() - surface.marginBottom() + 0.01);
            printed << op.text;
        }
    }
    // Joining with spaces works because a line's text does not keep the space at which it was
    // broken.
    EXPECT_EQ(printed.join(' '), words.join(' '));
}

TEST_F(PageTextTest, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
    surface.setMarginLeft(1440);
    // The right margin is counted from the right edge, so this ends the line at 2880 and leaves
    // 1440 twips.
    surface.setMarginRight(surface.pageWidth() - 2880); // one inch of line
    surface.StartDoc();
    surface.printParagraph(QString(200, 'W'));
    surface.EndDoc();
    QString joined;
    for (const DrawOp &op : texts(0)) {
        EXPECT_LE(op.rect.width(), 1440);
        joined += op.text;
    }
    // Joined without separators, the pieces must give back all 200 characters, none dropped or
    // added at a break.
    EXPECT_EQ(joined, QString(200, 'W'));
}

} // namespace
} // namespace print
