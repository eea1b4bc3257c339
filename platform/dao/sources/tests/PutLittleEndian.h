// PutLittleEndian.h - the little-endian numbers the dBase, Excel and Access file writers
// place at fixed offsets of a record or page.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace sourcetest {

inline void put16(QByteArray &b, int at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}

inline void put32(QByteArray &b, int at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

} // namespace sourcetest
