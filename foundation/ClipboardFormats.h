// ClipboardFormats.h - the clipboard formats with which devices and network records are
// exchanged by drag and drop, each a registered number and a stable MIME type.
#pragma once

#include <QString>
#include <cstdint>

namespace kv {

inline const QString kSingleDeviceFormat = QStringLiteral("KVXMD Single Device");
inline const QString kMultiDeviceFormat = QStringLiteral("KVXMD Multi Device");
inline const QString kXfNetFormat = QStringLiteral("KVXfNet");

// The numbers of the three formats, 0 until RegisterClipboardFormats ran. The 16-bit
// ones hold the number as drag and drop's 16-bit format does: 0xC000 and up read negative.
extern std::int16_t intCFSingleDevice;
extern std::int16_t intCFMultiDevice;
extern std::int32_t lngCFXfNet;

// Registers the three formats; registering again gives the same numbers.
void RegisterClipboardFormats();

// The platform side: a format name gets a number that stays the same for the process
// (numbers from 0xC000 up, as registered formats have); 0 for an empty name.
std::int32_t RegisterClipboardFormat(const QString &name);
// The MIME type under which a registered format travels ("application/x-kavolent-" and
// the name in lower case with blanks as "-"); empty for a number never registered. A
// 16-bit format number is taken in its 16 bits.
QString ClipboardFormatMimeType(std::int32_t format);
// The number of a format by its MIME type, 0 when none was registered under it.
std::int32_t ClipboardFormatFromMimeType(const QString &mimeType);

} // namespace kv
