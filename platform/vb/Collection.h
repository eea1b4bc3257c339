// Collection.h - the runtime's Collection: an ordered list of values, each under an
// optional unique key compared without regard to case; reached by key or by a
// position counted from 1. A duplicate key is error 457, a missing key or position
// error 5 (key) or 9 (position).
//
// Most collections of a design hold a handful of elements (the bends and lines of one
// media): they find a key by looking through their elements, and only a collection that
// grows beyond kIndexedFrom elements builds hash indexes, which cost kilobytes each. An
// element keeps only its key and value, and a collection without indexes only its
// elements and room for one pointer: a large design holds some hundred thousand
// elements in tens of thousands of collections.
#pragma once

#include "platform/vb/KeyFolding.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vb {

template <typename T> class Collection {
    // Declared before the iterator, whose type names it.
    struct Entry {
        QString key;
        T value;
    };

public:
    Collection() = default;
    Collection(const Collection &other)
        : m_items(other.m_items), m_index(other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr) {
    }
    Collection(Collection &&) noexcept = default;
    Collection &operator=(const Collection &other) {
        if (this != &other)
            *this = Collection(other);
        return *this;
    }
    Collection &operator=(Collection &&) noexcept = default;
    ~Collection() = default;

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }

    // Adds at the end, or before/after the element at a 1-based position.
    void Add(const T &item, const QString &key = {}) { insertAt(m_items.size(), item, key); }
    void AddBefore(const T &item, qsizetype before, const QString &key = {}) {
        checkPosition(before);
        insertAt(before - 1, item, key);
    }
    void AddAfter(const T &item, qsizetype after, const QString &key = {}) {
        checkPosition(after);
        insertAt(after, item, key);
    }

    const T &Item(qsizetype position) const {
        checkPosition(position);
        return m_items[position - 1].value;
    }
    const T &Item(const QString &key) const { return m_items[indexOfKey(key)].value; }
    T &Item(qsizetype position) {
        checkPosition(position);
        return m_items[position - 1].value;
    }
    T &Item(const QString &key) { return m_items[indexOfKey(key)].value; }

    bool Contains(const QString &key) const { return findKey(key).has_value(); }
    // The value under a key, or nothing; never raises.
    std::optional<T> Find(const QString &key) const {
        if (const std::optional<size_t> index = findKey(key))
            return m_items[*index].value;
        return std::nullopt;
    }
    // The key an element was added under ("" for none).
    const QString &KeyAt(qsizetype position) const {
        checkPosition(position);
        return m_items[position - 1].key;
    }

    void Remove(qsizetype position) {
        checkPosition(position);
        eraseAt(position - 1);
    }
    void Remove(const QString &key) { eraseAt(indexOfKey(key)); }
    void Clear() {
        m_items.clear();
        m_index.reset();
    }

    // The number of elements from which keys and positions are found through hash indexes.
    static constexpr size_t kIndexedFrom = 16;

    // Iteration over the values in order.
    class const_iterator {
    public:
        using inner = typename std::vector<typename Collection::Entry>::const_iterator;
        explicit const_iterator(inner it) : m_it(it) {}
        const T &operator*() const { return m_it->value; }
        const_iterator &operator++() {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }

    private:
        inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }
    // The values in order, as a copy: for loops that add to or remove from the collection.
    QList<T> values() const {
        QList<T> list;
        list.reserve(Count());
        for (const Entry &e : m_items)
            list.append(e.value);
        return list;
    }

private:
    static QString fold(const QString &key) { return foldedKey(key); }

    void checkPosition(qsizetype position) const {
        if (position < 1 || position > Count())
            raise(Err::Subscript);
    }

    // Indexed, keys map to a serial number so that positions may shift without rehashing
    // the keys; the serial-to-position index is rebuilt only after an insert or removal in
    // the middle, so lookups by key stay constant-time while items are appended.
    struct Index {
        std::vector<quint64> serials; // each element's, by position, which keys names it by
        QHash<QString, quint64> keys;
        QHash<quint64, size_t> positions;
        bool positionsDirty = false;
        quint64 nextSerial = 1;
    };

    size_t positionOf(quint64 serial) const {
        Index &index = *m_index;
        if (index.positionsDirty) {
            index.positions.clear();
            for (size_t i = 0; i < index.serials.size(); ++i)
                index.positions.insert(index.serials[i], i);
            index.positionsDirty = false;
        }
        const auto it = index.positions.constFind(serial);
        if (it == index.positions.constEnd())
            raise(Err::InvalidCall);
        return *it;
    }

    // The position of the element under key, or nothing. Unindexed, the keys are compared
    // folded alike (as fold folds them) without a folded copy of each.
    std::optional<size_t> findKey(const QString &key) const {
        if (key.isEmpty())
            return std::nullopt;
        if (m_index) {
            const auto it = m_index->keys.constFind(fold(key));
            if (it == m_index->keys.constEnd())
                return std::nullopt;
            return positionOf(*it);
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].key.isEmpty() && m_items[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return std::nullopt;
    }

    size_t indexOfKey(const QString &key) const {
        const std::optional<size_t> index = findKey(key);
        if (!index)
            raise(Err::InvalidCall);
        return *index;
    }

    // Builds the hash indexes once the collection has grown past a handful of elements.
    void buildIndex() {
        m_index = std::make_unique<Index>();
        m_index->serials.reserve(m_items.capacity());
        for (size_t i = 0; i < m_items.size(); ++i) {
            const quint64 serial = m_index->nextSerial++;
            m_index->serials.push_back(serial);
            if (!m_items[i].key.isEmpty())
                m_index->keys.insert(fold(m_items[i].key), serial);
            m_index->positions.insert(serial, i);
        }
    }

    void insertAt(size_t index, const T &item, const QString &key) {
        // Indexed, the key is folded once for the look-up and the index.
        const QString folded = m_index && !key.isEmpty() ? fold(key) : QString();
        if (m_index ? !folded.isEmpty() && m_index->keys.contains(folded) : findKey(key).has_value())
            raise(Err::DuplicateKey);
        if (m_index) {
            const quint64 serial = m_index->nextSerial++;
            if (!key.isEmpty())
                m_index->keys.insert(folded, serial);
            if (index == m_items.size() && !m_index->positionsDirty)
                m_index->positions.insert(serial, index);
            else
                m_index->positionsDirty = true;
            m_index->serials.insert(m_index->serials.begin() + static_cast<std::ptrdiff_t>(index), serial);
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), Entry{key, item});
        if (!m_index && m_items.size() > kIndexedFrom)
            buildIndex();
    }

    void eraseAt(size_t index) {
        if (m_index) {
            if (!m_items[index].key.isEmpty())
                m_index->keys.remove(fold(m_items[index].key));
            m_index->serials.erase(m_index->serials.begin() + static_cast<std::ptrdiff_t>(index));
            m_index->positionsDirty = true;
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }

    std::vector<Entry> m_items;
    std::unique_ptr<Index> m_index; // from kIndexedFrom elements on, until cleared
};

} // namespace vb
