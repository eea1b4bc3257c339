// DxfLineReader.h - the lowest layer of the DXF reader: a DXF text file as a
// sequence of lines, whatever its line ends (CR LF, LF or CR alone), with a UTF-8
// byte-order mark skipped. It counts lines and bytes so that the layers above can
// say where a file broke and how far a load has come.
#pragma once

#include <QFile>
#include <QString>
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
    // 75 a folder or an unreadable file).
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    // True when every byte of the file has been read (the runtime's EOF).
    bool atEnd();
    // The next line without its line end; raises error 62 at the end of the file.
    // The view stays valid until the next call.
    std::string_view readLine();

    qint64 size() const { return m_size; }
    qint64 position() const { return m_position; }
    // Number of lines read so far: the line number of the line last returned.
    qint64 lineNumber() const { return m_lineNumber; }

private:
    bool fill();
    const char *findLineEnd();

    QFile m_file;
    std::vector<char> m_buffer;
    qsizetype m_begin = 0, m_end = 0;
    qsizetype m_nextLf = -1; // offset of the next LF in the buffer, m_end for none
    std::string m_line;      // a line that crosses the end of the buffer
    qint64 m_size = 0, m_position = 0, m_lineNumber = 0;
};

} // namespace kvdxf
