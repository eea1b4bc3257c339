// OleDate.h - dates as the runtime and the databases keep them: day numbers since
// 1899-12-30 with the time of day as the fraction. Before that day the whole part
// counts backwards while the fraction still counts forwards (-1.25 is 1899-12-29 06:00).
#pragma once

#include <QDateTime>

namespace vb {

double ToOleDate(const QDateTime &when);
double ToOleDate(const QDate &day);
// Local time without a zone, as the runtime had it; an invalid day number gives an
// invalid QDateTime.
QDateTime FromOleDate(double dayNumber);

// Now and Date as day numbers.
double Now();

} // namespace vb
