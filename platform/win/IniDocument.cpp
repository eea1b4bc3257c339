// IniDocument.cpp - parsing and rewriting sectioned settings files line by line.
#include "platform/win/IniDocument.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace win {

namespace {

QString fold(const QString &name) {
    return name.trimmed().toCaseFolded();
}

// Windows drops one pair of matching quotes around a value; the writer quotes exactly
// the values that would otherwise not read back as written.
bool isQuoted(const QString &raw) {
    return raw.size() >= 2 && raw.front() == raw.back() &&
           (raw.front() == QLatin1Char('"') || raw.front() == QLatin1Char('\''));
}
QString decodeValue(const QString &raw) {
    return isQuoted(raw) ? raw.mid(1, raw.size() - 2) : raw;
}
QString encodeValue(const QString &value) {
    if (value != value.trimmed() || isQuoted(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &bytes) {
    IniDocument doc;
    QString text;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        doc.m_encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        doc.m_encoding = Encoding::Utf16Le;
        text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        doc.m_encoding = Encoding::Utf16Be;
        text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // Files written by older Windows programs are in the ANSI code page.
            doc.m_encoding = Encoding::Latin1;
            text = QString::fromLatin1(bytes);
        }
    }
    if (text.isEmpty())
        return doc;

    const QStringList rawLines = text.split(QLatin1Char('\n'));
    if (rawLines.size() > 1 && rawLines.first().endsWith(QLatin1Char('\r')))
        doc.m_eol = QStringLiteral("\r\n");
    doc.m_endsWithEol = text.endsWith(QLatin1Char('\n'));
    const qsizetype count = doc.m_endsWithEol ? rawLines.size() - 1 : rawLines.size();
    doc.m_lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        QString line = rawLines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        doc.m_lines.append(classify(line));
    }
    doc.reindex();
    return doc;
}

IniDocument::Line IniDocument::classify(const QString &text) {
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.startsWith(QLatin1Char(';'))) {
        line.kind = Kind::Comment;
    } else if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
    } else {
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        line.name = (equals < 0 ? trimmed : trimmed.left(equals)).trimmed();
        if (!line.name.isEmpty()) {
            line.kind = Kind::Key;
            line.hasValue = equals >= 0;
            if (line.hasValue)
                line.value = trimmed.mid(equals + 1).trimmed();
        }
    }
    return line;
}

QByteArray IniDocument::serialize() const {
    QString text;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_endsWithEol)
            text += m_eol;
    }
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16Le:
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(text));
    case Encoding::Utf16Be:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(text));
    case Encoding::Latin1: {
        // Keep the file's code page while it can hold every character; a value that it
        // cannot hold turns the file into UTF-8 rather than losing characters.
        bool fits = true;
        for (QChar c : text)
            fits = fits && c.unicode() < 0x100;
        if (fits)
            return text.toLatin1();
        return text.toUtf8();
    }
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

void IniDocument::reindex() {
    m_sections.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section)
            m_sections[fold(m_lines[i].name)].append(int(i));
}

QList<int> IniDocument::sectionHeaders(const QString &section) const {
    return m_sections.value(fold(section));
}

int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

int IniDocument::findKey(const QString &section, const QString &key) const {
    const QString wanted = fold(key);
    for (int header : sectionHeaders(section)) {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Key && fold(m_lines[i].name) == wanted)
                return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const {
    const int line = findKey(section, key);
    if (line < 0 || !m_lines[line].hasValue)
        return std::nullopt;
    return decodeValue(m_lines[line].value);
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    QSet<QString> seen;
    for (const Line &line : m_lines)
        if (line.kind == Kind::Section && !seen.contains(fold(line.name))) {
            seen.insert(fold(line.name));
            names.append(line.name);
        }
    return names;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList names;
    QSet<QString> seen;
    for (int header : sectionHeaders(section)) {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Key && !seen.contains(fold(m_lines[i].name))) {
                seen.insert(fold(m_lines[i].name));
                names.append(m_lines[i].name);
            }
    }
    return names;
}

QList<QPair<QString, QString>> IniDocument::entries(const QString &section) const {
    QList<QPair<QString, QString>> result;
    for (const QString &key : keyNames(section))
        if (const auto v = value(section, key))
            result.append({key, *v});
    return result;
}

QString IniDocument::writeProblem(const QString &section, const QString &key, const QString &value) {
    auto hasLineBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    if (section.trimmed().isEmpty())
        return QStringLiteral("the section name is empty");
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        return QStringLiteral("the section name \"%1\" holds a line break or \"]\"").arg(section);
    const QString k = key.trimmed();
    if (k.isEmpty())
        return QStringLiteral("the key name is empty");
    if (hasLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) ||
        k.startsWith(QLatin1Char('[')))
        return QStringLiteral("the key name \"%1\" holds a line break, \"=\" or a leading \";\" or \"[\"")
            .arg(key);
    if (hasLineBreak(value))
        return QStringLiteral("the value of \"%1\" holds a line break").arg(key);
    return {};
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line &line = m_lines[existing];
        if (line.hasValue && decodeValue(line.value) == value)
            return false;
        m_lines[existing] = classify(line.name + QLatin1Char('=') + encodeValue(value));
        return true;
    }
    const QString newLine = key.trimmed() + QLatin1Char('=') + encodeValue(value);
    const QList<int> headers = sectionHeaders(section);
    if (!headers.isEmpty()) {
        // After the section's last key, so comments that lead into the next section stay there.
        const int header = headers.first();
        const int end = sectionEnd(header);
        int at = header + 1;
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Key || m_lines[i].kind == Kind::Other)
                at = i + 1;
        if (at == m_lines.size())
            m_endsWithEol = true;
        m_lines.insert(at, classify(newLine));
    } else {
        if (!m_lines.isEmpty() && m_lines.last().kind != Kind::Blank)
            m_lines.append(classify(QString()));
        m_lines.append(classify(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        m_lines.append(classify(newLine));
        m_endsWithEol = true;
    }
    reindex();
    return true;
}

bool IniDocument::removeKey(const QString &section, const QString &key) {
    bool changed = false;
    for (int line = findKey(section, key); line >= 0; line = findKey(section, key)) {
        m_lines.removeAt(line);
        reindex();
        changed = true;
    }
    return changed;
}

bool IniDocument::removeSection(const QString &section) {
    const QList<int> headers = sectionHeaders(section);
    for (auto it = headers.crbegin(); it != headers.crend(); ++it)
        m_lines.remove(*it, sectionEnd(*it) - *it);
    if (headers.isEmpty())
        return false;
    reindex();
    return true;
}

} // namespace win
