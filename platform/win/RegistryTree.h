// RegistryTree.h - the registry as a tree of keys under predefined roots, for the few
// places that read or write a key by path ("Software\Microsoft\Shared Tools\MSInfo")
// rather than through an application's settings. Each root is one settings file under
// <Windows folder>/registry/hives, written atomically; key paths take "\" or "/" and
// match without regard to case, as value names do. "" names a key's default value.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace win {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// A text value as QString, a 32-bit number value as uint; nothing when the key or the
// value is missing.
std::optional<QVariant> RegQueryValue(RegRoot root, const QString &subKey, const QString &valueName);
// Writing creates the key and the levels above it. Failures throw vb::VbError as the
// profile writer does.
void RegSetStringValue(RegRoot root, const QString &subKey, const QString &valueName, const QString &text);
void RegSetDWordValue(RegRoot root, const QString &subKey, const QString &valueName, quint32 value);
// Creates the key and the levels above it; a key that exists stays as it is.
void RegCreateKey(RegRoot root, const QString &subKey);
void RegDeleteValue(RegRoot root, const QString &subKey, const QString &valueName);
// Deletes the key with everything below it.
void RegDeleteKey(RegRoot root, const QString &subKey);

bool RegKeyExists(RegRoot root, const QString &subKey);
// The names of the keys directly below subKey ("" for the root), in the order first written.
QStringList RegEnumKeys(RegRoot root, const QString &subKey);
QStringList RegEnumValues(RegRoot root, const QString &subKey);

// The file that holds a root.
QString registryHiveFile(RegRoot root);
// A root's name: "HKEY_CURRENT_USER" and so on.
QString registryRootName(RegRoot root);

} // namespace win
