// SheetRowCopy.cpp - copying one table's rows between two sheet files.
#include "platform/framework/SheetRowCopy.h"

#include "platform/framework/SheetSchema.h"

namespace kvf::detail {

namespace {

// Copies rows between two connections with one SELECT and one INSERT built over the columns both
// tables share. The constructor fixes the column list, and the other methods rely on its order:
// column i is result i + 1 of the read and parameter i + 1 of the write. A caller loops on next,
// may change values through field, then calls write, whose result pairs with oldKey to map
// references in other rows.
QStringList columnsOf(const dao::ConnectionPtr &db, const QString &table) {
    QStringList names;
    dao::Statement q(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.step())
        names.append(q.text(1));
    return names;
}

QString quoted(const QString &name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

RowCopy::RowCopy(const dao::ConnectionPtr &from, const QString &fromTable, const dao::ConnectionPtr &to,
                 const QString &toTable, const QString &key, const QStringList &leftOut, const char *filter)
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
    // Result 0 is the key or a NULL in its place, so the values start at result 1 in both cases.
    // With key ID and shared columns A and B the read is "ID", "A", "B" and the write binds ?1 and
    // ?2.
    read.prepend(m_hasKey ? quoted(key) : QStringLiteral("NULL"));
    const QString select = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid")
                               .arg(read.join(QStringLiteral(", ")), quoted(fromTable),
                                    filter ? QStringLiteral(" WHERE ") + QLatin1String(filter) : QString());
    // SQLite takes no empty column list, so a table sharing only its key still gets one new row,
    // and thus a new key, per source row.
    const QString insert =
        m_columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(toTable))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(toTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    m_read = std::make_unique<dao::Statement>(from, select);
    m_write = std::make_unique<dao::Statement>(to, insert);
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

// The pointer leads into m_values, which next clears: fetch it again for each row.
QVariant *RowCopy::field(const char *column) {
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return &m_values[i];
    return nullptr;
}

qint64 RowCopy::write() {
    for (int i = 0; i < int(m_values.size()); ++i)
        m_write->bind(i + 1, storedValue(m_values[i]));
    m_write->run();
    return m_to->lastInsertId();
}

} // namespace kvf::detail
