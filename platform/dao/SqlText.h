// SqlText.h - a scanner for SQL text, shared by the query analysis of recordsets and the
// translator of the Jet filter dialect; it knows strings, quoted names and comments,
// so that a keyword inside a value is never taken for a keyword.
#pragma once

#include <QList>
#include <QString>

namespace dao {

struct SqlToken {
    enum Kind { Space, Word, Number, String, QuotedName, BracketName, DateLiteral, Punct, Comment };
    Kind kind;
    QString text; // as written, delimiters included
    int depth;    // parenthesis depth at which the token stands
};

// Jet dialect: "..." is a string and #...# a date; SQLite dialect: "..." is a name.
// An unclosed string, name or date raises engine error 3075.
QList<SqlToken> scanSql(const QString &sql, bool jetDialect);

// The body of a quoted token, its quotes removed and doubled quotes made single.
QString unquote(const SqlToken &token);

// A name quoted for SQL text. Names are checked first (engine error 3125 for an empty
// name, a control character, or one of . ! ` [ ] "), so nothing in a name can end the quotes.
QString quoteIdentifier(const QString &name);

// A name that the database itself gave (a stored table or column name) quoted for SQL text.
QString quoteName(const QString &name);

} // namespace dao
