// Tests of the raster pictures a window's open waits for: decoded off the window thread, as
// the open asks them sized, from bytes and from files alike; and one that takes longer than
// the open has left is left for later without holding the window to its end.
#include "platform/pictures/WindowDecoding.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/Refusals.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

QByteArray colouredPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    return kvtest::pngOf(image);
}

// A picture of many pixels that no compression makes small: decoding it takes longer than
// the millisecond a test leaves a window for it on any machine.
QByteArray grainyPng(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    quint32 state = 2463534242u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = 0xFF000000u | (state & 0xFFFFFFu);
        }
    }
    return kvtest::pngOf(image);
}

} // namespace

// Outside a window's open a picture is decoded where it is asked for; inside one, on a
// thread of the windows' own, sized as asked, whether its bytes are held or in a file.
TEST(WindowDecoding, AWindowsOpenDecodesNoRasterPictureOnTheWindowThread) {
    kvtest::RunDir run;
    const QByteArray png = colouredPng(120, 90);
    const QString file = run.path(QStringLiteral("photo.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png);
    }
    const struct {
        const char *name;
        bool windowsOpen;
        std::function<QImage(QSize &natural)> read;
        QSize size;
    } cases[] = {
        {"outside any open",
         false,
         [&](QSize &natural) {
             return pictures::PictureNoLargerThan(png, {60, 60}, natural);
         },
         {60, 45}},
        {"reduced to fit inside",
         true,
         [&](QSize &natural) {
             return pictures::PictureNoLargerThan(png, {60, 60}, natural);
         },
         {60, 45}},
        {"covering",
         true,
         [&](QSize &natural) {
             return pictures::PictureCovering(png, {60, 60}, natural);
         },
         {80, 60}},
        {"from a file",
         true,
         [&](QSize &natural) {
             const QImage whole = pictures::LoadPicture(file);
             natural = whole.size();
             return whole;
         },
         {120, 90}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<pictures::PictureOpen> open;
        if (c.windowsOpen)
            open.emplace(pictures::PictureOpen::Waits::ForAnAnswer);
        const int before = pictures::RasterPicturesDecodedOnTheWindowThread();
        QSize natural;
        const QImage read = c.read(natural);
        EXPECT_EQ(read.size(), c.size);
        EXPECT_EQ(natural, QSize(120, 90));
        EXPECT_EQ(pictures::RasterPicturesDecodedOnTheWindowThread() - before, c.windowsOpen ? 0 : 1);
    }
}

// A picture that takes longer to decode than its window's open has left is left for later:
// the open stops waiting when its time is spent, not when the decoding ends, and refuses the
// pictures after it at once.
TEST(WindowDecoding, APictureLongerThanTheOpensTimeIsLeftForLater) {
    const QByteArray large = grainyPng(2000);
    const QByteArray small = colouredPng(12, 9);
    const kvtest::OpenAnswerTime time(1);
    pictures::PictureOpen open(pictures::PictureOpen::Waits::ForAnAnswer);
    QSize natural;
    QString detail;
    EXPECT_EQ(kvtest::refusalOf(
                  [&] {
                      pictures::PictureNoLargerThan(large, {64, 64}, natural);
                  },
                  &detail),
              pictures::RefusalReason::OpenTookTooLong);
    EXPECT_TRUE(detail.contains(QStringLiteral("drawn later"))) << detail.toStdString();
    EXPECT_GE(open.waited(), 1);
    EXPECT_EQ(kvtest::refusalOf([&] {
                  pictures::PictureNoLargerThan(small, {64, 64}, natural);
              }),
              pictures::RefusalReason::OpenTookTooLong)
        << "its time is spent";
}

// A picture file a window's open decodes is read as it was opened and checked, whatever its
// name names after: a drawing put in its place meanwhile (a folder shared with others) is
// not read by Qt's readers, which would draw it and load the files it names.
TEST(WindowDecoding, AFileIsDecodedAsItWasOpenedWhateverItsNameNamesAfter) {
    kvtest::RunDir run;
    const QString file = run.path(QStringLiteral("photo.png"));
    kvtest::writeFile(file, colouredPng(120, 90));
    const QString drawing = run.path(QStringLiteral("drawing.svg"));
    kvtest::writeFile(drawing, "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
                               "<rect width='30' height='20' fill='red'/></svg>");
    const kvtest::FaultScope replaced([&](win::faults::Point point, const QString &at, qint64) {
        if (point == win::faults::Point::PictureFileOpened && at == file && QFile::exists(drawing))
            EXPECT_EQ(
                std::rename(QFile::encodeName(drawing).constData(), QFile::encodeName(file).constData()), 0);
        return 0;
    });
    const kvtest::OpenAnswerTime ample(600000); // a loaded machine leaves it nothing for later
    pictures::PictureOpen open(pictures::PictureOpen::Waits::ForAnAnswer);
    EXPECT_EQ(pictures::LoadPicture(file).size(), QSize(120, 90));
    EXPECT_FALSE(QFile::exists(drawing)) << "the name was given the drawing";
}
