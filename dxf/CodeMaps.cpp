// CodeMaps.cpp - colour, line type, font, special character, quote, layer and
// flag maps of the DXF reader.
#include "dxf/CodeMaps.h"

#include "dxf/DrawingTables.h"
#include "platform/vb/Strings.h"

namespace kvdxf {

namespace {
constexpr int rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
} // namespace

int ColorMap(int n) {
    // The rows are tested in this order: single numbers before their range.
    if (n == 1 || (n >= 10 && n <= 39))
        return rgb(255, 0, 0);
    if (n == 2 || (n >= 40 && n <= 59))
        return rgb(255, 255, 0);
    if (n == 3 || (n >= 60 && n <= 129))
        return rgb(0, 255, 0);
    if (n == 4 || (n >= 130 && n <= 149))
        return rgb(0, 255, 255);
    if (n == 5 || (n >= 150 && n <= 189))
        return rgb(0, 0, 128);
    if (n == 6 || (n >= 190 && n <= 229))
        return rgb(255, 0, 255);
    if (n == 8 || n == 9)
        return rgb(64, 64, 64);
    if (n == 250)
        return rgb(128, 128, 128);
    if (n == 252)
        return rgb(192, 192, 192);
    if (n == 253)
        return rgb(224, 224, 224);
    if (n == 255)
        return rgb(255, 255, 255);
    return 0; // 0 and 7, and every number not listed
}

int LineTypeMap(std::string_view name) {
    struct Style {
        std::string_view name;
        int pen;
    };
    static constexpr Style styles[] = {
        {"DASHED", 1},  {"DASHED2", 1},  {"DASHEDX2", 1},  {"DOT", 2},     {"DOT2", 2},     {"DOTX2", 2},
        {"DASHDOT", 3}, {"DASHDOT2", 3}, {"DASHDOTX2", 3}, {"PHANTOM", 4}, {"PHANTOM2", 4}, {"PHANTOMX2", 4},
    };
    for (const Style &style : styles)
        if (style.name == name)
            return style.pen;
    return 0; // CONTINUOUS, any other name and no name
}

FontChoice FontNameMap(const QString &styleName) {
    static const QString courier = QStringLiteral("Courier New");
    static const QString arial = QStringLiteral("Arial");
    static const QString arialNarrow = QStringLiteral("Arial Narrow");
    const QString style = vb::Trim(styleName).toUpper();
    if (style == "STANDARD" || style == "ROMANC")
        return {courier, 1.4f};
    if (style == "MONOTXT" || style == "TXT")
        return {arial, 1.0f};
    if (style == "SIMPLEX" || style == "DUPLEX" || style == "COMPLEX" || style == "GOTHICE")
        return {arial, 1.2f};
    if (style == "ROMANS" || style == "ROMANT")
        return {arial, 2.0f};
    if (style == "CKSTANDARD")
        return {arialNarrow, 1.3f};
    if (style == "ROMAND")
        return {arial, 1.4f};
    if (style == "TITLE")
        return {arial, 2.0f};
    return {arial, 1.5f}; // MAP and any other style
}

QString SpecialChar(const QString &letter) {
    const QString l = letter.toUpper();
    if (l == "C")
        return QString(QChar(0xD8)); // diameter
    if (l == "D")
        return QString(QChar(0xB0)); // degree
    if (l == "P")
        return QString(QChar(0xB1)); // plus-minus
    if (l == "U")
        return QStringLiteral("U");
    return {};
}

QString ExpandSpecialChars(QString text, bool &underline) {
    // The first "%%" of the text is replaced, with the letter after it, again and
    // again until none is left. Everything before the first "%%" is final, so one
    // pass does the same: a pair can only form where the kept text ends. A code cut
    // off at the end of the text ("50%%") simply disappears.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i] == '%' && result.endsWith('%'))) {
            result += text[i];
            continue;
        }
        result.chop(1);
        const QString code = SpecialChar(text.mid(i + 1, 1));
        ++i; // the letter, if there is one
        if (code == "U")
            underline = true;
        else
            result += code;
    }
    return result;
}

QString ReplaceQuote(const QString &text) {
    QString result = text;
    return result.replace(QChar('"'), QStringLiteral("''"));
}

int LayerIndex(const DrawingTables &tables, const QString &name) {
    const int index = tables.findLayer(name);
    // The index is a 16-bit Integer: a layer beyond its range counts as unknown.
    return index > 0 && index <= 32767 ? index : 1;
}

bool BitFlag(int flags, int bit) {
    int remaining = flags;
    for (int b = 8; b >= 0; --b) {
        const int power = 1 << b;
        if (power <= remaining) {
            remaining -= power;
            if (b == bit)
                return true;
        }
    }
    return false;
}

} // namespace kvdxf
