// GroupValues.h - the values of the DXF entity being read, one text slot per group
// code 0 to 80, and the rules that turn a slot into a number or a text: numbers by
// the leading-number rule (absent or non-numeric gives 0), texts decoded from UTF-8
// or, failing that, the Windows ANSI code page of older drawings.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kvdxf {

// Plain decimals that fill the whole text ("12.5", "-0.000000"; no blanks, no
// exponent) with at most 19 digits, of which at most 22 after the point, and a value
// below 2^53: the digits as a whole number divided by a power of ten, both exact as
// doubles, which one correctly rounded division turns into the same double as a full
// parser. False for anything else.
inline bool plainDecimal(const char *p, const char *end, double &value) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *start = p;
    std::uint64_t digits = 0;
    while (p < end && unsigned(*p - '0') < 10)
        digits = digits * 10 + unsigned(*p++ - '0');
    std::ptrdiff_t count = p - start, decimals = 0;
    if (p < end && *p == '.') {
        const char *fraction = ++p;
        while (p < end && unsigned(*p - '0') < 10)
            digits = digits * 10 + unsigned(*p++ - '0');
        decimals = p - fraction;
        count += decimals;
    }
    if (p != end || count == 0 || count > 19 || decimals > 22 || digits > (std::uint64_t(1) << 53))
        return false;
    value = double(digits) / powersOfTen[decimals];
    return true;
}
// leadingNumber for every other text.
double leadingNumberSlow(std::string_view text);

// The leading-number rule on raw bytes: the same value as vb::Val of the text. Most
// values of a drawing are plain decimals, which take the short way.
inline double leadingNumber(std::string_view text) {
    const char *p = text.data();
    const char *end = p + text.size();
    const bool negative = p < end && *p == '-';
    double value = 0;
    if (plainDecimal(p + negative, end, value))
        return negative ? -value : value;
    return leadingNumberSlow(text);
}
// A DXF value line as text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString decodeDxfText(std::string_view bytes);

class GroupValues {
public:
    static constexpr int MaxCode = 80;

    // Empties every slot (a new entity).
    void clear() { ++m_generation; }
    // The slot views the bytes; they must stay as they are until the next clear() or
    // keepCopies(), whichever comes first.
    void set(int code, std::string_view value) {
        m_values[code] = value;
        m_stamps[code] = m_generation;
    }
    // Makes every value of the entity a copy of its own, for when the bytes they view
    // are about to be reused (the line reader refills its buffer).
    void keepCopies() {
        for (int code = 0; code <= MaxCode; ++code)
            if (has(code)) {
                m_copies[code].assign(m_values[code].data(), m_values[code].size());
                m_values[code] = m_copies[code];
            }
    }
    bool has(int code) const { return m_stamps[code] == m_generation; }
    // The slot's bytes; empty for a group the entity lacks.
    std::string_view raw(int code) const { return has(code) ? m_values[code] : std::string_view(); }

    double number(int code) const { return has(code) ? leadingNumber(m_values[code]) : 0.0; }
    // The value as a 32-bit float; error 6 when it is beyond the float range.
    float single(int code) const {
        const double value = number(code);
        return std::fabs(value) <= std::numeric_limits<float>::max() ? float(value) : vb::CSng(value);
    }
    // Rounded half to even into 16 or 32 bits; error 6 when out of range.
    vb::Integer integer(int code) const { return vb::CInt(number(code)); }
    vb::Long longValue(int code) const { return vb::CLng(number(code)); }
    QString text(int code) const { return decodeDxfText(raw(code)); }

private:
    std::array<std::string_view, MaxCode + 1> m_values;
    std::array<std::string, MaxCode + 1> m_copies;
    std::array<unsigned, MaxCode + 1> m_stamps{};
    unsigned m_generation = 1;
};

} // namespace kvdxf
