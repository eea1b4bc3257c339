// Settings.h - the program-wide settings of the suite, read from WIN.INI, KVDESIGN.INI,
// DBFILTER.INI and the per-user registry store at start and written back at shut-down.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace kv {

// Length of the recent design and recent palette lists (the menus show all five).
inline constexpr int kRecentCount = 5;
inline constexpr int kUserFieldCount = 10;
inline constexpr int kLaunchEntryCount = 5;
inline constexpr int kSoundCount = 6;

// The page-setup defaults of new sheet windows, section "Print Headers".
struct PrintLayout {
    QString LeftHeader, CenterHeader, RightHeader;
    QString LeftFooter, CenterFooter, RightFooter;
    int Borders = 2;
    QString Font;
    QString FontSize = QStringLiteral("20");
    bool Bold = true, Underline = false, Italic = false;
    bool Landscape = true, CenterOutput = true, ExpandToFill = false, BorderAround = false;
    QString LogoFilename = QStringLiteral("none");
    QString LogoSize = QStringLiteral("100%");
    bool UseAlternatePrintMethod = false; // read, never written
};

// Defaults of new free text, section "Freeform Text".
struct FreeformTextDefaults {
    QString Font = QStringLiteral("default truetype font");
    int FontSize = 12;
    bool FontBold = false, FontItalic = false;
    int FontColor = 0;
    bool Opaque = false;
    int BackColor = 16777215;
    int Alignment = 2;
};

// One entry of the custom launch menus of the preferences.
struct LaunchEntry {
    QString caption;
    QString program;
};

struct ProgramSettings {
    // Folders; every one ends with "/".
    QString installFolder;
    QString settingsFile; // KVDESIGN.INI in use (install folder, or the per-user copy)
    QString installSource;
    QString strPaletteDirectory;
    QString cdFolder, mapsFolder, sheetFolder, iconFolder, bitmapFolder, helpFolder, reportsFolder,
        executablesFolder;

    // The device database and the installation (common library).
    QString strDeviceDatabasePath;
    QString deviceDatabaseFolder;
    QString strLastRevision;
    QString lastCodeRevision;
    QString tallyFolder;
    bool tallyInstalled = false;

    QString userName;
    QString organisation;
    QString defaultDeviceLabel;
    QString defaultCollectionLabel;

    // [Miscellaneous]
    int intCloneLayout = 0;
    int intCloneTightness = 0;
    int intCloneNameOption = 0;
    int gridSize = 16; // pixels
    bool showSmithyCaret = true;
    bool showOffpage = true;
    bool booAcceptDefaults = true;
    bool booEvaluateAlternativeMedia = true;
    bool showGrid = false;
    bool snapGrid = false;
    bool showAsWired = true;
    bool startupWorkorders = true;
    int startSheetSize = 0;
    int startSheetOrientation = 0;
    int offpageConnectorSize = 100;
    int defaultDeviceSize = 2;
    int printedMediaFatness = 1;
    bool distancePointToPoint = true;
    bool distanceUsingSegments = true;
    int distanceFudgePercent = 10;
    int autoSaveInterval = 0;
    bool booDockTwoPalettes = true;
    int errorLogVerbosity = 3;
    // Read by the shell at start (its defaults are texts of the shell), written here.
    std::array<QString, kUserFieldCount> strUserFieldTitle;
    std::array<QString, kLaunchEntryCount> strDeviceLaunchCaption, strDeviceLaunchProgram;
    std::array<int, kLaunchEntryCount> intDeviceLaunchParameter{-1, -1, -1, -1, -1};
    std::array<QString, kLaunchEntryCount> strToolLaunchCaption, strToolLaunchProgram;
    std::array<QString, kLaunchEntryCount> strCustomHelpProgram, strCustomHelpCaption;

    FreeformTextDefaults freeformText;
    PrintLayout PrintLayoutDefaults;

    // Device database filter of DBFILTER.INI.
    QString strCustomDBQuery;
    bool customQueryOn = false;

    // [Media Information]; the media module takes these over.
    bool automaticRollup = false;
    bool highlightWhiteboard = true;
    int activeMediaType = 0;
    QVector<int> mediaSubtypes; // current subtype of each media type

    // Sounds: Good, Bad, Morph, Connect, Delete, Undo.
    std::array<QString, kSoundCount> soundFiles;
    bool soundsOn = false;

    std::array<QString, kRecentCount> strRecentFiles;
    std::array<QString, kRecentCount> strRecentPalettes;

    // The offpage connectors' default label string (see GetOffpageLabelString).
    QString offpageLabelString;
};

// The one instance of the running program.
ProgramSettings &settings();

// ---- Loading and saving (module IniStuff) ----
void LoadAllSettings();
void SaveAllSettings();

void kv_RestoreSettings();
void ini_RestoreSettings();
// The palette folder and the folders of [Paths], below the install folder (read first),
// each read through `read` (section, key, default): KVDESIGN.INI for ini_RestoreSettings,
// the registry store for the DXF server's converted settings. Each ends with "/".
using SettingReader =
    std::function<QString(const QString &section, const QString &key, const QString &defaultValue)>;
void RestoreFolders(const SettingReader &read);
void LoadPreferences();
void LoadPrintLayout();
void LoadDatabaseFilterQuery();
void LoadMediaInfo();
void LoadMediaColors();
void LoadSounds();
void LoadRecentFiles();

void SaveDistanceSettings();
void SaveMediaInfo();
void SaveMiscSettings();
void SavePreferences();
void SavePrintLayout();
void SaveRecentFiles();

// KVDESIGN.INI values: missing or empty keys give the default; a boolean is true when
// its text holds "Yes" in any case.
QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue);
bool ReadIniBool(const QString &section, const QString &key, bool defaultValue);
// Writes a KVDESIGN.INI value (to the per-user copy when the install folder cannot be
// written); vb::VbError when neither can be.
void WriteIniString(const QString &section, const QString &key, const QString &value);
// A WIN.INI value; the default when the value is missing or empty.
QString ReadWinIni(const QString &section, const QString &key, const QString &defaultValue);

QString GetTallyPath();
QString GetDeviceDatabasePath();
QString GetOffpageLabelString();
void SetOffpageLabelString(const QString &newValue);
// The path with one trailing folder separator, written as "/"; an empty path stays empty.
QString AddBackslash(const QString &path);

// The WIN.INI section of the running program: "Kavolent::Design" for the DXF import
// server, "Kavolent::Design32" for every other program.
QString winIniSection();
// Where KVDESIGN.INI goes when the install folder cannot be written: $KV_WINDIR/KVDESIGN.INI.
QString perUserSettingsFile();

// How the settings show their few messages and end the program when the device
// database is unknown; tests replace both. The defaults show a message box titled with
// the application title and end the process.
struct SettingsUi {
    std::function<void(const QString &text, bool critical)> message;
    std::function<void()> endProgram;
};
void setSettingsUi(SettingsUi ui);

// Takes a program's start-up values from nothing again (tests and kvinit).
void resetSettings();

} // namespace kv
