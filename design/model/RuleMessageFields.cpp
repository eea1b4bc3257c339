// RuleMessageFields.cpp - taking the one-line rules messages of the framework apart for
// the connection tests' tooltips and the port-choice dialog.
#include "design/model/KVXMDPub.h"
#include "foundation/Log.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

namespace kvdesign::KVXMDPub {

namespace {

const QString kFieldSeparator = QStringLiteral(" - ");

// The message without its severity letter, cut at the separators.
QStringList fieldsAfterSeverity(const QString &message) {
    return message.mid(1).split(kFieldSeparator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

} // namespace

QString parse_errorContext(const QString &message) {
    const QString rest = message.mid(1);
    const qsizetype at = rest.indexOf(kFieldSeparator);
    if (at < 0) {
        // Taking the text before a separator that is not there is an invalid call.
        const vb::VbError error(vb::Err::InvalidCall);
        kv::LogMessage(QStringLiteral("Error in parse_errorContext with string <%1> -- Error %2: %3")
                           .arg(message)
                           .arg(error.number())
                           .arg(error.description()));
        return QStringLiteral("0");
    }
    return rest.left(at);
}

QString ParseRemedyCode(const QString &message) {
    const QStringList fields = fieldsAfterSeverity(message);
    if (fields.size() < 3)
        return {};
    try {
        return vb::CStr(vb::Val(fields[2]));
    } catch (const vb::VbError &) {
        return QStringLiteral("0");
    }
}

QString ParseErrorDescription(const QString &message) {
    // Three searches for "-", each from just behind the previous find, or from the start
    // again when the previous one found nothing; kept as the original searched, so that
    // a message with exactly two minus signs gives itself whole.
    qsizetype from = 0, found = -1;
    for (int i = 0; i < 3; ++i) {
        found = message.indexOf(QLatin1Char('-'), from);
        from = found >= 0 ? found + 1 : 0;
    }
    return found >= 0 ? message.mid(found + 1) : message;
}

QString ParseErrorDescriptionUpper(const QString &message) {
    const QStringList fields = fieldsAfterSeverity(message);
    if (fields.size() < 4)
        return {};
    return fields[3].toUpper(); // the fourth field alone, though a description holds " - "
}

} // namespace kvdesign::KVXMDPub
