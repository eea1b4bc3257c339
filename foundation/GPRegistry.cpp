// GPRegistry.cpp - registry values by path, in the kinds the callers expect.
#include "foundation/GPRegistry.h"

#include "foundation/GPFunctions.h"
#include "platform/vb/VbError.h"

namespace kv {

namespace {

long reportFailure(const QString &subKey, const QString &valueName, const vb::VbError &e) {
    LogMessage(QStringLiteral("registry write of %1\\%2 failed: %3").arg(subKey, valueName, e.description()));
    return -1;
}

} // namespace

QVariant RegReadValue(RegRoot root, const QString &subKey, const QString &valueName) {
    const std::optional<QVariant> value = win::RegQueryValue(root, subKey, valueName);
    if (!value)
        return QVariant();
    if (value->typeId() == QMetaType::UInt)
        return QVariant(qint32(value->toUInt())); // a 32-bit number value reads as a Long
    if (value->typeId() == QMetaType::QString)
        return TrimAtNull(value->toString());
    return QVariant();
}

long RegWriteString(RegRoot root, const QString &subKey, const QString &valueName, const QString &text) {
    try {
        win::RegSetStringValue(root, subKey, valueName, text);
        return 0;
    } catch (const vb::VbError &e) {
        return reportFailure(subKey, valueName, e);
    }
}

long RegWriteDWord(RegRoot root, const QString &subKey, const QString &valueName, qint32 value) {
    try {
        win::RegSetDWordValue(root, subKey, valueName, quint32(value));
        return 0;
    } catch (const vb::VbError &e) {
        return reportFailure(subKey, valueName, e);
    }
}

QString TrimAtNull(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue) {
    return value.isNull() ? defaultValue : value;
}

} // namespace kv
