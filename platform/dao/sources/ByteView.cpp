/*
 * Gives a pointer into bytes the view does not own, once has() accepts the range; otherwise it
 * raises, so callers need not check the result.
 */
#include "platform/dao/sources/ByteView.h"

#include "platform/dao/sources/SourceErrors.h"

namespace dao {

const char *ByteView::bounded(qint64 offset, qint64 length) const {
    if (!has(offset, length))
        raiseDamagedSource(m_path, QStringLiteral("It ends at byte %1, before the %2 bytes at byte %3.")
                                       .arg(m_size)
                                       .arg(length)
                                       .arg(offset));
    return m_data + offset;
}

} // namespace dao
