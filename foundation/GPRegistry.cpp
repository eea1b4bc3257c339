// GPRegistry.cpp - registry values by path, in the kinds the callers expect.
#include "foundation/GPRegistry.h"

#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "platform/vb/VbError.h"

namespace kv {

namespace {

// Returns the writers' failure code, so that a catch block can log and return in one statement.
long reportFailure(const QString &subKey, const QString &valueName, const vb::VbError &e) {
    LogMessage(QStringLiteral("registry write of %1\\%2 failed: %3").arg(subKey, valueName, e.description()));
    return -1;
}

// The buffers the names and values are read into, in characters, their NUL included.
constexpr int kSubKeyNameBuffer = 256;
constexpr int kValueNameBuffer = 128;
constexpr int kQueryBuffer = 255;

QString keyName(RegRoot root, const QString &subKey) {
    // The backslash is added only before a sub-key, so the root itself is shown by its bare name.
    return win::registryRootName(root) + (subKey.isEmpty() ? QString() : u'\\' + subKey);
}

// Names into names from index 0, each fitting its buffer; a missing key or a name too
// long is reported and ends the list.
int enumerateNames(RegRoot root, const QString &subKey, const QStringList &found, int buffer,
                   QStringList &names) {
    // Cleared before the key is checked, so a caller never keeps names from an earlier call when
    // the key is missing.
    names.clear();
    // An empty list alone cannot tell a key without entries from a missing key; only the missing
    // one is reported.
    if (!win::RegKeyExists(root, subKey)) {
        RegistryErrorBox(QStringLiteral("The registry key %1 does not exist.").arg(keyName(root, subKey)));
        return 0;
    }
    for (const QString &name : found) {
        // The buffer counts the NUL, so with 256 characters a name of 255 still fits and one of
        // 256 does not.
        if (name.size() >= buffer) {
            RegistryErrorBox(QStringLiteral("The name %1 under %2 is longer than %3 characters.")
                                 .arg(name, keyName(root, subKey))
                                 .arg(buffer - 1));
            // The names gathered so far stay in the list and are counted; those after the long one
            // are dropped, even if they would fit.
            break;
        }
        names.append(name);
    }
    return int(names.size());
}

bool valueFits(RegRoot root, const QString &subKey, const QString &valueName) {
    const std::optional<QVariant> value = win::RegQueryValue(root, subKey, valueName);
    if (!value)
        return false;
    // Only text is measured: 254 characters pass and 255 do not, as the NUL needs the last place.
    // A value of another type passes whatever its size.
    return value->typeId() != QMetaType::QString || value->toString().size() < kQueryBuffer;
}

} // namespace

RegKey RegOpenOrCreateKey(RegRoot root, const QString &keyPath) {
    try {
        win::RegCreateKey(root, keyPath);
        // The result holds no system handle, so there is nothing to close; it records only that
        // the call succeeded.
        return {root, keyPath, true};
    } catch (const vb::VbError &e) {
        LogMessage(QStringLiteral("registry key %1 cannot be opened or created: %2")
                       .arg(keyName(root, keyPath), e.description()));
        // The default RegKey is closed but names the current user's root with an empty path, so
        // callers must test it before using root or path.
        return {};
    }
}

int RegEnumSubKeys(RegRoot root, const QString &subKey, QStringList &names) {
    return enumerateNames(root, subKey, win::RegEnumKeys(root, subKey), kSubKeyNameBuffer, names);
}

int RegEnumValueNames(RegRoot root, const QString &subKey, QStringList &names) {
    QStringList found = win::RegEnumValues(root, subKey);
    // The unnamed value comes as an empty name. It is removed before the list is copied, so it
    // takes no slot and does not count in the result.
    found.removeAll(QString());
    return enumerateNames(root, subKey, found, kValueNameBuffer, names);
}

bool RegQueryUserValue(const QString &subKey, const QString &valueName) {
    return valueFits(RegRoot::CurrentUser, subKey, valueName);
}

bool RegQueryClassesValue(const QString &subKey, const QString &valueName) {
    // Because "default" is turned into the empty name, a value really called "default" cannot be
    // asked for here.
    const bool unnamed = valueName.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
    return valueFits(RegRoot::ClassesRoot, subKey, unnamed ? QString() : valueName);
}

void RegistryErrorBox(const QString &text) {
    MsgBox(QStringLiteral("error... ") + text);
}

QVariant RegReadValue(RegRoot root, const QString &subKey, const QString &valueName) {
    const std::optional<QVariant> value = win::RegQueryValue(root, subKey, valueName);
    if (!value)
        return QVariant();
    // The stored bits are read as signed: 0xFFFFFFFF comes back as -1, which undoes the conversion
    // in RegWriteDWord.
    if (value->typeId() == QMetaType::UInt)
        return QVariant(qint32(value->toUInt())); // a 32-bit number value reads as a Long
    if (value->typeId() == QMetaType::QString)
        return TrimAtNull(value->toString());
    // Any other type gives the same null result as a missing value, so callers cannot tell the two
    // apart.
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
        // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF.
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
    // Goes with RegReadValue, whose empty QVariant counts as null and gives way to the default; a
    // stored 0 is a value and stays.
    return value.isNull() ? defaultValue : value;
}

} // namespace kv
