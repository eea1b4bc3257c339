// SettingsLoad.cpp - the loaders that LoadAllSettings runs at start, in their order.
#include "foundation/DatabaseFilterQuery.h"
#include "foundation/Fonts.h"
#include "foundation/GPFunctions.h"
#include "foundation/Program.h"
#include "foundation/RegistrySettings.h"
#include "foundation/ScreenMetrics.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/UserIdentity.h"
#include "foundation/modResource.h"
#include "platform/common/kvcomm.h"
#include "platform/vb/Conversions.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iterator>

namespace kv {

using namespace ini;

namespace {

// Older files keep the grid in twips, newer ones in pixels: values above 16 are twips.
int gridSizeInPixels(int stored, int twipsPerPixel) {
    // A size of 16 or less is taken as pixels and is not divided. At 15 twips per pixel, 240
    // becomes 16 and the loop stops; at 1 twip per pixel, 240 stays 240.
    int size = stored;
    // With a pixel of one twip or less the division would never bring the value down.
    while (size > 16 && twipsPerPixel >= 2)
        size = vb::IntDiv(size, twipsPerPixel);
    // Anything under 4 pixels, zero and negative values included, becomes 8: a stored 45 at 15
    // twips per pixel gives 3 and so 8, while 4 is kept.
    return size < 4 ? 8 : size;
}

// An unreadable revision and an empty one end alike: the line is logged and the result is empty,
// so callers need to test only for empty text.
QString revisionText(const QString &text, bool valid, const char *invalidLine) {
    if (valid && !text.isEmpty())
        return text;
    LogMessage(QString::fromLatin1(invalidLine));
    return {};
}

} // namespace

// The order matters: the configuration error is logged and the message shown before endProgram,
// which by default does not return. When setSettingsUi has replaced endProgram with one that
// returns, the caller gets the empty path.
QString GetDeviceDatabasePath() {
    const QString path = kvcomm::KVGetTemplatePath();
    if (path.isEmpty()) {
        LogMessage(kvcomm::KVGetConfigurationError());
        detail::showSettingsMessage(QStringLiteral("Unable to locate Device Database."), true);
        detail::endProgram();
    }
    return path;
}

void kv_RestoreSettings() {
    ProgramSettings &s = settings();
    s.strDeviceDatabasePath = GetDeviceDatabasePath();
    const QString normalised = win::normalizePath(s.strDeviceDatabasePath);
    // Adding one to the index keeps the separator: "data/devices.db" gives "data/". Without any
    // "/" the index is -1, so left(0) gives an empty folder.
    s.deviceDatabaseFolder = normalised.left(normalised.lastIndexOf(QLatin1Char('/')) + 1);
    const QString lastRevision = kvcomm::KVGetLastRev();
    // This read reports no status of its own, so it passes true and only an empty text counts as
    // invalid.
    s.strLastRevision = revisionText(lastRevision, true, "last rev string invalid...");
    QString codeRevision;
    // The call fills codeRevision and returns 0 on success, so it has to be finished before the
    // text is used in the next statement.
    const bool codeRevisionRead = kvcomm::KVGetLastCodeRev(codeRevision) == 0;
    s.lastCodeRevision = revisionText(codeRevision, codeRevisionRead, "last code rev string invalid...");
    s.tallyFolder = GetTallyPath();
    // The path entry alone decides this; whether the folder exists is not checked.
    s.tallyInstalled = !s.tallyFolder.isEmpty();
}

// Each step builds on the one before: the install folder gives the settings file and the default
// for the install source, and RestoreFolders derives its defaults from both folders. The loaders
// that follow in LoadAllSettings rely on these values, so this one runs ahead of them.
void ini_RestoreSettings() {
    ProgramSettings &s = settings();
    const QString section = winIniSection();
    s.installFolder =
        AddBackslash(ReadWinIni(section, QStringLiteral("Path"), QCoreApplication::applicationDirPath()));
    // A per-user copy exists only because the install folder could not be written.
    s.settingsFile = QFileInfo::exists(perUserSettingsFile())
                         ? perUserSettingsFile()
                         : s.installFolder + QStringLiteral("KVDESIGN.INI");
    // Without an INSTDIR entry the source is the install folder itself, which must therefore be
    // set already.
    s.installSource = AddBackslash(ReadWinIni(section, QStringLiteral("INSTDIR"), s.installFolder));

    const QString winUser = ReadWinIni(section, QStringLiteral("User"), QString());
    const QString winCompany = ReadWinIni(section, QStringLiteral("Company"), QString());
    // WIN.INI wins and its text is taken as it is; the license section is read, and trimmed, only
    // when WIN.INI has no name. The organisation below follows the same rule.
    s.userName =
        !winUser.isEmpty() ? winUser : ReadIniString(kLicense, QStringLiteral("User Name"), {}).trimmed();
    s.organisation = !winCompany.isEmpty()
                         ? winCompany
                         : ReadIniString(kLicense, QStringLiteral("User Organization"), {}).trimmed();
    // The providers look into settings() at each call instead of keeping copies, so a name changed
    // later, or cleared by resetSettings, is what they return.
    setUserIdentityProvider([] { return settings().userName; }, [] { return settings().organisation; });

    RestoreFolders(ReadIniString);
    RestoreDefaultLabelStrings();
}

void RestoreFolders(const SettingReader &read) {
    ProgramSettings &s = settings();
    const QString install = s.installFolder;
    // The default passes through AddBackslash just like a stored value, so both end in "/". Should
    // the reader return an empty text, the folder stays empty.
    auto folder = [&read](const QString &section, const char *key, const QString &defaultValue) {
        return AddBackslash(read(section, QString::fromLatin1(key), defaultValue));
    };
    s.strPaletteDirectory = folder(kPalettes, "Palette Directory", install + "PALETTES/");
    s.cdFolder = folder(kPaths, "CDPath", s.installSource);
    // The default hangs on cdFolder, so that line has to come first: with a CDPath of "D:/" and no
    // Maps Directory, the maps folder is "D:/MAPS/".
    s.mapsFolder = folder(kPaths, "Maps Directory", s.cdFolder + "MAPS/");
    s.sheetFolder = folder(kPaths, "Sheet Directory", install + "SHEETS/");
    s.iconFolder = folder(kPaths, "Icon Directory", install + "ICONS/");
    s.bitmapFolder = folder(kPaths, "Bitmap Directory", install + "BACKGRND/");
    // The value is handled as a folder like its neighbours and gets the closing "/" too.
    s.helpFolder = folder(kPaths, "Application Helpfile", install);
    s.reportsFolder = folder(kPaths, "Reports Directory", install + "REPORTS/");
    s.executablesFolder = folder(kPaths, "Executable Files", install);
}

// Copies the preferences into settings(), with a default at each read for a missing key. Those
// defaults also end up in fresh settings files, because WriteDefaultSettingsFiles runs this loader
// and then saves the result.
void LoadPreferences() {
    ProgramSettings &s = settings();
    s.intCloneLayout = readInteger(kMisc, QStringLiteral("Clone Layout"), 0);
    s.intCloneTightness = readInteger(kMisc, QStringLiteral("Clone Tightness"), 0);
    s.intCloneNameOption = readInteger(kMisc, QStringLiteral("Clone Name Option"), 0);
    // The default is in twips: 240 at 15 twips per pixel gives the 16 pixels that ProgramSettings
    // starts with.
    s.gridSize = gridSizeInPixels(readInteger(kMisc, QStringLiteral("Grid Size"), 240), TwipsPerPixelX());
    s.showSmithyCaret = readBool(kMisc, QStringLiteral("Show Smithy Caret"), true);
    s.showOffpage = readBool(kMisc, QStringLiteral("Show Offpage"), true);
    s.booAcceptDefaults = readBool(kMisc, QStringLiteral("Accept Defaults"), true);
    s.booEvaluateAlternativeMedia = readBool(kMisc, QStringLiteral("Evaluate Alternative Media"), true);
    s.showGrid = readBool(kMisc, QStringLiteral("Show Grid"), false);
    s.snapGrid = readBool(kMisc, QStringLiteral("Snap Grid"), false);
    s.showAsWired = readBool(kMisc, QStringLiteral("Show As Wired"), true);
    s.startupWorkorders = readBool(kMisc, QStringLiteral("Startup Workorders"), true);
    s.startSheetSize = readInteger(kMisc, QStringLiteral("Start Sheet Size"), 0);
    s.startSheetOrientation = readInteger(kMisc, QStringLiteral("Start Sheet Orientation"), 0);
    s.offpageConnectorSize = readInteger(kMisc, QStringLiteral("Offpage Connector Size"), 100);
    // On a first load the field is still empty, so the setter only stores the text. Loading again
    // without resetSettings would make it write a non-empty value back to the file. An empty
    // result leaves the field empty, and GetOffpageLabelString builds the label when it is first
    // asked for.
    SetOffpageLabelString(readText(kMisc, QStringLiteral("Offpage Label String"), QString()));
    s.defaultDeviceSize = readInteger(kMisc, QStringLiteral("Default Device Size"), 2);
    // Out-of-range values are pulled to the nearest limit: 0 becomes 1 and 25 becomes 10.
    s.printedMediaFatness = std::clamp(readInteger(kMisc, QStringLiteral("Printed Media Fatness"), 1), 1, 10);
    s.distancePointToPoint = readBool(kMisc, QStringLiteral("Distance Point to Point"), true);
    s.distanceUsingSegments = readBool(kMisc, QStringLiteral("Distance Using Segments"), true);
    s.distanceFudgePercent = readInteger(kMisc, QStringLiteral("Distance Fudge Percent"), 10);
    s.autoSaveInterval = readInteger(kMisc, QStringLiteral("Auto Save Interval"), 0);

    FreeformTextDefaults &text = s.freeformText;
    text.Font = readText(kFreeform, QStringLiteral("Font"), QStringLiteral("default truetype font"));
    text.FontSize = readInteger(kFreeform, QStringLiteral("FontSize"), 12);
    text.FontBold = readBool(kFreeform, QStringLiteral("FontBold"), false);
    text.FontItalic = readBool(kFreeform, QStringLiteral("FontItalic"), false);
    text.FontColor = readLong(kFreeform, QStringLiteral("FontColor"), 0);
    text.Opaque = readBool(kFreeform, QStringLiteral("Opaque"), false);
    text.BackColor = readLong(kFreeform, QStringLiteral("BackColor"), 16777215);
    text.Alignment = readInteger(kFreeform, QStringLiteral("Alignment"), 2);

    s.booDockTwoPalettes = readBool(kMisc, QStringLiteral("Dock Two Palettes"), true);
    s.errorLogVerbosity = readInteger(kMisc, QStringLiteral("Error Log Verbosity"), 3);
    // The common library keeps its own level, so the value just read must be handed over; changing
    // errorLogVerbosity alone does not reach it.
    kvcomm::KVSetVerbosityLevel(s.errorLogVerbosity);
}

void LoadPrintLayout() {
    LogTrace(QStringLiteral("Restoring print header/footer information. . . "));
    PrintLayout &p = settings().PrintLayoutDefaults;
    // A header or footer stored empty stays empty; only a missing key takes the default.
    p.LeftHeader =
        readTextKeepEmpty(kPrintHeaders, QStringLiteral("Left Header"), QStringLiteral("Design Sheet"));
    p.CenterHeader = readTextKeepEmpty(kPrintHeaders, QStringLiteral("Center Header"), QStringLiteral("&S"));
    p.RightHeader = readTextKeepEmpty(kPrintHeaders, QStringLiteral("Right Header"), QString());
    // The default is put together at load time from the running program's title, so it can differ
    // between the programs of the suite.
    p.LeftFooter = readTextKeepEmpty(kPrintHeaders, QStringLiteral("Left Footer"),
                                     QStringLiteral("Printed by ") + applicationTitle());
    p.CenterFooter = readTextKeepEmpty(kPrintHeaders, QStringLiteral("Center Footer"), QString());
    p.RightFooter = readTextKeepEmpty(kPrintHeaders, QStringLiteral("Right Footer"), QStringLiteral("&D"));
    p.Borders = readInteger(kPrintHeaders, QStringLiteral("Borders"), 2);
    // From here on a key stored empty counts as missing, unlike the headers and footers above: an
    // empty Font gives the label font.
    p.Font = readText(kPrintHeaders, QStringLiteral("Font"), LabelFontName());
    p.FontSize = readText(kPrintHeaders, QStringLiteral("FontSize"), QStringLiteral("20"));
    p.Bold = readBool(kPrintHeaders, QStringLiteral("Bold"), true);
    p.Underline = readBool(kPrintHeaders, QStringLiteral("Underline"), false);
    p.Italic = readBool(kPrintHeaders, QStringLiteral("Italic"), false);
    p.Landscape = readBool(kPrintHeaders, QStringLiteral("Landscape"), true);
    p.CenterOutput = readBool(kPrintHeaders, QStringLiteral("Center Output"), true);
    p.ExpandToFill = readBool(kPrintHeaders, QStringLiteral("Expand to Fill"), false);
    p.BorderAround = readBool(kPrintHeaders, QStringLiteral("Border Around"), false);
    p.LogoFilename = readText(kPrintHeaders, QStringLiteral("Logo Filename"), QStringLiteral("none"));
    p.LogoSize = readText(kPrintHeaders, QStringLiteral("Logo Size"), QStringLiteral("100%"));
    p.UseAlternatePrintMethod = readBool(kPrintHeaders, QStringLiteral("Use Alternate Print Method"), false);
}

void LoadDatabaseFilterQuery() {
    ProgramSettings &s = settings();
    // Cleared first, so that the early return for a missing file leaves no filter from an earlier
    // load in force.
    s.strCustomDBQuery.clear();
    s.customQueryOn = false;
    const QString file = s.installFolder + QStringLiteral("DBFILTER.INI");
    if (!QFileInfo(file).isFile())
        return;
    // The marker keeps a missing key apart from one stored empty: the parser gets nullopt for the
    // first and an empty string for the second.
    static const QString missing(QChar(0));
    const QString value =
        win::GetPrivateProfileString(QStringLiteral("Custom"), QStringLiteral("Query"), missing, file);
    const CustomQuery query =
        ParseCustomQuery(value == missing ? std::nullopt : std::optional<QString>(value));
    // A refusal is logged and shown as a non-critical message, but loading goes on, and the query
    // and its switch are taken from the parser's result either way.
    if (!query.refusal.isEmpty()) {
        LogMessage(query.refusal);
        detail::showSettingsMessage(query.refusal, false);
    }
    s.strCustomDBQuery = query.query;
    s.customQueryOn = query.on;
}

void LoadMediaInfo() {
    ProgramSettings &s = settings();
    s.automaticRollup = readBool(kMedia, QStringLiteral("Automatic Rollup"), false);
    s.highlightWhiteboard = readBool(kMedia, QStringLiteral("Highlight Whiteboard"), true);
    // A negative count must not reach fill, since QVector reads a size of -1 as "keep the present
    // size" and old entries would survive. Zero gives an empty list, and the loop does not run.
    const int count = std::max(0, int(kvcomm::KVMediaTypeCount()));
    s.mediaSubtypes.fill(0, count);
    for (int i = 0; i < count; ++i) {
        int subtype = readInteger(kMedia, numbered("Media Subtype %1", i), 0);
        // Only the first media type replaces 0, so a missing key or a stored 0 gives it subtype 4,
        // while the other types keep 0.
        if (i == 0 && subtype == 0)
            subtype = 4;
        s.mediaSubtypes[i] = subtype;
        LogTrace(QStringLiteral("restored default subtype for media %1 to %2").arg(i).arg(subtype));
    }
    s.activeMediaType = readInteger(kMedia, QStringLiteral("Active Media Type"), 0);
}

// Leaves settings() untouched and is not among the loaders of LoadAllSettings.
void LoadMediaColors() {
    LogTrace(QStringLiteral("Restoring media information. . . "));
    // The colours are read and dropped: nothing uses them any more, but the call stays
    // part of the DXF server's settings restore.
    for (int i = 0; i <= 20; ++i)
        (void)readRaw(kMedia, numbered("Media Color %1", i));
}

void LoadSounds() {
    ProgramSettings &s = settings();
    // Stops the build when the key table and kSoundCount drift apart, as the loop indexes the
    // table up to that count.
    static_assert(std::size(kSoundKeys) == kSoundCount);
    bool allPresent = true;
    for (int i = 0; i < kSoundCount; ++i) {
        s.soundFiles[i] = readText(kMisc, QString::fromLatin1(kSoundKeys[i]), QString());
        // One empty path or absent file turns all sounds off, so five good files out of six are
        // not enough. The loop still runs to the end, because each path is kept in soundFiles
        // whatever the outcome.
        allPresent = allPresent && !s.soundFiles[i].isEmpty() && QFileInfo(s.soundFiles[i]).isFile();
    }
    s.soundsOn = allPresent;
    LogTrace(allPresent ? QStringLiteral("Sounds on.") : QStringLiteral("No sounds."));
}

void LoadRecentFiles() {
    ProgramSettings &s = settings();
    for (int i = 0; i < kRecentCount; ++i) {
        // A missing key leaves an empty text at its own place; later entries do not close up, and
        // the files are not checked for existence.
        s.strRecentFiles[i] = readText(kRecent, numbered("Recent File %1", i), QString());
        s.strRecentPalettes[i] = readText(kRecent, numbered("Recent Palette %1", i), QString());
    }
}

} // namespace kv
