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
    // What becomes of SQL of a file's own on one of our tables that would run on the
    // writes or reads of its rows: an index that is not ours, a CHECK, a default worked
    // out by an expression, a computed field.
    enum class FileSql {
        Refused, // error 321 wherever the file is opened (a file that programs write in place)
        LeftOut, // the working copy is made without it, and so is every file saved from it
    };

    // The schema of made, a database that our own code has just created for the kind of file.
    explicit OwnSchema(const ConnectionPtr &made, FileSql fileSql = FileSql::Refused);

    // Columns of ours that our code fills with numbers only (or leaves Null), so that a
    // value of another type in one is damage.
    void keepNumbersIn(const QString &table, const QStringList &columns);
    // The number columns of made's table by their declared types.
    static QStringList numberColumns(const ConnectionPtr &made, const QString &table);

    // Reads outside input: raises error 321 naming path when file holds a view, a trigger
    // that is not one of ours word for word, something other than a plain table under the
    // name of one of our tables, SQL of its own on one of our tables (as FileSql names
    // it), or a value of another type in a number column of ours. Tables of its own, and
    // indexes on them, are tolerated. Nothing of the file's runs meanwhile.
    void check(const ConnectionPtr &file, const QString &path) const;

    // Reads outside input: holds copy, the working copy of an outside file, against our
    // schema as check does, except where SQL of the file's is left out (FileSql::LeftOut):
    // - every index that is not one of ours word for word is dropped;
    // - each table of ours that holds every field of ours, but is not our definition
    //   (laid out in any way) with none or more plain fields added by ALTER TABLE, is
    //   made again from our definition; a further field of the file's is kept without
    //   constraint or default, and a computed one left out;
    // - any other table that carries a CHECK, a default worked out by an expression or a
    //   computed field is made again of its stored fields, with their types and its key.
    // The rows are copied across; a row that our definition cannot hold is error 321. A
    // file our code wrote or upgraded is left as it is.
    void prepareCopy(const ConnectionPtr &copy, const QString &path) const;

    // Whether name (without regard to case) is one of our tables.
    bool holdsTable(const QString &name) const { return m_tables.contains(name.toLower()); }

private:
    // What every file is held against: views, triggers, the kind of our tables.
    void checkItems(const ConnectionPtr &file, const QString &path) const;
    void checkNumbers(const ConnectionPtr &file, const QString &path) const;
    // Raises 321 for SQL of file's own on one of our tables.
    void refuseFileSql(const ConnectionPtr &file, const QString &path) const;
    void leaveOutForeignIndexes(const ConnectionPtr &copy) const;
    void leaveOutFileSql(const ConnectionPtr &copy, const QString &path) const;

    struct Table {
        QString name, sql;  // as made
        QStringList fields; // in order
        // The words of its definition before and after the place where SQLite writes a
        // field added to it.
        QStringList wordsBeforeAdded, wordsAfterAdded;
        QStringList dependent; // our indexes and triggers on it, as made, in order
    };
    // Whether file's table stored, made by sql, is ours, laid out in any way, with none or
    // more plain fields (a name and a type, nothing more) added where SQLite's ALTER TABLE
    // ADD COLUMN writes them: such a table runs nothing of the file's.
    static bool holdsOursWithPlainFields(const ConnectionPtr &file, const Table &ours, const QString &stored,
                                         const QString &sql);
    FileSql m_fileSql;
    QHash<QString, QString> m_triggers;          // by folded name: the SQL, blanks simplified
    QHash<QString, QString> m_indexes;           // the same
    QHash<QString, Table> m_tables;              // by folded name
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
