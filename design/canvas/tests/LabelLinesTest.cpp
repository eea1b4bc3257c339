// LabelLinesTest.cpp - where captions break into lines (CR LF pairs, blanks, words wider
// than their label), the search for the last blank, and the aspect ratio of pictures.
#include "design/canvas/LabelLines.h"
#include "design/model/KVXMDPub.h"
#include "platform/controls/Label.h"
#include "platform/win/ScreenTwips.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

TEST(FindLastBefore, FindsTheLastOccurrenceUpToItsPosition) {
    const struct {
        int fromEnd;
        const char *text, *find;
        int expected;
    } cases[] = {
        {0, "a b c", " ", 4}, // 0 counts as 1: from the very end
        {1, "a b c", " ", 4},    {3, "a b c", " ", 2},
        {5, "a b c", " ", 0}, // from position 1, which holds no blank
        {99, " b c", " ", 1}, // past the start: from position 1
        {-4, "a b c", " ", 4},   {0, "", " ", 0},
        {0, "a b", "", 0},       {0, "ab", "abc", 0}, // longer than the text
        {0, "xAbcabC", "BC", 6},                      // without regard to case
        {2, "xAbcabC", "bc", 6},                      // starts at the position, ends past it
        {3, "xAbcabC", "bc", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromEnd << " '" << c.text << "' '" << c.find << "'");
        EXPECT_EQ(FindLastBefore(vb::Integer(c.fromEnd), QLatin1String(c.text), QLatin1String(c.find)),
                  c.expected);
    }
}

TEST(WrapLabelLines, BreaksAtPairsThenBlanksThenCharacters) {
    // Every character is 100 twips wide.
    const auto width = [](const QString &text) { return 100.0 * double(text.size()); };
    const struct {
        const char *caption;
        double width;
        QStringList expected;
    } cases[] = {
        {"ab\r\ncd", 1000, {"ab", "cd"}}, // a pair breaks short lines too
        {"ab\r\n", 1000, {"ab"}},         // no empty last line
        {"\r\n\r\nx", 1000, {"", "", "x"}},
        {"", 1000, {}},
        {"hello world", 800, {"hello", "world"}}, // two words wider together
        {"one two three", 800, {"one two", "three"}},
        {"abcdefghij", 300, {"abc", "def", "ghi", "j"}}, // no blank: broken between characters
        {"aa bbbbbbbb", 400, {"aa", "bbbb", "bbbb"}},
        {"bbbbbb aa", 400, {"bbbb", "bb", "aa"}},
        {"abc", 0, {"a", "b", "c"}},
        {"hello ",
         500,
         {"hello"}}, // the blank that broke it goes                       // a label without width still ends
        {"long words\r\nx y", 300, {"lon", "g", "wor", "ds", "x y"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QString::fromLatin1(c.caption).replace(QLatin1String("\r\n"), QLatin1String("|")).toStdString());
        EXPECT_EQ(WrapLabelLines(QLatin1String(c.caption), c.width, width), c.expected);
    }
}

TEST(WrapLabelLines, MeasuresWithTheLabelsFont) {
    win::setTwipsPerPixel(15, 15);
    controls::Label label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    label.setFont(font);
    const double first = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Router ")) * 15;
    label.setGeometry(QRectF(0, 0, first + 15, 300));
    label.setCaption(QStringLiteral("Router Second"));
    EXPECT_EQ(WrapLabelLines(label), (QStringList{"Router", "Second"}));
    label.setWidth(first * 3);
    EXPECT_EQ(WrapLabelLines(label), (QStringList{"Router Second"}));
    label.setCaption(QStringLiteral("Router\r\nSecond"));
    EXPECT_EQ(WrapLabelLines(label), (QStringList{"Router", "Second"}));
}

TEST(PictureAspectRatio, IsWidthOverHeightAndOneWithoutHeight) {
    EXPECT_FLOAT_EQ(KVXMDPub::PictureAspectRatio(QImage(40, 20, QImage::Format_RGB32)), 2.0f);
    EXPECT_FLOAT_EQ(KVXMDPub::PictureAspectRatio(QImage(16, 32, QImage::Format_RGB32)), 0.5f);
    EXPECT_FLOAT_EQ(KVXMDPub::PictureAspectRatio(QImage(10, 0, QImage::Format_RGB32)), 1.0f);
    EXPECT_FLOAT_EQ(KVXMDPub::PictureAspectRatio(QImage()), 1.0f);
}

} // namespace
