// StoredTypes.h - the kinds of the values a table holds, read from the type codes of its
// rows in the file's pages: a look at every row of a large table that SQL makes column by
// column through its interpreter.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QList>
#include <QString>

namespace dao {

// Reads outside input: whether every row of file's table storedTable holds a number or
// Null in each of the columns at positions (their places among the columns that
// pragma_table_info lists), read from the file's pages. True only when the pages show it;
// false when a row holds something else there, and whenever the pages cannot tell it
// plainly (computed columns, a row shorter than its table, a file in WAL form, edits not
// yet written to the file, a page that does not read as SQLite writes one): the caller
// then asks SQL.
bool pagesHoldOnlyNumbers(const ConnectionPtr &file, const QString &storedTable, const QList<int> &positions);

} // namespace dao
