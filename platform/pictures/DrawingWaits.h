// DrawingWaits.h - how long drawings keep the program waiting on the picture reader
// (PictureReader.h). A drawing the reader refused is remembered while the program runs, so
// that it never waits twice; and the drawings of one open of many pictures (a palette, a
// design, a page of the picture browser, the merge window) wait at most one picture's time
// together, past which the rest of that open's drawings are refused at once.
//
// The rules, which check() verifies where they concern what is kept:
//  1. m_refused maps a drawing (a SHA-256 digest of its request frame, that is of its bytes
//     and of what is asked of them: kind, scale, allocation limit, fitted side, ground;
//     with the frame's size) to why it was refused and how the reader's answer ended; the
//     refusal is told again of whichever picture asks for the same drawing. A digest is
//     enough: no two pictures are known to share one, and were they to, a picture would
//     show refused until the program ends, with nothing stored changed.
//  2. A refusal is remembered only when it is the drawing's own: the reader's refusal, an
//     answer past its bound or unreadable, the reader ending on the drawing or running out
//     of its time (its own bound on processor time, which ends it by SIGXCPU or at a hard
//     bound it inherited by SIGKILL; or the program's time while the reader worked on the
//     drawing for at least kWorkingShare of it). Not "the reader does not start", "no
//     installed font has a letter of its texts" nor "the reader was ended from outside" (a
//     kill, the machine short of memory: the machine's, which may mend); not a crash by
//     another signal, which the machine short of memory may cause too; not a time that
//     passed while the reader was stopped, starved or suspended; not a drawing that ran out
//     of a time its open had cut short; not one its open refused at once (rule 5).
//  3. The refusals kept cost at most the bound given at construction (kRememberedBytes):
//     each costs its digest, its account and kRefusalOverhead; past that the refusals least
//     lately met go first, and one dearer than the whole bound is not kept.
//  4. forget() drops every refusal. The reader's time for a picture changing calls it: a
//     drawing that ran out of time may draw within a longer one.
//  5. A drawing belongs to the innermost PictureOpen of its thread. An open waits the time
//     of all its drawings, drawn or refused, so that many drawings just quick enough each
//     still hold its window no longer than its bound (PictureOpen::bound: one picture's
//     time, or for a window's open about a second). Each of its drawings is given at most
//     the time that the open has left of its bound; once none is left, each further
//     drawing of the open is refused at once, and counted. A window's drawing that runs out
//     of a time so cut short is refused as left for later. A drawing outside any open has
//     one picture's time.
//  State changes: remember(), meet() (which makes a refusal the latest met) and forget()
//  for the refusals kept; PictureOpen::count() for an open.
#pragma once

#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/RefusalReason.h"
#include "platform/win/ServingHelper.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <mutex>

namespace pictures {

// The least share of a drawing's time, in percent, that the reader must have worked on it
// for its running out of time to be the drawing's own (rule 2).
inline constexpr qint64 kWorkingShare = 50;
// The most the refusals kept may cost, and what each costs besides its digest and words.
inline constexpr qsizetype kRememberedBytes = qsizetype(1) << 20;
inline constexpr qsizetype kRefusalOverhead = 128;

// Thread-safe: the refusals kept are shared by every thread, opens are each thread's own.
class DrawingWaits {
public:
    // Asks the reader for the drawing within milliseconds, setting how the reader's answer
    // ended (its ending and code); raises 481 when the reader refuses the drawing.
    using Reader = std::function<QImage(qint64 milliseconds, win::HelperAnswer &ended)>;
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    explicit DrawingWaits(qsizetype rememberedBytes = kRememberedBytes, Clock clock = {});

    // Asks the reader within milliseconds, setting how its answer ended, and keeps the
    // answer; raises 481 when the reader refuses.
    using Asker = std::function<void(qint64 milliseconds, win::HelperAnswer &ended)>;

    // The drawing that frame (the request as the reader gets it) asks for, by read, within
    // milliseconds, the time one picture may take, and what the thread's open has left.
    // Error 481 naming `what`: a refusal remembered, an open's time spent, or the reader's.
    QImage draw(const QByteArray &frame, const QString &what, qint64 milliseconds, const Reader &read);
    // The same for another answer than pixels (a drawing's size), which ask keeps.
    void wait(const QByteArray &frame, const QString &what, qint64 milliseconds, const Asker &ask);

    // Forgets every refusal kept (rule 4).
    void forget();

    // The refusals kept, and the first rule about them that does not hold (empty when
    // all do): for tests.
    int remembered() const;
    QString check() const;

private:
    struct Refusal {
        RefusalReason reason = RefusalReason::Unknown;
        QString detail; // the refuser's own account, for the log
        win::HelperAnswer::Ending ending = win::HelperAnswer::NotStarted;
        int code = 0;                      // the reader's exit status or signal
        qint64 processorMilliseconds = -1; // what the reader spent on it
        qint64 given = 0;                  // the time it was given
        quint64 lastMet = 0;               // m_meetings when last raised or kept
        qsizetype cost = 0;
    };
    static qsizetype costOf(const QByteArray &key, const Refusal &refusal);
    // The refusal kept for key, met once more; false when none is.
    bool meet(const QByteArray &key, Refusal &refusal);
    void remember(const QByteArray &key, Refusal refusal);

    const qsizetype m_bound;
    const Clock m_clock;
    mutable std::mutex m_mutex;           // guards the refusals kept
    QHash<QByteArray, Refusal> m_refused; // digest of a request frame -> its refusal
    qsizetype m_cost = 0;                 // what m_refused costs
    quint64 m_meetings = 0;               // refusals raised or kept so far
};

} // namespace pictures
