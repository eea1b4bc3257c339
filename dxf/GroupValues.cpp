// GroupValues.cpp - fast leading-number parsing and text decoding of DXF values.
#include "dxf/GroupValues.h"

#include <QStringDecoder>
#include <charconv>
#include <cstdint>

namespace kvdxf {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Windows-1252 for the bytes 0x80 to 0x9F; the other bytes are Latin-1.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

double leadingNumberSlow(std::string_view text) {
    // The other common forms ("  12.5 ", "1.0E+20") are parsed here; anything this
    // path is unsure of (blanks inside the number, "&H", "D" exponents, out-of-range
    // values) goes to the runtime's own Val.
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    const char *numberStart = p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p < end && (isDigit(*p) || *p == '.')) {
        double value = 0;
        const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
        if (error == std::errc() &&
            (stop == end || !(isBlank(*stop) || *stop == 'd' || *stop == 'D' || *stop == 'e' ||
                              *stop == 'E' || *stop == '\r' || *stop == '\n'))) {
            return negative ? -value : value;
        }
    } else if (p == end || (*p != '&' && *p != '\r' && *p != '\n' && !isBlank(*p))) {
        return 0.0; // no number at all
    }
    return vb::Val(QString::fromLatin1(numberStart, end - numberStart));
}

QString decodeDxfText(std::string_view bytes) {
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return text;
    text.resize(qsizetype(bytes.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace kvdxf
