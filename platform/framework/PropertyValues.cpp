// PropertyValues.cpp - packing a record's named values into one block and finding them.
#include "platform/framework/PropertyValues.h"

#include "platform/framework/NameFolding.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kvf::detail {

namespace {

enum Form : quint8 { kOneByte = 0, kTwoBytes = 1, kNull = 2 };
constexpr int kFormBits = 2;

// Calls f with text as a view of its own kind, Latin-1 or UTF-16, which both give a
// character for each place; the values packed here come in no other.
template <typename F> decltype(auto) visitChars(QAnyStringView text, F &&f) {
    return text.visit([&f](auto view) -> decltype(auto) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView> || std::is_same_v<View, QStringView>) {
            return f(view);
        } else {
            Q_UNREACHABLE();
            return f(QStringView());
        }
    });
}

template <typename View> char16_t charAt(View text, qsizetype i) {
    return char16_t(text[i].unicode());
}

Form formOf(QAnyStringView text) {
    return visitChars(text, [](auto view) {
        if constexpr (std::is_same_v<decltype(view), QLatin1StringView>) {
            return kOneByte;
        } else {
            const bool eachFitsAByte =
                std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() <= 0xFF; });
            return eachFitsAByte ? kOneByte : kTwoBytes;
        }
    });
}

Form valueFormOf(QAnyStringView value) {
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
    template <typename View> bool isName(View name) const {
        if (length != name.size() || form == kNull)
            return false;
        if (form == kOneByte) {
            for (qsizetype i = 0; i < length; ++i)
                if (chars[i] != foldedNameChar(charAt(name, i)))
                    return false;
            return true;
        }
        for (qsizetype i = 0; i < length; ++i) {
            char16_t c;
            std::memcpy(&c, chars + 2 * i, sizeof c);
            if (c != foldedNameChar(charAt(name, i)))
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

qsizetype packedSize(QAnyStringView text, Form form) {
    const qsizetype chars = form == kTwoBytes ? 2 * text.size() : form == kOneByte ? text.size() : 0;
    return numberSize(quint64(text.size()) << kFormBits) + chars;
}

// text's characters in form, names folded as they compare.
template <bool Fold> void putText(quint8 *&to, QAnyStringView text, Form form) {
    putNumber(to, quint64(text.size()) << kFormBits | form);
    if (form == kNull)
        return;
    visitChars(text, [&to, form](auto view) {
        const qsizetype n = view.size();
        const auto charOf = [view](qsizetype i) {
            const char16_t c = charAt(view, i);
            return Fold ? foldedNameChar(c) : c;
        };
        if (form == kTwoBytes) {
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t c = charOf(i);
                std::memcpy(to + 2 * i, &c, sizeof c);
            }
            to += 2 * n;
        } else {
            for (qsizetype i = 0; i < n; ++i)
                to[i] = quint8(charOf(i));
            to += n;
        }
    });
}

// A name and its value with the forms they take.
struct Entry {
    QAnyStringView name, value;
    Form nameForm = kOneByte, valueForm = kNull;

    Entry(QAnyStringView n, QAnyStringView v)
        : name(n), value(v), nameForm(formOf(n)), valueForm(valueFormOf(v)) {}
    qsizetype size() const { return packedSize(name, nameForm) + packedSize(value, valueForm); }
    void put(quint8 *&to) const {
        putText<true>(to, name, nameForm);
        putText<false>(to, value, valueForm);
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

QHash<QString, QString> PropertyValues::toHash() const {
    QHash<QString, QString> byName;
    const auto [begin, end] = entries();
    for (const quint8 *at = begin; at != end;) {
        const Packed name = takeText(at);
        byName.insert(name.toString(), takeText(at).toString());
    }
    return byName;
}

void PropertyValues::Builder::add(QAnyStringView name, QAnyStringView value) {
    const auto kept = [&name](const Packed &packed) {
        return visitChars(name, [&packed](auto view) { return packed.isName(view); });
    };
    for (const quint8 *at = m_entries.cbegin(); at != m_entries.cend();) {
        const qsizetype entry = at - m_entries.cbegin();
        const Packed packed = takeText(at);
        takeText(at);
        if (kept(packed)) { // only a file with names its own way: ours holds one of each
            m_entries.erase(m_entries.cbegin() + entry, at);
            break;
        }
    }
    const Entry added(name, value);
    const qsizetype end = m_entries.size();
    m_entries.resize(end + added.size());
    quint8 *to = m_entries.data() + end;
    added.put(to);
}

PropertyValues PropertyValues::Builder::take() {
    PropertyValues values;
    if (!m_entries.isEmpty()) {
        quint8 *to = nullptr;
        values.m_packed = newBlock(m_entries.size(), to);
        std::copy(m_entries.cbegin(), m_entries.cend(), to);
        m_entries.clear();
    }
    return values;
}

} // namespace kvf::detail
