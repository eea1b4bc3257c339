// Tests of pictures from outside: decoded by content, refused when cut short, not a
// picture or too large, with the language's error numbers; Windows metafiles and SVG
// drawings drawn by the reader process, which may crash or hang without taking the
// program along, and SVG drawings that name other files refused before they are drawn;
// pictures of few colours read reduced in their own colours.
#include "platform/pictures/Picture.h"
#include "platform/common/Sanitizers.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/PictureSource.h"
#include "platform/pictures/ShownPicture.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/Refusals.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/win/ScreenTwips.h"
#include "testing/Faults.h"
#include "testing/MetafileWriter.h"
#include "testing/NamedFiles.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

using kvtest::enhancedMetafileHead;
using kvtest::errorOf;
using kvtest::refusalOf;
using pictures::RefusalReason;

namespace {

// A picture of one colour as Qt writes it in format ("PNG", "JPG").
QByteArray written(int width, int height, const char *format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray png(int width, int height) {
    return written(width, height, "PNG");
}

// A PNG whose header claims a picture of width x height pixels, its checksum mended.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray bytes = png(2, 2);
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    const auto *header = reinterpret_cast<const Bytef *>(bytes.constData() + 12); // "IHDR" and its data
    qToBigEndian(quint32(crc32(0, header, 17)), bytes.data() + 29);
    return bytes;
}

// A PNG chunk: its length, type, data and checksum.
QByteArray pngChunk(const char *type, const QByteArray &data) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                 crc.data());
    return out + crc;
}

// A whole PNG of width x height pixels, 16 bits a channel with alpha, all black: its data
// deflated row by row, so that the test never holds the pixels.
QByteArray sixteenBitPng(quint32 width, quint32 height) {
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 16; // bits a channel
    header[9] = 6;  // red, green, blue and alpha
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    const QByteArray row(qsizetype(1 + width * 8), '\0'); // no filter, and the row's pixels
    QByteArray data;
    char out[65536];
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(out, qsizetype(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", {});
}

} // namespace

TEST(Pictures, FromFilesAndBytes) {
    kvtest::RunDir run;
    const QByteArray good = png(32, 24);
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
        std::optional<RefusalReason> reason;
    } cases[] = {
        {"a picture", good, 0, std::nullopt},
        {"cut short", good.left(good.size() / 2), vb::Err::InvalidPicture, RefusalReason::Damaged},
        {"a text file", QByteArray("This is not a picture.\n"), vb::Err::InvalidPicture,
         RefusalReason::NotAPicture},
        {"empty", QByteArray(), vb::Err::InvalidPicture, RefusalReason::NotAPicture},
        {"claiming 60000 x 60000 pixels", pngClaiming(60000, 60000), vb::Err::InvalidPicture,
         RefusalReason::TooLarge},
        {"a camera's 4000 x 3000 pixels at 16 bits a channel", sixteenBitPng(4000, 3000),
         vb::Err::InvalidPicture, RefusalReason::TooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("picture.jpg")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        EXPECT_EQ(errorOf([&] { pictures::LoadPicture(path); }), c.error);
        EXPECT_EQ(errorOf([&] { pictures::PictureFromData(c.bytes); }), c.error);
        EXPECT_EQ(refusalOf([&] { pictures::LoadPicture(path); }), c.reason);
        EXPECT_EQ(refusalOf([&] { pictures::PictureFromData(c.bytes); }), c.reason);
        QSize natural;
        EXPECT_EQ(refusalOf([&] {
                      pictures::PictureNoLargerThan(c.bytes, {32, 32}, natural);
                  }),
                  c.reason)
            << "read smaller than it is";
    }
    EXPECT_EQ(pictures::PictureFromData(good).size(), QSize(32, 24));
    EXPECT_EQ(pictures::PictureFromData(sixteenBitPng(64, 48)).size(), QSize(64, 48))
        << "a sound one of its kind";
    // No file of that name, or something else of that name.
    const struct {
        const char *name;
        QString path;
        RefusalReason reason;
    } missing[] = {
        {"a missing file", run.path(QStringLiteral("missing.png")), RefusalReason::NoSuchFile},
        {"no name", QString(), RefusalReason::NoSuchFile},
        {"a folder", run.path(QString()), RefusalReason::NotAPicture},
    };
    for (const auto &c : missing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { pictures::LoadPicture(c.path); }), vb::Err::FileNotFound);
        EXPECT_EQ(refusalOf([&] { pictures::LoadPicture(c.path); }), c.reason);
    }
}

// A picture file that another program replaces by a FIFO just before it is opened is
// refused at once as no file: the open waits for no writer, and what was opened is what is
// checked, not the name.
TEST(Pictures, AFileReplacedByAFifoBeforeItIsOpenedIsRefusedAtOnce) {
    kvtest::RunDir run;
    const QString path = run.path(QStringLiteral("picture.png"));
    const struct {
        const char *name;
        std::function<void()> read;
    } reads[] = {
        {"decoded", [&] { pictures::LoadPicture(path); }},
        {"as its bytes", [&] { pictures::PictureFileBytes(path, 1 << 20); }},
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(r.name);
        kvtest::writeFile(path, png(8, 8));
        const kvtest::FaultScope replaced([&](win::faults::Point point, const QString &at, qint64) {
            if (point == win::faults::Point::PictureFileOpening && at == path && QFile::remove(path))
                EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            return 0;
        });
        QString detail;
        EXPECT_EQ(refusalOf(r.read, &detail), RefusalReason::NotAPicture);
        EXPECT_EQ(detail, QStringLiteral("it is no file"));
        QFile::remove(path);
    }
}

namespace {

// Pictures of few colours, kHalvesSide pixels square: the left half of value `left`, the
// right of `right` (indices into the palette, or grey levels).
constexpr int kHalvesSide = 96;

int halvesValue(int x, int left, int right) {
    return x < kHalvesSide / 2 ? left : right;
}

// Such a picture as Qt writes it in format ("PNG", "BMP"): a 1-bit one of two colours.
QByteArray writtenHalves(QRgb left, QRgb right, const char *format) {
    QImage image(kHalvesSide, kHalvesSide, QImage::Format_Mono);
    image.setColorTable({left, right});
    for (int y = 0; y < kHalvesSide; ++y)
        for (int x = 0; x < kHalvesSide; ++x)
            image.setPixel(x, y, uint(halvesValue(x, 0, 1)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image));
    return bytes;
}

QByteArray rgbBytes(QRgb colour) {
    const char rgb[] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    return QByteArray(rgb, 3);
}

// Such a picture as a PNG of bits a pixel Qt never writes: indexed (colours given) or grey
// (no colours), the values packed from the highest bit.
QByteArray pngHalves(int bits, const QList<QRgb> &colours, int left, int right) {
    QByteArray header(13, '\0');
    qToBigEndian(quint32(kHalvesSide), header.data());
    qToBigEndian(quint32(kHalvesSide), header.data() + 4);
    header[8] = char(bits);
    header[9] = char(colours.isEmpty() ? 0 : 3); // grey, or indexed
    QByteArray palette;
    for (const QRgb colour : colours)
        palette += rgbBytes(colour);
    QByteArray pixels;
    for (int y = 0; y < kHalvesSide; ++y) {
        QByteArray row(1 + (kHalvesSide * bits + 7) / 8, '\0'); // no filter, and the row
        for (int x = 0; x < kHalvesSide; ++x) {
            const int at = x * bits;
            row[1 + at / 8] = char(row[1 + at / 8] | halvesValue(x, left, right) << (8 - bits - at % 8));
        }
        pixels += row;
    }
    QByteArray data = qCompress(pixels).mid(4); // zlib's stream, without Qt's length
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", header);
    if (!palette.isEmpty())
        png += pngChunk("PLTE", palette);
    return png + pngChunk("IDAT", data) + pngChunk("IEND", {});
}

// Such a picture as a GIF of four colours, which Qt cannot write: every pixel a literal
// code after a clear code, so that the codes stay three bits wide.
QByteArray gifHalves(QRgb left, QRgb right) {
    QByteArray codes;
    quint32 bits = 0;
    int held = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << held;
        for (held += 3; held >= 8; held -= 8, bits >>= 8)
            codes += char(bits & 0xff);
    };
    constexpr int kClear = 4, kEnd = 5;
    for (int y = 0; y < kHalvesSide; ++y)
        for (int x = 0; x < kHalvesSide; ++x) {
            put(kClear);
            put(halvesValue(x, 0, 1));
        }
    put(kEnd);
    if (held > 0)
        codes += char(bits & 0xff);
    const auto twoBytes = [](int value) {
        QByteArray out(2, '\0');
        qToLittleEndian(quint16(value), out.data());
        return out;
    };
    QByteArray gif("GIF89a");
    gif += twoBytes(kHalvesSide) + twoBytes(kHalvesSide);
    gif += QByteArray("\x81\0\0", 3); // a table of four colours follows
    for (const QRgb colour : {left, right, qRgb(0, 0, 0), qRgb(255, 255, 255)})
        gif += rgbBytes(colour);
    gif += ',' + twoBytes(0) + twoBytes(0) + twoBytes(kHalvesSide) + twoBytes(kHalvesSide) + '\0';
    gif += char(2); // the codes' least size
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + '\0' + ';';
}

// Whether a pixel is drawn, and in which colour family.
bool isBlue(QRgb p) {
    return qAlpha(p) == 255 && qBlue(p) > qRed(p) + 60;
}
bool isGreen(QRgb p) {
    return qAlpha(p) == 255 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
}

// The box of a picture's dark pixels, at least half opaque: a text's, on a transparent or a
// light ground.
QRect inkBox(const QImage &picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); qAlpha(p) >= 128 && qGray(p) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

int opaquePixels(const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

} // namespace

TEST(Pictures, WindowsMetafilesAreDrawnAndEnhancedOnesRefused) {
    kvtest::RunDir run;
    win::setTwipsPerPixel(15, 15);
    const QByteArray placeable = kvtest::sampleMetafile();
    const QByteArray standard = placeable.mid(22); // without the placeable header
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
        std::optional<RefusalReason> reason;
    } cases[] = {
        {"a placeable metafile", placeable, 0, std::nullopt},
        {"a metafile with the standard header alone", standard, 0, std::nullopt},
        {"a metafile cut short", kvtest::damagedMetafile(), vb::Err::InvalidPicture, RefusalReason::Damaged},
        {"the placeable key and no metafile", QByteArray("\xd7\xcd\xc6\x9a not really a metafile"),
         vb::Err::InvalidPicture, RefusalReason::Damaged},
        {"an enhanced metafile", enhancedMetafileHead(), vb::Err::InvalidPicture, RefusalReason::NotAPicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("drawing.png")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        QString description;
        EXPECT_EQ(errorOf([&] { pictures::LoadPicture(path); }, &description), c.error);
        if (c.error) {
            EXPECT_TRUE(
                description.startsWith(path + QStringLiteral(" is not a picture that can be shown: ")))
                << description.toStdString();
        }
        EXPECT_EQ(errorOf([&] { pictures::PictureFromData(c.bytes); }), c.error);
        EXPECT_EQ(refusalOf([&] { pictures::PictureFromData(c.bytes); }), c.reason);
    }
    // Half an inch by a third, at the screen's 15 twips a pixel.
    const QImage drawn = pictures::PictureFromData(placeable);
    EXPECT_EQ(drawn.size(), QSize(48, 32));
    EXPECT_TRUE(isBlue(drawn.pixel(3, 3))) << "the screen's frame, filled fully";
    EXPECT_TRUE(isGreen(drawn.pixel(40, 28))) << "the lamp";
    EXPECT_EQ(qAlpha(drawn.pixel(1, 30)), 0) << "the ground is left transparent";
    EXPECT_FALSE(pictures::PictureFromData(standard).isNull());
    win::setTwipsPerPixel(10, 10); // a screen of 144 DPI
    EXPECT_EQ(pictures::PictureFromData(placeable).size(), QSize(72, 48));
    win::setTwipsPerPixel(15, 15);

    // The same pixels from a reader under a locale that writes numbers with a decimal comma,
    // which libwmf's drawing would have spoilt: LibreOffice's box and text as well.
    const QImage office = pictures::PictureFromData(kvtest::officeMetafile());
    EXPECT_EQ(QColor(office.pixel(75, 20)).name(), QStringLiteral("#3070c0")) << "the box";
    kvtest::CommaLocaleReader comma(run);
    ASSERT_TRUE(comma.writesDecimalComma()) << comma.said().toStdString();
    const struct {
        const char *name;
        QByteArray metafile;
        QImage drawn;
    } drawings[] = {{"device.wmf", placeable, drawn}, {"hub.wmf", kvtest::officeMetafile(), office}};
    for (const auto &d : drawings) {
        SCOPED_TRACE(d.name);
        const QImage again = pictures::PictureFromData(d.metafile);
        EXPECT_TRUE(again == d.drawn)
            << opaquePixels(again) << " opaque pixels, against " << opaquePixels(d.drawn);
    }
}

TEST(Pictures, AMetafileIsToldByItsHeader) {
    const QByteArray placeable = kvtest::sampleMetafile();
    EXPECT_TRUE(pictures::IsWindowsMetafile(placeable));
    EXPECT_TRUE(pictures::IsWindowsMetafile(placeable.mid(22)));
    QByteArray onDisk = placeable.mid(22);
    onDisk[0] = 2; // a metafile on disk rather than in memory
    EXPECT_TRUE(pictures::IsWindowsMetafile(onDisk));
    QByteArray otherVersion = placeable.mid(22);
    otherVersion[5] = 2;
    EXPECT_FALSE(pictures::IsWindowsMetafile(otherVersion));
    EXPECT_FALSE(pictures::IsWindowsMetafile(enhancedMetafileHead()));
    EXPECT_FALSE(pictures::IsWindowsMetafile(png(4, 4)));
    EXPECT_FALSE(pictures::IsWindowsMetafile(placeable.left(3)));
}

// The reader process stopped by a signal as a crash would, ended from outside, or stopped
// dead as a hang, on a picture while it serves: the picture is refused, and the next
// metafile is drawn as before, by a fresh reader. Its bound on processor time, which ends
// it by SIGXCPU, and a hang are a drawing that took too long.
TEST(Pictures, AMetafileReaderThatCrashesOrHangsGivesARefusal) {
    kvtest::RunDir run;
    const QByteArray metafile = kvtest::sampleMetafile();
    const QString path = run.path(QStringLiteral("device.wmf"));
    kvtest::writeFile(path, metafile);
    const struct {
        const char *name;
        int signal;
        qint64 milliseconds;
        const char *said;
        RefusalReason reason;
    } cases[] = {
        // AddressSanitizer turns a segmentation fault into an abort.
        {"a crash", SIGSEGV, pictures::kDrawingMilliseconds,
         KV_ADDRESS_SANITIZER ? "the picture reader stopped on it (signal 6"
                              : "the picture reader stopped on it (signal 11",
         RefusalReason::DrawingFailed},
        {"an abort", SIGABRT, pictures::kDrawingMilliseconds, "the picture reader stopped on it (signal 6",
         RefusalReason::DrawingFailed},
        {"a kill from outside", SIGKILL, pictures::kDrawingMilliseconds,
         "the picture reader was ended from outside (signal 9", RefusalReason::ReaderEnded},
        {"a termination from outside", SIGTERM, pictures::kDrawingMilliseconds,
         "the picture reader was ended from outside (signal 15", RefusalReason::ReaderEnded},
        {"a hang-up from outside", SIGHUP, pictures::kDrawingMilliseconds,
         "the picture reader was ended from outside (signal 1)", RefusalReason::ReaderEnded},
        {"processor time used up", SIGXCPU, pictures::kDrawingMilliseconds,
         "the picture reader used up its processor time on it", RefusalReason::TookTooLong},
        {"a hang", SIGSTOP, 300, "the picture reader did not finish within 300 ms",
         RefusalReason::TookTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 served = 0;
        {
            kvtest::ReaderWatch reader;
            EXPECT_EQ(pictures::LoadPicture(path).size(), QSize(48, 32));
            served = reader.processIds.value(0);
        }
        {
            kvtest::ReaderWatch stopping(c.signal);
            kvtest::DrawingTime time(c.milliseconds);
            QString detail;
            EXPECT_EQ(refusalOf([&] { pictures::LoadPicture(path); }, &detail), c.reason);
            EXPECT_TRUE(detail.contains(QLatin1String(c.said))) << detail.toStdString();
            EXPECT_EQ(stopping.processIds.value(0), served) << "the reader that served before";
            if (c.signal != SIGSTOP) { // a hang would be refused only past the whole time
                EXPECT_EQ(errorOf([&] { pictures::LoadPicture(path); }), vb::Err::InvalidPicture);
            }
        }
        kvtest::ReaderWatch fresh;
        EXPECT_EQ(pictures::LoadPicture(path).size(), QSize(48, 32));
        ASSERT_EQ(fresh.processIds.size(), 1);
        EXPECT_NE(fresh.processIds.first(), served) << "a fresh reader";
    }
}

using kvtest::NamedFiles;

// Qt Svg would read any file that a drawing names: a local picture's pixels would become
// the picture, and a FIFO would hold the drawing for ever. Such a drawing is refused
// before it is drawn, whichever way it names the file, from a file and from bytes alike.
TEST(Pictures, DrawingsThatNameOtherFilesAreRefused) {
    kvtest::RunDir run;
    NamedFiles named(run);
    const QByteArray &local = named.local, &fifo = named.fifo;
    const QByteArray image = "<image width='20' height='20' xlink:href='" + local + "'/>";
    const QByteArray refersElsewhere = "it refers to another file";
    const RefusalReason elsewhere = RefusalReason::RefersToOtherFile;
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray said;
        RefusalReason reason;
    } cases[] = {
        {"an image naming a local picture", kvtest::svgDocument(image), refersElsewhere, elsewhere},
        {"an image naming it by href",
         kvtest::svgDocument("<image width='20' height='20' href='" + local + "'/>"), refersElsewhere,
         elsewhere},
        {"an image naming a part of the drawing",
         kvtest::svgDocument(
             "<rect id='r' width='20' height='20'/><image width='20' height='20' xlink:href='#r'/>"),
         refersElsewhere, elsewhere},
        {"an image's inline picture spelt DATA:",
         kvtest::svgDocument("<image width='20' height='20' xlink:href='DATA" +
                             kvtest::inlinePng(Qt::red).mid(4) + "'/>"),
         refersElsewhere, elsewhere},
        {"an image naming a FIFO",
         kvtest::svgDocument("<image width='20' height='20' xlink:href='" + fifo + "'/>"), refersElsewhere,
         elsewhere},
        {"a style filling from a file: URL",
         kvtest::svgDocument("<rect width='20' height='20' style='fill:url(file://" + local + ")'/>"),
         refersElsewhere, elsewhere},
        {"a style sheet that imports another",
         kvtest::svgDocument("<style>@import url(" + local + ");</style><rect width='20' height='20'/>"),
         refersElsewhere, elsewhere},
        {"an entity declared in the document type",
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY picture SYSTEM '" + local + "'>]>" +
             kvtest::svgDocument("<text>&picture;</text>"),
         "its document type declares entities", RefusalReason::DeclaresEntities},
        {"compressed, naming a local picture", kvtest::gzipped(kvtest::svgDocument(image)), refersElsewhere,
         elsewhere},
        {"an inline drawing naming a local picture",
         kvtest::svgDocument("<image width='20' height='20' xlink:href='data:image/svg+xml;base64," +
                             kvtest::svgDocument(image).toBase64() + "'/>"),
         refersElsewhere, elsewhere},
        {"broken XML", kvtest::svgDocument("<rect width='20' height='20'>"),
         "its XML cannot be read at line 1", RefusalReason::Damaged},
        {"larger than a picture may take", kvtest::svgDocument({}, 30000, 30000),
         "it is 30000 x 30000 pixels, more than a picture may take", RefusalReason::TooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("drawing.png")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        QString fromFile, fromBytes;
        EXPECT_EQ(errorOf([&] { pictures::LoadPicture(path); }, &fromFile), vb::Err::InvalidPicture);
        EXPECT_TRUE(fromFile.startsWith(path + " is not a picture that can be shown: " + c.said))
            << fromFile.toStdString();
        EXPECT_EQ(errorOf([&] { pictures::PictureFromData(c.bytes); }, &fromBytes), vb::Err::InvalidPicture);
        EXPECT_TRUE(fromBytes.startsWith("The stored picture is not a picture that can be shown: " + c.said))
            << fromBytes.toStdString();
        EXPECT_EQ(refusalOf([&] { pictures::LoadPicture(path); }), c.reason);
        EXPECT_EQ(refusalOf([&] { pictures::PictureFromData(c.bytes); }), c.reason);
        EXPECT_EQ(refusalOf([&] { pictures::PictureNaturalSize(pictures::PictureSource::held(c.bytes)); }),
                  c.reason)
            << "its size asked";
        EXPECT_FALSE(named.watch.opened()) << "the local picture was read";
    }
}

// A metafile's text is drawn as text, whatever it holds: markup that names a local picture
// or a FIFO reads no file and blocks nothing, and an ampersand, letters of the font's code
// page or a long line are no reason to refuse the picture; nor is a label alone in a
// script that libwmf cannot measure.
TEST(Pictures, MetafilesAreDrawnWhateverTheirTextsHold) {
    kvtest::RunDir run;
    win::setTwipsPerPixel(15, 15);
    NamedFiles named(run);
    const auto markupNaming = [](const QByteArray &file) {
        return "</text><image width=\"96\" height=\"96\" xlink:href=\"" + file + "\"/><text>";
    };
    // One black text in a grey frame, 400 x 60 pixels.
    const auto withText = [](const QByteArray &text) {
        kvtest::MetafileWriter w(400, 60);
        w.select(w.pen(0x808080));
        w.rectangle(QRect(0, 0, 399, 59));
        w.select(w.font("Arial", 12));
        w.textColour(0x000000);
        w.textOut({4, 20}, text);
        return w.bytes();
    };
    // A device's label alone, 200 x 40 pixels: a text of 16 pixels below (10, 8), whose
    // letters libwmf has no widths for. It stands where it is written, at its size.
    const auto labelAlone = [](const QByteArray &text, int charset) {
        kvtest::MetafileWriter w(200, 40);
        w.select(w.font("Arial", 16, charset));
        w.textOut({10, 8}, text);
        return w.bytes();
    };
    const QRect label(9, 4, 191, 30);
    const struct {
        const char *name;
        QByteArray metafile;
        QSize size;
        QRect ink; // where the text's pixels lie; empty: not looked at
    } cases[] = {
        {"markup naming a local picture", withText(markupNaming(named.local)), {400, 60}, {}},
        {"markup naming a FIFO", withText(markupNaming(named.fifo)), {400, 60}, {}},
        {"an ampersand and Latin-1 letters", withText("R&D hub \xE9 \xFC \xDF <b>"), {400, 60}, {}},
        {"a line of 130 characters", withText(QByteArray(130, '2')), {400, 60}, {}},
        {"a metafile of LibreOffice Draw", kvtest::officeMetafile(), {151, 71}, {}},
        {"a Cyrillic label alone",
         labelAlone("\xCA\xEE\xEC\xEC\xF3\xF2\xE0\xF2\xEE\xF0", 204),
         {200, 40},
         label},
        {"a Greek label alone",
         labelAlone("\xCC\xE5\xF4\xE1\xE3\xF9\xE3\xDD\xE1\xF2", 161),
         {200, 40},
         label},
        {"a Hebrew label alone", labelAlone("\xEE\xFA\xE2", 177), {200, 40}, label},
        {"an Arabic label alone", labelAlone("\xE3\xCD\xE6\xE1", 178), {200, 40}, label},
        {"a Thai label alone", labelAlone("\xCA\xC7\xD4\xB5\xAA\xEC", 222), {200, 40}, label},
        {"a Korean label alone", labelAlone("\xBD\xBA\xC0\xA7\xC4\xA1", 129), {200, 40}, label},
        {"a Chinese label alone", labelAlone("\xBD\xBB\xBB\xBB\xBB\xFA", 134), {200, 40}, label},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage drawn;
        QString why;
        EXPECT_EQ(errorOf([&] { drawn = pictures::PictureFromData(c.metafile); }, &why), 0)
            << why.toStdString();
        EXPECT_EQ(drawn.size(), c.size);
        // The set-up installs a font for each script a label comes in: every label shows.
        if (const QRect ink = inkBox(drawn); !c.ink.isEmpty()) {
            EXPECT_FALSE(ink.isEmpty()) << "the label was drawn as nothing";
            EXPECT_TRUE(c.ink.contains(ink)) << "its pixels lie in " << ink.left() << ".." << ink.right()
                                             << " x " << ink.top() << ".." << ink.bottom();
        }
        bool redSeen = false;
        for (int y = 0; y < drawn.height() && !redSeen; ++y)
            for (int x = 0; x < drawn.width() && !redSeen; ++x)
                redSeen = drawn.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_FALSE(redSeen) << "the local picture's pixels were drawn";
        EXPECT_FALSE(named.watch.opened()) << "the local picture was read";
    }
    // LibreOffice's box in its own colours.
    const QImage office = pictures::PictureFromData(kvtest::officeMetafile());
    EXPECT_EQ(QColor(office.pixel(75, 20)).name(), QStringLiteral("#3070c0"));
}

// A text stands where its alignment puts it, whole: aligned to its right, it ends at its
// point; aligned to its bottom, its descenders end there; centred, it is centred there;
// spaced by its record, its characters end there. Aligned to its top, it stands a whole
// font height down, as libwmf has always put it. In the picture's corner it is whole
// inside the picture, which keeps its size.
// A label whose letters no installed font has would leave its picture blank: the metafile is
// refused in words, naming the letter for the log. A label of spaces is rightly blank, and
// a label in a script some font has is drawn.
TEST(Pictures, AMetafileLabelThatNoFontCanShowIsRefused) {
    kvtest::RunDir run;
    win::setTwipsPerPixel(15, 15);
    const auto labelAlone = [](const QByteArray &text, int charset) {
        kvtest::MetafileWriter w(200, 40);
        w.select(w.font("Arial", 16, charset));
        w.textOut({10, 8}, text);
        return w.bytes();
    };
    const kvtest::FontsReader dejaVuAlone(run, {QStringLiteral("/usr/share/fonts/truetype/dejavu")});
    const struct {
        const char *name;
        QByteArray metafile;
        QString said; // empty: drawn
    } cases[] = {
        {"a Korean label", labelAlone("\xBD\xBA\xC0\xA7\xC4\xA1", 129),
         QStringLiteral("no installed font has its letter U+C2A4")},
        {"a Thai label", labelAlone("\xCA\xC7\xD4\xB5\xAA\xEC", 222),
         QStringLiteral("no installed font has its letter U+0E2A")},
        {"a label of spaces", labelAlone("   ", 129), {}},
        {"a Cyrillic label", labelAlone("\xCA\xEE\xEC\xEC\xF3\xF2\xE0\xF2\xEE\xF0", 204), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString detail;
        const std::optional<RefusalReason> refused =
            refusalOf([&] { pictures::PictureFromData(c.metafile); }, &detail);
        if (c.said.isEmpty()) {
            EXPECT_FALSE(refused) << detail.toStdString();
        } else {
            EXPECT_EQ(refused, RefusalReason::NoFontForText);
            EXPECT_EQ(detail, c.said);
        }
    }
}

TEST(Pictures, AlignedTextsAreDrawnWhereTheirAlignmentPutsThem) {
    win::setTwipsPerPixel(15, 15);
    enum Align { Top = 0, Right = 2, Centre = 6, Bottom = 8, Baseline = 24 };
    const QByteArray text = "Hubg";
    // The text at the point, in a frame of 160 x 48 pixels that gives the drawing its box
    // (its white pen's half width out, so that every point lies half a pixel right and down).
    const auto aligned = [&text](int align, QPoint at, const QList<int> &spacing = {}) {
        kvtest::MetafileWriter w(160, 48);
        w.select(w.pen(0xffffff));
        w.rectangle(QRect(0, 0, 159, 47));
        w.select(w.font("Arial", 20));
        w.textAlign(align);
        w.extTextOut(at, text, spacing);
        return w.bytes();
    };
    const int width = inkBox(pictures::PictureFromData(aligned(Baseline, {10, 30}))).width();
    ASSERT_GT(width, 20);
    struct Span {
        int from, to;
    };
    const Span any{-1000, 1000}, aboveTheLine{37, 40}; // the line at 40.5
    const struct {
        const char *name;
        QByteArray metafile;
        int left; // where its pixels start, give or take a letter's side
        bool whole;
        Span top, bottom;
    } cases[] = {
        {"aligned right", aligned(Baseline | Right, {120, 30}), 120 - width, true, any, any},
        {"centred", aligned(Baseline | Centre, {80, 30}), 80 - width / 2, true, any, any},
        {"aligned to its bottom", aligned(Bottom, {10, 40}), 10, true, any, aboveTheLine},
        {"aligned right and to its bottom", aligned(Bottom | Right, {120, 40}), 120 - width, true, any,
         aboveTheLine},
        {"aligned right, spaced 14 pixels a letter", aligned(Baseline | Right, {120, 30}, {14, 14, 14, 14}),
         120 - 4 * 14, false, any, any},
        {"aligned to its top", aligned(Top, {10, 2}), 10, true, {5, 10}, any},
        {"aligned right and to its bottom, in the picture's corner",
         aligned(Bottom | Right, {159, 47}),
         159 - width,
         true,
         any,
         {44, 47}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect ink = inkBox(pictures::PictureFromData(c.metafile));
        EXPECT_NEAR(ink.left(), c.left, 3);
        if (c.whole) {
            EXPECT_NEAR(ink.width(), width, 1) << "the whole text";
        }
        EXPECT_GE(ink.top(), c.top.from);
        EXPECT_LE(ink.top(), c.top.to);
        EXPECT_GE(ink.bottom(), c.bottom.from);
        EXPECT_LE(ink.bottom(), c.bottom.to);
    }
}

// Drawings that name only parts of themselves and inline data are drawn, by the reader
// process, at their own size on a transparent ground; compressed ones (.svgz) too.
TEST(Pictures, SoundDrawingsAreDrawn) {
    kvtest::RunDir run;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a drawing", kvtest::soundDrawing()},
        {"a drawing after an XML declaration",
         "<?xml version='1.0' encoding='UTF-8'?>\n" + kvtest::soundDrawing()},
        {"a compressed drawing", kvtest::gzipped(kvtest::soundDrawing())},
        {"a drawing inside a hyperlink", kvtest::soundDrawing("https://example.com/hub.html")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("drawing.bmp")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        for (const QImage &drawn : {pictures::LoadPicture(path), pictures::PictureFromData(c.bytes)}) {
            ASSERT_EQ(drawn.size(), QSize(70, 20));
            EXPECT_EQ(drawn.pixel(10, 10), qRgb(0, 0, 255)) << "the gradient";
            EXPECT_EQ(drawn.pixel(30, 10), qRgb(0, 255, 0)) << "the shape in use";
            EXPECT_EQ(drawn.pixel(50, 10), qRgb(255, 0, 0)) << "the inline picture";
            EXPECT_EQ(qAlpha(drawn.pixel(65, 10)), 0) << "the ground";
        }
    }
}

namespace {

// A placeable metafile's bytes with the frame given in its header, its checksum mended.
QByteArray withFrame(QByteArray metafile, int left, int top, int right, int bottom) {
    const int sides[] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(qint16(sides[i]), metafile.data() + 6 + 2 * i);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(metafile.constData() + 2 * i);
    qToLittleEndian(checksum, metafile.data() + 20);
    return metafile;
}

} // namespace

// The size a drawing is drawn at is found without drawing it, by the reader from its
// header: an SVG drawing's size or view box (the drawing read, not drawn), a placeable
// metafile's frame; a metafile whose header gives none has none until it is drawn. Drawings
// that would take the reader minutes are measured at once.
TEST(Pictures, ADrawingsSizeIsFoundWithoutDrawingIt) {
    win::setTwipsPerPixel(15, 15);
    kvtest::MetafileWriter wide(240, 60);
    wide.select(wide.brush(0x2060c0));
    wide.rectangle({0, 0, 240, 60});
    kvtest::MetafileWriter inTwips(1440, 720, 1440);
    inTwips.select(inTwips.brush(0x20c060));
    inTwips.ellipse({0, 0, 1440, 720});
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<QSize> size; // none: as drawn
    } cases[] = {
        {"an SVG drawing's width and height", kvtest::soundDrawing(), std::nullopt},
        {"an SVG drawing's view box alone", svg + "viewBox='0 0 40 10'><rect width='40' height='10'/></svg>",
         std::nullopt},
        {"an SVG drawing in centimetres", svg + "width='2cm' height='1cm'><rect width='9' height='9'/></svg>",
         std::nullopt},
        {"an SVG drawing a share of its view box",
         svg + "width='50%' height='25%' viewBox='0 0 80 40'><rect width='9' height='9'/></svg>",
         std::nullopt},
        {"a compressed SVG drawing", kvtest::gzipped(kvtest::soundDrawing()), std::nullopt},
        {"a placeable metafile", wide.bytes(), std::nullopt},
        {"a placeable metafile in twips", inTwips.bytes(), std::nullopt},
        {"a frame from right to left and bottom to top", withFrame(wide.bytes(), 240, 60, 0, 0),
         std::nullopt},
        {"a frame off the origin", withFrame(wide.bytes(), -100, -40, 140, 20), std::nullopt},
        {"an SVG drawing that runs away", kvtest::fanningDrawing(1), QSize(70, 20)},
        {"a metafile that takes the reader minutes", kvtest::slowMetafile(), QSize(2000, 500)},
        {"a metafile without a placeable header", wide.bytes().mid(22), QSize()},
        {"a placeable metafile of an empty frame", withFrame(wide.bytes(), 0, 0, 0, 60), QSize()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size = pictures::PictureNaturalSize(pictures::PictureSource::held(c.bytes));
        if (c.size)
            EXPECT_EQ(size, *c.size);
        else
            EXPECT_EQ(size, pictures::PictureFromData(c.bytes).size()) << "as drawn";
    }
    // Past the side a metafile may have, as libwmf reckons a frame: a side's 16 bits.
    EXPECT_EQ(refusalOf([&] {
                  pictures::PictureNaturalSize(
                      pictures::PictureSource::held(withFrame(wide.bytes(), -16384, 0, 16384, 60)));
              }),
              RefusalReason::TooLarge);
    EXPECT_EQ(refusalOf([&] { pictures::PictureFromData(withFrame(wide.bytes(), -16384, 0, 16384, 60)); }),
              RefusalReason::TooLarge);
}

namespace {

// A stored row that counts its whole readings; its head it gives alone.
class RowReadInParts : public pictures::StoredBytes {
public:
    explicit RowReadInParts(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray read() const override {
        ++wholeReadings;
        return m_bytes;
    }
    QByteArray head(qsizetype bytes) const override { return m_bytes.left(bytes); }
    mutable int wholeReadings = 0;

private:
    QByteArray m_bytes;
};

// A JPEG of width x height pixels whose header follows five comments of 64 KB each.
QByteArray jpegAfterComments(int width, int height) {
    const QByteArray jpeg = written(width, height, "JPG");
    QByteArray comments;
    for (int i = 0; i < 5; ++i)
        comments += QByteArray("\xff\xfe\xff\xff", 4) + QByteArray(0xffff - 2, 'c');
    return jpeg.left(2) + comments + jpeg.mid(2); // after the start of image
}

} // namespace

// A stored raster picture's size is read from the head of its bytes where that holds its
// header, however large the picture's row: the rest is read only for a header further on,
// and for a drawing.
TEST(Pictures, ARastersSizeIsReadFromTheHeadOfItsRow) {
    const struct {
        const char *name;
        QByteArray bytes;
        QSize size;
        int wholeReadings;
    } cases[] = {
        {"a photograph with 4 MB after it", kvtest::largePicture(1, 4 << 20), QSize(24, 16), 0},
        {"a photograph smaller than the head", png(32, 24), QSize(32, 24), 0},
        {"a JPEG whose header follows 320 KB of comments", jpegAfterComments(40, 30), QSize(40, 30), 1},
        {"a drawing larger than the head",
         kvtest::svgDocument("<desc>" + QByteArray(400 << 10, 'd') + "</desc>"), QSize(70, 20), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = std::make_shared<RowReadInParts>(c.bytes);
        EXPECT_EQ(pictures::PictureNaturalSize(pictures::PictureSource::stored(row)), c.size);
        EXPECT_EQ(row->wholeReadings, c.wholeReadings);
    }
}

// However a picture of few colours is read reduced, its pixels keep its own colours: Qt
// reduces a 1-bit or indexed picture in its own format, to black and white or dithered.
TEST(Pictures, APictureReadReducedKeepsItsColours) {
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QList<QRgb> four = {red, blue, qRgb(0, 160, 0), qRgb(255, 255, 255)};
    QList<QRgb> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.append(qRgb(i * 16, 255 - i * 16, i * 8));
    sixteen[3] = red;
    sixteen[12] = blue;
    const auto grey = [](int level, int bits) {
        const int value = level * 255 / ((1 << bits) - 1);
        return qRgb(value, value, value);
    };
    const struct {
        const char *name;
        QByteArray bytes;
        QRgb left, right;
    } cases[] = {
        {"1-bit indexed PNG", writtenHalves(red, blue, "PNG"), red, blue},
        {"2-bit indexed PNG", pngHalves(2, four, 0, 1), red, blue},
        {"4-bit indexed PNG", pngHalves(4, sixteen, 3, 12), red, blue},
        {"1-bit grey PNG", pngHalves(1, {}, 0, 1), grey(0, 1), grey(1, 1)},
        {"2-bit grey PNG", pngHalves(2, {}, 1, 2), grey(1, 2), grey(2, 2)},
        {"4-bit grey PNG", pngHalves(4, {}, 3, 12), grey(3, 4), grey(12, 4)},
        {"GIF", gifHalves(red, blue), red, blue},
        {"1-bit BMP", writtenHalves(red, blue, "BMP"), red, blue},
    };
    const QSize box(40, 40), full(kHalvesSide, kHalvesSide);
    const struct {
        const char *name;
        std::function<QImage(const QByteArray &)> read;
    } routes[] = {
        {"no larger than",
         [&](const QByteArray &bytes) {
             QSize natural;
             return pictures::PictureNoLargerThan(bytes, box, natural);
         }},
        {"fitted in", [&](const QByteArray &bytes) { return pictures::PictureFittedIn(bytes, box); }},
        {"covering",
         [&](const QByteArray &bytes) {
             QSize natural;
             return pictures::PictureCovering(bytes, box, natural);
         }},
        {"kept whole, then shown smaller",
         [&](const QByteArray &bytes) {
             const pictures::ShownPicture whole =
                 pictures::ShownPicture::fromData(bytes, full, QStringLiteral("The picture"));
             EXPECT_EQ(whole.image().size(), full);
             return whole.noLargerThan(box).image();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = pictures::PictureFromData(c.bytes);
        ASSERT_EQ(whole.size(), full);
        ASSERT_EQ(whole.pixel(0, 0), c.left) << "the fixture reads as meant";
        ASSERT_EQ(whole.pixel(kHalvesSide - 1, 0), c.right);
        for (const auto &route : routes) {
            SCOPED_TRACE(route.name);
            const QImage reduced = route.read(c.bytes);
            ASSERT_EQ(reduced.size(), box);
            // Away from the seam in the middle, every pixel is one of the picture's own.
            int wrong = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    if (x < 17 || x >= 23)
                        wrong += reduced.pixel(x, y) != (x < 17 ? c.left : c.right);
            EXPECT_EQ(wrong, 0) << "pixel (1,1) " << std::hex << reduced.pixel(1, 1);
        }
    }
}
