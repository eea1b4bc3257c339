// ClipboardFormats.cpp - the process-wide table of registered clipboard formats.
#include "foundation/ClipboardFormats.h"

#include <QHash>

namespace kv {

// Hands out clipboard format numbers and pairs each with a MIME type, with lookup in both
// directions. The three numbers here stay 0 until RegisterClipboardFormats() runs; running it
// again yields the same values, because a known name returns its existing number.
std::int16_t intCFSingleDevice = 0;
std::int16_t intCFMultiDevice = 0;
std::int32_t lngCFXfNet = 0;

namespace {

constexpr std::int32_t kFirstFormat = 0xC000;

struct FormatTable {
    QHash<QString, std::int32_t> byName; // names compare without regard to case
    QHash<std::int32_t, QString> mimeByNumber;
};

FormatTable &table() {
    static FormatTable instance;
    return instance;
}

QString mimeTypeOf(const QString &name) {
    // A name such as "My Format" ends as "my-format".
    QString slug = name.toLower();
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("application/x-kavolent-") + slug;
}

} // namespace

std::int32_t RegisterClipboardFormat(const QString &name) {
    if (name.isEmpty())
        return 0;
    FormatTable &t = table();
    const QString key = name.toLower();
    if (const auto found = t.byName.constFind(key); found != t.byName.constEnd())
        return *found;
    // Entries are never removed, so the count gives an unused number: 0xC000 first, then 0xC001.
    const std::int32_t number = kFirstFormat + std::int32_t(t.byName.size());
    t.byName.insert(key, number);
    t.mimeByNumber.insert(number, mimeTypeOf(name));
    return number;
}

void RegisterClipboardFormats() {
    // 0xC000 exceeds the signed 16-bit range and is stored as -16384 with the same bits.
    intCFSingleDevice = std::int16_t(std::uint16_t(RegisterClipboardFormat(kSingleDeviceFormat)));
    intCFMultiDevice = std::int16_t(std::uint16_t(RegisterClipboardFormat(kMultiDeviceFormat)));
    lngCFXfNet = RegisterClipboardFormat(kXfNetFormat);
}

QString ClipboardFormatMimeType(std::int32_t format) {
    // The mask undoes sign extension: -16384 becomes 0xC000 again. An unknown number gives an
    // empty string.
    return table().mimeByNumber.value(format & 0xFFFF);
}

std::int32_t ClipboardFormatFromMimeType(const QString &mimeType) {
    const FormatTable &t = table();
    for (auto it = t.mimeByNumber.constBegin(); it != t.mimeByNumber.constEnd(); ++it)
        if (it.value().compare(mimeType, Qt::CaseInsensitive) == 0)
            return it.key();
    return 0;
}

} // namespace kv
