// Tests of pictures drawn later: each handed back on the window thread as it arrives, its
// bytes read there just before it is drawn and only a few at a time, the window free
// meanwhile; the pictures past the open's memory refused; a picture whose bytes cannot be
// read refused alone; a fill deleted meanwhile handed nothing.
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "platform/pictures/tests/Refusals.h"
#include "platform/vb/VbError.h"
#include "testing/TestPictures.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

struct Arrivals {
    QList<QImage> drawn;
    QList<QSize> natural;
    QList<std::optional<pictures::RefusalReason>> refused;
    bool elsewhere = false; // handed back on another thread than the window's
};

pictures::PictureFill::Picture pictureOf(const QByteArray &bytes, Arrivals &arrivals, int *reads = nullptr) {
    pictures::PictureFill::Picture p;
    p.bytes = [bytes, reads] {
        if (reads)
            ++*reads;
        return bytes;
    };
    p.box = [] { return QSize(32, 32); };
    p.what = QStringLiteral("Picture");
    p.drawn = [&arrivals](const QImage &pixels, const QSize &natural) {
        arrivals.elsewhere |= QThread::currentThread() != QCoreApplication::instance()->thread();
        arrivals.drawn.append(pixels);
        arrivals.natural.append(natural);
    };
    p.refused = [&arrivals](const vb::VbError &e) { arrivals.refused.append(pictures::refusalReason(e)); };
    return p;
}

QByteArray colouredPng(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return kvtest::pngOf(image);
}

} // namespace

// Pictures left for later arrive on the window thread, reduced to their box, with their own
// size. Their bytes are read there just before each is drawn, no more at a time than the
// drawing threads take, and the window's own events are handled while they are drawn.
TEST(PictureFill, PicturesArriveOnTheWindowThreadAndTheWindowAnswersMeanwhile) {
    kvtest::HeldLaterPictures decoder;
    Arrivals arrivals;
    int reads = 0;
    pictures::PictureFill fill(nullptr);
    for (int i = 0; i < 6; ++i)
        fill.add(pictureOf(colouredPng(400, 200, QColor::fromHsv(i * 40, 255, 255)), arrivals, &reads));
    EXPECT_EQ(reads, 0) << "nothing is read before the window has had its turn";
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), 6);

    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(arrivals.drawn.isEmpty()) << "the window answered while all were being drawn";
    EXPECT_GE(reads, 1);
    EXPECT_LE(reads, 2) << "the bytes of a few at a time";

    decoder.gate.release(6);
    pictures::PictureFill::waitForAll();
    EXPECT_EQ(reads, 6);
    ASSERT_EQ(arrivals.drawn.size(), 6);
    EXPECT_FALSE(arrivals.elsewhere);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(arrivals.drawn[i].size(), QSize(32, 16));
        EXPECT_EQ(arrivals.natural[i], QSize(400, 200));
    }
    EXPECT_EQ(fill.account()->kept(), 6 * arrivals.drawn[0].sizeInBytes()) << "counted in its open";
}

// What pictures drawn later keep counts in the account of the open they belong to: past
// its bound they are refused, and the others arrive. A picture whose bytes cannot be read
// is refused alone.
TEST(PictureFill, PicturesPastTheOpensMemoryAndUnreadableOnesAreRefused) {
    kvtest::HeldLaterPictures decoder;
    decoder.gate.release(1000);
    const QByteArray bytes = colouredPng(40, 20, Qt::red);
    const qint64 one = QImage(32, 16, QImage::Format_RGB32).sizeInBytes();
    const kvtest::OpenPixelBound bound(3 * one);
    const auto account = std::make_shared<pictures::PictureAccount>();
    account->keep(one, QStringLiteral("shown while the window waited"));
    Arrivals arrivals;
    pictures::PictureFill fill(account);
    int done = 0;
    fill.setOnDone([&] { ++done; });
    pictures::PictureFill::Picture unreadable = pictureOf(bytes, arrivals);
    unreadable.bytes = []() -> QByteArray {
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The sheet is closed."));
    };
    fill.add(std::move(unreadable));
    for (int i = 0; i < 4; ++i)
        fill.add(pictureOf(bytes, arrivals));
    pictures::PictureFill::waitForAll();
    EXPECT_EQ(arrivals.drawn.size(), 2);
    ASSERT_EQ(arrivals.refused.size(), 3);
    EXPECT_EQ(arrivals.refused.count(pictures::RefusalReason::OpenHeldTooMuch), 2);
    EXPECT_EQ(arrivals.refused.count(std::nullopt), 1) << "the unreadable one, by its own error";
    EXPECT_EQ(account->kept(), 3 * one);
    EXPECT_EQ(account->refusedForMemory(), 2);
    EXPECT_EQ(done, 1) << "told once, as the last arrived";
}

// A fill deleted while its pictures are drawn (its window closed) is handed nothing, and
// what it asked for no longer counts as pending.
TEST(PictureFill, AFillDeletedMeanwhileIsHandedNothing) {
    kvtest::HeldLaterPictures decoder;
    Arrivals arrivals;
    auto fill = std::make_unique<pictures::PictureFill>(nullptr);
    for (int i = 0; i < 4; ++i)
        fill->add(pictureOf(colouredPng(40, 20, Qt::blue), arrivals));
    while (decoder.started == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    fill.reset();
    EXPECT_EQ(pictures::PictureFill::pendingInAll(), 0);
    decoder.gate.release(4);
    while (decoder.finished < decoder.started)
        QThread::yieldCurrentThread();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(arrivals.drawn.isEmpty());
    EXPECT_TRUE(arrivals.refused.isEmpty());
}

// A window closed from inside a picture's hand-back, drawn or refused (before it was drawn,
// its bytes unreadable), deletes its fill there: the fill stops, and nothing of it is used
// after.
TEST(PictureFill, AFillDeletedFromInsideAHandBackStops) {
    kvtest::HeldLaterPictures decoder;
    decoder.gate.release(1000);
    const QByteArray bytes = colouredPng(40, 20, Qt::green);
    const struct {
        const char *name;
        bool unreadable; // refused as its bytes are read, else drawn
    } cases[] = {{"a picture drawn", false}, {"a picture refused", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Arrivals arrivals;
        auto fill = std::make_unique<pictures::PictureFill>(nullptr);
        pictures::PictureFill::Picture closing = pictureOf(bytes, arrivals);
        if (c.unreadable)
            closing.bytes = []() -> QByteArray {
                vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The sheet is closed."));
            };
        closing.drawn = [&](const QImage &, const QSize &) { fill.reset(); };
        closing.refused = [&](const vb::VbError &) { fill.reset(); };
        fill->add(std::move(closing));
        for (int i = 0; i < 3; ++i)
            fill->add(pictureOf(bytes, arrivals));
        while (fill)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        pictures::PictureFill::waitForAll();
        EXPECT_EQ(pictures::PictureFill::pendingInAll(), 0);
        while (decoder.finished < decoder.started)
            QThread::yieldCurrentThread();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(arrivals.refused.isEmpty()) << "the others are dropped with the fill";
    }
}
