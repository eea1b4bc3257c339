/*
 * Finds a memo's bytes from its block number: block times block size gives the start, and the kind
 * of file decides whether a stored length or an end mark gives the end. The constructor must
 * settle the block size first, and both steps read through m_file, which views the bytes held in
 * m_bytes.
 */
#include "platform/dao/sources/DbfMemo.h"

#include "platform/dao/sources/SourceErrors.h"

#include <cstring>

namespace dao {

namespace {

constexpr char EndMark = 0x1a;
constexpr int BlockHeader = 8;

} // namespace

DbfMemo::DbfMemo(QByteArray bytes, const QString &path, Kind kind)
    : m_bytes(std::move(bytes)), m_file(m_bytes, path), m_kind(kind) {
    if (kind == FoxPro)
        m_blockSize = m_file.u16be(6);
    else if (kind == DBase4)
        m_blockSize = m_file.has(20, 2) && m_file.u16le(20) != 0 ? m_file.u16le(20) : 512;
    // Only a FoxPro header can bring 0 this far; dBase IV falls back to 512.
    if (m_blockSize <= 0)
        raiseDamagedSource(path, QStringLiteral("The memo file gives the block size %1.").arg(m_blockSize));
}

QByteArray DbfMemo::text(qint64 block) const {
    const qint64 start = block * m_blockSize;
    if (block <= 0 || !m_file.has(start, 1))
        raiseDamagedSource(m_file.path(),
                           QStringLiteral("Memo block %1 lies past the end of the memo file (%2 bytes).")
                               .arg(block)
                               .arg(m_file.size()));
    // A dBase IV block without the mark is read as in dBase III, up to its end mark.
    const bool lengthHeader =
        m_kind == FoxPro || (m_kind == DBase4 && m_file.has(start, BlockHeader) &&
                             std::memcmp(m_file.bounded(start, 4), "\xff\xff\x08\x00", 4) == 0);
    if (lengthHeader) {
        // The dBase IV length counts its own 8 header bytes: 20 means 12 bytes of text, and less
        // than 8 raises below. FoxPro counts the text alone.
        const qint64 length = m_kind == FoxPro ? qint64(m_file.u32be(start + 4))
                                               : qint64(m_file.u32le(start + 4)) - BlockHeader;
        if (length < 0 || !m_file.has(start + BlockHeader, length))
            raiseDamagedSource(m_file.path(),
                               QStringLiteral("Memo block %1 holds %2 bytes, past the end of the memo "
                                              "file (%3 bytes).")
                                   .arg(block)
                                   .arg(length)
                                   .arg(m_file.size()));
        return QByteArray(m_file.bounded(start + BlockHeader, length), length);
    }
    const qint64 rest = m_file.size() - start;
    const char *text = m_file.bounded(start, rest);
    const void *end = std::memchr(text, EndMark, static_cast<size_t>(rest));
    return QByteArray(text, end ? static_cast<const char *>(end) - text : rest);
}

} // namespace dao
