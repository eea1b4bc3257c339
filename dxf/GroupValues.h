// GroupValues.h - the values of the DXF entity being read, one text slot per group
// code 0 to 80, and the rules that turn a slot into a number or a text: numbers by
// the leading-number rule (absent or non-numeric gives 0), texts decoded from UTF-8
// or, failing that, the Windows ANSI code page of older drawings.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>
#include <array>
#include <string>
#include <string_view>

namespace kvdxf {

// The leading-number rule on raw bytes: the same value as vb::Val of the text.
double leadingNumber(std::string_view text);
// A DXF value line as text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString decodeDxfText(std::string_view bytes);

class GroupValues {
public:
    static constexpr int MaxCode = 80;

    // Empties every slot (a new entity).
    void clear() { ++m_generation; }
    void set(int code, std::string_view value) {
        m_values[code].assign(value.data(), value.size());
        m_stamps[code] = m_generation;
    }
    bool has(int code) const { return m_stamps[code] == m_generation; }
    // The slot's bytes; empty for a group the entity lacks.
    std::string_view raw(int code) const {
        return has(code) ? std::string_view(m_values[code]) : std::string_view();
    }

    double number(int code) const { return has(code) ? leadingNumber(m_values[code]) : 0.0; }
    // The value as a 32-bit float; error 6 when it is beyond the float range.
    float single(int code) const { return vb::CSng(number(code)); }
    // Rounded half to even into 16 or 32 bits; error 6 when out of range.
    vb::Integer integer(int code) const { return vb::CInt(number(code)); }
    vb::Long longValue(int code) const { return vb::CLng(number(code)); }
    QString text(int code) const { return decodeDxfText(raw(code)); }

private:
    std::array<std::string, MaxCode + 1> m_values;
    std::array<unsigned, MaxCode + 1> m_stamps{};
    unsigned m_generation = 1;
};

} // namespace kvdxf
