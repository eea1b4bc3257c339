// IniDocument.cpp - parsing and rewriting sectioned settings files line by line.
#include "platform/win/IniDocument.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace win {

namespace {

// Text from callers goes through here before a lookup. Trimming and case folding give the form
// that classify stores in Line::folded, so " Main " finds the header "[MAIN]".
QString fold(const QString &name) {
    return name.trimmed().toCaseFolded();
}

// Windows drops one pair of matching quotes around a value; the writer quotes exactly
// the values that would otherwise not read back as written.
bool isQuoted(QStringView raw) {
    // A single quote character is its own front and back, so without the length test it would
    // count as a pair and decodeValue would slice a negative length.
    return raw.size() >= 2 && raw.front() == raw.back() &&
           (raw.front() == QLatin1Char('"') || raw.front() == QLatin1Char('\''));
}
// One pair comes off and no more: ""a"" reads as "a" with its quotes kept, which is what lets
// encodeValue write a value that is itself quoted.
QString decodeValue(QStringView raw) {
    return (isQuoted(raw) ? raw.sliced(1, raw.size() - 2) : raw).toString();
}
QString encodeValue(const QString &value) {
    // Reading trims the raw value and then drops one pair of quotes. " a" would lose its space and
    // a quoted value its quotes, so both get an outer pair; a lone quote or one inside the text
    // reads back unchanged and stays bare.
    if (value != value.trimmed() || isQuoted(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix) {
    // Guards the indexing below: a file shorter than the prefix, an empty one included, does not
    // match.
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    // The cast matters where char is signed: a byte 0xEF would otherwise compare as a negative
    // number and differ from the prefix's 239.
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

// A line of a file without BOM, and whether it was UTF-8.
QString decodeByteLine(const QByteArray &bytes, bool *utf8 = nullptr) {
    if (utf8)
        *utf8 = true;
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes); // ASCII, the same in both
    // Stateless makes a sequence cut off at the end of the line an error instead of a state kept
    // for a next call. ConvertInitialBom keeps a U+FEFF at the start of a line in the text, where
    // the decoder would by default swallow it.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The conversion happens with this assignment, so hasError has to be asked after it.
    QString text = decoder.decode(bytes);
    const bool valid = !decoder.hasError();
    if (utf8)
        *utf8 = valid;
    // Files written by older Windows programs are in the ANSI code page.
    return valid ? text : QString::fromLatin1(bytes);
}

// UTF-16 code units taken and given as they are, lone surrogates included.
QString decodeUtf16(const QByteArray &bytes, bool bigEndian) {
    // The division drops an odd last byte from the text; the byte itself stays in Line::bytes and
    // so is still written back.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto *units = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(bigEndian ? qFromBigEndian<quint16>(units + 2 * i)
                                  : qFromLittleEndian<quint16>(units + 2 * i));
    return text;
}
QByteArray encodeUtf16(const QString &text, bool bigEndian) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    auto *units = reinterpret_cast<uchar *>(bytes.data());
    // The byte order is set by the flag and not by the machine: "A" gives 41 00 in little endian
    // and 00 41 in big endian.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bigEndian)
            qToBigEndian<quint16>(text[i].unicode(), units + 2 * i);
        else
            qToLittleEndian<quint16>(text[i].unicode(), units + 2 * i);
    }
    return bytes;
}

} // namespace

// Cuts the source into lines at the byte level first and decodes each afterwards, so that every
// line keeps its exact bytes and line end for serialize. For "a=1\r\nb=2" the first feed is at 4:
// content 0 to 3, end "\r\n", next line from 5; the second line runs to 8 with an empty end. An
// empty source gives no lines, and a final line feed adds no empty line after it.
IniDocument IniDocument::parse(const QByteArray &source) {
    IniDocument doc;
    doc.m_source = source;
    // The lines below point into this buffer without owning it, so they must be cut from m_source,
    // which lives as long as the document, and not from a temporary.
    const QByteArray &bytes = doc.m_source;
    qsizetype start = 0;
    // The mark is skipped here and kept only as m_encoding; serialize puts it back. Left in, it
    // would become part of the first line and hide a "[" there.
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        doc.m_encoding = Encoding::Utf8Bom;
        start = 3;
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        doc.m_encoding = Encoding::Utf16Le;
        start = 2;
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        doc.m_encoding = Encoding::Utf16Be;
        start = 2;
    }
    const bool utf16 = doc.m_encoding == Encoding::Utf16Le || doc.m_encoding == Encoding::Utf16Be;
    const qsizetype unit = utf16 ? 2 : 1;
    // encode goes by m_encoding, so these two can be made only once the mark has been looked at.
    // In UTF-16 each is two bytes long, matching unit.
    const QByteArray newline = doc.encode(QStringLiteral("\n"));
    const QByteArray carriageReturn = doc.encode(QStringLiteral("\r"));
    doc.m_lineEnd = newline;
    // The lower bound keeps the look back for a carriage return inside the line: on an empty line,
    // contentEnd - unit lies before its start. The upper bound keeps memcmp inside the buffer.
    auto isUnit = [&](qsizetype at, qsizetype lineStart, const QByteArray &what) {
        return at >= lineStart && at + unit <= bytes.size() &&
               std::memcmp(bytes.constData() + at, what.constData(), size_t(unit)) == 0;
    };
    // The next line feed on a code unit boundary, or the end of the file.
    auto nextFeed = [&](qsizetype from) {
        if (!utf16) {
            const qsizetype at = bytes.indexOf('\n', from);
            return at < 0 ? bytes.size() : at;
        }
        // A plain byte search would stop inside other characters: U+010A is 0A 01 in little
        // endian. Steps of two from a line's start stay on whole code units, and an odd last byte
        // is not examined.
        for (qsizetype at = from; at + 1 < bytes.size(); at += 2)
            if (isUnit(at, from, newline))
                return at;
        return bytes.size();
    };
    doc.m_lines.reserve(bytes.count('\n') + 1);
    bool allUtf8 = true;
    while (start < bytes.size()) {
        const qsizetype feed = nextFeed(start);
        // Without a last line feed, feed is the file's size, and adding unit would run past the
        // end.
        const qsizetype next = std::min(bytes.size(), feed + unit);
        qsizetype contentEnd = feed;
        // The remainder test concerns a UTF-16 file with an odd byte at its end: looking back from
        // there would compare halves of two code units.
        if ((contentEnd - start) % unit == 0 && isUnit(contentEnd - unit, start, carriageReturn))
            contentEnd -= unit;
        // fromRawData copies nothing, so an unchanged line costs no second buffer.
        const QByteArray lineBytes = QByteArray::fromRawData(bytes.constData() + start, contentEnd - start);
        bool utf8 = true;
        const QString text = utf16 ? doc.decode(lineBytes) : decodeByteLine(lineBytes, &utf8);
        allUtf8 = allUtf8 && utf8;
        Line line = classify(text);
        line.bytes = lineBytes;
        line.end = QByteArray::fromRawData(bytes.constData() + contentEnd, next - contentEnd);
        // An empty end or a lone carriage return does not qualify as the model for new lines; the
        // line feed set above then stays.
        if (doc.m_lines.isEmpty() && line.end.endsWith(newline))
            doc.m_lineEnd = line.end;
        doc.m_lines.append(std::move(line));
        start = next;
    }
    // One such line is enough. A file with a UTF-8 mark keeps its encoding even then, as its mark
    // must be written again. The line ends encoded earlier stay right, being the same bytes in
    // both.
    if (!allUtf8 && doc.m_encoding == Encoding::Utf8)
        doc.m_encoding = Encoding::Latin1;
    doc.reindex();
    return doc;
}

// Decides a line's kind from its first character after trimming. Lines that fit none, such as
// "[abc" without a bracket or "=x" without a name, stay Other: they are kept and written, but no
// lookup finds them.
IniDocument::Line IniDocument::classify(const QString &text) {
    Line line;
    line.text = text;
    const QStringView all(line.text);
    const QStringView trimmed = all.trimmed();
    // Stores offsets and not views, since a view would dangle once the Line is copied or moved
    // elsewhere. In "  Key = v " the name is at 2 with size 3 and the value at 8 with size 1.
    auto place = [&](QStringView part, qsizetype &from, qsizetype &size) {
        from = part.data() - all.data();
        size = part.size();
    };
    if (trimmed.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.startsWith(QLatin1Char(';'))) {
        line.kind = Kind::Comment;
    } else if (trimmed.startsWith(QLatin1Char('['))) {
        // The first "]" closes the name and what follows it is ignored, so "[ a ] x" is section
        // "a".
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            place(trimmed.sliced(1, close - 1).trimmed(), line.nameFrom, line.nameSize);
        }
    } else {
        // The first "=" divides, so "a=b=c" is key "a" with value "b=c".
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        const QStringView name = (equals < 0 ? trimmed : trimmed.first(equals)).trimmed();
        if (!name.isEmpty()) {
            line.kind = Kind::Key;
            place(name, line.nameFrom, line.nameSize);
            line.hasValue = equals >= 0;
            if (line.hasValue)
                place(trimmed.sliced(equals + 1).trimmed(), line.valueFrom, line.valueSize);
        }
    }
    line.folded = line.name().toCaseFolded();
    return line;
}

QString IniDocument::decode(const QByteArray &bytes) const {
    switch (m_encoding) {
    case Encoding::Utf16Le:
        return decodeUtf16(bytes, false);
    case Encoding::Utf16Be:
        return decodeUtf16(bytes, true);
    default:
        return decodeByteLine(bytes);
    }
}

// The inverse of decode for one line, without a byte order mark. Latin1 stands for a file of mixed
// lines, so the choice is made per text.
QByteArray IniDocument::encode(const QString &text) const {
    switch (m_encoding) {
    case Encoding::Utf16Le:
        return encodeUtf16(text, false);
    case Encoding::Utf16Be:
        return encodeUtf16(text, true);
    case Encoding::Latin1: {
        // The file's code page where it holds the text and the line reads back as written;
        // else UTF-8, which always does.
        bool fits = true;
        for (QChar c : text)
            fits = fits && c.unicode() < 0x100;
        // Fitting the code page is not enough: "Ã©" would become C3 A9, which is valid UTF-8 and
        // would read back as "é". Such a text is written as UTF-8.
        if (fits) {
            const QByteArray latin1 = text.toLatin1();
            if (decodeByteLine(latin1) == text)
                return latin1;
        }
        return text.toUtf8();
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        break;
    }
    return text.toUtf8();
}

IniDocument::Line IniDocument::makeLine(const QString &text) const {
    Line line = classify(text);
    line.bytes = encode(text);
    line.end = m_lineEnd;
    return line;
}

// Puts the line in and leaves both indexes stale; callers reindex when their last insertion is
// done. Only the last line of a file can lack a line feed, so an insertion further up needs no
// repair.
void IniDocument::insertLine(int at, Line line) {
    if (at == m_lines.size() && !m_lines.isEmpty()) {
        // The old last line gets the line end it lacked, also one that ended in a carriage
        // return alone, which would join the new line to it when read.
        Line &last = m_lines.last();
        if (!last.end.endsWith(encode(QStringLiteral("\n")))) {
            // A UTF-16 file cut within its last code unit: the odd byte reads as nothing and
            // would put every line written after it out of step.
            const bool utf16 = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
            if (utf16 && last.bytes.size() % 2 != 0)
                last.bytes.chop(1);
            last.end = m_lineEnd;
        }
    }
    m_lines.insert(at, std::move(line));
}

// The line bytes exclude the byte order mark, so it is written from m_encoding. With no change
// made, the result equals the source.
QByteArray IniDocument::serialize() const {
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF");
        break;
    case Encoding::Utf16Le:
        bytes = QByteArray("\xFF\xFE");
        break;
    case Encoding::Utf16Be:
        bytes = QByteArray("\xFE\xFF");
        break;
    case Encoding::Utf8:
    case Encoding::Latin1:
        break;
    }
    qsizetype size = bytes.size();
    for (const Line &line : m_lines)
        size += line.bytes.size() + line.end.size();
    bytes.reserve(size);
    for (const Line &line : m_lines)
        bytes.append(line.bytes).append(line.end);
    return bytes;
}

// Line numbers shift with each insertion or removal, so both maps are rebuilt whole. Sections of
// the same name share one key map, which is how a key under a second "[a]" is found too. Keys
// above the first header belong to no section and are left out.
void IniDocument::reindex() {
    m_sections.clear();
    m_keys.clear();
    const QString *section = nullptr;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            m_sections[line.folded].append(int(i));
            section = &line.folded;
        } else if (line.kind == Kind::Key && section) {
            QHash<QString, int> &keys = m_keys[*section];
            // Keeps the first line of a duplicate key; a plain insert would let the last one win.
            if (!keys.contains(line.folded))
                keys.insert(line.folded, int(i));
        }
    }
}

QList<int> IniDocument::sectionHeaders(const QString &section) const {
    return m_sections.value(fold(section));
}

// The end is exclusive: the next header's number, or the line count for the last section.
int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// Gives -1 for an unknown section or key. A section without keys has no entry in m_keys, hence the
// test before keys is used.
int IniDocument::findKey(const QString &section, const QString &key) const {
    const auto keys = m_keys.constFind(fold(section));
    return keys == m_keys.cend() ? -1 : keys->value(fold(key), -1);
}

// A first key line without "=" hides later duplicates: with "k" above "k=1" there is no value. An
// empty text, by contrast, means "k=" was found.
std::optional<QString> IniDocument::value(const QString &section, const QString &key) const {
    const int line = findKey(section, key);
    if (line < 0 || !m_lines[line].hasValue)
        return std::nullopt;
    return decodeValue(m_lines[line].value());
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    // A repeated header is listed once, where it first stands and in that spelling. first() has an
    // element to return, because reindex enters each header line.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && m_sections.value(m_lines[i].folded).first() == i)
            names.append(m_lines[i].name());
    return names;
}

QList<int> IniDocument::firstKeyLines(const QString &section) const {
    QList<int> lines;
    const auto keys = m_keys.constFind(fold(section));
    if (keys == m_keys.cend())
        return lines;
    // Walks all sections of the name but takes a line only when the index names it as the key's
    // first, which drops duplicates across sections as well as within one.
    for (int header : sectionHeaders(section)) {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Key && keys->value(m_lines[i].folded) == i)
                lines.append(i);
    }
    return lines;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList names;
    for (int line : firstKeyLines(section))
        names.append(m_lines[line].name());
    return names;
}

QList<QPair<QString, QString>> IniDocument::entries(const QString &section) const {
    QList<QPair<QString, QString>> result;
    for (int line : firstKeyLines(section))
        if (m_lines[line].hasValue)
            result.append({m_lines[line].name(), decodeValue(m_lines[line].value())});
    return result;
}

// A "]" inside the name would end it early on reading: "a]b" comes back as "a". setValue and
// addSection do not ask this themselves; the caller does so before writing.
QString IniDocument::sectionProblem(const QString &section) {
    if (section.trimmed().isEmpty())
        return QStringLiteral("the section name is empty");
    if (section.contains(QLatin1Char('\n')) || section.contains(QLatin1Char('\r')) ||
        section.contains(QLatin1Char(']')))
        return QStringLiteral("the section name \"%1\" holds a line break or \"]\"").arg(section);
    return {};
}

QString IniDocument::writeProblem(const QString &section, const QString &key, const QString &value) {
    auto hasLineBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    if (const QString problem = sectionProblem(section); !problem.isEmpty())
        return problem;
    // Judged as setValue writes it, trimmed. A key "a=b" with value "c" would read back as "a"
    // with "b=c", and a leading ";" or "[" would turn the line into a comment or a header.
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

// Expects names and a value that writeProblem accepts. Other duplicates of the key stay as they
// are, since lookups stop at the first.
bool IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line &line = m_lines[existing];
        // Compares decoded values, so setting 1 where the file has k="1" changes nothing and keeps
        // the quotes. A line without "=" has no value, so even an empty text rewrites it, to "k=".
        if (line.hasValue && decodeValue(line.value()) == value)
            return false;
        // The name keeps its spelling but spaces around "=" go: "Key = old" becomes "Key=new".
        Line changed = makeLine(line.name() + QLatin1Char('=') + encodeValue(value));
        // The line keeps its own end, not the file's usual one, so mixed line ends survive and a
        // last line without an end stays so.
        changed.end = line.end;
        line = std::move(changed);
        reindex();
        return true;
    }
    const QString newLine = key.trimmed() + QLatin1Char('=') + encodeValue(value);
    const QList<int> headers = sectionHeaders(section);
    if (!headers.isEmpty()) {
        // After the section's last key, so comments that lead into the next section stay there.
        const int header = headers.first();
        const int end = sectionEnd(header);
        int at = header + 1;
        // With the header at 4, keys at 5 and 6, a blank at 7 and a comment at 8, the new key goes
        // in at 7. Unrecognized lines count as content; a section without either takes the key
        // right below its header.
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Key || m_lines[i].kind == Kind::Other)
                at = i + 1;
        insertLine(at, makeLine(newLine));
    } else {
        appendSectionHeader(section);
        insertLine(int(m_lines.size()), makeLine(newLine));
    }
    reindex();
    return true;
}

bool IniDocument::addSection(const QString &section) {
    if (!sectionHeaders(section).isEmpty())
        return false;
    appendSectionHeader(section);
    reindex();
    return true;
}

void IniDocument::appendSectionHeader(const QString &section) {
    // An empty document starts with the header itself, and a file that already ends in a blank
    // line gets no second one.
    if (!m_lines.isEmpty() && m_lines.last().kind != Kind::Blank)
        insertLine(int(m_lines.size()), makeLine(QString()));
    insertLine(int(m_lines.size()), makeLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
}

// The header is offered to drop as well, so the caller decides whether it stays. Kept lines still
// point into m_source, which this leaves alone.
template <typename Drop> void IniDocument::removeFromSections(const QString &section, Drop drop) {
    const QString wanted = fold(section);
    QList<Line> kept;
    kept.reserve(m_lines.size());
    bool inSection = false;
    for (const Line &line : std::as_const(m_lines)) { // a copy of a shared list is never made
        // Must come before the drop test, so that a header is judged as part of the section it
        // opens and not of the one before.
        if (line.kind == Kind::Section)
            inSection = line.folded == wanted;
        if (!inSection || !drop(line))
            kept.append(line);
    }
    m_lines = std::move(kept);
    reindex();
}

bool IniDocument::removeKey(const QString &section, const QString &key) {
    if (findKey(section, key) < 0)
        return false;
    const QString wanted = fold(key);
    // The test for Kind::Key spares the header, which may have the same name as the key, as in
    // "[log]" with "log=1".
    removeFromSections(section,
                       [&](const Line &line) { return line.kind == Kind::Key && line.folded == wanted; });
    return true;
}

bool IniDocument::removeSection(const QString &section) {
    if (sectionHeaders(section).isEmpty())
        return false;
    // Comments and blank lines go too, including those just above the next header, since a section
    // reaches up to that header.
    removeFromSections(section, [](const Line &) { return true; });
    return true;
}

} // namespace win
