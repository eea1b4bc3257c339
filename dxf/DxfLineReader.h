// DxfLineReader.h - the lowest layer of the DXF reader: a DXF text file as a
// sequence of lines, whatever its line ends (CR LF, LF or CR alone), with a UTF-8
// byte-order mark skipped. It counts lines and bytes so that the layers above can
// say where a file broke and how far a load has come.
#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvdxf {

class DxfLineReader {
public:
    // Longest line kept; the rest of a longer line (a binary file read as text) is dropped.
    static constexpr qsizetype MaxLineLength = 1 << 20;

    DxfLineReader();

    // Opens the file for reading; raises the runtime's file errors (53 not found,
    // 75 a folder or an unreadable file) with the file's name in their description.
    void open(const QString &path);
    // Raises what open would raise for `path`, without keeping the file open.
    static void checkReadable(const QString &path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    // True when every byte of the file has been read (the runtime's EOF).
    bool atEnd() { return m_begin == m_end && !fill(); }
    // Called before the bytes of lines already read are reused, so that whoever still
    // views them can copy them first.
    void setBeforeReuse(std::function<void()> hook) { m_beforeReuse = std::move(hook); }
    // The next line without its line end; raises error 62 at the end of the file.
    // The view stays valid until the buffer is reused (setBeforeReuse).
    std::string_view readLine() {
        // The usual case, kept small enough to inline: the line and its whole line end
        // lie in the buffer.
        const qsizetype stop = nextLineEnd();
        if (stop + 1 < m_end) [[likely]] {
            const char *buffer = m_buffer.data();
            const qsizetype start = m_begin;
            m_begin = stop + 1 + qsizetype(buffer[stop] == '\r' && buffer[stop + 1] == '\n');
            m_position += m_begin - start;
            ++m_lineNumber;
            return std::string_view(buffer + start, std::size_t(std::min(stop - start, MaxLineLength)));
        }
        return readLineAcrossBuffer();
    }

    qint64 size() const { return m_size; }
    qint64 position() const { return m_position; }
    // Number of lines read so far: the line number of the line last returned.
    qint64 lineNumber() const { return m_lineNumber; }

private:
    static constexpr qsizetype Block = 64;

    bool fill();
    // The offset of the first CR or LF from the start of the unread bytes, or the end of
    // the buffer. Most DXF lines are a few bytes long: the line ends of a 64-byte block
    // are found at once and kept as bits, so that the next lines of the block take one
    // count of zero bits each.
    qsizetype nextLineEnd() {
        for (qsizetype at = m_begin; at < m_end;) {
            const qsizetype block = at & ~(Block - 1);
            if (block != m_endsBlock) {
                m_endsBlock = block;
                m_ends = lineEndsOfBlock(m_buffer.data() + block);
            }
            const std::uint64_t ahead = m_ends >> (at - block);
            if (ahead != 0)
                return std::min(at + qsizetype(__builtin_ctzll(ahead)), m_end);
            at = block + Block;
        }
        return m_end;
    }
    // One bit for each of the 64 bytes at `bytes`: set where the byte is a CR or an LF.
    static std::uint64_t lineEndsOfBlock(const char *bytes);
    // readLine's other cases: the end of the file, and a line or line end that the end
    // of the buffer cuts.
    std::string_view readLineAcrossBuffer();

    QFile m_file;
    std::vector<char> m_buffer;
    qsizetype m_begin = 0, m_end = 0; // the unread bytes of the buffer
    qsizetype m_endsBlock = -1;       // the 64-byte block of the buffer that m_ends maps
    std::uint64_t m_ends = 0;         // bit i: byte m_endsBlock + i is a CR or an LF
    std::string m_line;               // a line that crosses the end of the buffer
    std::function<void()> m_beforeReuse;
    qint64 m_size = 0, m_position = 0, m_lineNumber = 0;
};

} // namespace kvdxf
