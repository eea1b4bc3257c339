// BandFile.cpp - writing and reading one band's layout file.
#include "platform/bars/BandFile.h"

namespace bars {

namespace {
// readBandLayout() refuses a file whose first line differs from this, so changing the text makes
// files already saved unreadable.
const QByteArray kFormatLine = "Draftwell band layout 1";

struct NamedValue {
    const char *word;
    int value;
};
// These tables serve both directions, writing and reading. The words are part of the file format,
// and the first entry of each is what layoutWordOf() falls back to.
constexpr NamedValue kTypes[] = {{"menubar", int(BandType::MenuBar)},
                                 {"submenu", int(BandType::SubMenu)},
                                 {"popup", int(BandType::Popup)},
                                 {"toolbar", int(BandType::Toolbar)}};
constexpr NamedValue kDocks[] = {{"top", int(DockArea::Top)},
                                 {"left", int(DockArea::Left)},
                                 {"right", int(DockArea::Right)},
                                 {"bottom", int(DockArea::Bottom)}};

template <size_t N> QString layoutWordOf(const NamedValue (&table)[N], int value) {
    for (const NamedValue &entry : table)
        if (entry.value == value)
            return QLatin1String(entry.word);
    // A value missing from the table is written as the first word, so the line still holds a word
    // that can be read back.
    return QLatin1String(table[0].word);
}

// The match is exact, case included, so "Top" is unknown. On false, value keeps what it held.
template <size_t N> bool layoutValueOf(const NamedValue (&table)[N], const QString &word, int &value) {
    for (const NamedValue &entry : table)
        if (word == QLatin1String(entry.word)) {
            value = entry.value;
            return true;
        }
    return false;
}

// The backslash itself is doubled, so a text such as C:\new becomes C:\\new and its \n is not
// taken for a line feed on the way back. A raw line feed would end the line and break the file's
// one entry per line.
QString escapeLayoutText(const QString &text) {
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// The reverse of escapeLayoutText(). It returns false for an unknown escape or a backslash at the
// end of the text, and out then holds only the part read so far.
bool unescapeLayoutText(const QString &text, QString &out) {
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // Steps onto the escaped character. For a text of two characters ending in a backslash, i
        // goes from 1 to 2, which is past the end.
        if (++i >= text.size())
            return false;
        if (text[i] == u'\\')
            out += u'\\';
        else if (text[i] == u'n')
            out += u'\n';
        else if (text[i] == u'r')
            out += u'\r';
        else
            return false;
    }
    return true;
}

// A name of a band or tool: not empty, no blanks or control characters.
bool isLayoutName(const QString &name) {
    if (name.isEmpty() || name.size() > 200)
        return false;
    // The value is already unescaped when it gets here, so a line feed written as \n inside a name
    // is caught too.
    for (QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

// Writes the single-value keys once each, even when empty or at their default, then the tools in
// band order, since that order is the layout.
QByteArray writeBandLayout(const BandLayout &layout) {
    QString text = QString::fromLatin1(kFormatLine) + u'\n';
    text += QLatin1String("name=") + escapeLayoutText(layout.name) + u'\n';
    text += QLatin1String("caption=") + escapeLayoutText(layout.caption) + u'\n';
    text += QLatin1String("type=") + layoutWordOf(kTypes, int(layout.type)) + u'\n';
    text += QLatin1String("flags=") + QString::number(layout.flags) + u'\n';
    text += QLatin1String("visible=") + (layout.visible ? u'1' : u'0') + u'\n';
    text += QLatin1String("dock=") + layoutWordOf(kDocks, int(layout.dock)) + u'\n';
    for (const QString &tool : layout.tools)
        text += QLatin1String("tool=") + escapeLayoutText(tool) + u'\n';
    return text.toUtf8();
}

bool readBandLayout(const QByteArray &data, BandLayout &layout, QString *error) {
    const auto fail = [error](int line, const QString &what) {
        if (error)
            *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
        return false;
    };
    // 262144 bytes pass, 262145 do not. Bar::loadBand() reads one byte beyond the limit so that
    // this test can fire.
    if (data.size() > kMaxBandFileBytes)
        return fail(0, QStringLiteral("the file is larger than a band layout can be"));
    const QString text = QString::fromUtf8(data);
    QStringList lines = text.split(u'\n');
    // The line feed that ends the file leaves one empty piece. Empty data is a single such piece,
    // so the list ends up empty and the next test must ask for that before first().
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(kFormatLine))
        return fail(1, QStringLiteral("not a band layout file"));
    // Filled apart from layout, so a file that fails halfway leaves the caller's layout untouched.
    BandLayout read;
    bool haveName = false;
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QString line = lines[i];
        // Accepts files with CR LF line ends. A carriage return that belongs to a text is escaped,
        // so a raw one here is part of the line end.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Covers both no "=" (-1) and an empty key (0). Only the first "=" separates:
        // "caption=a=b" has the value "a=b".
        if (eq <= 0)
            return fail(lineNumber, QStringLiteral("expected key=value"));
        const QString key = line.left(eq);
        QString value;
        if (!unescapeLayoutText(line.mid(eq + 1), value))
            return fail(lineNumber, QStringLiteral("a bad escape in the value"));
        int number = 0;
        bool ok = true;
        // Keys may come in any order. A repeated single-value key replaces the earlier one, while
        // each "tool" line adds to the list.
        if (key == QLatin1String("name")) {
            if (!isLayoutName(value))
                return fail(lineNumber, QStringLiteral("not a band name"));
            read.name = value;
            haveName = true;
        } else if (key == QLatin1String("caption")) {
            read.caption = value;
        } else if (key == QLatin1String("type")) {
            if (!layoutValueOf(kTypes, value, number))
                return fail(lineNumber, QStringLiteral("unknown band type"));
            read.type = BandType(number);
        } else if (key == QLatin1String("flags")) {
            // Decimal only, with a sign allowed; a number too large for an int, such as
            // 2147483648, clears ok as letters do.
            read.flags = value.toInt(&ok);
            if (!ok)
                return fail(lineNumber, QStringLiteral("flags are not a number"));
        } else if (key == QLatin1String("visible")) {
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                return fail(lineNumber, QStringLiteral("visible is neither 0 nor 1"));
            read.visible = value == QLatin1String("1");
        } else if (key == QLatin1String("dock")) {
            if (!layoutValueOf(kDocks, value, number))
                return fail(lineNumber, QStringLiteral("unknown dock place"));
            read.dock = DockArea(number);
        } else if (key == QLatin1String("tool")) {
            if (!isLayoutName(value))
                return fail(lineNumber, QStringLiteral("not a tool name"));
            // Tested before the append, so the 500th tool is taken and the 501st refused.
            if (read.tools.size() >= kMaxBandFileTools)
                return fail(lineNumber, QStringLiteral("more tools than a band may hold"));
            read.tools.append(value);
        } else {
            return fail(lineNumber, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    // The name is the one key a file must have. The others keep BandLayout's defaults: with a name
    // alone the result is a visible, empty toolbar docked at the top.
    if (!haveName)
        return fail(0, QStringLiteral("the file names no band"));
    layout = read;
    return true;
}

} // namespace bars
