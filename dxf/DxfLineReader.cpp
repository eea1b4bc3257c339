// DxfLineReader.cpp - buffered line reading of DXF text files.
#include "dxf/DxfLineReader.h"

#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <cstring>

namespace kvdxf {

namespace {
constexpr qsizetype BufferSize = 1 << 20;

} // namespace

// The first CR or LF from the start of the unread bytes, or the end of the buffer.
// The next LF is remembered, so that a file of CR line ends is not searched for
// an LF again for every line.
const char *DxfLineReader::findLineEnd() {
    const char *from = m_buffer.data() + m_begin;
    const char *to = m_buffer.data() + m_end;
    if (m_nextLf < m_begin) {
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', std::size_t(to - from)));
        m_nextLf = lf ? lf - m_buffer.data() : m_end;
    }
    const char *stop = m_buffer.data() + m_nextLf;
    const auto *cr = static_cast<const char *>(std::memchr(from, '\r', std::size_t(stop - from)));
    return cr ? cr : stop;
}

DxfLineReader::DxfLineReader() : m_buffer(BufferSize) {}

void DxfLineReader::open(const QString &path) {
    close();
    const QFileInfo info(path);
    if (!info.exists())
        vb::raise(vb::Err::FileNotFound);
    if (info.isDir())
        vb::raise(vb::Err::PathFileAccess);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        vb::raise(vb::Err::PathFileAccess);
    m_size = m_file.size();
    fill();
    if (m_end - m_begin >= 3 && std::memcmp(m_buffer.data() + m_begin, "\xEF\xBB\xBF", 3) == 0) {
        m_begin += 3;
        m_position = 3;
    }
}

void DxfLineReader::close() {
    if (m_file.isOpen())
        m_file.close();
    m_begin = m_end = 0;
    m_nextLf = -1;
    m_position = m_lineNumber = m_size = 0;
    m_line.clear();
}

bool DxfLineReader::fill() {
    if (!m_file.isOpen())
        return false;
    const qint64 got = m_file.read(m_buffer.data(), BufferSize);
    if (got < 0)
        vb::raise(vb::Err::DeviceIo); // Device I/O error
    m_begin = 0;
    m_end = got;
    m_nextLf = -1;
    return got > 0;
}

bool DxfLineReader::atEnd() {
    return m_begin == m_end && !fill();
}

std::string_view DxfLineReader::readLine() {
    if (atEnd())
        vb::raise(vb::Err::InputPastEnd,
                  vb::errorText(vb::Err::InputPastEnd) + QStringLiteral(" after line %1").arg(m_lineNumber));
    ++m_lineNumber;
    const char *start = m_buffer.data() + m_begin;
    const char *end = m_buffer.data() + m_end;
    const char *stop = findLineEnd();
    // The usual case: the whole line and its end lie in the buffer.
    if (stop < end && !(*stop == '\r' && stop + 1 == end)) {
        const qsizetype length = stop - start;
        const qsizetype endLength = (*stop == '\r' && stop[1] == '\n') ? 2 : 1;
        m_begin += length + endLength;
        m_position += length + endLength;
        return std::string_view(start, std::min(length, MaxLineLength));
    }
    // The line crosses the end of the buffer: gather it piece by piece.
    m_line.clear();
    for (;;) {
        start = m_buffer.data() + m_begin;
        end = m_buffer.data() + m_end;
        stop = findLineEnd();
        const qsizetype length = stop - start;
        if (qsizetype(m_line.size()) < MaxLineLength)
            m_line.append(start, std::min(length, MaxLineLength - qsizetype(m_line.size())));
        m_begin += length;
        m_position += length;
        if (stop < end) {
            const bool cr = *stop == '\r';
            ++m_begin;
            ++m_position;
            if (cr && (m_begin < m_end || fill()) && m_buffer[m_begin] == '\n') {
                ++m_begin;
                ++m_position;
            }
            return m_line;
        }
        if (!fill())
            return m_line; // the last line of a file without a final line end
    }
}

} // namespace kvdxf
