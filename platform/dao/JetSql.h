// JetSql.h - queries that users write in the Jet dialect (stored filters, DBFILTER.INI),
// turned into SQLite's and run where they can only read.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QString>

namespace dao {

// Translates one query: [names] and `names` become quoted names, "text" becomes a
// string, #date# an OLE day number, True and False 1 and 0; every string compares without
// regard to case. LIKE keeps Jet's patterns (* ? # [a-z] [!a-z]), which the filter
// connection matches. A bad date or an unclosed quote or bracket raises error 3075.
QString translateJetSql(const QString &jetQuery);

// Raises error 3129 naming the first word of sql when it is a reading query in a form
// other than SELECT (WITH, VALUES), which a filter connection does not run and would
// otherwise refuse as if it wrote.
void refuseOtherReadingForms(const QString &sql);

// A read-only connection to the file whose authorizer allows reading and a fixed set of
// functions only, and whose LIKE is the language's Like.
ConnectionPtr openFilterConnection(const QString &path);

} // namespace dao
