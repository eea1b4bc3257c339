// PictureSource.h - where the bytes of a picture are: in a row of a store that stays open
// while the picture is shown (a sheet's picture table), read again whenever the whole
// picture is wanted; or held, for bytes from outside. A picture shown from a row so holds
// none of its bytes. What may outlive the store (the program's clipboard) asks the row to
// keep its bytes: it then takes them only when the row would go.
#pragma once

#include <QByteArray>
#include <memory>

namespace pictures {

// A stored picture's row. Read only on the thread that owns its store.
class StoredBytes {
public:
    virtual ~StoredBytes();
    // The bytes as stored. Raises the store's error when the store has closed or lacks
    // the row.
    virtual QByteArray read() const = 0;
    // The first of them, at most `bytes`, read without the rest where the store can; errors
    // as read.
    virtual QByteArray head(qsizetype bytes) const { return read().left(bytes); }
    // Asks the row to keep its bytes past the close of its store and past a rollback of
    // the row: it takes them at once while the row may yet be rolled back, else as the
    // store closes. A row that never goes away needs nothing of it.
    virtual void keepPastItsStore() const {}
    // Whether it has taken its bytes.
    virtual bool holdsBytes() const { return false; }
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
    // The first of its bytes, at most `bytes`, without the rest where its row allows.
    QByteArray head(qsizetype bytes) const;
    // Its bytes kept past its store (StoredBytes::keepPastItsStore); held bytes are kept.
    void keepPastItsStore() const;
    // Whether it holds its bytes, held or taken from its row.
    bool holdsBytes() const { return m_row ? m_row->holdsBytes() : !m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
    std::shared_ptr<const StoredBytes> m_row;
};

} // namespace pictures
