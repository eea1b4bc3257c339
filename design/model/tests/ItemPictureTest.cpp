// Tests of item pictures: the highlighted copy made once, the shared pictures of the
// program, and pictures an item takes from files.
#include "ModelFixture.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "platform/controls/Image.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "testing/TestFiles.h"

#include <QList>
#include <QtEndian>

namespace kvdesigntest {

// Checks how an item comes by its picture: the highlighted copy kept by cItemPicture, the
// program's shared pictures looked up by name and index, and image files taken over by
// UpdatePicture. An accepted file ends up in the sheet's picture store, and the item keeps only
// its index there. A refused one leaves the item without a picture.
TEST_F(ModelTest, TheHighlightedPictureIsFramedAndMadeOnce) {
    cItemPicture picture;
    picture.setPicture(filledPicture(40, 30, Qt::white));
    const QImage highlighted = picture.HighlightedPicture(*sheet);
    EXPECT_EQ(highlighted.size(), QSize(40, 30));
    // The constant has blue in its high byte and red in its low byte, so FF, FF, 00 reads as blue,
    // green and no red.
    const QColor cyan(0, 255, 255); // &HFFFF00
    // The frame is three pixels wide and lies inside the picture: column 2 and row 27 of 30 are
    // still cyan, while (3, 3) and (36, 26) below keep their white.
    for (QPoint p : {QPoint(0, 0), QPoint(2, 15), QPoint(39, 29), QPoint(20, 27)})
        EXPECT_EQ(highlighted.pixelColor(p), cyan) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(3, 3), QPoint(20, 15), QPoint(36, 26)})
        EXPECT_EQ(highlighted.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    // Equal cache keys mean shared image data, which a second drawing with the same pixels would
    // not have.
    EXPECT_EQ(picture.HighlightedPicture(*sheet).cacheKey(), highlighted.cacheKey()); // the same copy

    picture.setPicture(filledPicture(10, 10, Qt::black)); // a new picture is highlighted anew
    EXPECT_EQ(picture.HighlightedPicture(*sheet).size(), QSize(10, 10));
    EXPECT_EQ(cItemPicture().HighlightedPicture(*sheet), QImage()); // nothing to highlight
}

// Names match without regard to case. An index past the end and an unknown name raise the same
// missing-element error, and a single picture such as imgNotes answers to index 0 only.
TEST_F(ModelTest, SharedPicturesByNameAndIndex) {
    const QImage device = frmExtraResources::imgCollection(5);
    EXPECT_EQ(device.size(), QSize(48, 32));
    EXPECT_EQ(frmExtraResources::picture(QStringLiteral("IMGCOLLECTION"), 5), device);
    EXPECT_EQ(frmExtraResources::defaultDevicePicture(), device);
    // The five drag pointers: each drawn, none the same as another.
    QList<QImage> pointers;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QImage pointer = frmExtraResources::imgDragCursor(i);
        EXPECT_EQ(pointer.size(), QSize(32, 32));
        EXPECT_FALSE(pointers.contains(pointer));
        pointers.append(pointer);
    }
    int opaque = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            opaque += device.pixelColor(x, y).alpha() == 255;
    // More than 768 of the 1536 pixels must be fully opaque.
    EXPECT_GT(opaque, 48 * 32 / 2); // drawn, not blank
    EXPECT_EQ(errorOf([] { frmExtraResources::imgCollection(6); }), vb::Err::ControlArrayElementMissing);
    EXPECT_EQ(errorOf([] { frmExtraResources::imgDragCursor(5); }), vb::Err::ControlArrayElementMissing);
    EXPECT_EQ(frmExtraResources::picture(QStringLiteral("imgNotes"), 0).size(), QSize(16, 16));
    EXPECT_EQ(errorOf([] { frmExtraResources::picture(QStringLiteral("imgNotes"), 1); }),
              vb::Err::ControlArrayElementMissing);
    EXPECT_EQ(errorOf([] { frmExtraResources::picture(QStringLiteral("imgNothing"), 0); }),
              vb::Err::ControlArrayElementMissing);
}

TEST_F(ModelTest, PicturesFromFiles) {
    const QByteArray good = pngOf(filledPicture(64, 16, Qt::blue));
    QByteArray huge = pngOf(filledPicture(2, 2, Qt::red));
    // A PNG keeps its width at byte 16 and its height at byte 20, both big-endian, so this tiny
    // file claims 60000 by 60000 pixels.
    qToBigEndian(quint32(60000), huge.data() + 16);
    qToBigEndian(quint32(60000), huge.data() + 20);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"a picture", good, true},
        {"cut short", good.left(good.size() / 2), false},
        {"not a picture", QByteArray("plain text\n"), false},
        {"too large", huge, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = newItem(sotDevice);
        static_cast<cSurrogateDevice *>(item->objActual())->setKFWDevice(sampleDevice());
        item->Control()->Move(0, 0, 600, 600);
        // The PNG bytes go under a .bmp name, so the first case passes only if the content decides
        // the format.
        const QString path = run.path(QStringLiteral("picture.bmp"));
        kvtest::writeFile(path, c.bytes);
        EXPECT_EQ(item->UpdatePicture(path), c.taken);
        if (!c.taken) {
            EXPECT_EQ(item->ItemPicture(), nullptr);
            continue;
        }
        const int index = item->ItemPicture()->DMIndex.toInt();
        EXPECT_EQ(sheet->PictureByIndex(index).image().size(), QSize(64, 16)); // stored in the sheet
        EXPECT_EQ(item->objActual()->DisplayIcon(), index);
        // The width of 600 stays and the height follows the picture: 64 to 16 is 4 to 1, so 600 /
        // 4 = 150.
        EXPECT_EQ(item->Control()->geometry().size(), QSizeF(600, 150)); // the picture's aspect
    }
    auto item = newItem(sotDevice);
    EXPECT_FALSE(item->UpdatePicture(QString()));
    EXPECT_FALSE(item->UpdatePicture(run.path(QStringLiteral("missing.png"))));
}

} // namespace kvdesigntest
