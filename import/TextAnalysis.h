// TextAnalysis.h - how a comma-delimited text file is described before it is read as a
// table: its lines, ended as the text reader ends them (CR, CR LF or LF, where a line end
// inside a quoted value does not end one), its columns (one more than the most commas on a
// line, quotes counting for nothing), and the description "schema.ini" beside it.
#pragma once

#include <QString>
#include <string_view>

namespace kvimport {

// The number of "," in a line; a comma inside quotes counts too.
int CommasInLine(std::string_view line);

struct TextFileShape {
    qsizetype lines = 0;      // an empty line counts; an empty file has none
    qsizetype mostCommas = 0; // on any one line
};

// Reads a file named by the user (outside input) and measures it. vb::VbError: 3024 when
// it is missing, 3051 when it cannot be read, 3343 when it holds NUL bytes (a binary
// file or UTF-16 text, which no text source reads), 3049 when it has more lines or columns
// than the text reader reads.
TextFileShape measureTextFile(const QString &path);

// Replaces the description at schemaPath with one section for the file `section`:
// every column text, no heading line, MaxScanRows the number of lines.
void writeSchemaIni(const QString &schemaPath, const QString &section, qsizetype lines, qsizetype columns);

} // namespace kvimport
