// GPRegistry.h - general registry utilities over the registry tree of the Windows layer:
// reading a value by root, key path and value name (the About box's system
// information), the writes that put such values there, keys opened or created, their
// sub-keys and value names listed, and whether a value can be read.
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

// An open key: its root and path. A key that could not be opened or created is false
// (the handle 0).
struct RegKey {
    RegRoot root = RegRoot::CurrentUser;
    QString path;
    bool open = false;
    explicit operator bool() const { return open; }
};

// Opens keyPath, creating the levels that are missing; false when it can be neither
// opened nor created (the failure is logged).
RegKey RegOpenOrCreateKey(RegRoot root, const QString &keyPath);

// The names of the keys directly below subKey, into names from index 0; their count. A
// name is read into a buffer of 256 characters. A failure (a missing key, a name too long
// for its buffer) shows its description in a message box (RegistryErrorBox) and ends
// the list there.
int RegEnumSubKeys(RegRoot root, const QString &subKey, QStringList &names);
// The same for the names of subKey's values (buffers of 128 characters); the unnamed
// value is skipped. Returns the number of slots of names.
int RegEnumValueNames(RegRoot root, const QString &subKey, QStringList &names);

// True when the value under the current user's root can be read into a buffer of 255
// characters (a text of at most 254 characters and its NUL, or a 32-bit number).
bool RegQueryUserValue(const QString &subKey, const QString &valueName);
// The same under the classes root; valueName "default" (any case) is the key's unnamed
// value.
bool RegQueryClassesValue(const QString &subKey, const QString &valueName);

// A message box "error... " followed by text.
void RegistryErrorBox(const QString &text);

QString TrimAtNull(const QString &text);
QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue = QString());

} // namespace kv
