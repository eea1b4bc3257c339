// Installation.cpp - the common library's configuration file, read as profile strings.
#include "platform/common/Installation.h"

#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <QFileInfo>

namespace kvcomm {

namespace {

const QString kSection = QStringLiteral("Installation");
const QString kDatabaseKey = QStringLiteral("Device Database");
const QString kLastRevKey = QStringLiteral("Last Revision");
const QString kCodeRevKey = QStringLiteral("Code Revision");
const QString kConfigurationFile = QStringLiteral("/KVCOMM.INI"); // in the Windows folder

// Read where the file is, without making the Windows folder: the device database's path is
// asked for at every device added from it, and the profile cache rereads the file only
// when it changed.
QString setting(const QString &key) {
    return win::GetPrivateProfileString(kSection, key, QString(), win::windowsDirPath() + kConfigurationFile);
}

} // namespace

QString KVConfigurationPath() {
    return win::windowsDir() + kConfigurationFile;
}

QString KVGetConfigurationError() {
    const QString config = KVConfigurationPath();
    if (!QFileInfo(config).isFile())
        return QStringLiteral("The configuration file %1 is missing; tools/run writes it.").arg(config);
    const QString database = win::normalizePath(setting(kDatabaseKey));
    if (database.isEmpty())
        return QStringLiteral("The configuration file %1 names no device database ([%2] \"%3\").")
            .arg(config, kSection, kDatabaseKey);
    if (QFileInfo(database).isRelative())
        return QStringLiteral("The device database path \"%1\" in %2 is not a full path.")
            .arg(database, config);
    if (!QFileInfo(database).isFile())
        return QStringLiteral("The device database %1 named in %2 does not exist.").arg(database, config);
    if (setting(kLastRevKey).isEmpty())
        return QStringLiteral("The configuration file %1 has no last revision ([%2] \"%3\").")
            .arg(config, kSection, kLastRevKey);
    if (setting(kCodeRevKey).isEmpty())
        return QStringLiteral("The configuration file %1 has no code revision ([%2] \"%3\").")
            .arg(config, kSection, kCodeRevKey);
    return {};
}

QString KVGetTemplatePath() {
    const QString database = KVGetTemplateSetting();
    if (database.isEmpty() || QFileInfo(database).isRelative() || !QFileInfo(database).isFile())
        return {};
    return database;
}

QString KVGetTemplateSetting() {
    return win::normalizePath(setting(kDatabaseKey));
}

QString KVGetLastRev() {
    return setting(kLastRevKey);
}

int KVGetLastCodeRev(QString &out) {
    out.clear();
    if (!QFileInfo(KVConfigurationPath()).isFile())
        return 1;
    out = setting(kCodeRevKey);
    return out.isEmpty() ? 2 : 0;
}

} // namespace kvcomm
