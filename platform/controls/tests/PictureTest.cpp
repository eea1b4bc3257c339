// Tests of pictures from outside: decoded by content, refused when cut short, not a
// picture or too large, with the language's error numbers.
#include "platform/controls/Picture.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QBuffer>
#include <QtEndian>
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
