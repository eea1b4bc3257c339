// PictureSource.cpp - a picture's bytes, held or read from their row.
#include "platform/pictures/PictureSource.h"

namespace pictures {

StoredBytes::~StoredBytes() = default;

// The result has no row, so isStored stays false; empty bytes make a source for which isEmpty
// holds.
PictureSource PictureSource::held(const QByteArray &bytes) {
    PictureSource source;
    source.m_bytes = bytes;
    return source;
}

PictureSource PictureSource::stored(std::shared_ptr<const StoredBytes> row) {
    PictureSource source;
    source.m_row = std::move(row);
    return source;
}

QByteArray PictureSource::bytes() const {
    // The row is read anew on every call and nothing is stored here, so use one result rather than
    // calling twice.
    return m_row ? m_row->read() : m_bytes;
}

QByteArray PictureSource::head(qsizetype bytes) const {
    return m_row ? m_row->head(bytes) : m_bytes.left(bytes);
}

void PictureSource::keepPastItsStore() const {
    if (m_row)
        m_row->keepPastItsStore();
}

} // namespace pictures
