// RegistrySettings.cpp - per-user settings store access and the default label strings.
#include "foundation/RegistrySettings.h"

#include "foundation/GPFunctions.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"

namespace kv {

namespace {
// Reads and writes settings by section and key in the per-user store, and turns the stored texts
// into strings, variants or booleans. A read takes a default for a value that is not there; a
// write that fails is logged and reported as false instead of throwing. On top of this it builds
// the default label strings of devices and collections from one template and moves both labels
// between the store and settings(). Restore the labels before saving them, because the saver
// writes whatever settings() holds.
const QString kDefaultLabels = QStringLiteral("Default Labels");

// Two labels of the serial string format: field <first> above the item, <second> below.
QString labelTemplate(const QString &firstField, const QString &secondField) {
    const QString style = QStringLiteral(" CENTER D=0 B=16777215 F=0]~");
    return QStringLiteral("2:<") + firstField + QStringLiteral(">[%1; S=%2") + style + QStringLiteral("6:<") +
           secondField + QStringLiteral(">[%3; S=%4") + style;
}

// Face and size go in twice because each of the two labels has its own pair of placeholders. With
// "Arial" and "8", the fields "0" and "54" give "2:<0>[Arial; S=8 CENTER D=0 B=16777215
// F=0]~6:<54>[Arial; S=8 CENTER D=0 B=16777215 F=0]~".
QString builtInLabel(const QString &firstField, const QString &secondField) {
    const QString face = LoadResText(9, QStringLiteral("Arial"));
    const QString size = LoadResText(10, QStringLiteral("8"));
    return ExpandPlaceholders(labelTemplate(firstField, secondField), {face, size, face, size});
}
} // namespace

QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue,
                    const QString &appName) {
    return win::GetSetting(appName, section, key, defaultValue);
}

QVariant ReadSettingVariant(const QString &section, const QString &key, const QVariant &defaultValue,
                            const QString &appName) {
    // A missing value gives the default as it was passed, of whatever kind.
    static const QString missing(QChar(0));
    // The lone NUL character marks "not stored". A value that is found comes back as a text, even
    // when the default is a number or a boolean.
    const QString value = win::GetSetting(appName, section, key, missing);
    return value == missing ? defaultValue : QVariant(value);
}

bool ReadSettingBool(const QString &section, const QString &key, bool defaultValue, const QString &appName) {
    // The default goes in as text, so a missing value is decided by the word tests below, without
    // a log entry.
    const QString text = ReadSetting(section, key, vb::CStr(defaultValue), appName).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers count by value: "0" is false, "-1" and "1" are true.
    if (vb::IsNumeric(text))
        return vb::Val(text) != 0;
    LogMessage(QStringLiteral("registry value %1\\%2 is not a boolean: %3").arg(section, key, text));
    return defaultValue;
}

bool SaveSettingValue(const QString &section, const QString &key, const QVariant &value,
                      const QString &appName) {
    try {
        // The conversion to text stands inside the try as well, so a VbError from it also ends as
        // a logged false.
        win::SaveSetting(appName, section, key, vb::CStr(value));
        return true;
    } catch (const vb::VbError &e) {
        LogMessage(
            QStringLiteral("could not save registry value %1\\%2: %3").arg(section, key, e.description()));
        return false;
    }
}

QString BuiltInDeviceLabelString() {
    return builtInLabel(QStringLiteral("0"), QStringLiteral("54"));
}

QString BuiltInCollectionLabelString() {
    return builtInLabel(QStringLiteral("56"), QStringLiteral("57"));
}

void RestoreDefaultLabelStrings() {
    ProgramSettings &s = settings();
    s.defaultDeviceLabel = ReadSetting(kDefaultLabels, QStringLiteral("Device"), BuiltInDeviceLabelString());
    s.defaultCollectionLabel =
        ReadSetting(kDefaultLabels, QStringLiteral("Collection"), BuiltInCollectionLabelString());
    LogTrace(QStringLiteral("default device label string is <") + s.defaultDeviceLabel + QLatin1Char('>'));
    LogTrace(QStringLiteral("default collection label string is <") + s.defaultCollectionLabel +
             QLatin1Char('>'));
}

void SaveDefaultLabelStrings() {
    const ProgramSettings &s = settings();
    try {
        // Both labels in one write of the store.
        win::ProfileBatch batch(win::registryFile(kRegistryApp));
        SaveSettingValue(kDefaultLabels, QStringLiteral("Device"), s.defaultDeviceLabel);
        SaveSettingValue(kDefaultLabels, QStringLiteral("Collection"), s.defaultCollectionLabel);
        batch.commit();
    } catch (const vb::VbError &e) {
        // SaveSettingValue handles its own VbErrors; this handler is for those of opening or
        // committing the batch.
        LogMessage(QStringLiteral("could not save the default label strings: %1").arg(e.description()));
    }
}

} // namespace kv
