// Colour reduction of the picture and bitmap files written from it.
#include "dxf/viewer/ColorDepth.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvdxf;
using kvdxf::test::distinctColors;
using kvdxf::test::errorOf;

namespace {

// A picture with a smooth run of colours, far more than 256.
QImage colourfulPicture() {
    // Red follows x and green follows y alone, so no two of the 64 x 64 pixels share a colour:
    // 4096 colours, the largest channel value being 63 * 4 = 252.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return image;
}

} // namespace

TEST(ColorDepth, EachChoiceReducesToItsNumberOfColours) {
    const QImage picture = colourfulPicture();
    ASSERT_GT(distinctColors(picture), 256);
    struct Case {
        int choice;
        int most;
    } cases[] = {{reduce256, 256}, {reduce16, 16}, {reduceMono, 2}};
    // The lower bound of 2 matters as much as the upper one: a reduction that painted everything
    // one colour would satisfy every maximum. reduceDefault stands outside the table because it
    // must hand the picture back unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        const QImage reduced = ReduceColors(picture, c.choice);
        EXPECT_EQ(reduced.size(), picture.size());
        EXPECT_LE(distinctColors(reduced), c.most);
        EXPECT_GE(distinctColors(reduced), 2);
    }
    EXPECT_EQ(ReduceColors(picture, reduceDefault), picture);
}

TEST(ColorDepth, ADrawingOfFewColoursKeepsThemAt256) {
    QImage drawing(40, 30, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    // The painter is a temporary, so it ends painting at the semicolon, before the image is read.
    QPainter(&drawing).fillRect(5, 5, 10, 10, QColor(255, 0, 0));
    // A reduced image may be stored in another pixel format, so it is brought back to RGB32 before
    // the comparison with the drawing.
    const QImage reduced = ReduceColors(drawing, reduce256).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(reduced, drawing);
}

TEST(ColorDepth, BitmapFilesReadBackAsBmpAtTheirDepth) {
    QTemporaryDir folder;
    const QImage picture = colourfulPicture();
    for (int choice : {reduce256, reduce16, reduceMono, reduceDefault}) {
        SCOPED_TRACE(choice);
        const QString path = folder.filePath(QStringLiteral("view%1.bmp").arg(choice));
        const QImage shown = ReduceColors(picture, choice);
        SaveBitmapFile(shown, path);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "bmp");
        const QImage back = reader.read();
        // The depth in the file may differ from the one in memory; converting both sides compares
        // colours, not storage.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(ColorDepth, AnUnwritablePathIsAnErrorAndLeavesNoFile) {
    QTemporaryDir folder;
    // A file where a folder should be: even root cannot write below it.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening for writing has created the file on disk; from here on "blocker" is a plain file,
    // and "blocker/view.bmp" can never be created.
    blocker.close();
    const QString path = folder.filePath(QStringLiteral("blocker/view.bmp"));
    EXPECT_EQ(errorOf([&] { SaveBitmapFile(colourfulPicture(), path); }), vb::Err::PathFileAccess);
    EXPECT_FALSE(QFile::exists(path));
    // A null image is refused with the same error, although this path itself could be written.
    EXPECT_EQ(errorOf([&] { SaveBitmapFile(QImage(), folder.filePath(QStringLiteral("empty.bmp"))); }),
              vb::Err::PathFileAccess);
    // An existing bitmap is replaced whole.
    const QString existing = folder.filePath(QStringLiteral("old.bmp"));
    // The first bitmap is 64 x 64 and the second 4 x 4, so the size read back tells which of them
    // the file holds.
    SaveBitmapFile(colourfulPicture(), existing);
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::blue);
    SaveBitmapFile(small, existing);
    EXPECT_EQ(QImage(existing).size(), QSize(4, 4));
}
