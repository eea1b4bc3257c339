// DxfTagger.cpp - group codes and the pairs of one entity.
#include "dxf/DxfTagger.h"

#include "platform/vb/VbError.h"

namespace kvdxf {

int DxfTagger::oddCode(std::string_view line) {
    try {
        return vb::CInt(leadingNumber(line));
    } catch (const vb::VbError &e) {
        m_valueOf = RefusedCode; // its value line still follows
        vb::raise(e.number(), e.description() +
                                  QStringLiteral(" in the group code at line %1").arg(m_lines.lineNumber()));
    }
}

int DxfTagger::readCodeOrRefusal() {
    m_valueOf = CodeLine;
    try {
        return readCode();
    } catch (const vb::VbError &) {
        if (m_valueOf != RefusedCode)
            throw; // the end of the file or a read error, not the code
        return RefusedCode;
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
