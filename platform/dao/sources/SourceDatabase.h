// SourceDatabase.h - the files a user imports from, opened read-only as the engine's
// installable drivers opened them: a database by name and type specifier, its tables in a
// stable order, and a forward recordset over a table's records.
//
//   connect text                 database name      tables
//   "" (Access)                  the .mdb file      every table of its catalog, system ones too
//   "EXCEL 5.0" ("Excel 8.0;")   the .xls file      the worksheets in order
//   "TEXT;"                      a folder           its .txt, .csv, .tab and .asc files ("list#txt")
//   "dBASE III;", "dBASE IV;",   a folder           its .dbf files, named without extension
//   "dBASE 5.0;", "FoxPro 2.0;",
//   "FoxPro 2.5;", "FoxPro 2.6;"
//
// Opening reads only: nothing is written, locked or created beside the files. Names read
// from a file are data; a table is found among the files the folder lists, never by
// building a path from a name.
//
// Errors (vb::VbError with the engine's numbers, the text naming the file and what the
// reader found): 3024 missing file or folder, 3343 a file that is not of the kind the
// type specifier names, 3049 a damaged file (a count, length or offset that the file
// cannot hold; a file the Access or Excel reader stopped on), 3078 no such table,
// 3170 an unknown type specifier, 3051 a file that cannot be read.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace dao {

class SourceCatalog;
class SourceTable;

enum class SourceKind { Access, Text, Excel, XBase };

struct SourceOptions {
    // The code page (an iconv name) of text files that are not UTF-8 and of dBase files
    // whose header names no code page: the OEM code page of the user's language.
    QByteArray oemCodePage = "CP850";
    // Receives a line on what a reader read around (a missing memo file); may be empty.
    std::function<void(const QString &)> log;
};

// The OEM code page of a language of the string tables ("en", "ja").
QByteArray oemCodePageFor(const QString &language);

struct SourceFieldDef {
    QString Name;
    int Type; // DataType: dbText, dbMemo, dbDouble, dbDate, dbBoolean, ...
};

struct SourceTableDef {
    QString Name;
    QList<SourceFieldDef> Fields; // in stored order
    int RecordCount = 0;
};

struct SourceCursor;

// One field of the current record of a recordset (and of its copies, which share the
// position).
class SourceField {
public:
    QString Name() const;
    int Type() const;
    // Null (an invalid QVariant) for an empty value. Texts are QString, numbers double,
    // dates QDateTime, yes/no fields bool. 3021 without a current record.
    QVariant Value() const;
    bool isNull() const { return !Value().isValid(); }

private:
    friend class SourceRecordset;
    SourceField(std::shared_ptr<SourceCursor> cursor, int index)
        : m_cursor(std::move(cursor)), m_index(index) {}
    std::shared_ptr<SourceCursor> m_cursor;
    int m_index;
};

// A forward walk over a table's records, which stay in the order the file holds them.
// Copies share one position, as the engine's recordset objects do.
class SourceRecordset {
public:
    SourceRecordset() = default; // closed

    bool isOpen() const { return m_cursor != nullptr; }
    QString Name() const; // the table's
    int RecordCount() const;
    bool Eof() const;
    void MoveFirst();
    void MoveNext();              // 3021 at the end
    int AbsolutePosition() const; // 0-based, -1 at the end

    int FieldCount() const;
    SourceField Fields(int index) const;           // 3265 out of range
    SourceField Fields(const QString &name) const; // without regard to case; 3265 when missing
    SourceField operator[](const QString &name) const { return Fields(name); }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

private:
    friend class SourceDatabase;
    SourceRecordset(const QString &name, std::shared_ptr<const SourceTable> table);
    SourceCursor &cursor() const;
    int fieldIndex(const QString &name) const;

    std::shared_ptr<SourceCursor> m_cursor;
};

class SourceDatabase {
public:
    SourceDatabase() = default; // closed

    bool isOpen() const { return m_catalog != nullptr; }
    QString Name() const { return m_name; }
    QString Connect() const { return m_connect; }
    SourceKind kind() const { return m_kind; }
    void Close();

    int TableCount() const;
    QString TableName(int index) const; // 3265 out of range
    // The position of the first table whose name equals name without regard to case,
    // -1 when there is none.
    int FindTable(const QString &name) const;
    // Fields and record count; reads the table (3049 when it is damaged).
    SourceTableDef TableDef(int index) const;

    SourceRecordset OpenRecordset(int index) const;
    SourceRecordset OpenRecordset(const QString &name) const; // 3078 when missing

private:
    friend SourceDatabase OpenSourceDatabase(const QString &, const QString &, const SourceOptions &);
    std::shared_ptr<const SourceTable> table(int index) const;
    std::shared_ptr<SourceCatalog> catalog() const;

    QString m_name;
    QString m_connect;
    SourceKind m_kind = SourceKind::Access;
    std::shared_ptr<SourceCatalog> m_catalog;
};

// Opens a database name with a type specifier as the connect text. "\" and "/" are both
// read as folder separators; a folder name may end in one.
SourceDatabase OpenSourceDatabase(const QString &name, const QString &connect,
                                  const SourceOptions &options = {});

// The kind a type specifier names; 3170 for one no reader knows.
SourceKind sourceKindOf(const QString &connect);

} // namespace dao
