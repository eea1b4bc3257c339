// Tests of what drawings may cost in waiting, with a reader and a clock the test plays: the
// refusals kept and met again, those never kept, the bound of what is kept, and the time
// that the drawings of one open share.
#include "platform/pictures/DrawingWaits.h"
#include "platform/pictures/Picture.h"
#include "testing/VbErrors.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using kvtest::errorOf;
using Ending = win::HelperAnswer::Ending;

namespace {

// The time of one picture in these tests.
constexpr qint64 kPictureTime = 15000;

// A reader the test plays on its own clock: each drawing takes `takes` milliseconds, or
// the time it was given when that is less (the reader is stopped there), and ends as told;
// the reader works on it all that time unless it is `idle` (stopped or starved).
class PlayedReader {
public:
    explicit PlayedReader(qsizetype rememberedBytes = pictures::kRememberedBytes)
        : waits(rememberedBytes, [this] { return clock; }) {}

    // The drawing of frame; its error's description, or empty when it was drawn.
    QString draw(const QByteArray &frame, const QString &what = QStringLiteral("Picture 1")) {
        QString description;
        errorOf(
            [&] {
                waits.draw(frame, what, kPictureTime, [&](qint64 time, win::HelperAnswer &ended) {
                    ++calls;
                    given.append(time);
                    clock += std::min(takes, time);
                    ended.ending = takes > time ? Ending::TooLong : ending;
                    ended.code = signal;
                    ended.processorMilliseconds = idle ? 0 : std::min(takes, time);
                    if (ended.ending != Ending::Answered || refuses)
                        pictures::RaiseUnshowablePicture(what, reason, QStringLiteral("refused"));
                    return QImage(1, 1, QImage::Format_ARGB32);
                });
            },
            &description);
        return description;
    }

    qint64 clock = 0;
    qint64 takes = 5;
    Ending ending = Ending::Answered;
    int signal = 0;                                                    // that a crash ends it by
    bool refuses = false;                                              // an answer that refuses the drawing
    bool idle = false;                                                 // the reader spends no processor time
    pictures::RefusalReason reason = pictures::RefusalReason::Damaged; // of a refusal
    int calls = 0;
    QList<qint64> given; // the time each drawing was given
    pictures::DrawingWaits waits;
};

} // namespace

// A refusal that is the drawing's own is remembered: the same drawing asked for again, by
// whichever picture holds it, is refused at once for the same reason.
TEST(DrawingWaits, ARefusalIsRememberedAndNeverWaitsTwice) {
    const struct {
        const char *what;
        Ending ending;
        int signal;
        bool refuses;
        qint64 takes;
        pictures::RefusalReason reason = pictures::RefusalReason::Damaged;
    } cases[] = {
        {"the reader's refusal", Ending::Answered, 0, true, 5},
        {"a reader past its processor time", Ending::Crashed, SIGXCPU, false, 5,
         pictures::RefusalReason::TookTooLong},
        {"a reader killed at the hard bound on processor time it inherited", Ending::Crashed, SIGKILL, false,
         5, pictures::RefusalReason::TookTooLong},
        {"a reader that ended", Ending::Ended, 0, false, 5},
        {"an answer too large", Ending::TooLarge, 0, false, 5},
        {"a drawing past its whole time", Ending::Answered, 0, false, 2 * kPictureTime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlayedReader reader;
        reader.ending = c.ending;
        reader.signal = c.signal;
        reader.refuses = c.refuses;
        reader.takes = c.takes;
        reader.reason = c.reason;
        const QString first = reader.draw("drawing");
        ASSERT_FALSE(first.isEmpty());
        const qint64 clock = reader.clock;
        EXPECT_EQ(reader.draw("drawing"), first);
        EXPECT_EQ(reader.calls, 1);
        EXPECT_EQ(reader.clock, clock) << "no wait";
        EXPECT_EQ(reader.draw("drawing", QStringLiteral("Picture 2")),
                  QString(first).replace(QLatin1String("Picture 1"), QLatin1String("Picture 2")));
        EXPECT_EQ(reader.calls, 1);
        EXPECT_EQ(reader.draw("another drawing"), first);
        EXPECT_EQ(reader.calls, 2) << "another drawing is asked for";
        EXPECT_EQ(reader.waits.remembered(), 2);
        EXPECT_EQ(reader.waits.check(), QString());
    }
}

// A reader that does not start, is stopped by a signal from outside or ran out of time
// while it did not work (stopped, starved), a text no installed font has, a time an open cut
// short, and an open's refusal at once say nothing of the drawing: it is asked for again.
TEST(DrawingWaits, RefusalsThatAreNotTheDrawingsOwnAreNotKept) {
    using pictures::RefusalReason;
    const struct {
        const char *what;
        Ending ending;
        int signal;
        qint64 takes;
        bool idle;
        bool refuses;
        RefusalReason reason;
    } readers[] = {
        {"a reader that does not start", Ending::NotStarted, 0, 5, false, false,
         RefusalReason::ReaderNotStarted},
        {"a reader killed from outside", Ending::Crashed, SIGKILL, 5, false, false,
         RefusalReason::ReaderEnded},
        {"a reader ended from outside", Ending::Crashed, SIGTERM, 5, false, false,
         RefusalReason::ReaderEnded},
        {"a reader that crashed", Ending::Crashed, SIGSEGV, 5, false, false, RefusalReason::DrawingFailed},
        {"a reader stopped past the drawing's time", Ending::Answered, 0, 2 * kPictureTime, true, false,
         RefusalReason::TookTooLong},
        {"a text no installed font has", Ending::Answered, 0, 5, false, true, RefusalReason::NoFontForText},
    };
    for (const auto &c : readers) {
        SCOPED_TRACE(c.what);
        PlayedReader reader;
        reader.ending = c.ending;
        reader.signal = c.signal;
        reader.takes = c.takes;
        reader.idle = c.idle;
        reader.refuses = c.refuses;
        reader.reason = c.reason;
        EXPECT_FALSE(reader.draw("drawing").isEmpty());
        EXPECT_FALSE(reader.draw("drawing").isEmpty());
        EXPECT_EQ(reader.calls, 2);
        EXPECT_EQ(reader.waits.remembered(), 0);
    }
    {
        SCOPED_TRACE("a time cut short by the open, and refusals at once");
        PlayedReader reader;
        {
            const pictures::PictureOpen open;
            reader.takes = 6000;
            reader.refuses = true;
            EXPECT_FALSE(reader.draw("slow refusal").isEmpty()); // kept: it had the whole time
            reader.refuses = false;
            reader.takes = 2 * kPictureTime;
            EXPECT_FALSE(reader.draw("runaway").isEmpty());
            EXPECT_EQ(reader.given, (QList<qint64>{kPictureTime, kPictureTime - 6000}));
            EXPECT_FALSE(reader.draw("sound").isEmpty());
            EXPECT_EQ(open.refusedAtOnce(), 1);
        }
        EXPECT_EQ(reader.waits.remembered(), 1);
        reader.takes = 5;
        EXPECT_TRUE(reader.draw("runaway").isEmpty()) << "drawn in a time of its own";
        EXPECT_TRUE(reader.draw("sound").isEmpty());
        EXPECT_EQ(reader.calls, 4);
    }
}

// The refusals kept cost at most their bound: the ones least lately met go first.
TEST(DrawingWaits, WhatIsRememberedStaysWithinItsBound) {
    const QString what = QStringLiteral("Picture 1");
    const qsizetype one = pictures::kRefusalOverhead + 36 + 2 * QStringLiteral("refused").size();
    PlayedReader reader(3 * one);
    reader.refuses = true;
    for (const QByteArray frame : {"a", "b", "c"})
        reader.draw(frame, what);
    reader.draw("a", what); // met again: now the latest
    reader.draw("d", what);
    EXPECT_EQ(reader.waits.remembered(), 3);
    EXPECT_EQ(reader.waits.check(), QString());
    const int calls = reader.calls;
    for (const QByteArray frame : {"a", "c", "d"})
        reader.draw(frame, what);
    EXPECT_EQ(reader.calls, calls) << "kept";
    reader.draw("b", what);
    EXPECT_EQ(reader.calls, calls + 1) << "the least lately met went first";

    PlayedReader tiny(one - 1);
    tiny.refuses = true;
    tiny.draw("a", what);
    EXPECT_EQ(tiny.waits.remembered(), 0) << "dearer than the whole bound";
    EXPECT_EQ(tiny.waits.check(), QString());

    reader.waits.forget();
    EXPECT_EQ(reader.waits.remembered(), 0);
    EXPECT_EQ(reader.waits.check(), QString());
}

// The drawings of one open take at most one picture's time together, whatever each costs:
// past it the rest are refused at once. Drawings outside the open keep their time.
TEST(DrawingWaits, TheDrawingsOfAnOpenWaitAtMostOnePicturesTimeTogether) {
    const struct {
        const char *what;
        int drawings;
        qint64 takes;
        bool refuses;
        int drawn;   // asked of the reader and drawn
        int asked;   // asked of the reader in all
        qint64 took; // by the clock
    } cases[] = {
        {"300 ordinary drawings", 300, 5, false, 300, 300, 1500},
        {"300 drawings just under a second", 300, 900, false, 16, 17, kPictureTime},
        {"300 quick refusals", 300, 100, true, 0, 150, kPictureTime},
        {"three runaways", 3, 2 * kPictureTime, false, 0, 1, kPictureTime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlayedReader reader;
        reader.takes = c.takes;
        reader.refuses = c.refuses;
        const pictures::PictureOpen open;
        int drawn = 0;
        for (int i = 0; i < c.drawings; ++i)
            drawn += reader.draw(QByteArray::number(i)).isEmpty();
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(reader.calls, c.asked);
        EXPECT_EQ(reader.clock, c.took);
        EXPECT_EQ(open.waited(), c.took);
        EXPECT_EQ(open.refusedAtOnce(), c.drawings - c.asked);
        EXPECT_EQ(pictures::RefusedAtOnceSoFar(), c.drawings - c.asked);
    }
}

// Each drawing of an open is given what the open has left; an inner open has a time of its
// own, after which the outer one goes on; outside any open a drawing has a picture's time.
TEST(DrawingWaits, OpensNestAndEachDrawingIsGivenWhatItsOpenHasLeft) {
    PlayedReader reader;
    {
        const pictures::PictureOpen open;
        reader.takes = 4000;
        EXPECT_TRUE(reader.draw("slow").isEmpty());
        reader.takes = 5;
        reader.refuses = true;
        EXPECT_FALSE(reader.draw("refused").isEmpty());
        EXPECT_EQ(open.waited(), 4005);
        {
            const pictures::PictureOpen inner;
            reader.refuses = false;
            reader.takes = 2 * kPictureTime;
            EXPECT_FALSE(reader.draw("runaway").isEmpty());
            EXPECT_FALSE(reader.draw("sound").isEmpty());
            EXPECT_EQ(inner.refusedAtOnce(), 1);
            EXPECT_EQ(pictures::RefusedAtOnceSoFar(), 1);
        }
        EXPECT_EQ(pictures::RefusedAtOnceSoFar(), 0);
        EXPECT_FALSE(reader.draw("another runaway").isEmpty());
        EXPECT_EQ(reader.given.last(), kPictureTime - 4005) << "what the open had left";
        EXPECT_EQ(open.waited(), kPictureTime);
        reader.takes = 5;
        const int calls = reader.calls;
        for (const QByteArray frame : {"sound", "a second", "a third"})
            EXPECT_TRUE(reader.draw(frame).startsWith(
                QLatin1String("Picture 1 is not a picture that can be shown: the drawings shown with it had "
                              "taken 15000 ms already")));
        EXPECT_EQ(reader.calls, calls) << "refused at once";
        EXPECT_EQ(open.refusedAtOnce(), 3);
    }
    reader.takes = 2 * kPictureTime;
    for (const QByteArray frame : {"runaway 2", "runaway 3"})
        EXPECT_FALSE(reader.draw(frame).isEmpty());
    EXPECT_EQ(reader.given.mid(reader.given.size() - 2), (QList<qint64>{kPictureTime, kPictureTime}))
        << "outside an open, each drawing has a picture's time";
}

// A window's open may outlive an open made after it: each leaves from where it stands.
TEST(DrawingWaits, OpensEndInAnyOrder) {
    PlayedReader reader;
    reader.takes = 2 * kPictureTime;
    auto window = std::make_unique<pictures::PictureOpen>();
    auto page = std::make_unique<pictures::PictureOpen>();
    window.reset();
    EXPECT_FALSE(reader.draw("runaway").isEmpty());
    EXPECT_FALSE(reader.draw("another").isEmpty());
    EXPECT_EQ(page->refusedAtOnce(), 1) << "the page is the innermost open left";
    page.reset();
    EXPECT_EQ(pictures::RefusedAtOnceSoFar(), 0);
}
