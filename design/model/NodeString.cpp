// NodeString.cpp - reading and writing the bend points of media segments.
#include "design/model/NodeString.h"

#include "design/model/ScreenFields.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign::nodestring {

std::optional<QList<QPointF>> readNodeString(const QString &text, QString *problem) {
    const qsizetype commas = text.count(u',');
    // Three commas give (3 + 1) / 2 = 2 points; "1,2,3" gives one and drops the 3; an empty text
    // gives none.
    qsizetype wanted = (commas + 1) / 2;
    const auto refuse = [&](const QString &why) -> std::optional<QList<QPointF>> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (wanted > kMostBends) {
        // The cut fills problem yet still returns points, so only nullopt means refusal.
        if (problem)
            *problem = QStringLiteral("node string of %1 bends cut to %2").arg(wanted).arg(kMostBends);
        wanted = kMostBends;
    }
    QList<QPointF> points;
    points.reserve(wanted);
    qsizetype from = 0;
    const auto nextNumber = [&](double &value) -> bool {
        // The last number has no comma after it and takes the rest of the text. The count of
        // points ensures that no call runs past the last number.
        const qsizetype comma = text.indexOf(u',', from);
        const QString token = text.mid(from, comma < 0 ? -1 : comma - from);
        from = comma < 0 ? text.size() : comma + 1;
        try {
            value = vb::Val(token);
        } catch (const vb::VbError &) {
            return false; // beyond a double's range
        }
        return std::isfinite(value) && std::fabs(value) <= kFarthestTwips;
    };
    for (qsizetype i = 0; i < wanted; ++i) {
        double x = 0, y = 0;
        if (!nextNumber(x) || !nextNumber(y))
            return refuse(QStringLiteral("node string with a coordinate that is no place on a sheet"));
        points.append(QPointF(x, y));
    }
    return points;
}

QString nodeText(float x, float y) {
    char buffer[kNodeChars];
    // The buffer gets no terminating zero, so the length comes from the returned end.
    return QString::fromLatin1(buffer, nodeChars(buffer, x, y) - buffer);
}

char *nodeChars(char *first, float x, float y) {
    // The first number may use 64 / 2 - 1 = 31 characters, which leaves one for the comma and at
    // least 32 for the second.
    char *end = screenfields::singleChars(first, first + kNodeChars / 2 - 1, x);
    *end++ = ',';
    return screenfields::singleChars(end, first + kNodeChars, y);
}

} // namespace kvdesign::nodestring
