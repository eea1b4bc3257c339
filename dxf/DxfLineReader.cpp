// DxfLineReader.cpp - buffered line reading of DXF text files.
#include "dxf/DxfLineReader.h"

#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvdxf {

namespace {
constexpr qsizetype BufferSize = 1 << 20;
} // namespace

std::uint64_t DxfLineReader::lineEndsOfBlock(const char *bytes) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    std::uint64_t ends = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * i));
        const unsigned hits =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        ends |= std::uint64_t(hits) << (16 * i);
    }
    return ends;
#else
    std::uint64_t ends = 0;
    for (int i = 0; i < 64; ++i)
        ends |= std::uint64_t(bytes[i] == '\r' || bytes[i] == '\n') << i;
    return ends;
#endif
}

// The slack lets the last block of a full buffer be read whole; its bytes are never used.
DxfLineReader::DxfLineReader() : m_buffer(BufferSize + Block) {}

namespace {
// The runtime's error, its text naming the file: the user sees which file it was.
[[noreturn]] void raiseFileError(int number, const QString &path) {
    vb::raise(number, QStringLiteral("%1: %2").arg(vb::errorText(number), path));
}
} // namespace

void DxfLineReader::checkReadable(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        raiseFileError(vb::Err::FileNotFound, path);
    if (info.isDir())
        raiseFileError(vb::Err::PathFileAccess, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raiseFileError(vb::Err::PathFileAccess, path);
}

void DxfLineReader::open(const QString &path) {
    close();
    checkReadable(path);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        raiseFileError(vb::Err::PathFileAccess, path);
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
    m_endsBlock = -1;
    m_position = m_lineNumber = m_size = 0;
    m_line.clear();
}

bool DxfLineReader::fill() {
    if (!m_file.isOpen())
        return false;
    if (m_beforeReuse)
        m_beforeReuse();
    const qint64 got = m_file.read(m_buffer.data(), BufferSize);
    if (got < 0)
        vb::raise(vb::Err::DeviceIo); // Device I/O error
    m_begin = 0;
    m_end = got;
    m_endsBlock = -1;
    return got > 0;
}

std::string_view DxfLineReader::readLineAcrossBuffer() {
    if (atEnd())
        vb::raise(vb::Err::InputPastEnd,
                  vb::errorText(vb::Err::InputPastEnd) + QStringLiteral(" after line %1").arg(m_lineNumber));
    ++m_lineNumber;
    // Gathered piece by piece, each buffer up to its end or the line's.
    if (m_beforeReuse)
        m_beforeReuse();
    m_line.clear();
    for (;;) {
        const char *start = m_buffer.data() + m_begin;
        const char *end = m_buffer.data() + m_end;
        const char *stop = m_buffer.data() + nextLineEnd();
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
