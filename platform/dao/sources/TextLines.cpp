#include "platform/dao/sources/TextLines.h"

#include <cstring>

namespace dao {

TextLines::TextLines(const QByteArray &bytes, qsizetype start) : m_bytes(bytes) {
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = start;
    while (pos < size) {
        // The first CR or LF from pos; memchr for both keeps long files quick.
        const void *lf = std::memchr(data + pos, '\n', static_cast<size_t>(size - pos));
        const qsizetype lfAt = lf ? static_cast<const char *>(lf) - data : size;
        const void *cr = std::memchr(data + pos, '\r', static_cast<size_t>(lfAt - pos));
        const qsizetype end = cr ? static_cast<const char *>(cr) - data : lfAt;
        m_starts.push_back(pos);
        m_ends.push_back(end);
        pos = end + 1;
        if (end < size && data[end] == '\r' && pos < size && data[pos] == '\n')
            ++pos;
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
