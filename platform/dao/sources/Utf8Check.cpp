/*
 * Walks the bytes once and returns at the first sequence that is not well-formed. The lead byte
 * sets how many bytes follow and narrows the range of the second; empty input counts as valid.
 */
#include "platform/dao/sources/Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace dao {

bool isValidUtf8(const char *bytes, qsizetype length) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *end = p + length;
    while (p < end) {
        // Runs of ASCII, most of any file, pass eight bytes at a time.
        std::uint64_t eight;
        // One byte of 0x80 or more among the eight ends the fast run. memcpy lets p be unaligned.
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080u) == 0))
            p += 8;
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int more;
        unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
        // C0 and C1 are left out, as they could start only overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        // Must come before p[1] is read. For E2 82 at the very end, end - p is 2 and more is 2, so
        // the cut sequence fails.
        if (end - p <= more)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += more + 1;
    }
    return true;
}

} // namespace dao
