// BoxWithoutTexts.cpp - a copy of the metafile whose text records hold no characters,
// measured by libwmf, which passes over a text of none. With no text to measure, it needs
// no fonts: libwmf's lite interface measures it, without the font engine whose start costs
// as much as a whole drawing.
#include "platform/pictures/reader/BoxWithoutTexts.h"

#include <libwmf/api.h>
#include <libwmf/ipa.h>

#include <cstdint>

namespace {

constexpr std::uint16_t kTextOut = 0x0521, kExtTextOut = 0x0A32;

std::uint32_t word(const std::string &bytes, std::size_t at) {
    return std::uint8_t(bytes[at]) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

// Sets the character count of each text record to 0; false when the records run past the
// end before the last one.
bool takeOutTexts(std::string &bytes) {
    constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
    std::size_t at = 0;
    if (bytes.size() >= 22 && (word(bytes, 0) | word(bytes, 2) << 16) == kPlaceableKey)
        at = 22;
    // The header of 9 words that libwmf reads, and no other.
    if (bytes.size() < at + 18 || word(bytes, at + 2) != 9)
        return false;
    at += 18;
    while (bytes.size() >= at + 6) {
        const std::size_t size = 2 * std::size_t(word(bytes, at) | word(bytes, at + 2) << 16);
        const std::uint32_t function = word(bytes, at + 4);
        if (function == 0 || size < 6 || size > bytes.size() - at)
            return function == 0;
        // TextOut counts its characters in its first parameter, ExtTextOut in its third.
        const std::size_t count = function == kTextOut ? at + 6 : function == kExtTextOut ? at + 10 : 0;
        if (count && count + 2 <= at + size)
            bytes[count] = bytes[count + 1] = 0;
        at += size;
    }
    return false;
}

void noFont(wmfAPI *, wmfFont *) {}
float noWidth(wmfAPI *, wmfFont *, char *) {
    return 0;
}

// The lite interface's device layer for a measuring: no device, since nothing is drawn, and
// fonts that need no engine.
void measuringOnly(wmfAPI *api) {
    static wmfFontData noFonts{noFont, noWidth, nullptr};
    api->font_data = &noFonts;
}

} // namespace

std::optional<wmfD_Rect> boxWithoutTexts(const std::string &bytes) {
    std::string copy = bytes;
    if (!takeOutTexts(copy))
        return std::nullopt;
    wmfAPI_Options options{};
    options.function = measuringOnly;
    wmfAPI *api = nullptr;
    if (wmf_lite_create(&api,
                        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG,
                        &options) != wmf_E_None)
        return std::nullopt;
    wmfD_Rect box{};
    const bool measured =
        wmf_mem_open(api, reinterpret_cast<unsigned char *>(copy.data()), long(copy.size())) == wmf_E_None &&
        wmf_scan(api, 0, &box) == wmf_E_None;
    wmf_lite_destroy(api);
    return measured ? std::optional(box) : std::nullopt;
}
