// SheetRowCopy.cpp - copying one table's rows between two sheet files.
#include "platform/framework/SheetRowCopy.h"

#include "platform/framework/SheetSchema.h"

#include <sqlite3.h>

namespace kvf::detail {

namespace {

QStringList columnsOf(sqlite3 *db, const QString &table) {
    QStringList names;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
    SqlStatement q(db, sql.constData());
    while (q.step())
        names.append(q.text(1));
    return names;
}

QString quoted(const QString &name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

RowCopy::RowCopy(sqlite3 *from, const QString &fromTable, sqlite3 *to, const QString &toTable,
                 const QString &key, const QStringList &leftOut, const char *filter)
    : m_hasKey(!key.isEmpty()), m_to(to) {
    // Only plain names: they are spliced into the statements below.
    const QStringList target = columnsOf(to, toTable);
    for (const QString &c : columnsOf(from, fromTable))
        if (isPlainIdentifier(c) && c.compare(key, Qt::CaseInsensitive) != 0 &&
            !leftOut.contains(c, Qt::CaseInsensitive) && target.contains(c, Qt::CaseInsensitive))
            m_columns.append(c);
    QStringList names, marks;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        names.append(quoted(m_columns[i]));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    QStringList read = names;
    read.prepend(m_hasKey ? quoted(key) : QStringLiteral("NULL"));
    const QByteArray select = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid")
                                  .arg(read.join(QStringLiteral(", ")), quoted(fromTable),
                                       filter ? QStringLiteral(" WHERE ") + QLatin1String(filter) : QString())
                                  .toUtf8();
    const QByteArray insert =
        m_columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(toTable)).toUtf8()
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(toTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                  .toUtf8();
    m_read = std::make_unique<SqlStatement>(from, select.constData());
    m_write = std::make_unique<SqlStatement>(to, insert.constData());
}

RowCopy::~RowCopy() = default;

bool RowCopy::next() {
    if (!m_read->step())
        return false;
    m_oldKey = m_hasKey ? m_read->int64(0) : 0;
    m_values.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_values.append(m_read->value(int(i) + 1));
    return true;
}

QVariant *RowCopy::field(const char *column) {
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return &m_values[i];
    return nullptr;
}

qint64 RowCopy::write() {
    for (int i = 0; i < int(m_values.size()); ++i)
        m_write->bindValue(i + 1, m_values[i]);
    m_write->run();
    return sqlite3_last_insert_rowid(m_to);
}

} // namespace kvf::detail
