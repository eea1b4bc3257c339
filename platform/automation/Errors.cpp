#include "platform/automation/Errors.h"

#include <QDBusError>

namespace automation {

vb::VbError errorFromReply(const QDBusMessage &reply, const QString &source, bool creating) {
    const QString name = reply.errorName();
    if (name.startsWith(QLatin1String(kErrorNamePrefix))) {
        bool ok = false;
        const int number = name.mid(int(qstrlen(kErrorNamePrefix))).toInt(&ok);
        if (ok && number > 0)
            return vb::VbError(number, reply.errorMessage(), source);
    }
    const QString detail =
        name.isEmpty() ? QStringLiteral("no reply") : name + QStringLiteral(": ") + reply.errorMessage();
    if (creating)
        return vb::VbError(
            vb::Err::CantCreateObject,
            QStringLiteral("ActiveX component can't create object %1 (%2)").arg(source, detail), source);
    // Whatever else fails (the server gone, no reply, the object unknown to a restarted
    // server, the bus closed) means the object cannot be reached any more.
    return vb::VbError(
        vb::Err::ServerUnavailable,
        QStringLiteral("The remote server machine does not exist or is unavailable (%1)").arg(detail),
        source);
}

} // namespace automation
