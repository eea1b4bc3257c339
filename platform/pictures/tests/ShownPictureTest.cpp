// Tests of pictures kept at the size they are shown at: reduced only when larger, never
// enlarged; their natural size and their whole are their own; made sharper up to their own
// size; a whole picture reduced against the bytes a sheet stored of it; the same identity
// throughout; pixels read once for a drawing of many items; and what one open keeps
// bounded together.
#include "platform/pictures/ShownPicture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/Refusals.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"
#include "testing/MetafileWriter.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

#include <gtest/gtest.h>

namespace {

// A picture of four coloured quarters, which a reduced copy still shows in their places.
QImage quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x >= width / 2 || y >= height / 2)
                image.setPixelColor(x, y,
                                    x >= width / 2 && y >= height / 2 ? Qt::blue
                                    : x >= width / 2                  ? Qt::green
                                                                      : Qt::yellow);
    return image;
}

// A stored row that counts its reads, and refuses once its store has "closed" unless it
// was asked to keep its bytes.
class CountedRow : public pictures::StoredBytes {
public:
    explicit CountedRow(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray read() const override {
        ++reads;
        if (closed && !kept)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The sheet is closed."));
        return m_bytes;
    }
    void keepPastItsStore() const override { kept = true; }
    bool holdsBytes() const override { return kept && closed; }
    mutable int reads = 0;
    mutable bool kept = false;
    bool closed = false;

private:
    QByteArray m_bytes;
};

QByteArray metafileOf(int width, int height) {
    kvtest::MetafileWriter writer(width, height);
    writer.select(writer.brush(0x0000FF));
    writer.rectangle(QRect(0, 0, width, height));
    return writer.bytes();
}

} // namespace

TEST(ShownPicture, APictureIsKeptNoLargerThanItsBoxWithItsOwnSizeAndWhole) {
    win::setTwipsPerPixel(15, 15);
    const QImage large = quarters(400, 200);
    const struct {
        const char *what;
        QByteArray bytes;
        QSize box;
        QSize kept;
        QSize natural;
    } cases[] = {
        {"a raster picture larger than its box", kvtest::pngOf(large), {32, 32}, {32, 16}, {400, 200}},
        {"one larger across only", kvtest::pngOf(large), {100, 400}, {100, 50}, {400, 200}},
        {"one smaller than its box", kvtest::pngOf(large), {800, 800}, {400, 200}, {400, 200}},
        {"a metafile larger than its box", metafileOf(48, 32), {24, 24}, {24, 16}, {48, 32}},
        {"no box", kvtest::pngOf(large), {}, {400, 200}, {400, 200}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const pictures::ShownPicture shown =
            pictures::ShownPicture::fromData(c.bytes, c.box, QStringLiteral("P"));
        EXPECT_EQ(shown.image().size(), c.kept);
        EXPECT_EQ(shown.naturalSize(), c.natural);
        EXPECT_EQ(shown.isReduced(), c.kept != c.natural);
        EXPECT_EQ(shown.whole().size(), c.natural);
        EXPECT_EQ(shown.whole(), pictures::ShownPicture::fromData(c.bytes, {}, QStringLiteral("P")).image())
            << "the whole picture, as it is read without a box";
    }
}

// A reduced picture grows sharper as it is shown larger, up to its own size, and stays the
// same picture; a whole one is what it is.
TEST(ShownPicture, ASharperPictureIsTheSamePictureUpToItsOwnSize) {
    const QImage large = quarters(400, 200);
    const pictures::ShownPicture small = pictures::ShownPicture::fromData(kvtest::pngOf(large), {40, 40}, {});
    ASSERT_EQ(small.image().size(), QSize(40, 20));
    EXPECT_EQ(small.atLeast({30, 10}).image().cacheKey(), small.image().cacheKey()) << "it has enough";
    const pictures::ShownPicture sharper = small.atLeast({100, 100});
    EXPECT_EQ(sharper.image().size(), QSize(200, 100)) << "covering the size asked, in proportion";
    EXPECT_EQ(sharper.cacheKey(), small.cacheKey());
    EXPECT_EQ(sharper.image().pixelColor(150, 75), QColor(Qt::blue));
    const pictures::ShownPicture whole = small.atLeast({4000, 4000});
    EXPECT_EQ(whole.image().size(), QSize(400, 200)) << "never past its own size";
    EXPECT_FALSE(whole.isReduced());
    EXPECT_EQ(small.pixelsAtLeast({100, 50}).size(), QSize(100, 50));

    const pictures::ShownPicture held(large);
    EXPECT_EQ(held.cacheKey(), large.cacheKey());
    EXPECT_EQ(held.atLeast({4000, 4000}).image().cacheKey(), large.cacheKey());
}

// A drawing of many items reads each picture again once for all the items that show it:
// items asking no more than was read share those pixels.
TEST(ShownPicture, ItemsOfOnePictureShareThePixelsReadForADrawing) {
    const pictures::ShownPicture small =
        pictures::ShownPicture::fromData(kvtest::pngOf(quarters(400, 200)), {40, 40}, {});
    pictures::PixelsReadOnce reads;
    const QImage first = reads.pixelsAtLeast(small, {100, 50});
    EXPECT_EQ(first.size(), QSize(100, 50));
    EXPECT_EQ(reads.pixelsAtLeast(small, {100, 50}).cacheKey(), first.cacheKey()) << "read once";
    EXPECT_EQ(reads.pixelsAtLeast(small, {60, 30}).cacheKey(), first.cacheKey())
        << "a smaller item shares them";
    EXPECT_EQ(reads.pixelsAtLeast(small, {200, 100}).size(), QSize(200, 100)) << "a larger one reads again";
}

// A picture kept whole (a drop, a file) is reduced only once it knows where bytes that
// give it whole again are, as a sheet stored it; it keeps its identity.
TEST(ShownPicture, AWholePictureIsReducedAgainstTheBytesStoredOfIt) {
    const QImage large = quarters(400, 200);
    const pictures::ShownPicture held(large);
    EXPECT_EQ(held.noLargerThan({32, 32}).image().cacheKey(), large.cacheKey())
        << "nothing to read it again from";
    const pictures::ShownPicture cell =
        held.withSource(pictures::PictureSource::held(kvtest::pngOf(large))).noLargerThan({32, 32});
    EXPECT_EQ(cell.image().size(), QSize(32, 16));
    EXPECT_EQ(cell.naturalSize(), QSize(400, 200));
    EXPECT_EQ(cell.cacheKey(), large.cacheKey());
    EXPECT_EQ(cell.whole(), large);
    const pictures::ShownPicture smaller = cell.noLargerThan({16, 16});
    EXPECT_EQ(smaller.image().size(), QSize(16, 8));
    EXPECT_EQ(smaller.cacheKey(), large.cacheKey());
}

// What the pictures of one open keep is bounded together: past the bound a picture is
// refused, counted as its open's, and the open keeps what it had. Outside an open nothing is
// bounded so.
TEST(ShownPicture, WhatTheOpensPicturesKeepIsBoundedTogether) {
    const QByteArray bytes = kvtest::pngOf(quarters(400, 200));
    const qint64 one = QImage(32, 16, QImage::Format_RGB32).sizeInBytes(); // its bytes are not kept
    const kvtest::OpenPixelBound bound(3 * one);
    {
        const pictures::PictureOpen open;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(pictures::ShownPicture::fromData(bytes, {32, 32}, {}).isNull());
        EXPECT_EQ(open.kept(), 3 * one);
        EXPECT_EQ(kvtest::refusalOf([&] {
                      pictures::ShownPicture::fromData(bytes, {32, 32}, QStringLiteral("P"));
                  }),
                  pictures::RefusalReason::OpenHeldTooMuch);
        EXPECT_EQ(open.kept(), 3 * one);
        EXPECT_EQ(open.refusedForMemory(), 1);
        EXPECT_EQ(pictures::RefusedAtOnceSoFar(), 1);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pictures::ShownPicture::fromData(bytes, {32, 32}, {}).isNull());
}

// A picture shown from a stored row holds none of its bytes: it reads them from the row
// each time it is wanted whole, and hands on the row's bytes unchanged. Kept past its
// store, it is the same picture, and its row's bytes outlive the store.
TEST(ShownPicture, APictureFromARowReadsItsBytesOnNeedAndHoldsThemOnlyWhenAsked) {
    const QImage large = quarters(400, 200);
    const QByteArray png = kvtest::pngOf(large);
    const auto row = std::make_shared<CountedRow>(png);
    const pictures::ShownPicture cell = pictures::ShownPicture::fromSource(
        pictures::PictureSource::stored(row), {32, 32}, QStringLiteral("P"));
    EXPECT_EQ(row->reads, 1);
    EXPECT_EQ(cell.image().size(), QSize(32, 16));
    EXPECT_TRUE(cell.source().isStored());
    EXPECT_EQ(cell.whole(), large);
    EXPECT_EQ(cell.atLeast({100, 100}).image().size(), QSize(200, 100));
    EXPECT_EQ(row->reads, 3) << "read again each time it is wanted larger";
    EXPECT_EQ(cell.source().bytes(), png) << "its bytes as stored";

    const auto other = std::make_shared<CountedRow>(png);
    const pictures::ShownPicture unkept = pictures::ShownPicture::fromSource(
        pictures::PictureSource::stored(other), {32, 32}, QStringLiteral("P"));
    const pictures::ShownPicture kept = cell.keptPastItsStore();
    EXPECT_EQ(kept.cacheKey(), cell.cacheKey());
    EXPECT_TRUE(row->kept) << "asked of its row";
    row->closed = other->closed = true;
    EXPECT_EQ(kept.whole(), large) << "kept, its bytes outlive the row's store";
    EXPECT_EQ(kept.source().bytes(), png);
    EXPECT_EQ(kvtest::errorOf([&] { unkept.whole(); }), vb::Err::ObjectNotSet);
    EXPECT_EQ(unkept.pixelsAtLeast({100, 100}), unkept.image()) << "what it keeps, when it cannot be read";
}

// A stand-in shows other pixels for a picture not drawn: it has an identity of its own,
// is never taken for reduced (nothing makes it sharper on a screen), and whatever wants the
// picture itself (a print, a copy) reads it from the picture's bytes. Drawn later, it keeps
// its identity and bytes.
TEST(ShownPicture, AStandInCarriesThePictureItStandsFor) {
    const QImage placeholder = quarters(32, 32);
    const QImage large = quarters(400, 200);
    const pictures::PictureSource bytes = pictures::PictureSource::held(kvtest::pngOf(large));
    const pictures::ShownPicture standIn = pictures::ShownPicture::standIn(
        placeholder, bytes, QStringLiteral("P"), pictures::RefusalReason::OpenTookTooLong);
    EXPECT_TRUE(standIn.isStandIn());
    EXPECT_EQ(standIn.standInReason(), pictures::RefusalReason::OpenTookTooLong);
    EXPECT_EQ(standIn.image(), placeholder);
    EXPECT_NE(standIn.cacheKey(), placeholder.cacheKey()) << "never taken for the pixels it shows";
    EXPECT_NE(standIn.image().cacheKey(), placeholder.cacheKey());
    EXPECT_FALSE(standIn.isReduced());
    EXPECT_EQ(standIn.noLargerThan({8, 8}).image(), placeholder) << "only drawn as its open says";
    EXPECT_EQ(standIn.whole(), large);
    EXPECT_EQ(standIn.pixelsAtLeast({100, 50}).size(), QSize(100, 50));
    EXPECT_EQ(standIn.source().bytes(), kvtest::pngOf(large));

    const pictures::ShownPicture drawn = standIn.drawnAs(large.scaled(40, 20), large.size());
    EXPECT_FALSE(drawn.isStandIn());
    EXPECT_TRUE(drawn.isReduced());
    EXPECT_EQ(drawn.cacheKey(), standIn.cacheKey());
    EXPECT_EQ(drawn.naturalSize(), large.size());
    EXPECT_EQ(drawn.whole(), large);
}
