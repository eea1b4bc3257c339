// RuleMessage.cpp - writing a rules message line.
#include "platform/rules/RuleMessage.h"

#include "platform/rules/RuleBook.h"

namespace kvrule {

QString RuleMessage::text(const RuleBook &book) const {
    // The description must not hold the marks that readers split at.
    QString description = book.text(number);
    description.replace(QLatin1Char('^'), QLatin1Char(' ')).replace(QLatin1Char('@'), QLatin1Char(' '));
    QString line = QStringLiteral("%1%2 - %2 - %3 - %4")
                       .arg(book.severity(number))
                       .arg(number)
                       .arg(remedy)
                       .arg(description);
    if (!segment.isEmpty()) {
        QString name = segment;
        name.replace(QLatin1Char('^'), QLatin1Char(' ')).replace(QLatin1Char('@'), QLatin1Char(' '));
        line += QStringLiteral(" @ %1@").arg(name);
    }
    if (!objectKind.isNull())
        line += QStringLiteral("^%1%2").arg(objectKind).arg(objectId);
    return line;
}

} // namespace kvrule
