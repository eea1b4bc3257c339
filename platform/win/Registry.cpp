// Registry.cpp - per-user registry settings over the profile-string files.
#include "platform/win/Registry.h"

#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <QDir>

namespace win {

namespace {

// An application name becomes a file name: characters that would leave the folder or
// trouble a file system are replaced, so "../x" cannot point outside the store.
QString fileNameFor(const QString &appName) {
    // Trimming first lets " App " and "App" share one file, and turns a name of blanks into the
    // empty one that raises.
    QString name = appName.trimmed();
    if (name.isEmpty())
        vb::raise(vb::Err::InvalidCall,
                  QStringLiteral("The application name of a registry setting is empty."));
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // Runs after the replacement, so "../x" is already ".._x" here and ends as "_.._x.ini": one
    // plain file name that is not hidden.
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".ini");
}

QString storeFolder() {
    return windowsDir() + QStringLiteral("/registry");
}

} // namespace

QString registryFile(const QString &appName) {
    return storeFolder() + QLatin1Char('/') + fileNameFor(appName);
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue) {
    // fileNameFor raises on a blank name, so it is caught here first: a read answers with the
    // default instead of throwing.
    if (appName.trimmed().isEmpty())
        return defaultValue;
    return GetPrivateProfileString(section, key, defaultValue, registryFile(appName));
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value) {
    // The file name is worked out before the folder is made, so a blank name raises with nothing
    // created on disk.
    const QString file = registryFile(appName);
    QDir().mkpath(storeFolder());
    WritePrivateProfileString(section, key, value, file);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key) {
    const QString file = registryFile(appName);
    // An empty key, the default argument, widens the deletion from one entry to the whole section.
    if (key.isEmpty())
        DeletePrivateProfileSection(section, file);
    else
        DeletePrivateProfileKey(section, key, file);
}

QList<QPair<QString, QString>> GetAllSettings(const QString &appName, const QString &section) {
    // As in GetSetting, a blank name reads as nothing stored and does not reach the raise in
    // fileNameFor.
    if (appName.trimmed().isEmpty())
        return {};
    return GetPrivateProfileSection(section, registryFile(appName));
}

} // namespace win
