// RecordedDocumentTest.cpp - recorded texts painted again: where their glyphs land, and the
// order and colours of texts painted together; pictures past what a document holds kept
// aside, within a share of their folder's room, and read back as they were recorded.
#include "platform/print/PrintSurface.h"
#include "testing/EnvScope.h"
#include "testing/Faults.h"
#include "testing/FileSizeLimit.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace print {
namespace {

constexpr double kPixelsPerTwip = 0.1; // 144 dots to the inch

QImage blankPage(const PrintSurface &surface) {
    QImage image(qCeil(surface.pageWidth() * kPixelsPerTwip), qCeil(surface.pageHeight() * kPixelsPerTwip),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Pictures of one colour each, told apart by their colours and by where a black dot is.
QList<QImage> colouredPictures(int count, QSize size) {
    QList<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 300 / count, 255, 200));
        picture.setPixelColor(i, i, Qt::black);
        pictures.append(picture);
    }
    return pictures;
}

QImage replayed(const PrintSurface &surface, int page) {
    QImage image = blankPage(surface);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    surface.document().replay(page, painter, kPixelsPerTwip);
    return image;
}

// What the system holds of the one file this process has open in folder, found by its
// descriptor: a temporary file may have no name there.
qint64 sizeOnDiskOfFileIn(const QString &folder) {
    const QByteArray prefix = QFile::encodeName(QDir(folder).canonicalPath()) + '/';
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd"))
                                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        struct stat st {};
        if (length > 0 && QByteArray(target, int(length)).startsWith(prefix) && ::fstat(fd.toInt(), &st) == 0)
            return qint64(st.st_size);
    }
    return 0;
}

class RecordedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { surface.usePdfFile(dir.filePath("texts.pdf")); }

    QTemporaryDir dir;
    PrintSurface surface;
};

// Texts keep the glyphs they were laid out in when recorded: painted again, each comes out
// as the painter lays the same text out itself, in every script and font the page uses.
TEST_F(RecordedDocumentTest, RecordedTextsPaintAsThePainterLaysThemOut) {
    struct Case {
        const char *name;
        QString text;
        QString font;
        bool underline;
    };
    const Case cases[] = {
        {"Latin", QStringLiteral("Router R10-7 port value"), QStringLiteral("DejaVu Sans"), false},
        {"kerned pairs", QStringLiteral("AVATAR Toy Wave"), QStringLiteral("DejaVu Sans"), false},
        {"Japanese", QStringLiteral("ルーター 東京 1"), QStringLiteral("DejaVu Sans"), false},
        {"Japanese font", QStringLiteral("スイッチ Switch 2"), QStringLiteral("IPAGothic"), false},
        {"tab and blanks", QStringLiteral("a\tb  c "), QStringLiteral("DejaVu Sans"), false},
        {"underlined", QStringLiteral("Underlined"), QStringLiteral("DejaVu Sans"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        surface.StartDoc();
        surface.setFontName(c.font);
        surface.setFontSize(14);
        surface.setFontUnderline(c.underline);
        surface.setTextColor(Qt::darkBlue);
        surface.setCurrentX(1500);
        surface.setCurrentY(2000);
        surface.printText(c.text);
        surface.EndDoc();
        const QFont font = surface.textFont();
        const DrawOp &text = surface.document().page(0).ops.front();
        ASSERT_EQ(text.kind, DrawKind::Text);
        EXPECT_DOUBLE_EQ(text.rect.width(), surface.measureText(c.text).width());

        QImage expected = blankPage(surface);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kPixelsPerTwip, kPixelsPerTwip);
        painter.setFont(fontForTwips(font, expected));
        painter.setPen(QColor(Qt::darkBlue));
        QString line = c.text;
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        painter.drawText(QRectF(1500, 2000, 10000, 1000),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, line);
        painter.end();

        const QImage shown = replayed(surface, 0);
        EXPECT_TRUE(shown != blankPage(surface)) << "nothing is painted";
        EXPECT_TRUE(shown == expected) << "the text differs from the painter's own layout of it";
    }
}

// A program laid out right to left records its texts where it drew them, as the painter
// puts a text drawn at the top left of its rectangle, not at the far end of the line.
TEST_F(RecordedDocumentTest, TextsOfARightToLeftProgramLandInTheirRectangles) {
    const auto kept =
        qScopeGuard([was = QGuiApplication::layoutDirection()] { QGuiApplication::setLayoutDirection(was); });
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    struct Case {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        {"Latin", QStringLiteral("Router R10-7")},
        {"Hebrew", QStringLiteral("\u05e0\u05ea\u05d1 1")},
        {"Arabic", QStringLiteral("\u0645\u0641\u062a\u0627\u062d 2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        surface.StartDoc();
        surface.setFontName("DejaVu Sans");
        surface.setFontSize(14);
        surface.setCurrentX(1500);
        surface.setCurrentY(2000);
        surface.printText(c.text);
        surface.EndDoc();
        const DrawOp &text = surface.document().page(0).ops.front();
        const QImage shown = replayed(surface, 0);
        int left = shown.width(), right = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "nothing is painted";
        EXPECT_GE(left, qFloor(text.rect.left() * kPixelsPerTwip) - 2);
        EXPECT_LE(right, qCeil(text.rect.right() * kPixelsPerTwip) + 2);

        QImage expected = blankPage(surface);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kPixelsPerTwip, kPixelsPerTwip);
        painter.setFont(fontForTwips(surface.textFont(), expected));
        painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                         c.text);
        painter.end();
        EXPECT_TRUE(shown == expected) << "the text differs from the painter's own layout of it";
    }
}

// Texts in one colour are painted together, but never across a drawing between them, nor
// in another text's colour.
TEST_F(RecordedDocumentTest, TextsPaintedTogetherKeepTheirOrderAndColours) {
    surface.StartDoc();
    surface.setFontName("DejaVu Sans");
    surface.setFontSize(20);
    surface.setTextColor(Qt::red);
    surface.setCurrentX(1440);
    surface.setCurrentY(1440);
    surface.printText("Hidden");
    surface.setBrushColor(Qt::white);
    surface.setBrushStyle(BrushSolid);
    surface.setPenStyle(PenNone);
    surface.setDrawRect(1000, 1000, 6000, 2500); // over the first text
    surface.DrawCommand(DrawRectangle);
    surface.setCurrentX(1440);
    surface.setCurrentY(3000);
    surface.printText("Red");
    surface.setTextColor(Qt::blue);
    surface.setCurrentX(1440);
    surface.setCurrentY(4500);
    surface.printText("Blue");
    surface.EndDoc();

    const QImage shown = replayed(surface, 0);
    const auto inks = [&](double top) {
        QSet<QRgb> found;
        for (int y = qFloor(top * kPixelsPerTwip); y < qCeil((top + 600) * kPixelsPerTwip); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != qRgb(255, 255, 255))
                    found.insert(shown.pixel(x, y));
        return found;
    };
    EXPECT_TRUE(inks(1440).isEmpty()) << "the box covers the text drawn before it";
    EXPECT_TRUE(inks(3000).contains(qRgb(255, 0, 0)));
    EXPECT_FALSE(inks(3000).contains(qRgb(0, 0, 255)));
    EXPECT_TRUE(inks(4500).contains(qRgb(0, 0, 255)));
    EXPECT_FALSE(inks(4500).contains(qRgb(255, 0, 0)));
}

// Pictures past the bound a document holds in memory are kept aside, in a file of the
// document's own, or compressed where no such file can be made (its folder is a file), and
// come back pixel for pixel; a page painted only where it shows reads none of those outside.
TEST_F(RecordedDocumentTest, PicturesPastTheBoundAreKeptAsideAndComeBackAsRecorded) {
    QList<QImage> pictures = colouredPictures(3, {50, 40});
    // Kept aside too: a picture of two colours of its own, and one over pixels laid out
    // with lines longer than its own.
    QImage twoColours(50, 40, QImage::Format_Mono);
    twoColours.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    twoColours.fill(0);
    twoColours.setPixel(3, 3, 1);
    pictures.append(twoColours);
    const qsizetype longLine = 50 * 4 + 12;
    QByteArray laidOut(longLine * 40, '\xff');
    for (int y = 0; y < 40; ++y)
        std::fill_n(laidOut.begin() + y * longLine, 50 * 4, char(y * 6));
    pictures.append(
        QImage(reinterpret_cast<const uchar *>(laidOut.constData()), 50, 40, longLine, QImage::Format_RGB32));
    QFile file(dir.filePath(QStringLiteral("not a folder")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char *name;
        QString tempFolder;
    } cases[] = {{"in a file", dir.path()}, {"compressed", file.fileName()}};
    const qint64 before = HeldPictureBytes();
    setHeldPictureBytes(pictures[0].sizeInBytes());
    const auto bound = qScopeGuard([before] { setHeldPictureBytes(before); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const kvtest::EnvScope temp("TMPDIR", c.tempFolder.toLocal8Bit());
        RecordedDocument document;
        document.addPage(QSizeF(3000, 1000));
        for (int i = 0; i < pictures.size(); ++i) {
            DrawOp op;
            op.kind = DrawKind::Picture;
            op.style = document.styleIndex({});
            op.picture = document.pictureIndex(pictures[i]);
            op.rect = QRectF(i * 1000, 0, 500, 400);
            document.add(op);
        }
        EXPECT_EQ(document.heldPictureBytes(), pictures[0].sizeInBytes());
        for (int i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(document.holdsPicture(i), i == 0);
            EXPECT_EQ(document.picture(i).convertToFormat(QImage::Format_RGB32),
                      pictures[i].convertToFormat(QImage::Format_RGB32));
        }
        QImage page(300, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setClipRect(QRect(200, 0, 100, 100));
        document.replay(0, painter, 0.1);
        painter.end();
        EXPECT_EQ(page.pixelColor(225, 20), pictures[2].pixelColor(25, 20)) << "painted where it shows";
        EXPECT_EQ(page.pixelColor(125, 20), QColor(Qt::white)) << "outside the clip";
    }
}

// Pictures kept aside take no more than a quarter of the room their folder has for them, so
// that the working copies beside them keep theirs: those past it are read again as a page
// that shows them is painted, or, where they cannot be, kept compressed. All come back as
// recorded.
TEST_F(RecordedDocumentTest, PicturesKeptAsideLeaveTheirFolderMostOfItsRoom) {
    const QList<QImage> pictures = colouredPictures(6, {64, 32});
    const qint64 one = pictures[0].sizeInBytes(); // 8 KB
    const QString folder = dir.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const kvtest::EnvScope temp("TMPDIR", folder.toLocal8Bit());
    // A folder with room for ten pictures, less what the document keeps there: a quarter of
    // it takes two.
    const RecordedDocument *recording = nullptr;
    const kvtest::FaultScope room([&](win::faults::Point point, const QString &at, qint64) {
        if (point != win::faults::Point::FolderFreeRoom || QDir(at) != QDir(folder) || !recording)
            return 0;
        return int((10 * one - recording->keptAsideBytes()) >> 10);
    });
    const qint64 before = HeldPictureBytes();
    setHeldPictureBytes(one);
    const auto bound = qScopeGuard([before] { setHeldPictureBytes(before); });
    const struct {
        const char *name;
        bool canBeReadAgain;
    } cases[] = {{"read again", true}, {"compressed", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument document;
        recording = &document;
        QList<int> reads(pictures.size(), 0);
        for (int i = 0; i < pictures.size(); ++i) {
            std::function<QImage()> readAgain;
            if (c.canBeReadAgain)
                readAgain = [&, i] {
                    ++reads[i];
                    return pictures[i];
                };
            document.pictureIndex(pictures[i], readAgain);
        }
        EXPECT_EQ(document.heldPictureBytes(), one);
        EXPECT_EQ(document.keptAsideBytes(), 2 * one) << "a quarter of the room";
        for (int i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(document.picture(i), pictures[i]);
            EXPECT_EQ(reads[i], c.canBeReadAgain && i >= 3 ? 1 : 0) << "read again when painted";
        }
        recording = nullptr;
    }
}

// A picture counts as kept in the document's file only once the file holds all of it: when
// the file can grow no further after each picture (another program filled its disk), the
// next one goes no further, and none reads back short.
TEST_F(RecordedDocumentTest, APictureIsKeptInTheFileOnlyOnceAllOfItIsWritten) {
    const QList<QImage> pictures = colouredPictures(4, {100, 100}); // 40 KB each: past any buffer
    const kvtest::EnvScope temp("TMPDIR", dir.path().toLocal8Bit());
    const qint64 before = HeldPictureBytes();
    setHeldPictureBytes(0);
    const auto bound = qScopeGuard([before] { setHeldPictureBytes(before); });
    const auto onDisk = [this] { return sizeOnDiskOfFileIn(dir.path()); };
    RecordedDocument document;
    {
        kvtest::FileSizeLimit limit(RLIM_INFINITY);
        for (const QImage &picture : pictures) {
            document.pictureIndex(picture);
            limit.set(rlim_t(onDisk()));
        }
    }
    EXPECT_EQ(document.keptAsideBytes(), onDisk());
    for (int i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(document.picture(i), pictures[i]);
    }
}

} // namespace
} // namespace print
