// GPRegistry.h - general registry utilities over the registry tree of the Windows layer:
// reading a value by root, key path and value name (the About box's system
// information), and the two writes that put such values there.
#pragma once

#include "platform/win/RegistryTree.h"

#include <QString>
#include <QVariant>

namespace kv {

using RegRoot = win::RegRoot;

// A text value up to its first NUL, or a 32-bit number value as a Long; a null QVariant
// (Null) for a missing key or value or one that cannot be read.
QVariant RegReadValue(RegRoot root, const QString &subKey, const QString &valueName);

// 0 when the value was stored, -1 when it could not be (the failure is logged).
long RegWriteString(RegRoot root, const QString &subKey, const QString &valueName, const QString &text);
long RegWriteDWord(RegRoot root, const QString &subKey, const QString &valueName, qint32 value);

QString TrimAtNull(const QString &text);
QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue = QString());

} // namespace kv
