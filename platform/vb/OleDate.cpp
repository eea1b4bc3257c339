#include "platform/vb/OleDate.h"

#include <QHash>
#include <cmath>
#include <cstring>

namespace vb {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double ToOleDate(const QDate &day) { return static_cast<double>(kEpoch.daysTo(day)); }

double ToOleDate(const QDateTime &when) {
    const double days = static_cast<double>(kEpoch.daysTo(when.date()));
    const double fraction = when.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

static QDateTime makeDate(double dayNumber) {
    const double whole = std::trunc(dayNumber);
    double fraction = std::fabs(dayNumber - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= static_cast<qint64>(kMsPerDay)) { // rounding reached the next day
        ms = 0;
        days += dayNumber < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDateTime FromOleDate(double dayNumber) {
    // The range the runtime accepts: years 100 to 9999.
    if (!std::isfinite(dayNumber) || dayNumber < -657434.0 || dayNumber >= 2958466.0)
        return {};
    // Making a local time asks the C library for the time zone (a look at the zone file
    // and a table search each time), and programs read the same few dates from thousands
    // of rows: the dates made last are kept, by their day number's bits.
    thread_local QHash<quint64, QDateTime> kept;
    quint64 bits = 0;
    std::memcpy(&bits, &dayNumber, sizeof bits);
    const auto known = kept.constFind(bits);
    if (known != kept.constEnd())
        return *known;
    constexpr qsizetype kKept = 4096;
    if (kept.size() >= kKept)
        kept.clear();
    return *kept.insert(bits, makeDate(dayNumber));
}

double Now() { return ToOleDate(QDateTime::currentDateTime()); }

} // namespace vb
