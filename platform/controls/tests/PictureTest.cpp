// Tests of pictures from outside: decoded by content, refused when cut short, not a
// picture or too large, with the language's error numbers; Windows metafiles drawn by
// the reader process, which may crash or hang without taking the program along.
#include "platform/controls/Picture.h"
#include "platform/controls/Metafile.h"
#include "platform/controls/ScreenTwips.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QBuffer>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>

using kvtest::errorOf;

namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG whose header claims a picture of width x height pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray bytes = png(2, 2);
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    return bytes;
}

} // namespace

TEST(Pictures, FromFilesAndBytes) {
    kvtest::RunDir run;
    const QByteArray good = png(32, 24);
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"a picture", good, 0},
        {"cut short", good.left(good.size() / 2), vb::Err::InvalidPicture},
        {"a text file", QByteArray("This is not a picture.\n"), vb::Err::InvalidPicture},
        {"empty", QByteArray(), vb::Err::InvalidPicture},
        {"claiming 60000 x 60000 pixels", pngClaiming(60000, 60000), vb::Err::InvalidPicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("picture.jpg")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        EXPECT_EQ(errorOf([&] { controls::LoadPicture(path); }), c.error);
        EXPECT_EQ(errorOf([&] { controls::PictureFromData(c.bytes); }), c.error);
    }
    EXPECT_EQ(controls::PictureFromData(good).size(), QSize(32, 24));
    EXPECT_EQ(errorOf([&] { controls::LoadPicture(run.path(QStringLiteral("missing.png"))); }),
              vb::Err::FileNotFound);
    EXPECT_EQ(errorOf([] { controls::LoadPicture(QString()); }), vb::Err::FileNotFound);
}

namespace {

// An enhanced metafile's first record: EMR_HEADER, with " EMF" at byte 40.
QByteArray enhancedMetafileHead() {
    QByteArray bytes(88, '\0');
    qToLittleEndian<quint32>(1, bytes.data());
    qToLittleEndian<quint32>(88, bytes.data() + 4);
    bytes.replace(40, 4, " EMF");
    return bytes;
}

// Whether a pixel is drawn, and in which colour family.
bool isBlue(QRgb p) {
    return qAlpha(p) == 255 && qBlue(p) > qRed(p) + 60;
}
bool isGreen(QRgb p) {
    return qAlpha(p) == 255 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
}

} // namespace

TEST(Pictures, WindowsMetafilesAreDrawnAndEnhancedOnesRefused) {
    kvtest::RunDir run;
    controls::setTwipsPerPixel(15, 15);
    const QByteArray placeable = kvtest::sampleMetafile();
    const QByteArray standard = placeable.mid(22); // without the placeable header
    struct Case {
        const char *name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"a placeable metafile", placeable, 0},
        {"a metafile with the standard header alone", standard, 0},
        {"a metafile cut short", kvtest::damagedMetafile(), vb::Err::InvalidPicture},
        {"the placeable key and no metafile", QByteArray("\xd7\xcd\xc6\x9a not really a metafile"),
         vb::Err::InvalidPicture},
        {"an enhanced metafile", enhancedMetafileHead(), vb::Err::InvalidPicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = run.path(QStringLiteral("drawing.png")); // the ending says nothing
        kvtest::writeFile(path, c.bytes);
        QString description;
        EXPECT_EQ(errorOf([&] { controls::LoadPicture(path); }, &description), c.error);
        if (c.error) {
            EXPECT_TRUE(
                description.startsWith(path + QStringLiteral(" is not a picture that can be shown: ")))
                << description.toStdString();
        }
        EXPECT_EQ(errorOf([&] { controls::PictureFromData(c.bytes); }), c.error);
    }
    // Half an inch by a third, at the screen's 15 twips a pixel.
    const QImage drawn = controls::PictureFromData(placeable);
    EXPECT_EQ(drawn.size(), QSize(48, 32));
    EXPECT_TRUE(isBlue(drawn.pixel(3, 3))) << "the screen's frame, filled fully";
    EXPECT_TRUE(isGreen(drawn.pixel(40, 28))) << "the lamp";
    EXPECT_EQ(qAlpha(drawn.pixel(1, 30)), 0) << "the ground is left transparent";
    EXPECT_FALSE(controls::PictureFromData(standard).isNull());
    controls::setTwipsPerPixel(10, 10); // a screen of 144 DPI
    EXPECT_EQ(controls::PictureFromData(placeable).size(), QSize(72, 48));
    controls::setTwipsPerPixel(15, 15);
}

TEST(Pictures, AMetafileIsToldByItsHeader) {
    const QByteArray placeable = kvtest::sampleMetafile();
    EXPECT_TRUE(controls::IsWindowsMetafile(placeable));
    EXPECT_TRUE(controls::IsWindowsMetafile(placeable.mid(22)));
    QByteArray onDisk = placeable.mid(22);
    onDisk[0] = 2; // a metafile on disk rather than in memory
    EXPECT_TRUE(controls::IsWindowsMetafile(onDisk));
    QByteArray otherVersion = placeable.mid(22);
    otherVersion[5] = 2;
    EXPECT_FALSE(controls::IsWindowsMetafile(otherVersion));
    EXPECT_FALSE(controls::IsWindowsMetafile(enhancedMetafileHead()));
    EXPECT_FALSE(controls::IsWindowsMetafile(png(4, 4)));
    EXPECT_FALSE(controls::IsWindowsMetafile(placeable.left(3)));
}

// The reader process stopped by a signal as a crash would, or stopped dead as a hang: the
// picture is refused, and the next metafile is drawn as before.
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
    } cases[] = {
        {"a crash", SIGSEGV, controls::kMetafileMilliseconds, "the metafile reader stopped on it (signal 11"},
        {"a kill", SIGKILL, controls::kMetafileMilliseconds, "the metafile reader stopped on it (signal 9"},
        {"a hang", SIGSTOP, 300, "the metafile reader did not finish within 300 ms"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            kvtest::FaultScope faults([&](win::faults::Point point, const QString &program, qint64) {
                return point == win::faults::Point::HelperStarted && program.endsWith("kv_metafile_reader")
                           ? c.signal
                           : 0;
            });
            QString description;
            EXPECT_EQ(errorOf([&] { controls::MetafileToSvg(metafile, path, c.milliseconds); }, &description),
                      vb::Err::InvalidPicture);
            EXPECT_TRUE(description.contains(QLatin1String(c.said))) << description.toStdString();
            if (c.signal != SIGSTOP) { // a hang would be refused only past the whole time
                EXPECT_EQ(errorOf([&] { controls::LoadPicture(path); }), vb::Err::InvalidPicture);
            }
        }
        EXPECT_EQ(controls::LoadPicture(path).size(), QSize(48, 32));
    }
}
