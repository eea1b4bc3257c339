// PictureSource.h - where the bytes of a picture are: in a row of a store that stays open
// while the picture is shown (a sheet's picture table), read again whenever the whole
// picture is wanted; or held, for what outlives any store (the program's clipboard, a drag
// in flight, bytes from outside). A picture shown from a row so holds none of its bytes.
#pragma once

#include <QByteArray>
#include <memory>

namespace controls {

// A stored picture's row. Read only on the thread that owns its store.
class StoredBytes {
public:
    virtual ~StoredBytes();
    // The bytes as stored. Raises the store's error when the store has closed or lacks
    // the row.
    virtual QByteArray read() const = 0;
};

class PictureSource {
public:
    PictureSource() = default;
    static PictureSource held(const QByteArray &bytes);
    static PictureSource stored(std::shared_ptr<const StoredBytes> row);

    bool isEmpty() const { return !m_row && m_bytes.isEmpty(); }
    bool isStored() const { return m_row != nullptr; }
    // The picture's bytes, as they came and unchanged: read from the row, or those held.
    // Errors as StoredBytes::read.
    QByteArray bytes() const;
    // The same bytes held, so that they outlive the store.
    PictureSource heldCopy() const;

private:
    QByteArray m_bytes;
    std::shared_ptr<const StoredBytes> m_row;
};

} // namespace controls
