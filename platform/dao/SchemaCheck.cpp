// SchemaCheck.cpp - a file's schema and its number columns held against our own.
#include "platform/dao/SchemaCheck.h"

#include "platform/dao/DaoTypes.h"
#include "platform/dao/SqlText.h"
#include "platform/dao/StoredTypes.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao {

namespace {

// SQLite keeps a statement's text as it was written; the blanks between its words may
// differ with the way the text was laid out, nothing else.
QString simplifiedSql(const QString &sql) {
    return sql.simplified();
}

bool holdsNumbers(int type) {
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
        return true;
    default:
        return false;
    }
}

QStringList columnNames(const ConnectionPtr &db, const QString &table) {
    QStringList names;
    Statement q(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    q.bind(1, table);
    while (q.step())
        names.append(q.text(0));
    return names;
}

} // namespace

void raiseDamaged(const QString &path, const QString &description) {
    vb::raise(
        vb::Err::InvalidFileFormat,
        QStringLiteral("The file %1 is damaged or was changed by another program: %2").arg(path, description),
        QStringLiteral("DAO"));
}

OwnSchema::OwnSchema(const ConnectionPtr &made) {
    Statement q(made,
                QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'trigger', "
                               "'index') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND sql IS NOT NULL"));
    while (q.step()) {
        if (q.text(0) == QLatin1String("trigger"))
            m_triggers.insert(q.text(1).toLower(), simplifiedSql(q.text(2)));
        else if (q.text(0) == QLatin1String("index"))
            m_indexes.insert(q.text(1).toLower(), simplifiedSql(q.text(2)));
        else
            m_tables.append(q.text(1));
    }
}

QStringList OwnSchema::numberColumns(const ConnectionPtr &made, const QString &table) {
    QStringList names;
    for (const ColumnInfo &c : tableColumns(made, table))
        if (holdsNumbers(c.type))
            names.append(c.name);
    return names;
}

void OwnSchema::keepNumbersIn(const QString &table, const QStringList &columns) {
    m_numberColumns[table] += columns;
}

void OwnSchema::check(const ConnectionPtr &file, const QString &path) const {
    // Only the schema table is read here: nothing of the file's own runs. Views come
    // first: one in place of a table says most about what was done to the file.
    Statement q(file, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type <> 'view'"));
    while (q.step()) {
        const QString type = q.text(0), name = q.text(1), sql = q.text(2);
        if (type == QLatin1String("view"))
            raiseDamaged(path,
                         QStringLiteral("it holds a view <%1>, and this program makes none.").arg(name));
        if (type == QLatin1String("trigger")) {
            const auto ours = m_triggers.constFind(name.toLower());
            if (ours == m_triggers.constEnd() || *ours != simplifiedSql(sql))
                raiseDamaged(
                    path,
                    QStringLiteral("it holds a trigger <%1> that this program did not make.").arg(name));
        }
        if (type == QLatin1String("table") && m_tables.contains(name, Qt::CaseInsensitive) &&
            !sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            raiseDamaged(path, QStringLiteral("its table <%1> is not a plain table.").arg(name));
    }
    q.reset();
    for (auto it = m_numberColumns.constBegin(); it != m_numberColumns.constEnd(); ++it)
        checkNumbersIn(file, it.key(), it.value(), path);
}

void OwnSchema::leaveOutForeignIndexes(const ConnectionPtr &copy) const {
    QStringList foreign;
    Statement q(
        copy, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    while (q.step()) {
        const auto ours = m_indexes.constFind(q.text(0).toLower());
        if (ours == m_indexes.constEnd() || *ours != simplifiedSql(q.text(1)))
            foreign.append(q.text(0));
    }
    q.reset();
    for (const QString &name : std::as_const(foreign))
        copy->execute(QStringLiteral("DROP INDEX %1").arg(quoteName(name)));
}

void checkNumbersIn(const ConnectionPtr &file, const QString &table, const QStringList &columns,
                    const QString &path) {
    const QString stored = storedTableName(file, table);
    if (stored.isEmpty())
        return; // a table that the file lacks is made empty
    const QStringList present = columnNames(file, stored);
    QStringList checked, tests;
    QList<int> positions;
    for (const QString &c : columns) {
        const auto place = std::find_if(present.cbegin(), present.cend(), [&](const QString &name) {
            return name.compare(c, Qt::CaseInsensitive) == 0;
        });
        if (place == present.cend())
            continue;
        positions.append(int(place - present.cbegin()));
        // Text and blobs sort after every number and Null: a value that is not the empty
        // text's smaller is not a number. The same answer as typeof() against the names
        // of the number types, at a fraction of its cost on a table of 100,000 rows.
        tests.append(
            QStringLiteral("WHEN %1 >= '' COLLATE BINARY THEN %2").arg(quoteName(c)).arg(checked.size()));
        checked.append(c);
    }
    if (checked.isEmpty())
        return;
    // The rows' type codes say it at a small part of the query's cost; the query names
    // the column when they do not show numbers alone.
    if (pagesHoldOnlyNumbers(file, stored, positions))
        return;
    // One pass over the table names the first column that holds something else.
    Statement q(file, QStringLiteral("SELECT wrong FROM (SELECT CASE %1 END AS wrong FROM %2) "
                                     "WHERE wrong IS NOT NULL LIMIT 1")
                          .arg(tests.join(QLatin1Char(' ')), quoteName(stored)));
    if (q.step())
        raiseDamaged(path, QStringLiteral("the field <%1> of table <%2> holds a value that is not a number.")
                               .arg(checked.value(int(q.int64(0))), stored));
}

bool isRowNumberKey(const ConnectionPtr &file, const QString &table, const QString &column) {
    int autoIncrement = 0;
    return sqlite3_table_column_metadata(file->handle(), "main", table.toUtf8().constData(),
                                         column.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                         &autoIncrement) == SQLITE_OK &&
           autoIncrement != 0;
}

} // namespace dao
