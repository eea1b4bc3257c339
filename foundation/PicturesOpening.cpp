// PicturesOpening.cpp - the one log line of an open whose drawings took its whole time.
#include "foundation/PicturesOpening.h"

#include "foundation/Log.h"

namespace kv {

// Reports, as the open ends, how many pictures were refused, with a separate line for the time
// limit and for the memory limit, and none for a limit that refused nothing. m_open can still be
// read here, because members are destroyed after the destructor's body.
PicturesOpening::~PicturesOpening() {
    if (const int refused = m_open.refusedAtOnce())
        LogMessage(QStringLiteral("%1: %2 drawings were not drawn: the drawings shown before them had "
                                  "taken %3 ms, as long as one picture may take")
                       .arg(m_what)
                       .arg(refused)
                       .arg(m_open.waited()));
    // Shifting kept() right by 20 bits gives whole MB, rounded down.
    if (const int refused = m_open.refusedForMemory())
        LogMessage(QStringLiteral("%1: %2 pictures were not shown: the pictures shown before them keep "
                                  "%3 MB, as much as one open may keep")
                       .arg(m_what)
                       .arg(refused)
                       .arg(m_open.kept() >> 20));
}

} // namespace kv
