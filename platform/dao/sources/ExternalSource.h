// ExternalSource.h - Access and Excel files, read by the outside libraries (mdbtools'
// libmdb, FreeXL) in the reader process kv_source_reader, so that a crash of a library on
// a damaged file becomes 3049 here instead of ending the program. The program checks the
// file's header itself first (SourceFileChecks.h).
//
// An Access file is read twice at most per table: once for the table list, once for the
// table's records. A workbook is read once: FreeXL reads every cell when it opens one.
#pragma once

#include "platform/dao/sources/SourceTable.h"

namespace dao {

// An .mdb file of Jet 3, Jet 4 or a later version libmdb reads (not Access 2.0's Jet 2):
// every table of its catalog by name, system tables included, in catalog order.
std::shared_ptr<SourceCatalog> openAccessFile(const QString &path);

// An .xls workbook (Excel 5.0/95 or 97-2003): its worksheets in order.
std::shared_ptr<SourceCatalog> openExcelFile(const QString &path);

} // namespace dao
