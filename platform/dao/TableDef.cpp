/*
 * Maps table definitions onto a SQLite database: columns are read through tableColumns(), and new
 * ones are written as CREATE TABLE or ALTER TABLE from the SQL that columnSql() builds. A TableDef
 * is in one of two states, told by m_appended: fields gather in m_newFields until
 * TableDefs::Append() creates the table, and from then on fieldList() asks the database. TableDefs
 * works from a list of names that refresh() fills, so refresh() must run after the schema changes,
 * as it does in Append() and Delete().
 */
#include "platform/dao/TableDef.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/SqlText.h"
#include "platform/dao/Sqlite.h"

#include <algorithm>

namespace dao {

// AllowZeroLength and DefaultValue keep the struct's defaults here, so a field read from an
// existing table does not tell its CHECK or DEFAULT.
static FieldDef toFieldDef(const ColumnInfo &c) {
    FieldDef f;
    f.Name = c.name;
    f.Type = c.type;
    f.Size = c.size;
    f.Attributes = c.counter ? dbAutoIncrField : 0;
    f.Required = c.required;
    return f;
}

QList<FieldDef> TableDef::fieldList() const {
    if (!m_appended)
        return m_newFields;
    QList<FieldDef> fields;
    for (const ColumnInfo &c : tableColumns(m_conn, m_name))
        fields.append(toFieldDef(c));
    return fields;
}

int TableDef::FieldCount() const {
    return int(fieldList().size());
}

FieldDef TableDef::Fields(int index) const {
    const QList<FieldDef> fields = fieldList();
    if (index < 0 || index >= fields.size())
        raiseJet(jetItemNotFound);
    return fields[index];
}

FieldDef TableDef::Fields(const QString &name) const {
    for (const FieldDef &f : fieldList()) {
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    raiseJet(jetItemNotFound);
}

bool TableDef::hasField(const QString &name) const {
    // Both iterators must come from one list, and fieldList() returns a new one at each call.
    const QList<FieldDef> fields = fieldList();
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&](const FieldDef &f) { return f.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

FieldDef TableDef::CreateField(const QString &name, int type, int size) const {
    // Called only for its check of the name; the quoted result is dropped.
    quoteIdentifier(name);
    declaredFromType(type, size); // refuses an unknown type now rather than at Append
    FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    return f;
}

// The column's definition as SQL. Text fields compare without regard to case, as the
// engine's did.
static QString columnSql(const FieldDef &f, bool adding) {
    QString sql = quoteIdentifier(f.Name) + ' ';
    if (f.Attributes & dbAutoIncrField) {
        // SQLite's ADD COLUMN takes no PRIMARY KEY, so a counter can only come with a new table.
        // The early return leaves out NOT NULL, CHECK and DEFAULT for it.
        if (adding || (f.Type != dbLong && f.Type != 0))
            raiseJet(jetInvalidOperation);
        return sql + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    sql += declaredFromType(f.Type, f.Size);
    if (f.Type == dbText || f.Type == dbMemo)
        sql += QStringLiteral(" COLLATE NOCASE");
    if (f.Required)
        sql += QStringLiteral(" NOT NULL");
    // A Null still passes: SQLite fails a CHECK only when it is false, and Null <> '' is Null.
    if (!f.AllowZeroLength && (f.Type == dbText || f.Type == dbMemo))
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (%1 <> '')").arg(quoteIdentifier(f.Name));
    if (f.DefaultValue.isValid()) {
        ColumnInfo column;
        column.type = f.Type;
        column.size = f.Size;
        sql += QStringLiteral(" DEFAULT ") + sqlLiteral(toColumn(f.DefaultValue, column));
    }
    return sql;
}

void TableDef::AppendField(const FieldDef &field) {
    if (!m_appended) {
        for (const FieldDef &f : m_newFields) {
            if (f.Name.compare(field.Name, Qt::CaseInsensitive) == 0)
                raiseJet(jetFieldDefinedTwice, field.Name);
        }
        m_newFields.append(field);
        return;
    }
    if (hasField(field.Name))
        raiseJet(jetFieldDefinedTwice, field.Name);
    const QString sql =
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(m_name), columnSql(field, true));
    // The new column and the clearing of old rows belong together, and release() is reached only
    // after both ran. A required field skips the clearing, since Null would break its NOT NULL.
    Savepoint savepoint(m_conn, "kv_addfield");
    Statement(m_conn, sql).run();
    // SQLite shows a new column's default in the rows already there; the engine left
    // them Null, and readers of old rows rely on that.
    if (field.DefaultValue.isValid() && !field.Required)
        Statement(
            m_conn,
            QStringLiteral("UPDATE %1 SET %2 = NULL").arg(quoteName(m_name), quoteIdentifier(field.Name)))
            .run();
    savepoint.release();
}

void TableDefs::refresh() {
    m_names.clear();
    // In LIKE a bare _ matches any one character; escaped, it hides sqlite_sequence but still
    // lists a table named sqlitex1.
    Statement q(m_conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (q.step())
        m_names.append(q.value(0).toString());
}

TableDef TableDefs::Item(int index) const {
    if (index < 0 || index >= m_names.size())
        raiseJet(jetItemNotFound);
    TableDef t;
    t.m_conn = m_conn;
    t.m_name = m_names[index];
    t.m_appended = true;
    return t;
}

TableDef TableDefs::operator()(const QString &name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return Item(i);
    }
    raiseJet(jetItemNotFound);
}

bool TableDefs::contains(const QString &name) const {
    return m_names.contains(name, Qt::CaseInsensitive);
}

void TableDefs::Append(TableDef &definition) {
    if (definition.m_appended)
        raiseJet(jetInvalidOperation);
    if (definition.m_newFields.isEmpty())
        raiseJet(jetInvalidOperation);
    if (!storedTableName(m_conn, definition.m_name).isEmpty())
        raiseJet(jetTableExists, definition.m_name);
    QStringList columns;
    for (const FieldDef &f : definition.m_newFields)
        columns.append(columnSql(f, false));
    Statement(m_conn, QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(quoteIdentifier(definition.m_name), columns.join(QStringLiteral(", "))))
        .run();
    // Reached only when CREATE TABLE worked; after a failure the definition keeps its fields and
    // can be appended again.
    definition.m_appended = true;
    definition.m_newFields.clear();
    refresh();
}

void TableDefs::Delete(const QString &name) {
    const QString stored = storedTableName(m_conn, name);
    // contains() also refuses what refresh() left out, such as sqlite_sequence.
    if (stored.isEmpty() || !contains(stored))
        raiseJet(jetItemNotFound);
    Statement(m_conn, QStringLiteral("DROP TABLE %1").arg(quoteName(stored))).run();
    refresh();
}

} // namespace dao
