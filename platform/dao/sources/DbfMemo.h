// DbfMemo.h - the memo file beside a dBase or FoxPro table (.dbt or .fpt): the text of a
// memo block, bounded by the memo file's size.
//
//   dBase III .dbt  512-byte blocks; a text runs to its 0x1A end mark
//   dBase IV .dbt   block size at byte 20; a block starts FF FF 08 00 and its length
//   FoxPro .fpt     block size at byte 6 (big-endian); a block starts with its type and
//                   length (big-endian)
#pragma once

#include "platform/dao/sources/ByteView.h"

#include <QByteArray>

namespace dao {

class DbfMemo {
public:
    enum Kind { DBase3, DBase4, FoxPro };

    // 3049 when the header gives no usable block size.
    DbfMemo(QByteArray bytes, const QString &path, Kind kind);
    DbfMemo(const DbfMemo &) = delete; // m_file points into m_bytes
    DbfMemo &operator=(const DbfMemo &) = delete;

    // The bytes of the memo in `block`; 3049 when the block or its length lies past the
    // end of the memo file.
    QByteArray text(qint64 block) const;

private:
    QByteArray m_bytes;
    ByteView m_file;
    Kind m_kind;
    qint64 m_blockSize = 512;
};

} // namespace dao
