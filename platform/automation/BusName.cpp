/*
 * Maps programmatic identifiers to session-bus names and checks names against the same character
 * and length rules. The mapping repairs what it can, element by element, and gives up only on
 * empty or over-long input, with an empty text that the check then rejects.
 */
#include "platform/automation/BusName.h"

#include <QStringList>

namespace automation {

namespace {
constexpr int kMaxBusName = 255;

bool isNameChar(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

QString busNameForProgId(const QString &progId) {
    if (progId.isEmpty())
        return {};
    // Splitting keeps empty elements, so "A..B" becomes "A._.B" below.
    QStringList elements = progId.split('.');
    if (elements.size() == 1)
        elements << QStringLiteral("Application");
    for (QString &element : elements) {
        for (QChar &c : element)
            if (!isNameChar(c))
                c = '_';
        // Runs after the replacement, so "3D.my app" ends as "_3D.my_app".
        if (element.isEmpty() || element.front().isDigit())
            element.prepend('_');
    }
    const QString name = elements.join('.');
    // The limit applies to the finished name, including added underscores and ".Application".
    return name.size() <= kMaxBusName ? name : QString();
}

bool isValidBusName(const QString &name) {
    if (name.isEmpty() || name.size() > kMaxBusName || name.startsWith('.') || name.startsWith(':'))
        return false;
    const QStringList elements = name.split('.');
    if (elements.size() < 2)
        return false;
    for (const QString &element : elements) {
        if (element.isEmpty() || element.front().isDigit())
            return false;
        for (QChar c : element)
            if (!isNameChar(c))
                return false;
    }
    return true;
}

} // namespace automation
