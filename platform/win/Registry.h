// Registry.h - the per-user registry settings of the language runtime (GetSetting,
// SaveSetting, DeleteSetting, GetAllSettings), kept as one settings file per
// application name in <Windows folder>/registry, written atomically.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace win {

// Sections and keys match without regard to case. Reading never fails.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = {});
// Throws vb::VbError as the profile writer does (75 or 70; 5 for an empty or malformed name).
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// An empty key deletes the whole section. Deleting what is not there is no error.
void DeleteSetting(const QString &appName, const QString &section, const QString &key = {});
// The keys of a section with their values, in the order they were first saved.
QList<QPair<QString, QString>> GetAllSettings(const QString &appName, const QString &section);

// The file that holds an application's settings.
QString registryFile(const QString &appName);

} // namespace win
