// SettingsStore.h - the value forms of the settings files (text, number, boolean) over
// the profile-string layer, and the write that falls back to the per-user KVDESIGN.INI.
// Used by the settings loaders and savers only.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kv::ini {

// Sections of KVDESIGN.INI.
inline const QString kMisc = QStringLiteral("Miscellaneous");
inline const QString kFreeform = QStringLiteral("Freeform Text");
inline const QString kPrintHeaders = QStringLiteral("Print Headers");
inline const QString kMedia = QStringLiteral("Media Information");
inline const QString kRecent = QStringLiteral("Recent Files");
inline const QString kPaths = QStringLiteral("Paths");
inline const QString kPalettes = QStringLiteral("Palettes");
inline const QString kLicense = QStringLiteral("License Info");

// The sound files' keys of [Miscellaneous], in the order of ProgramSettings::soundFiles.
inline constexpr const char *kSoundKeys[] = {"Good Sound",    "Bad Sound",    "Morph Sound",
                                             "Connect Sound", "Delete Sound", "Undo Sound"};

// A numbered key such as "Recent File 0" from "Recent File %1".
inline QString numbered(const char *pattern, int n) {
    return QString::fromLatin1(pattern).arg(n);
}

// A KVDESIGN.INI value as stored; nothing when the key is missing.
std::optional<QString> readRaw(const QString &section, const QString &key);
// The value; the default when the key is missing or empty.
QString readText(const QString &section, const QString &key, const QString &defaultValue);
// The value; the default only when the key is missing (a key stored empty stays empty).
QString readTextKeepEmpty(const QString &section, const QString &key, const QString &defaultValue);
bool readBool(const QString &section, const QString &key, bool defaultValue);
// The leading number of the value rounded to a whole number that must fit a 16-bit
// (readInteger) or 32-bit (readLong) field. A value out of range is logged and gives the
// default, so a damaged file never stops the program.
int readInteger(const QString &section, const QString &key, int defaultValue);
int readLong(const QString &section, const QString &key, int defaultValue);

// Writes one KVDESIGN.INI value; a value holding a line break is written empty (and
// logged). When the install folder cannot be written, the file moves (with everything
// already in it) to the per-user copy, which is then used.
void write(const QString &section, const QString &key, const QString &text);
void writeBool(const QString &section, const QString &key, bool value);
void writeNumber(const QString &section, const QString &key, int value);

// Runs save with its KVDESIGN.INI writes collected into one write of the file (one write
// per key takes most of a second for a whole save). When that write fails, the file moves
// to the per-user copy as a single write's failure moves it, and save runs again there.
void saveInOneWrite(const std::function<void()> &save);

// While set, writes leave keys that are already present alone (filling a fresh
// run-time folder with defaults).
void setOnlyMissing(bool onlyMissing);
bool onlyMissing();

// The same number rule for a text already in hand (registry values, window positions).
std::optional<int> wholeNumber(const QString &text, bool sixteenBit);

} // namespace kv::ini

namespace kv::detail {
// The settings' message box and program end (replaceable through setSettingsUi).
void showSettingsMessage(const QString &text, bool critical);
void endProgram();
} // namespace kv::detail
