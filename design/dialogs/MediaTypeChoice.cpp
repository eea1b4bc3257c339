// MediaTypeChoice.cpp - the media types allowed between a media's two ports.
#include "design/dialogs/MediaTypeChoice.h"

#include "design/dialogs/DialogTexts.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

// Lists once, at construction, the types that may replace the media's own, and later applies the
// one picked by its index in that list. Both ports are needed to ask the rules; if one is gone the
// list and heading stay empty.
MediaTypeChoice::MediaTypeChoice(kvf::FrameworkMedia &media) : m_media(media) {
    const kvf::PortPtr a = media.Connector1(), b = media.Connector2();
    if (!a || !b) {
        m_portLost = true;
        return;
    }
    m_heading =
        kv::GetResString(txtAllowedTypes, {a->Device()->deviceIdentifier(), b->Device()->deviceIdentifier()});
    const int ownType = media.MediaTypeIndex(), ownSubtype = media.MediaSubtypeIndex();
    for (int t = 0; t < kvcomm::KVMediaTypeCount(); ++t)
        for (int s = 0; s < kvcomm::KVMediaSubtypeCount(t); ++s) {
            const bool own = t == ownType && s == ownSubtype;
            // The media's own type is listed even if it is not displayable or the rules now refuse
            // it, so the current choice can be found.
            if (!own && (!kvcomm::KVMediaStringDisplayable(t, s) || !a->ConnectionAssert(*b, t, s) ||
                         !b->ConnectionAssert(*a, t, s)))
                continue;
            m_choices.append({t, s, kvcomm::KVGetMediaName(t, s), own});
        }
}

int MediaTypeChoice::currentIndex() const {
    for (int i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].current)
            return i;
    // Reached when a port was lost and the list is empty.
    return -1;
}

bool MediaTypeChoice::choose(int index) {
    // Picking the current type counts as no change and writes nothing.
    if (index < 0 || index >= m_choices.size() || m_choices[index].current)
        return false;
    return m_media.ChangeMediaType(m_choices[index].type, m_choices[index].subtype);
}

} // namespace kvdesign
