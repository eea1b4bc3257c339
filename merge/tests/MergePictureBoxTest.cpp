// MergePictureBoxTest.cpp - the merge window's pictures fitted in proportion inside the
// box: raster pictures decoded at the box's size, metafiles drawn and then fitted.
#include "merge/MergePictureBox.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

TEST(MergePictureBox, APictureIsFittedInProportionInsideTheBox) {
    const QSize box(47, 25);
    const struct {
        const char *what;
        QByteArray bytes;
        QSize fitted; // (0, 0): no picture
    } cases[] = {
        {"a tall PNG", kvtest::pngOf(filled(40, 80)), {12, 25}},
        {"a wide BMP", bytesOf(filled(470, 50), "BMP"), {47, 5}},
        {"a small BMP, enlarged", bytesOf(filled(10, 5), "BMP"), {47, 23}},
        // Its decoded size (4,200 pixels a side) would pass the allocation limit: decoded
        // at the box's size, it shows.
        {"a photo too large to decode whole", bytesOf(filled(4200, 4200), "JPEG"), {25, 25}},
        {"a metafile of 48 x 32", kvtest::sampleMetafile(), {37, 25}},
        {"a metafile cut short", kvtest::damagedMetafile(), {0, 0}},
        {"bytes that are no picture", "not a picture", {0, 0}},
        // Drawings are drawn by the picture reader, never by Qt's SVG reader in this process.
        {"a drawing of 40 x 80",
         "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='80'><rect width='40' "
         "height='80'/></svg>",
         {12, 25}},
        {"a drawing that names a local file",
         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='40' "
         "height='80'><image width='40' height='80' xlink:href='/etc/hostname'/></svg>",
         {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = kvmerge::pictureFittedIn(c.bytes, box);
        EXPECT_EQ(picture.size(), c.fitted);
    }
}

} // namespace
