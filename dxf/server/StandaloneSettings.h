// StandaloneSettings.h - the settings a user-started DXF import server restores: the
// design application's settings file, or the registry store once the settings were
// converted there (the "Conversion Complete" flag). Of all of them the viewer uses the
// background folder, the help folder, the user name and the organisation.
#pragma once

#include <QString>
#include <QStringList>

namespace kvdxf {

// What the registry restore reads beyond the suite's program-wide settings.
struct RegistryRestore {
    int paletteCount = 0;
    QStringList paletteFiles; // palette 1 .. paletteCount
    QString htmlExportFolder, modelFolder, reportsFolder, executablesFolder;
    QString webBrowser, spreadsheetOption;
    bool startupSplash = true;
    bool showMinimizedCollections = false;
};

// The settings restore of a user start; `ForceSettingsFile` reads the settings file
// even when the registry holds converted settings. Returns True when the registry
// store was used.
bool RestoreAllSettings(bool ForceSettingsFile);

// Restores from the registry store; `UseWinIni` takes the install folder, user name and
// organisation from WIN.INI and the settings file, else from the registry itself.
RegistryRestore RestoreFromRegistry(bool UseWinIni);

} // namespace kvdxf
