// DrawingWaits.cpp - refusals of the picture reader kept, and each open's wait counted.
#include "platform/pictures/DrawingWaits.h"

#include "platform/pictures/PictureError.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>
#include <chrono>

namespace pictures {

namespace {

// Puts a drawing's request to the reader within a time limit and keeps the refusals that are the
// drawing's own. wait() first consults the thread's open, then looks the request's key up, and
// only when nothing is kept calls the asker, counting the time it took on the open. A failure that
// ownRefusal accepts goes to remember(). The table, its total cost and the meeting counter change
// together under m_mutex, which is not held while the reader works.
qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The digest of a request frame, with the frame's size (rule 1).
QByteArray keyOf(const QByteArray &frame) {
    char size[4];
    qToLittleEndian(quint32(frame.size()), size);
    return QCryptographicHash::hash(frame, QCryptographicHash::Sha256) + QByteArray(size, 4);
}
constexpr qsizetype kKeyBytes = 32 + 4;

// Whether a refusal for the reason is the drawing's own (rule 2).
bool ownRefusal(RefusalReason reason, const win::HelperAnswer &ended, qint64 given, qint64 pictureTime) {
    if (reason == RefusalReason::NoFontForText)
        return false;
    switch (ended.ending) {
    case win::HelperAnswer::NotStarted:
        return false;
    case win::HelperAnswer::Crashed:
        return reason == RefusalReason::TookTooLong; // its own bound on processor time
    case win::HelperAnswer::TooLong:
        // With 10000 ms given of a picture's 10000, 5000 ms of processor time make the refusal the
        // drawing's own (500000 >= 500000) and 4999 do not. With only 3000 of the 10000 given it
        // is not kept, however busy the reader was.
        return given >= pictureTime && ended.processorMilliseconds * 100 >= given * kWorkingShare;
    case win::HelperAnswer::Answered:
    case win::HelperAnswer::Ended:
    case win::HelperAnswer::TooLarge:
        break;
    }
    return true;
}

} // namespace

DrawingWaits::DrawingWaits(qsizetype rememberedBytes, Clock clock)
    : m_bound(rememberedBytes), m_clock(clock ? std::move(clock) : steadyMilliseconds) {}

QImage DrawingWaits::draw(const QByteArray &frame, const QString &what, qint64 milliseconds,
                          const Reader &read) {
    QImage drawn;
    // The lambda runs before wait() returns, so capturing by reference is sound. When wait()
    // raises, no picture is returned.
    wait(frame, what, milliseconds,
         [&](qint64 time, win::HelperAnswer &ended) { drawn = read(time, ended); });
    return drawn;
}

void DrawingWaits::wait(const QByteArray &frame, const QString &what, qint64 milliseconds, const Asker &ask) {
    PictureOpen *open = PictureOpen::innermost();
    // Comes before the lookup and outside the try block: what requireTime raises takes precedence
    // over a kept refusal, and is neither remembered nor counted below.
    if (open)
        open->requireTime(milliseconds, what);
    // For a picture's time of 10000 ms, an open bounded at 1000 that has waited 400 gives this
    // drawing 600.
    const qint64 time =
        open ? std::min(milliseconds, open->bound(milliseconds) - open->waited()) : milliseconds;
    const QByteArray key = keyOf(frame);
    // A kept refusal is raised without asking the reader, so it adds nothing to the open's wait.
    if (Refusal known; meet(key, known))
        RaiseUnshowablePicture(what, known.reason, known.detail);

    win::HelperAnswer ended;
    const qint64 start = m_clock();
    try {
        ask(time, ended);
        if (open)
            open->count(m_clock() - start);
    } catch (const vb::VbError &failed) {
        // Counted before anything is raised again, so that failed drawings use up the open's time
        // as drawn ones do.
        if (open)
            open->count(m_clock() - start);
        // A VbError of another type carries no refusal reason, so it passes on without being
        // remembered.
        const auto *refused = dynamic_cast<const PictureError *>(&failed);
        if (refused && ownRefusal(refused->reason(), ended, time, milliseconds))
            remember(key, {refused->reason(), refused->detail(), ended.ending, ended.code,
                           ended.processorMilliseconds, time});
        // A window's drawing that ran out of the time its open had left is drawn later with
        // a picture's time.
        if (ended.ending == win::HelperAnswer::TooLong && time < milliseconds && open &&
            open->waits() == PictureOpen::Waits::ForAnAnswer)
            RaiseUnshowablePicture(
                what, RefusalReason::OpenTookTooLong,
                QStringLiteral("it was not drawn in the %1 ms its window waited for it; it "
                               "is drawn later")
                    .arg(time));
        // Raises the caught error itself, with its own type, whether or not it was remembered.
        throw;
    }
}

bool DrawingWaits::meet(const QByteArray &key, Refusal &refusal) {
    std::lock_guard lock(m_mutex);
    const auto found = m_refused.find(key);
    if (found == m_refused.end())
        return false;
    // Incremented before use, so a kept refusal's lastMet is at least 1 and no two are equal;
    // check() takes 0 as broken.
    found->lastMet = ++m_meetings;
    // Copied while the lock is held, as another thread may erase or replace the entry once it is
    // released.
    refusal = *found;
    return true;
}

qsizetype DrawingWaits::costOf(const QByteArray &key, const Refusal &refusal) {
    // A 36-byte key and an account of 50 characters cost 128 + 36 + 100 = 264.
    return kRefusalOverhead + key.size() + qsizetype(sizeof(QChar)) * refusal.detail.size();
}

void DrawingWaits::remember(const QByteArray &key, Refusal refusal) {
    refusal.cost = costOf(key, refusal);
    // Turned away before it is inserted; otherwise the loop below would drop every other refusal
    // before reaching this one.
    if (refusal.cost > m_bound)
        return;
    std::lock_guard lock(m_mutex);
    refusal.lastMet = ++m_meetings;
    if (const auto kept = m_refused.constFind(key); kept != m_refused.constEnd())
        m_cost -= kept->cost; // another thread's refusal of the same drawing
    m_cost += refusal.cost;
    m_refused.insert(key, std::move(refusal));
    // The new refusal has the highest lastMet and fits the bound alone, so the loop ends before it
    // would be dropped. With a bound of 1000, two kept at 400 and a new one of 300 make 1100;
    // dropping the eldest leaves 700.
    while (m_cost > m_bound) {
        const auto eldest =
            std::min_element(m_refused.begin(), m_refused.end(),
                             [](const Refusal &a, const Refusal &b) { return a.lastMet < b.lastMet; });
        m_cost -= eldest->cost;
        m_refused.erase(eldest);
    }
}

void DrawingWaits::forget() {
    std::lock_guard lock(m_mutex);
    m_refused.clear();
    // Must be cleared with the table. m_meetings runs on, so later refusals still get rising ages.
    m_cost = 0;
}

int DrawingWaits::remembered() const {
    std::lock_guard lock(m_mutex);
    return int(m_refused.size());
}

QString DrawingWaits::check() const {
    std::lock_guard lock(m_mutex);
    qsizetype cost = 0;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it) {
        if (it.key().size() != kKeyBytes)
            return QStringLiteral("1: a refusal is kept under %1 bytes, not a digest").arg(it.key().size());
        if (it->reason == RefusalReason::Unknown && it->detail.isEmpty())
            return QStringLiteral("1: a refusal is kept without its reason");
        // The time given stands for the picture's time too, which is not kept: a refusal that ran
        // out of time was remembered only if it had been given all of it.
        if (!ownRefusal(it->reason, {it->ending, it->code, {}, it->processorMilliseconds}, it->given,
                        it->given))
            return QStringLiteral("2: a refusal that is not the drawing's own is remembered");
        if (it->cost != costOf(it.key(), *it) || it->lastMet == 0 || it->lastMet > m_meetings)
            return QStringLiteral("3: a refusal's cost or age is not its own");
        cost += it->cost;
    }
    if (cost != m_cost)
        return QStringLiteral("3: the refusals cost %1 bytes, not the %2 counted").arg(cost).arg(m_cost);
    if (m_cost > m_bound)
        return QStringLiteral("3: the refusals cost %1 bytes, past %2").arg(m_cost).arg(m_bound);
    return {};
}

} // namespace pictures
