/*
 * Cuts SQL text into tokens and puts names into quotes for SQL text. The scanner goes through the
 * text once, left to right, and each token starts where the last one ended, blanks and comments
 * included, so the token texts joined in order give back the input. A token keeps its delimiters,
 * which unquote later takes off. The two quoting functions work on plain names and need no scan.
 */
#include "platform/dao/SqlText.h"

#include "platform/dao/DaoError.h"

namespace dao {

QList<SqlToken> scanSql(const QString &sql, bool jetDialect) {
    QList<SqlToken> tokens;
    int depth = 0;
    const int n = sql.size();
    int i = 0;
    // Returns the index just past the closing delimiter. With doubledEscapes a doubled delimiter
    // is part of the body: for 'a''b' from 0, the pair at 2 and 3 is skipped and the quote at 5
    // ends it, giving 6.
    auto closing = [&](int start, QChar close, bool doubledEscapes) {
        int j = start + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (doubledEscapes && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        raiseJet(jetSyntax, sql.mid(start));
    };
    while (i < n) {
        const QChar c = sql[i];
        SqlToken t{SqlToken::Punct, {}, depth};
        int end = i + 1;
        if (c.isSpace()) {
            t.kind = SqlToken::Space;
            while (end < n && sql[end].isSpace())
                ++end;
        } else if (c == '\'') {
            t.kind = SqlToken::String;
            end = closing(i, '\'', true);
        } else if (c == '"') {
            t.kind = jetDialect ? SqlToken::String : SqlToken::QuotedName;
            end = closing(i, '"', true);
        } else if (c == '`') {
            t.kind = SqlToken::QuotedName;
            end = closing(i, '`', true);
        } else if (c == '[') {
            t.kind = SqlToken::BracketName;
            end = closing(i, ']', false);
        } else if (c == '#' && jetDialect) {
            t.kind = SqlToken::DateLiteral;
            end = closing(i, '#', false);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            t.kind = SqlToken::Comment;
            // The line break stays out of the comment and starts the next Space token.
            end = sql.indexOf('\n', i);
            end = end < 0 ? n : end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            t.kind = SqlToken::Comment;
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            t.kind = SqlToken::Number;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == '.'))
                ++end;
        } else if (c.isLetter() || c == '_' || c == '$') {
            t.kind = SqlToken::Word;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == '_' || sql[end] == '$'))
                ++end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Lowered before it is stored, so both parentheses of a pair carry the depth outside
            // them: in a(b), b has depth 1, the rest 0.
            t.depth = --depth;
        }
        t.text = sql.mid(i, end - i);
        tokens.append(t);
        i = end;
    }
    return tokens;
}

// Expects a token with a delimiter at each end. Bracket names and dates have no doubled form, so
// their bodies come back unchanged.
QString unquote(const SqlToken &token) {
    const QString body = token.text.mid(1, token.text.size() - 2);
    switch (token.kind) {
    case SqlToken::String:
    case SqlToken::QuotedName: {
        const QString q = token.text.left(1);
        return QString(body).replace(q + q, q);
    }
    default:
        return body;
    }
}

// Also refuses names over 64 UTF-16 units or with a leading space.
QString quoteIdentifier(const QString &name) {
    bool valid = !name.isEmpty() && name.size() <= 64 && !name.startsWith(' ');
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral(".!`[]\"").contains(c))
            valid = false;
    }
    if (!valid)
        raiseJet(jetInvalidName, name);
    return '"' + name + '"';
}

// Refuses nothing, since a stored name may break the rules of quoteIdentifier; a"b becomes "a""b".
QString quoteName(const QString &name) {
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

} // namespace dao
