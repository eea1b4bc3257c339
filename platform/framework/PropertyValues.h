// PropertyValues.h - the named values a sheet's record has read or written, packed into
// one block of bytes: a sheet has records by the ten thousand, each with a few short
// values, which a hash would keep in kilobytes of buckets apiece, and a list of texts in
// an allocation for the list and one for each name and value.
#pragma once

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <memory>
#include <optional>

namespace kvf::detail {

class PropertyValues {
public:
    // Names compare as a sheet's names do, ASCII letters folded, and are kept folded: a
    // name is found as given, without folding it into a text of its own first.
    //
    // The value held under name (a null text when a null was put), nothing for none.
    std::optional<QString> find(QStringView name) const;
    // Whether the value held under name is value; nothing when none is held.
    std::optional<bool> holds(QStringView name, QStringView value) const;
    void insert(QStringView name, const QString &value);
    void clear() { m_packed.reset(); }
    // Every value held, by its name folded.
    QHash<QString, QString> toHash() const;

    // Packs a record's values as a query reads them, one name and value after another,
    // from texts in Latin-1 or UTF-16 (a null value stays null): a walk reads the values
    // of a run of records so, and ASCII as SQLite holds it is packed as it is, without a
    // text made of it. A name given again keeps the value given last, as a hash by name
    // would.
    class Builder {
    public:
        void add(QAnyStringView name, QAnyStringView value);
        PropertyValues take(); // what was added; the builder starts again empty
        bool isEmpty() const { return m_entries.isEmpty(); }

    private:
        QVarLengthArray<quint8, 512> m_entries;
    };

private:
    struct Span;
    Span entries() const;

    // The size of what follows, then each name and its value: a text's length and form
    // (a byte a character when each fits in one, as nearly all of a design's do, two
    // bytes otherwise; a null value has a form of its own), then its characters. Numbers
    // take 7 bits a byte. Made to its size with no room to spare; null while none is held.
    std::unique_ptr<quint8[]> m_packed;
};

} // namespace kvf::detail
