// SourceFileChecks.h - what the program itself checks of an Access or Excel file before
// the reader process sees it: the kind of file, the version, and that the header's counts
// and sector or page numbers fit the file's size. Plain mistakes (a text file named .xls,
// a cut copy) so get their error at once and in the program's own words.
#pragma once

#include <QString>

namespace dao {

// An Access file: "Standard Jet DB" or "Standard ACE DB", a version byte libmdb reads (0
// Jet 3 with 2 KB pages, 1 to 6 Jet 4 to Access 2019 with 4 KB pages), whole pages. 3343 for
// another kind of file or version, 3049 for a cut one.
void checkAccessFile(const QString &path);

// An OLE2 compound file whose allocation table and directory sectors lie inside it. 3343
// for another kind of file, 3049 for a cut or contradicting header.
void checkExcelFile(const QString &path);

} // namespace dao
