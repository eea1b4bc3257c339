// SettingsStore.cpp - value forms of KVDESIGN.INI and the write with its per-user fallback.
#include "foundation/SettingsStore.h"

#include "foundation/GPFunctions.h"
#include "foundation/GPRegistry.h"
#include "foundation/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/win/Profile.h"

#include <QFile>
#include <QFileInfo>

namespace kv::ini {

namespace {

bool g_onlyMissing = false;

// A value can never hold a NUL read from a text file, so a NUL marks "missing".
const QString &missingMark() {
    static const QString mark(QChar(0));
    return mark;
}

// Moves KVDESIGN.INI to the per-user copy, keeping what the install folder's file holds.
void moveToPerUserCopy(const vb::VbError &why) {
    ProgramSettings &s = settings();
    const QString perUser = perUserSettingsFile();
    LogMessage(QStringLiteral("cannot write %1 (%2); settings are saved to %3 from now on")
                   .arg(s.settingsFile, why.description(), perUser));
    if (!QFileInfo::exists(perUser) && QFileInfo(s.settingsFile).isFile())
        QFile::copy(s.settingsFile, perUser);
    s.settingsFile = perUser;
}

} // namespace

std::optional<QString> readRaw(const QString &section, const QString &key) {
    const QString value = win::GetPrivateProfileString(section, key, missingMark(), settings().settingsFile);
    if (value == missingMark())
        return std::nullopt;
    return TrimAtNull(value);
}

QString readText(const QString &section, const QString &key, const QString &defaultValue) {
    const auto raw = readRaw(section, key);
    return raw && !raw->isEmpty() ? *raw : defaultValue;
}

QString readTextKeepEmpty(const QString &section, const QString &key, const QString &defaultValue) {
    return readRaw(section, key).value_or(defaultValue);
}

bool readBool(const QString &section, const QString &key, bool defaultValue) {
    const auto raw = readRaw(section, key);
    if (!raw || raw->isEmpty())
        return defaultValue;
    return raw->contains(QStringLiteral("yes"), Qt::CaseInsensitive);
}

std::optional<int> wholeNumber(const QString &text, bool sixteenBit) {
    try {
        const double value = vb::Val(text);
        return sixteenBit ? int(vb::CInt(value)) : int(vb::CLng(value));
    } catch (const vb::VbError &) {
        return std::nullopt;
    }
}

namespace {
int readNumber(const QString &section, const QString &key, int defaultValue, bool sixteenBit) {
    const auto raw = readRaw(section, key);
    if (!raw || raw->isEmpty())
        return defaultValue;
    if (const auto number = wholeNumber(*raw, sixteenBit))
        return *number;
    LogMessage(QStringLiteral("value of %1 in [%2] is out of range: %3; %4 is used")
                   .arg(key, section, *raw)
                   .arg(defaultValue));
    return defaultValue;
}
} // namespace

int readInteger(const QString &section, const QString &key, int defaultValue) {
    return readNumber(section, key, defaultValue, true);
}

int readLong(const QString &section, const QString &key, int defaultValue) {
    return readNumber(section, key, defaultValue, false);
}

void write(const QString &section, const QString &key, const QString &text) {
    if (g_onlyMissing && readRaw(section, key))
        return;
    // A folder's or file's name may hold a line break, which no line of the settings file
    // can: that one entry is written empty, where it would fail the one write of every
    // setting (and be taken for a file that cannot be written).
    QString value = text;
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        LogMessage(QStringLiteral("%1 holds a line break and is left out of the settings file").arg(key));
        value.clear();
    }
    try {
        win::WritePrivateProfileString(section, key, value, settings().settingsFile);
    } catch (const vb::VbError &e) {
        if (settings().settingsFile == perUserSettingsFile())
            throw;
        moveToPerUserCopy(e);
        win::WritePrivateProfileString(section, key, value, settings().settingsFile);
    }
}

void saveInOneWrite(const std::function<void()> &save) {
    try {
        win::ProfileBatch batch(settings().settingsFile);
        save();
        batch.commit();
    } catch (const vb::VbError &e) {
        if (settings().settingsFile == perUserSettingsFile())
            throw;
        moveToPerUserCopy(e);
        win::ProfileBatch batch(settings().settingsFile);
        save();
        batch.commit();
    }
}

void writeBool(const QString &section, const QString &key, bool value) {
    write(section, key, YesNo(value));
}

void writeNumber(const QString &section, const QString &key, int value) {
    write(section, key, QString::number(value));
}

void setOnlyMissing(bool onlyMissing) {
    g_onlyMissing = onlyMissing;
}
bool onlyMissing() {
    return g_onlyMissing;
}

} // namespace kv::ini
