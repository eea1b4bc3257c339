/*
 * Keeps converted dates in a hash keyed by day number, so a repeated number skips the conversion;
 * invalid results are kept as well, and a full hash is emptied before the next insert.
 */
#include "platform/dao/sources/LocalDates.h"

#include "platform/vb/OleDate.h"

namespace dao {

QDateTime LocalDates::fromOleDate(double dayNumber) {
    const auto found = m_dates.constFind(dayNumber);
    if (found != m_dates.constEnd())
        return *found;
    if (m_dates.size() >= Limit)
        m_dates.clear();
    const QDateTime when = vb::FromOleDate(dayNumber);
    m_dates.insert(dayNumber, when);
    return when;
}

QDateTime LocalDates::midnight(QDate day) {
    return fromOleDate(vb::ToOleDate(day));
}

} // namespace dao
