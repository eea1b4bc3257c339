// PicturesOpening.cpp - the one log line of an open whose drawings took its whole time.
#include "foundation/PicturesOpening.h"

#include "foundation/Log.h"

namespace kv {

PicturesOpening::~PicturesOpening() {
    if (const int refused = m_open.refusedAtOnce())
        LogMessage(QStringLiteral("%1: %2 drawings were not drawn: the drawings shown before them had "
                                  "taken %3 ms, as long as one picture may take")
                       .arg(m_what)
                       .arg(refused)
                       .arg(m_open.waited()));
}

} // namespace kv
