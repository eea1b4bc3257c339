// DxfTagger.cpp - group codes and the pairs of one entity.
#include "dxf/DxfTagger.h"

#include "platform/vb/VbError.h"

namespace kvdxf {

int DxfTagger::readCode() {
    const std::string_view line = m_lines.readLine();
    // Group codes are short whole numbers; anything else takes the leading-number
    // rule and the 16-bit range check.
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    int code = 0;
    std::size_t digits = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 4) {
        code = code * 10 + (line[i++] - '0');
        ++digits;
    }
    if (digits > 0 && i == line.size())
        return code;
    try {
        return vb::CInt(leadingNumber(line));
    } catch (const vb::VbError &e) {
        vb::raise(e.number(), e.description() +
                                  QStringLiteral(" in the group code at line %1").arg(m_lines.lineNumber()));
    }
}

void DxfTagger::readEntity(GroupValues &values) {
    values.clear();
    for (;;) {
        const int code = readCode();
        if (code == 0 || code == 9)
            return; // the entity type or variable name that follows is the caller's
        const std::string_view value = readValue();
        if (code > 0 && code <= GroupValues::MaxCode)
            values.set(code, value);
    }
}

} // namespace kvdxf
