// TextLines.h - the lowest layer of the text reader: a file's bytes as records, one a
// line whatever its end (CR LF, LF or CR alone), where a line end inside a value in double
// quotes belongs to the value; and one record's comma-separated fields, where a value in
// double quotes may hold commas, doubled quotes and line ends.
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

class TextLines {
public:
    // The bytes must outlive the lines. A last line without a line end counts; an empty
    // file has no lines. A field that starts with a double quote runs to the next single
    // double quote, across line ends; a quote that no later quote closes runs to the end of
    // its own line only, and from there on every line is one record, so that a stray quote
    // cannot swallow the rest of the file.
    explicit TextLines(const QByteArray &bytes, qsizetype start = 0);

    qsizetype count() const { return static_cast<qsizetype>(m_starts.size()); }
    std::string_view line(qsizetype index) const;

private:
    qsizetype recordEnd(qsizetype pos);
    qsizetype lineEndFrom(qsizetype pos);

    const QByteArray &m_bytes;
    bool m_quotesSpanLines = true;
    qsizetype m_nextLf = -1; // the first LF at or after the last search, or the size
    std::vector<qsizetype> m_starts, m_ends;
};

class CsvSplitter {
public:
    // The fields of one record, at least one. A field that starts with a double quote runs
    // to the next single double quote ("" inside is one "), what follows it up to the next
    // comma is kept; an unclosed quote runs to the end of the record. The views stay valid
    // until the next call.
    const std::vector<std::string_view> &split(std::string_view line);

private:
    std::string m_unquoted; // the values of quoted fields, never longer than the line
    std::vector<std::string_view> m_fields;
};

} // namespace dao
