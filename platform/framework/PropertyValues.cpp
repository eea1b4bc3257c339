// PropertyValues.cpp - packing a record's named values into one block and finding them.
#include "platform/framework/PropertyValues.h"

#include "platform/framework/NameFolding.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace kvf::detail {

namespace {

enum Form : quint8 { kOneByte = 0, kTwoBytes = 1, kNull = 2 };
constexpr int kFormBits = 2;

Form formOf(QStringView text) {
    const bool eachFitsAByte =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    return eachFitsAByte ? kOneByte : kTwoBytes;
}

Form valueFormOf(const QString &value) {
    return value.isNull() ? kNull : formOf(value);
}

qsizetype numberSize(quint64 n) {
    qsizetype size = 1;
    for (; n >= 0x80; n >>= 7)
        ++size;
    return size;
}

void putNumber(quint8 *&to, quint64 n) {
    for (; n >= 0x80; n >>= 7)
        *to++ = quint8(n | 0x80);
    *to++ = quint8(n);
}

inline quint64 takeNumber(const quint8 *&from) {
    quint64 n = *from++;
    if (n < 0x80) // the length of nearly every text
        return n;
    n &= 0x7F;
    for (int shift = 7;; shift += 7) {
        const quint8 byte = *from++;
        n |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return n;
    }
}

// A text as packed: its form, its length in characters, and where its characters lie.
struct Packed {
    Form form;
    qsizetype length;
    const quint8 *chars;

    // Whether the name kept here is name as names compare.
    bool isName(QStringView name) const {
        if (length != name.size() || form == kNull)
            return false;
        const char16_t *given = name.utf16();
        if (form == kOneByte) {
            for (qsizetype i = 0; i < length; ++i)
                if (chars[i] != foldedNameChar(given[i]))
                    return false;
            return true;
        }
        for (qsizetype i = 0; i < length; ++i) {
            char16_t c;
            std::memcpy(&c, chars + 2 * i, sizeof c);
            if (c != foldedNameChar(given[i]))
                return false;
        }
        return true;
    }
    bool operator==(QStringView text) const {
        if (length != text.size())
            return false;
        if (form == kTwoBytes)
            return std::memcmp(chars, text.utf16(), size_t(2 * length)) == 0;
        return std::equal(chars, chars + length, text.utf16());
    }
    QString toString() const {
        if (form == kNull)
            return QString();
        if (length == 0)
            return QStringLiteral("");
        QString text(length, Qt::Uninitialized);
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        if (form == kTwoBytes)
            std::memcpy(to, chars, size_t(2 * length));
        else
            std::copy(chars, chars + length, to);
        return text;
    }
};

inline Packed takeText(const quint8 *&from) {
    const quint64 head = takeNumber(from);
    const Packed text{Form(head & ((1 << kFormBits) - 1)), qsizetype(head >> kFormBits), from};
    from += text.form == kTwoBytes ? 2 * text.length : text.length;
    return text;
}

qsizetype packedSize(QStringView text, Form form) {
    const qsizetype chars = form == kTwoBytes ? 2 * text.size() : form == kOneByte ? text.size() : 0;
    return numberSize(quint64(text.size()) << kFormBits) + chars;
}

// text's characters in form, names folded as they compare.
template <bool Fold> void putText(quint8 *&to, QStringView text, Form form) {
    putNumber(to, quint64(text.size()) << kFormBits | form);
    const char16_t *from = text.utf16();
    const qsizetype n = form == kNull ? 0 : text.size();
    const auto fold = [](char16_t c) { return Fold ? foldedNameChar(c) : c; };
    if (form == kTwoBytes) {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = fold(from[i]);
            std::memcpy(to + 2 * i, &c, sizeof c);
        }
        to += 2 * n;
    } else {
        for (qsizetype i = 0; i < n; ++i)
            to[i] = quint8(fold(from[i]));
        to += n;
    }
}

// A name and its value with the forms they take.
struct Entry {
    QStringView name;
    const QString *value = nullptr;
    Form nameForm = kOneByte, valueForm = kNull;

    Entry() = default; // as a list of them needs
    Entry(QStringView n, const QString &v)
        : name(n), value(&v), nameForm(formOf(n)), valueForm(valueFormOf(v)) {}
    qsizetype size() const { return packedSize(name, nameForm) + packedSize(*value, valueForm); }
    void put(quint8 *&to) const {
        putText<true>(to, name, nameForm);
        putText<false>(to, *value, valueForm);
    }
};

// A block of size bytes of entries with its size ahead of them; to: where the entries go.
std::unique_ptr<quint8[]> newBlock(qsizetype size, quint8 *&to) {
    auto block = std::make_unique_for_overwrite<quint8[]>(size_t(numberSize(quint64(size)) + size));
    to = block.get();
    putNumber(to, quint64(size));
    return block;
}

} // namespace

// The entries of the block, from the first to where they end.
struct PropertyValues::Span {
    const quint8 *begin = nullptr, *end = nullptr;
};

PropertyValues::Span PropertyValues::entries() const {
    if (!m_packed)
        return {};
    const quint8 *at = m_packed.get();
    const qsizetype size = qsizetype(takeNumber(at));
    return {at, at + size};
}

std::optional<QString> PropertyValues::find(QStringView name) const {
    const auto [begin, end] = entries();
    for (const quint8 *at = begin; at != end;) {
        const Packed kept = takeText(at);
        const Packed value = takeText(at);
        if (kept.isName(name))
            return value.toString();
    }
    return std::nullopt;
}

std::optional<bool> PropertyValues::holds(QStringView name, QStringView value) const {
    const auto [begin, end] = entries();
    for (const quint8 *at = begin; at != end;) {
        const Packed kept = takeText(at);
        const Packed held = takeText(at);
        if (kept.isName(name))
            return held == value;
    }
    return std::nullopt;
}

void PropertyValues::insert(QStringView name, const QString &value) {
    // Made anew at its exact size: most records of an open design hold one or two values
    // (a media its NotOnScreen alone), and room kept for more in each of the 15,000
    // records of a large design held megabytes that nothing used.
    const auto [begin, end] = entries();
    const quint8 *replaced = end, *after = end;
    for (const quint8 *at = begin; at != end;) {
        const quint8 *entry = at;
        const Packed kept = takeText(at);
        takeText(at);
        if (kept.isName(name)) {
            replaced = entry;
            after = at;
            break;
        }
    }
    const Entry added(name, value);
    quint8 *to = nullptr;
    std::unique_ptr<quint8[]> block = newBlock((replaced - begin) + (end - after) + added.size(), to);
    to = std::copy(begin, replaced, to);
    added.put(to);
    std::copy(after, end, to);
    m_packed = std::move(block);
}

void PropertyValues::assign(const QHash<QString, QString> &byName) {
    if (byName.isEmpty()) {
        m_packed.reset();
        return;
    }
    QVarLengthArray<Entry, 16> added;
    added.reserve(byName.size());
    qsizetype size = 0;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        size += added.emplace_back(it.key(), it.value()).size();
    quint8 *to = nullptr;
    std::unique_ptr<quint8[]> block = newBlock(size, to);
    for (const Entry &e : added)
        e.put(to);
    m_packed = std::move(block);
}

} // namespace kvf::detail
