// ByteView.h - little- and big-endian numbers read from a file's bytes. Every read is
// bounded: one past the end raises 3049 naming the file. Readers check their counts and
// offsets with has() first, so that their error can say what was wrong.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace dao {

class ByteView {
public:
    ByteView(const QByteArray &bytes, const QString &path)
        : m_data(bytes.constData()), m_size(bytes.size()), m_path(path) {}

    qint64 size() const { return m_size; }
    const QString &path() const { return m_path; }
    // True when `length` bytes from `offset` lie inside the bytes; safe for any values.
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

    quint8 u8(qint64 at) const { return static_cast<quint8>(*bounded(at, 1)); }
    quint16 u16le(qint64 at) const { return qFromLittleEndian<quint16>(bounded(at, 2)); }
    quint32 u32le(qint64 at) const { return qFromLittleEndian<quint32>(bounded(at, 4)); }
    quint16 u16be(qint64 at) const { return qFromBigEndian<quint16>(bounded(at, 2)); }
    quint32 u32be(qint64 at) const { return qFromBigEndian<quint32>(bounded(at, 4)); }
    // `length` bytes from `offset`.
    const char *bounded(qint64 offset, qint64 length) const;

private:
    const char *m_data;
    qint64 m_size;
    QString m_path;
};

} // namespace dao
