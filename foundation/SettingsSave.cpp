// SettingsSave.cpp - the savers that SaveAllSettings runs at shut-down, each writing its
// keys in a fixed order (a fresh KVDESIGN.INI therefore always reads the same).
#include "foundation/GPFunctions.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"

namespace kv {

using namespace ini;

// Copies fields of the shared settings() object into KVDESIGN.INI, each saver covering its own
// group of keys. Values go through write, writeBool and writeNumber, so the only-missing switch,
// the line-break rule and the move to the per-user copy apply here without further code. The
// savers change no setting themselves, which lets saveInOneWrite run them a second time after a
// failed write. An error that write passes on is not caught here and ends the saver at that key.
void SaveDistanceSettings() {
    const ProgramSettings &s = settings();
    writeBool(kMisc, QStringLiteral("Distance Using Segments"), s.distanceUsingSegments);
    writeBool(kMisc, QStringLiteral("Distance Point to Point"), s.distancePointToPoint);
    writeNumber(kMisc, QStringLiteral("Distance Fudge Percent"), s.distanceFudgePercent);
}

void SaveMediaInfo() {
    const ProgramSettings &s = settings();
    // Booleans are stored through YesNo, and readBool takes a value containing "yes", in upper or
    // lower case, as true.
    writeBool(kMedia, QStringLiteral("Automatic Rollup"), s.automaticRollup);
    writeBool(kMedia, QStringLiteral("Highlight Whiteboard"), s.highlightWhiteboard);
    writeNumber(kMedia, QStringLiteral("Active Media Type"), s.activeMediaType);
    // Keys count from 0 and follow the list's current length: three subtypes give Media Subtype 0
    // to Media Subtype 2, and an empty list gives none.
    for (int i = 0; i < s.mediaSubtypes.size(); ++i) {
        LogTrace(QStringLiteral("writing media subtype for type %1 = %2").arg(i).arg(s.mediaSubtypes[i]));
        writeNumber(kMedia, numbered("Media Subtype %1", i), s.mediaSubtypes[i]);
    }
}

// Shares the [Miscellaneous] section with SaveDistanceSettings and SavePreferences, so a new key
// name must differ from theirs as well, or one saver would replace the other's value.
void SaveMiscSettings() {
    const ProgramSettings &s = settings();
    LogTrace(QStringLiteral("Saving miscellaneous information. . . "));
    writeNumber(kMisc, QStringLiteral("Offpage Connector Size"), s.offpageConnectorSize);
    writeNumber(kMisc, QStringLiteral("Clone Layout"), s.intCloneLayout);
    writeNumber(kMisc, QStringLiteral("Clone Tightness"), s.intCloneTightness);
    writeNumber(kMisc, QStringLiteral("Clone Name Option"), s.intCloneNameOption);
    writeNumber(kMisc, QStringLiteral("Grid Size"), s.gridSize);
    writeBool(kMisc, QStringLiteral("Accept Defaults"), s.booAcceptDefaults);
    writeBool(kMisc, QStringLiteral("Evaluate Alternative Media"), s.booEvaluateAlternativeMedia);
    writeBool(kMisc, QStringLiteral("Snap Grid"), s.snapGrid);
    writeBool(kMisc, QStringLiteral("Show Grid"), s.showGrid);
}

// Spreads its values over four sections: [Miscellaneous] first, then the license, palette and path
// entries.
void SavePreferences() {
    const ProgramSettings &s = settings();
    LogTrace(QStringLiteral("Saving preferences settings. . . "));
    writeBool(kMisc, QStringLiteral("Startup Workorders"), s.startupWorkorders);
    writeNumber(kMisc, QStringLiteral("Start Sheet Size"), s.startSheetSize);
    writeNumber(kMisc, QStringLiteral("Start Sheet Orientation"), s.startSheetOrientation);
    writeNumber(kMisc, QStringLiteral("Auto Save Interval"), s.autoSaveInterval);
    // Keys count from 1 but the array from 0, so User Field 1 Title comes from element 0. The
    // array must hold at least kUserFieldCount titles.
    for (int n = 1; n <= kUserFieldCount; ++n)
        write(kMisc, numbered("User Field %1 Title", n), s.strUserFieldTitle[n - 1]);
    writeNumber(kMisc, QStringLiteral("Error Log Verbosity"), s.errorLogVerbosity);
    // Called at this point so that its writes fall between the error log verbosity and the launch
    // entries; moving the call changes the order of keys in a fresh file.
    SaveDefaultLabelStrings();
    // One count serves the device, tool and help entries, so all seven arrays need at least
    // kLaunchEntryCount elements. The keys are interleaved by number: everything numbered 1 is
    // written before anything numbered 2.
    for (int n = 1; n <= kLaunchEntryCount; ++n) {
        write(kMisc, numbered("Device Launch Caption %1", n), s.strDeviceLaunchCaption[n - 1]);
        write(kMisc, numbered("Device Launch Program %1", n), s.strDeviceLaunchProgram[n - 1]);
        writeNumber(kMisc, numbered("Device Launch Parameter %1", n), s.intDeviceLaunchParameter[n - 1]);
        write(kMisc, numbered("Tool Launch Caption %1", n), s.strToolLaunchCaption[n - 1]);
        write(kMisc, numbered("Tool Launch Program %1", n), s.strToolLaunchProgram[n - 1]);
        write(kMisc, numbered("Custom Help Program %1", n), s.strCustomHelpProgram[n - 1]);
        write(kMisc, numbered("Custom Help Caption %1", n), s.strCustomHelpCaption[n - 1]);
    }
    writeBool(kMisc, QStringLiteral("Dock Two Palettes"), s.booDockTwoPalettes);
    // Only the stored text is trimmed; the setting in memory keeps its outer blanks. A name made
    // of blanks alone is stored empty, which readText treats like a missing key.
    write(kLicense, QStringLiteral("User Name"), s.userName.trimmed());
    write(kLicense, QStringLiteral("User Organization"), s.organisation.trimmed());
    write(kPalettes, QStringLiteral("Palette Directory"), s.strPaletteDirectory);
    write(kPaths, QStringLiteral("CDPath"), s.cdFolder);
    write(kPaths, QStringLiteral("Maps Directory"), s.mapsFolder);
    write(kPaths, QStringLiteral("Sheet Directory"), s.sheetFolder);
    write(kPaths, QStringLiteral("Icon Directory"), s.iconFolder);
    write(kPaths, QStringLiteral("Bitmap Directory"), s.bitmapFolder);
    // The key says file while the field is a folder; the key text is what ties the stored value to
    // its reader, so it has to stay as it is for existing files.
    write(kPaths, QStringLiteral("Application Helpfile"), s.helpFolder);
    write(kPaths, QStringLiteral("Reports Directory"), s.reportsFolder);
    write(kPaths, QStringLiteral("Executable Files"), s.executablesFolder);
}

void SavePrintLayout() {
    const PrintLayout &p = settings().PrintLayoutDefaults;
    LogTrace(QStringLiteral("Saving print layout options. . . "));
    write(kPrintHeaders, QStringLiteral("Left Header"), p.LeftHeader);
    write(kPrintHeaders, QStringLiteral("Center Header"), p.CenterHeader);
    write(kPrintHeaders, QStringLiteral("Right Header"), p.RightHeader);
    write(kPrintHeaders, QStringLiteral("Left Footer"), p.LeftFooter);
    write(kPrintHeaders, QStringLiteral("Center Footer"), p.CenterFooter);
    write(kPrintHeaders, QStringLiteral("Right Footer"), p.RightFooter);
    writeNumber(kPrintHeaders, QStringLiteral("Borders"), p.Borders);
    write(kPrintHeaders, QStringLiteral("Font"), p.Font);
    // The font size and the logo size are handed over as text and stored unconverted, unlike
    // Borders, which is formatted as a whole number.
    write(kPrintHeaders, QStringLiteral("FontSize"), p.FontSize);
    writeBool(kPrintHeaders, QStringLiteral("Bold"), p.Bold);
    writeBool(kPrintHeaders, QStringLiteral("Underline"), p.Underline);
    writeBool(kPrintHeaders, QStringLiteral("Italic"), p.Italic);
    writeBool(kPrintHeaders, QStringLiteral("Landscape"), p.Landscape);
    writeBool(kPrintHeaders, QStringLiteral("Center Output"), p.CenterOutput);
    writeBool(kPrintHeaders, QStringLiteral("Expand to Fill"), p.ExpandToFill);
    writeBool(kPrintHeaders, QStringLiteral("Border Around"), p.BorderAround);
    write(kPrintHeaders, QStringLiteral("Logo Filename"), p.LogoFilename);
    write(kPrintHeaders, QStringLiteral("Logo Size"), p.LogoSize);
}

void SaveRecentFiles() {
    const ProgramSettings &s = settings();
    // These keys count from 0 like the array. Every slot is written, even an empty one, so outside
    // only-missing mode an entry from an earlier save cannot linger under its number.
    for (int i = 0; i < kRecentCount; ++i)
        write(kRecent, numbered("Recent Palette %1", i), s.strRecentPalettes[i]);
    // The count is the fixed number of slots, not how many of them are filled.
    writeNumber(kRecent, QStringLiteral("Recent Palette Count"), kRecentCount);
    for (int i = 0; i < kRecentCount; ++i)
        write(kRecent, numbered("Recent File %1", i), s.strRecentFiles[i]);
    writeNumber(kRecent, QStringLiteral("Recent File Count"), kRecentCount);
}

} // namespace kv
