#include "platform/dao/sources/TextLines.h"

#include <cstring>

namespace dao {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The quote that closes a value whose text starts at pos ("" inside is one "), or -1.
qsizetype closingQuote(const char *data, qsizetype pos, qsizetype size) {
    while (pos < size) {
        const void *quote = std::memchr(data + pos, '"', static_cast<size_t>(size - pos));
        if (!quote)
            return -1;
        const qsizetype at = static_cast<const char *>(quote) - data;
        if (at + 1 < size && data[at + 1] == '"') {
            pos = at + 2;
            continue;
        }
        return at;
    }
    return -1;
}

} // namespace

TextLines::TextLines(const QByteArray &bytes, qsizetype start) : m_bytes(bytes) {
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = start;
    while (pos < size) {
        const qsizetype end = recordEnd(pos);
        m_starts.push_back(pos);
        m_ends.push_back(end);
        pos = end + 1;
        if (end < size && data[end] == '\r' && pos < size && data[pos] == '\n')
            ++pos;
    }
}

// The first CR or LF from pos, or the size; memchr for both keeps long lines quick. The
// next LF is kept, since pos only grows: a file without LF is searched for it once.
qsizetype TextLines::lineEndFrom(qsizetype pos) {
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (m_nextLf < pos) {
        const void *lf = std::memchr(data + pos, '\n', static_cast<size_t>(size - pos));
        m_nextLf = lf ? static_cast<const char *>(lf) - data : size;
    }
    const void *cr = std::memchr(data + pos, '\r', static_cast<size_t>(m_nextLf - pos));
    return cr ? static_cast<const char *>(cr) - data : m_nextLf;
}

// Where the record from pos ends: at the first line end outside a quoted value. The walk
// follows the splitter's reading of quotes, so both agree on what a record holds.
qsizetype TextLines::recordEnd(qsizetype pos) {
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const qsizetype lineEnd = lineEndFrom(pos);
    // A line without a quote is a record, whatever its commas: the usual case.
    if (!m_quotesSpanLines || !std::memchr(data + pos, '"', static_cast<size_t>(lineEnd - pos)))
        return lineEnd;
    while (true) {
        if (pos < size && data[pos] == '"') {
            const qsizetype close = closingQuote(data, pos + 1, size);
            if (close < 0) {
                m_quotesSpanLines = false;
                return lineEndFrom(pos);
            }
            pos = close + 1;
        }
        while (pos < size && data[pos] != ',' && !isLineEnd(data[pos]))
            ++pos;
        if (pos >= size || isLineEnd(data[pos]))
            return pos;
        ++pos; // the comma
    }
}

std::string_view TextLines::line(qsizetype index) const {
    const size_t i = static_cast<size_t>(index);
    return {m_bytes.constData() + m_starts[i], static_cast<size_t>(m_ends[i] - m_starts[i])};
}

const std::vector<std::string_view> &CsvSplitter::split(std::string_view line) {
    m_fields.clear();
    m_unquoted.clear();
    m_unquoted.reserve(line.size()); // views into it must not move
    size_t pos = 0;
    while (true) {
        if (pos < line.size() && line[pos] == '"') {
            const size_t begin = m_unquoted.size();
            ++pos;
            while (pos < line.size()) {
                if (line[pos] != '"') {
                    m_unquoted.push_back(line[pos++]);
                } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    m_unquoted.push_back('"');
                    pos += 2;
                } else {
                    ++pos;
                    break;
                }
            }
            while (pos < line.size() && line[pos] != ',')
                m_unquoted.push_back(line[pos++]);
            m_fields.emplace_back(m_unquoted.data() + begin, m_unquoted.size() - begin);
        } else {
            const size_t comma = std::min(line.find(',', pos), line.size());
            m_fields.push_back(line.substr(pos, comma - pos));
            pos = comma;
        }
        if (pos >= line.size())
            return m_fields;
        ++pos; // the comma
    }
}

} // namespace dao
