// RegistrySettings.h - the per-user settings store of "Kavolent Draftwell" as the programs
// use it: texts by section and key, booleans, and the default label strings.
#pragma once

#include <QString>
#include <QVariant>

namespace kv {

// The application names of the store: every program keeps its settings under the first;
// the DXF import server reads its conversion flag under the second.
inline const QString kRegistryApp = QStringLiteral("Kavolent Draftwell");
inline const QString kKeystoneRegistryApp = QStringLiteral("Kavolent Keystone Draftwell");

QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue,
                    const QString &appName = kRegistryApp);
QVariant ReadSettingVariant(const QString &section, const QString &key, const QVariant &defaultValue,
                            const QString &appName = kRegistryApp);
// The stored text as a boolean: "True"/"False" in any case, or a number (0 is false).
// A value of another kind is logged and gives the default.
bool ReadSettingBool(const QString &section, const QString &key, bool defaultValue,
                     const QString &appName = kRegistryApp);
// True when the value was stored; a failure is logged and goes no further.
bool SaveSettingValue(const QString &section, const QString &key, const QVariant &value,
                      const QString &appName = kRegistryApp);

// The built-in default label strings of new devices and collections, in the label
// serial string format, with the label font and size of the string table.
QString BuiltInDeviceLabelString();
QString BuiltInCollectionLabelString();

// Reads "Default Labels" "Device" and "Collection" into the settings and logs them.
void RestoreDefaultLabelStrings();
void SaveDefaultLabelStrings();

} // namespace kv
