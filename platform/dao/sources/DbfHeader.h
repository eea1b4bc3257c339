// DbfHeader.h - the syntax layer of the dBase and FoxPro reader: the table header and its
// field descriptors, every count and length checked against the file's size. Errors name
// the byte or the descriptor where the file broke.
#pragma once

#include "platform/dao/sources/ByteView.h"

#include <QByteArray>
#include <QList>

namespace dao {

struct DbfField {
    QByteArray name; // as stored, up to its first NUL
    char type;       // 'C', 'N', 'F', 'D', 'L', 'M', ...
    int offset;      // from the start of a record (after the deletion flag)
    int length;
    int decimals;
};

struct DbfHeader {
    quint8 version = 0;
    quint8 languageDriver = 0; // the code page, 0 when not given
    qint64 recordCount = 0;
    qint64 headerLength = 0;
    qint64 recordLength = 0;
    QList<DbfField> fields;

    bool foxProMemo() const { return version == 0xF5; }       // .fpt beside the table
    bool dBase4Memo() const { return (version & 0x08) != 0; } // .dbt with block headers
    qint64 recordOffset(qint64 record) const { return headerLength + record * recordLength; }
};

// 3343 when the first byte names no dBase III, IV, 5.0 or FoxPro 2.x table; 3049 when the
// header is cut short or contradicts itself or the file's size.
DbfHeader readDbfHeader(const ByteView &file);

} // namespace dao
