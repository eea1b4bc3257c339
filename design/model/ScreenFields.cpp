// ScreenFields.cpp - reading and writing the screen layer's named properties.
#include "design/model/ScreenFields.h"

#include "platform/framework/FrameworkRecord.h"
#include "platform/vb/VbError.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

namespace kvdesign::screenfields {

namespace {

// The QString form of a name, built only once a write is certain; comparing and reading go through
// NameView.
QString property(const char *name) {
    return QString::fromLatin1(name);
}

// One of our names in UTF-16 on the stack, which a record is asked by without a text.
class NameView {
public:
    explicit NameView(const char *name) {
        // Goes through uchar so that a character above 127 widens to its Latin-1 code and not to a
        // sign-extended value, the same text property() gives.
        for (; *name; ++name)
            m_chars.append(char16_t(uchar(*name)));
    }
    // The view points into this object, so it must not outlive it; a NameView made within a call
    // lasts until that call has returned.
    operator QStringView() const { return QStringView(m_chars.data(), m_chars.size()); }

private:
    // A name of up to 32 characters stays on the stack; a longer one moves to the heap.
    QVarLengthArray<char16_t, 32> m_chars;
};

// The stored number, when the text holds one.
std::optional<float> storedSingle(const QString &text) {
    if (const std::optional<double> whole = vb::WholeNumber(text))
        return float(*whole);
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // The range is tested before the cast, as a double beyond the float range has no defined float
    // value: "1e39" counts as no number.
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(d);
}

} // namespace

// to_chars without a precision gives the shortest text that reads back as the same value, 0.1 as
// "0.1". It writes no terminator, so callers need the returned end. Infinity and NaN raise
// Overflow before anything is written.
char *singleChars(char *first, char *last, vb::Single value) {
    if (!std::isfinite(value))
        vb::raise(vb::Err::Overflow);
    return std::to_chars(first, last, value).ptr;
}

QString singleText(vb::Single value) {
    char buffer[32];
    const char *end = singleChars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(end - buffer));
}

bool writeText(kvf::FrameworkRecord &record, const char *name, const QString &value) {
    if (record.propertyIs(NameView(name), value))
        return false;
    record.SetProperty(property(name), value);
    return true;
}

bool writeSingle(kvf::FrameworkRecord &record, const char *name, vb::Single value) {
    // Compares numbers where writeText compares texts: a stored "2.50" equals 2.5 and stays as it
    // is. A text that holds no number never equals the value, so it is overwritten rather than
    // raising an error.
    const std::optional<float> stored = storedSingle(record.GetProperty(NameView(name)));
    if (stored && *stored == value)
        return false;
    record.SetProperty(property(name), singleText(value));
    return true;
}

vb::Single readSingle(const kvf::FrameworkRecord &record, const char *name) {
    const QString text = record.GetProperty(NameView(name));
    if (text.isEmpty())
        return 0;
    // Converted in two steps, text to Double and then Double to Single, so the range of a Single
    // is checked on a number already read.
    return vb::CSng(vb::CDbl(QVariant(text)));
}

vb::Long readLong(const kvf::FrameworkRecord &record, const char *name) {
    const QString text = record.GetProperty(NameView(name));
    if (text.isEmpty())
        return 0;
    return vb::CLng(QVariant(text));
}

void writeGeometry(kvf::FrameworkRecord &record, const QRectF &g, vb::Single divisor,
                   const QString &windowId) {
    const struct {
        const char *name;
        double value;
    } fields[] = {{kLeft, g.left()}, {kTop, g.top()}, {kWidth, g.width()}, {kHeight, g.height()}};
    std::exception_ptr firstError;
    for (const auto &f : fields) {
        try {
            // The value is narrowed to Single before the division: a width of 3000 with a divisor
            // of 2 is stored as "1500".
            writeSingle(record, f.name, vb::Single(vb::Single(f.value) / divisor));
        } catch (...) {
            // Later errors are dropped, so the caller sees the one from the earliest field in the
            // order left, top, width, height, key.
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    // Has its own try so that the window's key is still written when a number before it failed.
    try {
        writeText(record, kCollectionKey, windowId);
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace kvdesign::screenfields
