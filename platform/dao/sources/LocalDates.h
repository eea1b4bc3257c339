// LocalDates.h - the local date values of a table (QDateTime, as the runtime's dates are),
// each distinct one made once. Qt asks the C library for the time zone of every local
// date it makes, and without TZ set the C library checks the zone file on each call:
// thousands of dates in an import would spend most of their time there.
#pragma once

#include <QDateTime>
#include <QHash>

namespace dao {

class LocalDates {
public:
    // An OLE date (days since 1899-12-30 with the time as the fraction); an invalid
    // QDateTime for one outside the runtime's range (vb::FromOleDate).
    QDateTime fromOleDate(double dayNumber);
    // Midnight of a day.
    QDateTime midnight(QDate day);

private:
    static constexpr qsizetype Limit = 8192; // distinct values kept before starting over
    QHash<double, QDateTime> m_dates;
};

} // namespace dao
