// Settings.cpp - the program-wide settings instance, the files it lives in, the simple
// readers other modules call, and the load and save sequences.
#include "foundation/Settings.h"

#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/SettingsStore.h"
#include "foundation/modResource.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <cstdlib>

namespace kv {

namespace {

// The program's own message box: it logs instead where no window can be shown and lets an
// installed answer provider answer in a scripted session.
SettingsUi &ui() {
    static SettingsUi instance{[](const QString &text, bool critical) {
                                   MsgBox(text, critical ? vbCritical : vbInformation, applicationTitle());
                               },
                               [] { std::exit(EXIT_FAILURE); }};
    return instance;
}

} // namespace

ProgramSettings &settings() {
    static ProgramSettings instance;
    return instance;
}

void resetSettings() {
    settings() = ProgramSettings{};
}

void setSettingsUi(SettingsUi newUi) {
    if (newUi.message)
        ui().message = std::move(newUi.message);
    if (newUi.endProgram)
        ui().endProgram = std::move(newUi.endProgram);
}

namespace detail {
void showSettingsMessage(const QString &text, bool critical) {
    ui().message(text, critical);
}
void endProgram() {
    ui().endProgram();
}
} // namespace detail

QString AddBackslash(const QString &path) {
    if (path.isEmpty())
        return path; // an unset folder must never turn into the root folder
    QString folder = win::normalizePath(path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString winIniSection() {
    return program() == ProgramId::Dxf ? QStringLiteral("Kavolent::Design")
                                       : QStringLiteral("Kavolent::Design32");
}

QString perUserSettingsFile() {
    return AddBackslash(win::windowsDir()) + QStringLiteral("KVDESIGN.INI");
}

QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue) {
    return ini::readText(section, key, defaultValue);
}

bool ReadIniBool(const QString &section, const QString &key, bool defaultValue) {
    return ini::readBool(section, key, defaultValue);
}

void WriteIniString(const QString &section, const QString &key, const QString &value) {
    ini::write(section, key, value);
}

QString ReadWinIni(const QString &section, const QString &key, const QString &defaultValue) {
    const QString value = win::GetProfileString(section, key, QString());
    return value.isEmpty() ? defaultValue : value;
}

QString GetTallyPath() {
    return ReadWinIni(QStringLiteral("Kavolent::Tally"), QStringLiteral("Path"), QString());
}

QString GetOffpageLabelString() {
    ProgramSettings &s = settings();
    if (s.offpageLabelString.isEmpty()) {
        // "%N" stays: it is the label's own line-break token.
        s.offpageLabelString = QStringLiteral("2:") + LoadResText(553, QStringLiteral("Offpage")) +
                               QStringLiteral("<55>%N<58>[") + LoadResText(9, QStringLiteral("Arial")) +
                               QStringLiteral("; S=") + LoadResText(10, QStringLiteral("8")) +
                               QStringLiteral(" CENTER D=0 B=16777215 F=0]~");
    }
    return s.offpageLabelString;
}

void SetOffpageLabelString(const QString &newValue) {
    ProgramSettings &s = settings();
    // The value read at start goes through here too and must not be written back.
    if (!s.offpageLabelString.isEmpty() && !newValue.isEmpty())
        ini::write(QStringLiteral("Miscellaneous"), QStringLiteral("Offpage Label String"), newValue);
    s.offpageLabelString = newValue;
}

void LoadAllSettings() {
    kv_RestoreSettings();
    ini_RestoreSettings();
    LoadPreferences();
    LoadPrintLayout();
    LoadDatabaseFilterQuery();
    LoadMediaInfo();
    LoadSounds();
    LoadRecentFiles();
}

void SaveAllSettings() {
    ini::saveInOneWrite([] {
        SaveDistanceSettings();
        SaveMediaInfo();
        SaveMiscSettings();
        SavePreferences();
        SavePrintLayout();
        SaveRecentFiles();
    });
}

} // namespace kv
