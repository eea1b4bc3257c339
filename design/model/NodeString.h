// NodeString.h - the node string of a media segment: its bend points as unzoomed twips
// "x1,y1,x2,y2,...", numbers with a point as decimal separator, empty for a straight
// segment. A stored node string comes from a design file: readNodeString takes it as
// outside input.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace kvdesign::nodestring {

// A design holds no more bends on one segment than this; more are dropped (and logged).
inline constexpr int kMostBends = 1000;
// Coordinates beyond this many twips (about 7 m of drawing) are no place on a sheet.
inline constexpr double kFarthestTwips = 1.0e7;

// The bend points of a stored node string: (commas + 1) \ 2 points from the numbers in
// order, each number read as the language's Val reads it (a text that is no number is
// 0). A string with a number that is not finite or lies beyond kFarthestTwips is refused
// (nullopt, with the reason in problem); more than kMostBends points are cut to that many.
std::optional<QList<QPointF>> readNodeString(const QString &text, QString *problem = nullptr);

// One point of a node string: "x,y" in the shortest text that reads back as the same
// single-precision numbers.
QString nodeText(float x, float y);
// The characters of nodeText(x, y) written from first on, where kNodeChars are free:
// their end. A node string of many points is written without a text for each.
inline constexpr int kNodeChars = 64;
char *nodeChars(char *first, float x, float y);

} // namespace kvdesign::nodestring
