// SchemaCheck.h - a file's schema held against the one our own code makes for that kind
// of file, before anything reads the file's tables. Every sheet, palette, device database
// and merge file is an SQLite file that anyone can write: a trigger in one would run on
// the user's edits, and a view in place of a table may never end.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace dao {

class OwnSchema {
public:
    // The schema of made, a database that our own code has just created for the kind of file.
    explicit OwnSchema(const ConnectionPtr &made);

    // Columns of ours that our code fills with numbers only (or leaves Null), so that a
    // value of another type in one is damage.
    void keepNumbersIn(const QString &table, const QStringList &columns);
    // The number columns of made's table by their declared types.
    static QStringList numberColumns(const ConnectionPtr &made, const QString &table);

    // Reads outside input: raises error 321 naming path when file holds a view, a trigger
    // that is not one of ours word for word, something other than a plain table under the
    // name of one of our tables, or a value of another type in a number column of ours.
    // Tables and indexes of its own are tolerated.
    void check(const ConnectionPtr &file, const QString &path) const;

    // Drops from copy, a working copy of an outside file, every index that is not one of
    // ours word for word. An index may be on any expression, which every write of its
    // table works out: such SQL of the file's would run on the user's edits and go into
    // every file saved from the copy. Dropping one works out nothing of it, and the
    // tables keep all their rows.
    void leaveOutForeignIndexes(const ConnectionPtr &copy) const;

    // Whether name (without regard to case) is one of our tables.
    bool holdsTable(const QString &name) const { return m_tables.contains(name, Qt::CaseInsensitive); }

private:
    QHash<QString, QString> m_triggers;          // by folded name: the SQL, blanks simplified
    QHash<QString, QString> m_indexes;           // the same
    QStringList m_tables;                        // our tables' names
    QHash<QString, QStringList> m_numberColumns; // by table name
};

// Reads outside input: raises error 321 naming path when a row of file's table holds
// anything but a number or Null in one of columns. Columns the table lacks are passed over.
void checkNumbersIn(const ConnectionPtr &file, const QString &table, const QStringList &columns,
                    const QString &path);

// Whether column is the row number of file's table, declared INTEGER PRIMARY KEY
// AUTOINCREMENT, which SQLite allows on the row number alone: its values are then whole
// numbers, each in one row only.
bool isRowNumberKey(const ConnectionPtr &file, const QString &table, const QString &column);

// Raises error 321 for the file at path with description.
[[noreturn]] void raiseDamaged(const QString &path, const QString &description);

} // namespace dao
