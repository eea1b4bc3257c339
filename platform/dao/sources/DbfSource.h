// DbfSource.h - a folder of dBase III, IV, 5.0 and FoxPro 2.x tables: each .dbf file is a
// table named by its file name without extension. Fields C (text), N and F (numbers),
// D (dates), L (yes/no) and M (memo text from the .dbt or .fpt beside the table); deleted
// records are skipped; the header's language driver byte picks the code page.
#pragma once

#include "platform/dao/sources/SourceTable.h"

namespace dao {

std::shared_ptr<SourceCatalog> openDbfFolder(const QString &name, const SourceOptions &options);

// The iconv code page of a dBase language driver byte; empty for 0 and unknown ones.
QByteArray dbfCodePage(quint8 languageDriver);

} // namespace dao
