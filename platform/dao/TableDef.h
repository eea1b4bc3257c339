// TableDef.h - the table definitions of a database: tables found by name without regard
// to case, their fields with name, type and size, and new tables and fields.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace dao {

class Connection;

// A field of a table definition, or one made to be appended.
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0;       // characters of a text field; 0 takes the type's own size
    int Attributes = 0; // dbAutoIncrField for a counter
    bool Required = false;
    bool AllowZeroLength = true;
    QVariant DefaultValue; // applies to rows added later; rows already there stay Null
};

class TableDef {
public:
    QString Name() const { return m_name; }
    bool isAppended() const { return m_appended; }

    int FieldCount() const;
    FieldDef Fields(int index) const;           // 3265 out of range
    FieldDef Fields(const QString &name) const; // without regard to case; 3265 when missing
    bool hasField(const QString &name) const;

    // A new field; the name is checked (3125), the type must be one the engine knows (3259).
    FieldDef CreateField(const QString &name, int type, int size = 0) const;
    // On a table of the database: adds the column (3191 when the table has it already).
    // On a new definition: collects it until TableDefs::Append creates the table.
    void AppendField(const FieldDef &field);

private:
    friend class TableDefs;
    friend class Database;
    // The table's fields once it exists (read once per call), else the ones collected.
    QList<FieldDef> fieldList() const;
    std::shared_ptr<Connection> m_conn;
    QString m_name;
    bool m_appended = false;
    QList<FieldDef> m_newFields;
};

class TableDefs {
public:
    int Count() const { return int(m_names.size()); }
    TableDef Item(int index) const;                 // 3265 out of range
    TableDef operator()(const QString &name) const; // without regard to case; 3265 when missing
    bool contains(const QString &name) const;

    // Creates the table of a new definition (3010 when one of that name exists).
    void Append(TableDef &definition);
    void Delete(const QString &name);

private:
    friend class Database;
    std::shared_ptr<Connection> m_conn;
    QStringList m_names;
    void refresh();
};

} // namespace dao
