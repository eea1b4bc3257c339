// RegistryTree.cpp - registry keys as sections of one profile file per root: the
// section is the key path, each entry a value tagged with its kind.
#include "platform/win/RegistryTree.h"

#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <QDir>
#include <QSet>

namespace win {

namespace {

// Every value written through this code starts with one of these tags, and RegQueryValue picks the
// type of its result by them. Changing a tag would make number values already stored read back as
// text.
const QString kStringTag = QStringLiteral("sz:");
const QString kDWordTag = QStringLiteral("dword:");
// A key's unnamed value, spelt as in .reg files.
const QString kDefaultValueName = QStringLiteral("@");

// "Software//Microsoft\Shared Tools\" -> "Software\Microsoft\Shared Tools"
QString keyPath(const QString &subKey) {
    // SkipEmptyParts drops only parts of no length. A part of blanks becomes empty by the trim, so
    // a second removal follows: "A/ /B" splits into "A", " " and "B" and ends as "A\B". A path
    // with no real part gives "", which the callers take as the root itself.
    QStringList parts = normalizePath(subKey).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

QString valueKey(const QString &valueName) {
    return valueName.isEmpty() ? kDefaultValueName : valueName;
}

void writeValue(RegRoot root, const QString &subKey, const QString &valueName, const QString &stored) {
    const QString path = keyPath(subKey);
    // The root has no section name of its own, so a value cannot be stored directly on it. Writing
    // raises here, while reading and deleting with such a path quietly do nothing.
    if (path.isEmpty())
        vb::raise(vb::Err::InvalidCall,
                  QStringLiteral("A registry value needs a key below %1.").arg(registryRootName(root)));
    QDir().mkpath(windowsDir() + QStringLiteral("/registry/hives"));
    WritePrivateProfileString(path, valueKey(valueName), stored, registryHiveFile(root));
}

bool isBelow(const QString &section, const QString &parent) {
    // The backslash added to the parent keeps siblings apart: "Software\FooBar" is not below
    // "Software\Foo", though it starts with the same letters. An empty parent is the root, which
    // has every section below it.
    return parent.isEmpty() || section.startsWith(parent + QLatin1Char('\\'), Qt::CaseInsensitive);
}

bool isKeyOrBelow(const QString &section, const QString &key) {
    return section.compare(key, Qt::CaseInsensitive) == 0 || isBelow(section, key);
}

} // namespace

QString registryRootName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::Users:
        return QStringLiteral("HKEY_USERS");
    case RegRoot::CurrentConfig:
        break;
    }
    // CurrentConfig leaves the switch to return here, so the function ends in a return whatever
    // value it is given.
    return QStringLiteral("HKEY_CURRENT_CONFIG");
}

QString registryHiveFile(RegRoot root) {
    return windowsDir() + QStringLiteral("/registry/hives/") + registryRootName(root) +
           QStringLiteral(".ini");
}

std::optional<QVariant> RegQueryValue(RegRoot root, const QString &subKey, const QString &valueName) {
    const QString path = keyPath(subKey);
    if (path.isEmpty())
        return std::nullopt;
    // A marker no stored value can hold, to tell a missing value from an empty one.
    const QString missing(QChar(0xFFFF));
    const QString stored =
        GetPrivateProfileString(path, valueKey(valueName), missing, registryHiveFile(root));
    if (stored == missing)
        return std::nullopt;
    // The tag is matched by exact case and the digits are read as hexadecimal, so "dword:0000000f"
    // gives the uint 15.
    if (stored.startsWith(kDWordTag)) {
        bool ok = false;
        const uint number = stored.mid(kDWordTag.size()).toUInt(&ok, 16);
        if (ok)
            return QVariant(number);
        return std::nullopt; // damaged: a number value that holds no number
    }
    // Hand-written values without a tag count as text.
    return QVariant(stored.startsWith(kStringTag) ? stored.mid(kStringTag.size()) : stored);
}

void RegSetStringValue(RegRoot root, const QString &subKey, const QString &valueName, const QString &text) {
    // The tag goes before any text, even one that looks tagged itself: "dword:1" is stored as
    // "sz:dword:1" and comes back as the text "dword:1", not as a number.
    writeValue(root, subKey, valueName, kStringTag + text);
}

void RegSetDWordValue(RegRoot root, const QString &subKey, const QString &valueName, quint32 value) {
    // Padded to eight hexadecimal digits, so 255 is stored as "dword:000000ff".
    writeValue(root, subKey, valueName, kDWordTag + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

void RegCreateKey(RegRoot root, const QString &subKey) {
    const QString path = keyPath(subKey);
    // RegKeyExists also counts a key that is only implied by a deeper section, so no section is
    // added for "A" while "A\B" is there.
    if (path.isEmpty() || RegKeyExists(root, path))
        return;
    QDir().mkpath(windowsDir() + QStringLiteral("/registry/hives"));
    // A key is there while its section or one below it is: the last level stands for all.
    AddPrivateProfileSection(path, registryHiveFile(root));
}

void RegDeleteValue(RegRoot root, const QString &subKey, const QString &valueName) {
    const QString path = keyPath(subKey);
    if (!path.isEmpty())
        DeletePrivateProfileKey(path, valueKey(valueName), registryHiveFile(root));
}

void RegDeleteKey(RegRoot root, const QString &subKey) {
    const QString path = keyPath(subKey);
    // Without this return an empty path would match every section in isKeyOrBelow, and the whole
    // hive would be emptied.
    if (path.isEmpty())
        return;
    const QString file = registryHiveFile(root);
    // The key and every key below it go in one rewrite of the hive.
    ProfileBatch batch(file);
    // The section names are fetched once, before the first deletion, so removing sections does not
    // disturb the loop.
    for (const QString &section : GetPrivateProfileSectionNames(file))
        if (isKeyOrBelow(section, path))
            DeletePrivateProfileSection(section, file);
    batch.commit();
}

bool RegKeyExists(RegRoot root, const QString &subKey) {
    const QString path = keyPath(subKey);
    // The root counts as present even when its hive holds no sections.
    if (path.isEmpty())
        return true;
    for (const QString &section : GetPrivateProfileSectionNames(registryHiveFile(root)))
        if (isKeyOrBelow(section, path))
            return true;
    return false;
}

QStringList RegEnumKeys(RegRoot root, const QString &subKey) {
    const QString path = keyPath(subKey);
    QStringList names;
    QSet<QString> seen;
    for (const QString &section : GetPrivateProfileSectionNames(registryHiveFile(root))) {
        if (!isBelow(section, path))
            continue;
        // Cuts off the parent and its backslash, then keeps the first level of the rest. For the
        // path "Software" and the section "Software\A\B", mid(9) leaves "A\B" and the child is
        // "A".
        const QString child =
            section.mid(path.isEmpty() ? 0 : path.size() + 1).section(QLatin1Char('\\'), 0, 0);
        // Several sections can share a child, as "Software\A" and "Software\A\B" do, so each is
        // listed once. Names differing only in case count as one key, and the spelling met first
        // is kept.
        if (!seen.contains(child.toCaseFolded())) {
            seen.insert(child.toCaseFolded());
            names.append(child);
        }
    }
    return names;
}

QStringList RegEnumValues(RegRoot root, const QString &subKey) {
    const QString path = keyPath(subKey);
    if (path.isEmpty())
        return {};
    QStringList names = GetPrivateProfileKeyNames(path, registryHiveFile(root));
    // Turns the stored "@" back into "", the name under which callers pass the default value to
    // RegQueryValue.
    for (QString &name : names)
        if (name == kDefaultValueName)
            name.clear();
    return names;
}

} // namespace win
