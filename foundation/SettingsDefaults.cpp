// SettingsDefaults.cpp - complete default settings files for a fresh run-time folder. The
// defaults are those of the loaders: the files are loaded, then saved with only the
// missing keys written, so the defaults live in one place.
#include "foundation/SettingsDefaults.h"

#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "platform/win/Profile.h"

#include <QDir>

namespace kv {

using namespace ini;

namespace {

void writeWinIniPath(const QString &section, const QString &installFolder) {
    if (win::GetProfileString(section, QStringLiteral("Path"), QString()).isEmpty())
        win::WriteProfileString(section, QStringLiteral("Path"), installFolder);
}

// Keys that the program reads but never writes back.
void writeReadOnlyKeys() {
    const ProgramSettings &s = settings();
    writeBool(kMisc, QStringLiteral("Show Smithy Caret"), s.showSmithyCaret);
    writeBool(kMisc, QStringLiteral("Show Offpage"), s.showOffpage);
    writeBool(kMisc, QStringLiteral("Show As Wired"), s.showAsWired);
    write(kMisc, QStringLiteral("Offpage Label String"), s.offpageLabelString);
    writeNumber(kMisc, QStringLiteral("Default Device Size"), s.defaultDeviceSize);
    writeNumber(kMisc, QStringLiteral("Printed Media Fatness"), s.printedMediaFatness);
    for (int i = 0; i < kSoundCount; ++i)
        write(kMisc, QString::fromLatin1(kSoundKeys[i]), s.soundFiles[i]);

    const FreeformTextDefaults &text = s.freeformText;
    write(kFreeform, QStringLiteral("Font"), text.Font);
    writeNumber(kFreeform, QStringLiteral("FontSize"), text.FontSize);
    writeBool(kFreeform, QStringLiteral("FontBold"), text.FontBold);
    writeBool(kFreeform, QStringLiteral("FontItalic"), text.FontItalic);
    writeNumber(kFreeform, QStringLiteral("FontColor"), text.FontColor);
    writeBool(kFreeform, QStringLiteral("Opaque"), text.Opaque);
    writeNumber(kFreeform, QStringLiteral("BackColor"), text.BackColor);
    writeNumber(kFreeform, QStringLiteral("Alignment"), text.Alignment);

    writeBool(kPrintHeaders, QStringLiteral("Use Alternate Print Method"),
              s.PrintLayoutDefaults.UseAlternatePrintMethod);
}

} // namespace

void WriteDefaultSettingsFiles(const QString &installFolder) {
    const QString install = AddBackslash(installFolder);
    QDir().mkpath(install);
    writeWinIniPath(QStringLiteral("Kavolent::Design32"), install);
    writeWinIniPath(QStringLiteral("Kavolent::Design"), install);

    resetSettings();
    ini_RestoreSettings();
    LoadPreferences();
    LoadPrintLayout();
    LoadMediaInfo();
    LoadSounds();
    LoadRecentFiles();

    setOnlyMissing(true);
    try {
        // The keys the savers leave out go into the same single write of the file.
        saveInOneWrite([] {
            SaveAllSettings();
            writeReadOnlyKeys();
        });
    } catch (...) {
        setOnlyMissing(false);
        throw;
    }
    setOnlyMissing(false);

    const ProgramSettings &s = settings();
    for (const QString &folder :
         {s.strPaletteDirectory, s.sheetFolder, s.iconFolder, s.bitmapFolder, s.reportsFolder, s.mapsFolder})
        QDir().mkpath(folder);
}

} // namespace kv
