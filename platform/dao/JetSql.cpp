/*
 * Turns a query in the Jet dialect into SQLite text, one token at a time, and opens the connection
 * such text is run on. The two halves depend on each other: the translation leaves LIKE and its
 * pattern syntax as written, and the connection replaces SQLite's like function with one that
 * reads those patterns. What limits a statement to reading is the connection's authorizer, not the
 * translation. SQLite asks it while a statement is being prepared, so a refused query fails before
 * it gives a row.
 */
#include "platform/dao/JetSql.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/SqlText.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <sqlite3.h>

namespace dao {

// Jet wrote dates between # in the US order, with or without a time.
static double jetDate(const QString &text) {
    // Runs of blanks become one, since the formats below have a single space between date and
    // time.
    const QString t = text.simplified();
    // The first format that fits the whole text wins. A year of two digits does not fit yyyy, so
    // 3/1/29 falls through to M/d/yy.
    static const char *formats[] = {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss",
                                    "M/d/yyyy H:mm",       "M/d/yyyy",         "M/d/yy",
                                    "yyyy-MM-dd H:mm:ss",  "yyyy-MM-dd H:mm",  "yyyy-MM-dd",
                                    "yyyy-MM-ddTH:mm:ss",  "H:mm:ss",          "H:mm"};
    const QLocale c = QLocale::c();
    for (const char *format : formats) {
        const QString f = QLatin1String(format);
        if (!f.contains('y')) {
            const QTime time = c.toTime(t, f);
            // A time alone is a fraction of day zero: 18:00 is 64800000 ms, which gives 0.75.
            if (time.isValid())
                return time.msecsSinceStartOfDay() / 86400000.0;
            continue;
        }
        QDateTime when = c.toDateTime(t, f);
        if (when.isValid()) {
            // Qt reads yy as 19yy, so 3/1/29 arrives as 1929 and becomes 2029, while 3/1/30 stays
            // 1930. The test on the format keeps a year written out as 1925 unchanged.
            if (f.endsWith(QLatin1String("/yy")) && when.date().year() < 1930)
                when = when.addYears(100); // two-digit years 30..99 are 19xx, as the engine read them
            return vb::ToOleDate(when);
        }
    }
    raiseJet(jetSyntax, '#' + text + '#');
}

QString translateJetSql(const QString &jetQuery) {
    QString out;
    for (const SqlToken &t : scanSql(jetQuery, true)) {
        switch (t.kind) {
        case SqlToken::String:
            // Quotes inside are doubled for SQLite: "O'Hara" becomes 'O''Hara' COLLATE NOCASE.
            out += '\'' + unquote(t).replace('\'', QLatin1String("''")) + QStringLiteral("' COLLATE NOCASE");
            break;
        case SqlToken::BracketName:
        case SqlToken::QuotedName:
            out += quoteName(unquote(t));
            break;
        case SqlToken::DateLiteral:
            // Seventeen significant digits are enough for SQLite to read back the same double.
            out += QString::number(jetDate(unquote(t)), 'g', 17);
            break;
        case SqlToken::Word:
            if (t.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                out += '1';
            else if (t.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                out += '0';
            else
                out += t.text;
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

// LIKE with the language's patterns, without regard to case. A malformed pattern is an
// error of the query, not a silent mismatch.
static void jetLike(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (argc != 2) {
        sqlite3_result_error(context, "ESCAPE is not part of this query language", -1);
        return;
    }
    // A null on either side gives null, as in SQL, so neither LIKE nor NOT LIKE selects the row.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto text = [](sqlite3_value *v) {
        return QString(reinterpret_cast<const QChar *>(sqlite3_value_text16(v)),
                       sqlite3_value_bytes16(v) / 2);
    };
    try {
        // SQLite hands over the pattern first: x LIKE p arrives as like(p, x).
        sqlite3_result_int(context, vb::Like(text(argv[1]), text(argv[0])) ? 1 : 0);
    } catch (const vb::VbError &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// Reading only: selects, reads of columns and a fixed list of plain functions.
static int readOnlyAuthorizer(void *, int action, const char *, const char *name, const char *,
                              const char *) {
    static const QSet<QByteArray> functions = {"like",   "lower",  "upper", "length",  "substr", "substring",
                                               "trim",   "ltrim",  "rtrim", "abs",     "round",  "coalesce",
                                               "ifnull", "nullif", "instr", "replace", "count",  "min",
                                               "max",    "sum",    "avg",   "total",   "typeof", "iif"};
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return name && functions.contains(QByteArray(name).toLower()) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

void refuseOtherReadingForms(const QString &sql) {
    // The first token that is neither space nor comment decides, and the rest is not looked at.
    for (const SqlToken &t : scanSql(sql, false)) {
        if (t.kind == SqlToken::Space || t.kind == SqlToken::Comment)
            continue;
        if (t.kind == SqlToken::Word && (t.text.compare(QLatin1String("WITH"), Qt::CaseInsensitive) == 0 ||
                                         t.text.compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0))
            raiseJet(jetInvalidStatement, t.text);
        return;
    }
}

ConnectionPtr openFilterConnection(const QString &path) {
    ConnectionPtr conn = openConnection(path, true);
    sqlite3 *db = conn->handle();
    // LIKE with ESCAPE calls the form with three arguments. Both forms are replaced, so that one
    // reaches the error in jetLike and not SQLite's own LIKE.
    for (int args = 2; args <= 3; ++args)
        sqlite3_create_function_v2(db, "like", args, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, jetLike,
                                   nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(db, readOnlyAuthorizer, nullptr);
    return conn;
}

} // namespace dao
