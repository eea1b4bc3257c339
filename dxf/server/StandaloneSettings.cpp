// StandaloneSettings.cpp - the restore of a user start, from the settings file or the
// registry store.
#include "dxf/server/StandaloneSettings.h"

#include "foundation/FormPosition.h"
#include "foundation/Log.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "foundation/UserIdentity.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>

namespace kvdxf {

namespace {

// Restores the settings of a user start from one of two stores. RestoreAllSettings picks the store
// by the conversion flag and either runs the settings file loaders or hands over to
// RestoreFromRegistry. That function fills the shared kv::settings() step by step, later steps
// using folders set by earlier ones, and returns further values in a RegistryRestore.
const QString kLicense = QStringLiteral("License Info");
const QString kPalettes = QStringLiteral("Palettes");
const QString kPaths = QStringLiteral("Paths");
const QString kMisc = QStringLiteral("Miscellaneous");

// Needs the application object to exist already, since Qt finds the program's folder through it.
QString ownFolder() {
    return kv::AddBackslash(QCoreApplication::applicationDirPath());
}

QString folderSetting(const QString &section, const char *key, const QString &defaultValue) {
    return kv::AddBackslash(kv::ReadSetting(section, QString::fromLatin1(key), defaultValue));
}

// Val takes the number at the start of the text and gives 0 when there is none, so "2 files" reads
// as 2; CInt then raises VbError for a number outside its range.
int wholeNumber(const QString &text) {
    try {
        return vb::CInt(vb::Val(text));
    } catch (const vb::VbError &) {
        return 0; // a count beyond any palette list reads as none
    }
}

} // namespace

bool RestoreAllSettings(bool ForceSettingsFile) {
    kv::LogTrace(QStringLiteral("before kv_restoresettings"));
    kv::kv_RestoreSettings();
    // The DXF server's own WIN.INI section ("Kavolent::Design").
    const QString section = kv::winIniSection();
    const bool hasUser = !kv::ReadWinIni(section, QStringLiteral("User"), QString()).isEmpty();
    // A missing flag reads as false, so a user whose settings were never converted gets the
    // settings file.
    const bool converted =
        kv::ReadSettingBool(QStringLiteral("Initialization"), QStringLiteral("Conversion Complete"), false,
                            kv::kKeystoneRegistryApp);
    if (!ForceSettingsFile && converted) {
        kv::LogTrace(QStringLiteral("getting settings from the registry"));
        // The returned RegistryRestore is dropped here; what lasts is what the call leaves in the
        // program-wide settings.
        RestoreFromRegistry(hasUser);
        return true;
    }
    kv::ini_RestoreSettings();
    kv::LoadPreferences();
    kv::LoadPrintLayout();
    kv::LoadDatabaseFilterQuery();
    kv::LoadMediaColors();
    kv::ReadMainWindowPosition(); // read as the design application does; not kept
    kv::LoadSounds();
    // False names the store that was read, the settings file; it does not mean failure.
    return false;
}

RegistryRestore RestoreFromRegistry(bool UseWinIni) {
    kv::ProgramSettings &s = kv::settings();
    if (UseWinIni) {
        const QString section = kv::winIniSection();
        s.installFolder = kv::AddBackslash(kv::ReadWinIni(section, QStringLiteral("Path"), ownFolder()));
        // Built from installFolder, so that must be set first. Both are in place before the
        // ReadIniString calls below, which pass no file name.
        s.settingsFile = s.installFolder + QStringLiteral("KVDESIGN.INI");
        s.installSource =
            kv::AddBackslash(kv::ReadWinIni(section, QStringLiteral("INSTDIR"), s.installFolder));
        const QString winUser = kv::ReadWinIni(section, QStringLiteral("User"), QString());
        const QString winCompany = kv::ReadWinIni(section, QStringLiteral("Company"), QString());
        s.userName = kv::ReadIniString(kLicense, QStringLiteral("User Name"), winUser);
        // A name in WIN.INI wins over the one in the settings file, which stays only when WIN.INI
        // has none. The organisation follows the same rule on its own, so the two can come from
        // different places.
        if (!winUser.isEmpty())
            s.userName = winUser;
        s.organisation = kv::ReadIniString(kLicense, QStringLiteral("User Organization"), winCompany);
        if (!winCompany.isEmpty())
            s.organisation = winCompany;
    } else {
        s.installFolder = ownFolder();
        // Plain words instead of a path: code that uses settingsFile or installSource must not
        // take them for a file or folder in this case.
        s.settingsFile = QStringLiteral("not used");
        s.installSource = QStringLiteral("not used");
        s.userName = kv::ReadSetting(kLicense, QStringLiteral("User Name"), QString());
        s.organisation = kv::ReadSetting(kLicense, QStringLiteral("User Organization"), QString());
    }
    // Both functions look the value up when they are called, so a later change to the settings
    // shows without registering them again.
    kv::setUserIdentityProvider([] { return kv::settings().userName; },
                                [] { return kv::settings().organisation; });

    const QString install = s.installFolder;
    // Stays ahead of the reads of strPaletteDirectory, reportsFolder and executablesFolder below,
    // which this function does not assign itself.
    kv::RestoreFolders([](const QString &section, const QString &key, const QString &defaultValue) {
        return kv::ReadSetting(section, key, defaultValue);
    });
    RegistryRestore r;
    r.paletteCount =
        wholeNumber(kv::ReadSetting(kPalettes, QStringLiteral("Palette Count"), QStringLiteral("2")));
    // Palettes count from 1, and at most 1000 names are read while paletteCount keeps the stored
    // number: a count of 5000 gives 1000 files. With no count stored the default of 2 gives two
    // entries, and zero or less gives none.
    for (int n = 1; n <= r.paletteCount && n <= 1000; ++n)
        r.paletteFiles << kv::ReadSetting(kPalettes, QStringLiteral("Palette %1").arg(n),
                                          s.strPaletteDirectory + QStringLiteral("default%1.kdp").arg(n));
    r.htmlExportFolder = folderSetting(kPaths, "HTML Export Directory", install + QStringLiteral("HTML/"));
    r.modelFolder = folderSetting(kPaths, "Model File", install);
    r.reportsFolder = s.reportsFolder;
    r.executablesFolder = s.executablesFolder;
    r.webBrowser = kv::ReadSetting(kMisc, QStringLiteral("Web Browser"), QStringLiteral("none"));
    r.spreadsheetOption =
        kv::ReadSetting(kMisc, QStringLiteral("Spreadsheet Option"), QStringLiteral("Prompt"));
    r.startupSplash = kv::ReadSettingBool(kMisc, QStringLiteral("Startup Splash"), true);
    r.showMinimizedCollections =
        kv::ReadSettingBool(kMisc, QStringLiteral("Show Minimized Collections"), false);
    return r;
}

} // namespace kvdxf
