// LabelSerial.cpp - writing and reading the label serial string.
#include "design/model/LabelSerial.h"

#include "platform/vb/VbError.h"

#include <cmath>
#include <limits>

namespace kvdesign::labelserial {

namespace {

constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 2160; // the largest point size a form's font takes

// Works on its own copy. "A[1]~B" becomes "A(1)-B", and reading does not turn it back.
QString safeContent(QString content) {
    content.replace(u'[', u'(');
    content.replace(u']', u')');
    content.replace(u'~', u'-');
    return content;
}

// The number at the start of text as the language's Val reads it; NaN when it is too
// large to be read at all.
double leadingNumber(const QString &text) {
    try {
        return vb::Val(text);
    } catch (const vb::VbError &) {
        // NaN fails the finite and range tests of the callers, so a number too large to read is
        // refused like one out of range.
        return std::nan("");
    }
}

// The number behind keyword in attributes, when the keyword is there.
std::optional<double> numberAfter(const QString &attributes, QLatin1StringView keyword) {
    const qsizetype at = attributes.indexOf(keyword, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // Only the first occurrence counts. Val stops at the text that follows: "12 BOLD" gives 12.
    return leadingNumber(attributes.mid(at + keyword.size()));
}

// The number as a whole number of a field with the given range; unset (and refused
// noted) outside it.
template <class Int>
std::optional<Int> inRange(std::optional<double> number, double low, double high, const char *field,
                           const QString &text, QStringList &refused) {
    if (!number)
        return std::nullopt;
    // Rounded before the range test, so a gap of 32767.4 is taken as 32767 and 2.5 becomes 2. The
    // test comes before the cast because converting a double that does not fit is undefined.
    const double rounded = vb::RoundHalfEven(*number);
    if (std::isfinite(rounded) && rounded >= low && rounded <= high)
        return Int(rounded);
    refused.append(QStringLiteral("incorrectly formatted serial string -- %1 out of range: %2")
                       .arg(QLatin1String(field), text));
    return std::nullopt;
}

} // namespace

// Gives, for example, "2:Port[Arial; S=8 BOLD CENTER D=0 B=255 F=0]". Each keyword needs its
// leading space, since read looks for it together with that space.
QString write(const LabelLook &look) {
    QString text = QString::number(look.position) + u':' + safeContent(look.content) + u'[' + look.fontName +
                   QStringLiteral("; S=") + QString::number(look.fontSize);
    if (look.bold)
        text += QStringLiteral(" BOLD");
    if (look.italic)
        text += QStringLiteral(" ITALIC");
    if (look.border)
        text += QStringLiteral(" BORDER");
    if (look.opaque)
        text += QStringLiteral(" OPAQUE");
    switch (look.alignment) {
    case kLeft:
        text += QStringLiteral(" LEFT");
        break;
    case kRight:
        text += QStringLiteral(" RIGHT");
        break;
    case kCenter:
        text += QStringLiteral(" CENTER");
        break;
    // Another alignment code writes no keyword and so reads back as centred.
    default:
        break;
    }
    text += QStringLiteral(" D=") + QString::number(look.displacement) + QStringLiteral(" B=") +
            QString::number(look.backColor) + QStringLiteral(" F=") + QString::number(look.foreColor) + u']';
    return text;
}

namespace {

ReadLabel readAnew(const QString &text) {
    ReadLabel r;
    if (text == QLatin1String("0"))
        return r;
    // The first colon ends the position, so the content may hold more: "1:a:b[" gives position 1
    // and content "a:b".
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        r.stage = ReadLabel::MissingColon;
        return r;
    }
    r.position = leadingNumber(text.left(colon));
    const QString rest = text.mid(colon + 1);
    const qsizetype open = rest.indexOf(u'[');
    if (open < 0) {
        r.stage = ReadLabel::MissingOpen;
        return r;
    }
    r.content = rest.left(open);
    const qsizetype close = rest.indexOf(u']', open + 1);
    if (close < 0) {
        r.stage = ReadLabel::MissingClose;
        return r;
    }
    // For "ab[Arial; S=8]" open is 2 and close 13, which takes the 10 characters "Arial; S=8".
    // Anything behind the first "]" after the "[" is ignored.
    r.attributes = rest.mid(open + 1, close - open - 1);
    const qsizetype semicolon = r.attributes.indexOf(u';');
    if (semicolon < 0) {
        r.stage = ReadLabel::MissingFont;
        return r;
    }
    r.fontName = r.attributes.left(semicolon);
    const QString flags = r.attributes.mid(semicolon); // keeps the ";" before " S="
    const auto has = [&flags](const char *keyword) {
        return flags.contains(QLatin1String(keyword), Qt::CaseInsensitive);
    };
    // The size is kept unrounded, so 8.25 stays 8.25. The finite test refuses the NaN of an
    // unreadable number.
    if (const std::optional<double> size = numberAfter(flags, QLatin1String(" S="))) {
        if (std::isfinite(*size) && *size >= kMinFontSize && *size <= kMaxFontSize)
            r.fontSize = *size;
        else
            r.refused.append(
                QStringLiteral("incorrectly formatted serial string -- font size out of range: ") + text);
    }
    r.bold = has(" BOLD");
    r.italic = has(" ITALIC");
    r.border = has(" BORDER");
    r.opaque = has(" OPAQUE");
    // LEFT wins when both keywords are present; with neither, the label is centred.
    r.alignment = has(" LEFT") ? kLeft : has(" RIGHT") ? kRight : kCenter;
    // A double holds every 32-bit whole number exactly, so the comparison is exact at both limits.
    constexpr double kLongLow = std::numeric_limits<vb::Long>::min();
    constexpr double kLongHigh = std::numeric_limits<vb::Long>::max();
    r.displacement =
        inRange<vb::Integer>(numberAfter(flags, QLatin1String(" D=")), -32768, 32767, "gap", text, r.refused);
    r.foreColor = inRange<vb::Long>(numberAfter(flags, QLatin1String(" F=")), kLongLow, kLongHigh,
                                    "text colour", text, r.refused);
    r.backColor = inRange<vb::Long>(numberAfter(flags, QLatin1String(" B=")), kLongLow, kLongHigh,
                                    "back colour", text, r.refused);
    r.stage = ReadLabel::Complete;
    return r;
}

} // namespace

ReadLabel read(const QString &text) {
    // The labels of a design mostly share one serial string, read once for each item: the
    // last one read is kept with what it said.
    thread_local QString lastText;
    // Read from the still empty lastText, so the pair matches from the start and an empty text
    // asked for first gets its proper answer. Each thread has its own pair and needs no lock.
    thread_local ReadLabel lastRead = readAnew(lastText);
    if (text != lastText) {
        // The result is stored before its text: should the reading throw, the old text still
        // stands beside the old result.
        lastRead = readAnew(text);
        lastText = text;
    }
    return lastRead;
}

// A missing font quotes only the text between the brackets, the other faults the whole string.
// Unchanged and Complete are no faults and give an empty text.
QString faultText(ReadLabel::Stage stage, const QString &text, const QString &attributes) {
    switch (stage) {
    case ReadLabel::MissingColon:
        return QStringLiteral("incorrectly formatted serial string -- missing colon: ") + text;
    case ReadLabel::MissingOpen:
        return QStringLiteral("incorrectly formatted serial string -- missing open bracket: ") + text;
    case ReadLabel::MissingClose:
        return QStringLiteral("incorrectly formatted serial string -- missing close bracket: ") + text;
    case ReadLabel::MissingFont:
        return QStringLiteral("incorrectly formatted serial string -- cannot find font name: ") + attributes;
    default:
        return {};
    }
}

} // namespace kvdesign::labelserial
