// SharedFonts.cpp - the fonts given to labels, shared between equal ones.
#include "design/model/SharedFonts.h"

namespace kvdesign {

QFont SharedFonts::shared(const QFont &font) {
    // Equal fonts with other attributes set would resolve differently against a
    // painter's font, so those count too.
    for (const QFont &kept : m_recent)
        if (kept == font && kept.resolveMask() == font.resolveMask())
            return kept;
    m_recent[m_next] = font;
    m_next = (m_next + 1) % m_recent.size();
    return font;
}

} // namespace kvdesign
