// ClipboardReadingTest.cpp - one reading of another program's clipboard costs at most
// about one wait and one answer, however slowly its owner answers; and a window reads the
// clipboard once for all the changes that came while it read.
#include "platform/win/ClipboardReading.h"
#include "platform/win/ClipboardChanges.h"
#include "testing/ForeignData.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using win::ClipboardReading;

// Twelve picture types, as an owner that offers a photograph in every form lists them.
QList<QPair<QString, QByteArray>> twelveTypes() {
    // The names run from image/x-kind-0 to image/x-kind-11, and each holds non-empty bytes, so an
    // empty result in a test means that the reading gave up on the type.
    QList<QPair<QString, QByteArray>> offered;
    for (int i = 0; i < 12; ++i)
        offered.append({QStringLiteral("image/x-kind-%1").arg(i), "bytes"});
    return offered;
}

TEST(ClipboardReading, AReadingCostsAtMostAboutOneWaitAndOneAnswer) {
    // The second and third rows differ in more than their totals: five answers of 900 ms take 4500
    // ms and a sixth type is still asked for, while a single answer of 4500 ms ends the asking.
    // One slow answer is thus enough to stop a reading.
    const struct {
        const char *what;
        qint64 answerMs;
        qsizetype typesAsked;
    } cases[] = {
        {"an owner that answers at once", 0, 12},
        {"an owner that answers each type under the short bound", 900, 6},
        {"an owner that answers each type just under Qt's bound", 4500, 1},
        {"an owner that answers each type after Qt's bound", 5000, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is this variable: the owner's answers move it on and the reading looks at it
        // through the lambda, so no case waits in real time.
        qint64 now = 0;
        const kvtest::SlowOwnerData data(twelveTypes(), now, c.answerMs);
        ClipboardReading reading(data, [&] { return now; });
        qsizetype given = 0;
        // The loop asks the reading for all twelve types in every case; it is the reading that
        // stops passing the questions on to the owner.
        for (const auto &[type, bytes] : twelveTypes())
            given += reading.bytes(type).isEmpty() ? 0 : 1;
        EXPECT_EQ(data.typesAsked(), c.typesAsked);
        EXPECT_EQ(given, c.typesAsked) << "what was answered is kept";
        // A question may begin just before the wait runs out and its answer still has to be sat
        // through, hence one answer on top of the wait. At 900 ms an answer, six answers make 5400
        // ms.
        EXPECT_LE(now, ClipboardReading::kOneWait + c.answerMs);
        // The last type of the list is still offered only when all twelve were asked for; after an
        // early stop it counts as absent although the owner listed it.
        EXPECT_EQ(reading.offers(QStringLiteral("image/x-kind-11")), c.typesAsked == 12)
            << "the rest is taken as not offered";
    }
}

TEST(ClipboardReading, EachTypeIsAskedForOnce) {
    qint64 now = 0;
    const kvtest::SlowOwnerData data({{"image/png", "png bytes"}, {"image/bmp", "bmp bytes"}}, now, 10);
    ClipboardReading reading(data, [&] { return now; });
    EXPECT_EQ(reading.bytes("image/png"), "png bytes");
    EXPECT_EQ(reading.bytes("image/png"), "png bytes");
    EXPECT_EQ(reading.bytes("image/gif"), "") << "not offered";
    // The owner's log shows one question for the list of types and one for the PNG bytes. The
    // second PNG read came from what was kept, and image/gif was settled from the list without
    // asking.
    EXPECT_EQ(data.questions.join(u'|').toStdString(), "types|bytes of image/png");
}

TEST(ClipboardReading, TextIsOneQuestionToTheOwner) {
    // The two forms of the first row differ ("café" and "cafe"), so the text shows which one was
    // used. In the third row the UTF-8 answer comes late and empty, and the plain text, though
    // offered, is not asked for.
    const struct {
        const char *what;
        QList<QPair<QString, QByteArray>> offered;
        qint64 answerMs;
        const char *text;
        const char *questions;
    } cases[] = {
        {"UTF-8 text",
         {{"text/plain;charset=utf-8", "caf\xc3\xa9"}, {"text/plain", "cafe"}},
         10,
         "café",
         "types|bytes of text/plain;charset=utf-8"},
        {"plain text alone", {{"text/plain", "serial 12"}}, 10, "serial 12", "types|bytes of text/plain"},
        {"an owner that gives no UTF-8 text, slowly",
         {{"text/plain;charset=utf-8", QByteArray()}, {"text/plain", "late"}},
         4500,
         "",
         "types|bytes of text/plain;charset=utf-8"},
        {"no text", {{"image/png", "png bytes"}}, 10, "", "types"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qint64 now = 0;
        const kvtest::SlowOwnerData data(c.offered, now, c.answerMs);
        EXPECT_EQ(ClipboardReading(data, [&] { return now; }).text().toStdString(), c.text);
        EXPECT_EQ(data.questions.join(u'|').toStdString(), c.questions);
    }
}

// The wait for the list of types counts too: after 4500 ms spent on it, image/png reads as empty
// without a question for its bytes.
TEST(ClipboardReading, TypesThatTookTooLongAreTheWholeReading) {
    qint64 now = 0;
    class SlowTypes : public kvtest::AskedOwnerData {
    public:
        explicit SlowTypes(qint64 &clock)
            : AskedOwnerData(Owner::Answers, {{"image/png", "png"}}), m_clock(clock) {}
        QStringList formats() const override {
            // formats() is const, but the clock is held by reference, so it can still be moved on
            // here.
            m_clock += 4500;
            return AskedOwnerData::formats();
        }

    private:
        qint64 &m_clock;
    } data(now);
    ClipboardReading reading(data, [&] { return now; });
    EXPECT_EQ(reading.bytes("image/png"), "");
    EXPECT_EQ(data.questions.join(u'|').toStdString(), "types");
}

// The changes of the clipboard as a window sees them: read once for all that came while a
// reading ran, from the event loop, and never within the reading.
TEST(ClipboardChanges, ChangesDuringAReadingAreReadOnceAfterIt) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject window;
    // depth is above 1 only while one reading runs inside another, and deepest keeps the highest
    // value seen.
    int readings = 0, deepest = 0, depth = 0;
    win::ClipboardChanges changes(
        [&] {
            ++readings;
            deepest = std::max(deepest, ++depth);
            // Only the first reading sends changes; if each one did, every reading would call for
            // another and the counts below would never settle.
            if (readings == 1)
                for (int i = 0; i < 50; ++i)
                    emit clipboard->dataChanged(); // a stream of changes while it waits
            --depth;
        },
        &window);
    changes.readNow();
    EXPECT_EQ(readings, 1) << "none within the reading";
    // The 50 changes sent during the first reading wait for the event loop, which turns them into
    // one more reading.
    QCoreApplication::processEvents();
    EXPECT_EQ(readings, 2) << "one for all the changes that came meanwhile";
    // A second pass finds nothing left over from those changes.
    QCoreApplication::processEvents();
    EXPECT_EQ(readings, 2);
    for (int i = 0; i < 50; ++i)
        emit clipboard->dataChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(readings, 3) << "changes between readings are read once too";
    EXPECT_EQ(deepest, 1);
}

} // namespace
