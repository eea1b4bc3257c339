// TextSource.h - a folder of comma-delimited text files read as the import wizard
// describes them: no heading line, every column text, named Column_1 to Column_N, where N
// is one more than the most commas in any record (commas counted without regard to
// quotes; a record is a line, or more where a quoted value holds line ends). UTF-8 when the
// whole file is valid UTF-8 (a byte-order mark is skipped), else the OEM code page.
#pragma once

#include "platform/dao/sources/SourceTable.h"

namespace dao {

// The most columns of a text table: as many as a table of the database layer holds.
constexpr qsizetype kMostTextColumns = 255;

// 3049 for a text file of more records than a table holds or more columns than
// kMostTextColumns.
[[noreturn]] void raiseTooLargeText(const QString &path);

// The tables of a folder: its .txt, .csv, .tab and .asc files, named with the "." before
// the extension replaced by "#" ("j456123.txt" is "j456123#txt").
std::shared_ptr<SourceCatalog> openTextFolder(const QString &name, const SourceOptions &options);

// One text file as a table; 3343 for a file with NUL bytes (UTF-16 text, a binary file).
std::shared_ptr<const SourceTable> readTextTable(const QString &path, const QByteArray &oemCodePage);

} // namespace dao
