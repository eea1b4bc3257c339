// DxfTagger.cpp - group codes and the pairs of one entity.
#include "dxf/DxfTagger.h"

#include "platform/vb/VbError.h"

namespace kvdxf {

int DxfTagger::oddCode(std::string_view line) {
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
