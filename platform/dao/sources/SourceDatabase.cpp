/*
 * Opens a file or folder as a database and walks the records of its tables. OpenSourceDatabase
 * picks the reader from the connect text and wraps its catalog in a cache, which the database asks
 * for tables after a range check. A recordset holds its own pointer to the table, which Close()
 * does not drop. Copies of a recordset and the fields taken from it share one SourceCursor, so a
 * move through one of them changes what the others read.
 */
#include "platform/dao/sources/SourceDatabase.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/sources/DbfSource.h"
#include "platform/dao/sources/ExternalSource.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/dao/sources/SourceFiles.h"
#include "platform/dao/sources/SourceTable.h"
#include "platform/dao/sources/TextSource.h"

#include <QHash>

namespace dao {

namespace {

// The tables a database has read so far, so that listing a table's fields and then
// opening it reads the file once.
class CachingCatalog : public SourceCatalog {
public:
    // The names must come from m_inner, as the parameter has been moved from by then; this works
    // because m_inner is declared first.
    explicit CachingCatalog(std::shared_ptr<SourceCatalog> inner)
        : m_inner(std::move(inner)), m_names(m_inner->tableNames()) {}

    QStringList tableNames() const override { return m_names; }
    std::shared_ptr<const SourceTable> openTable(int index) const override {
        // Looking the index up creates an empty entry. If the inner catalog raises, the entry
        // stays empty and the next call tries the file again.
        std::shared_ptr<const SourceTable> &table = m_tables[index];
        if (!table)
            table = m_inner->openTable(index);
        return table;
    }

private:
    std::shared_ptr<SourceCatalog> m_inner;
    QStringList m_names;
    mutable QHash<int, std::shared_ptr<const SourceTable>> m_tables;
};

} // namespace

QByteArray oemCodePageFor(const QString &language) {
    return language.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ? "CP932" : "CP850";
}

SourceKind sourceKindOf(const QString &connect) {
    // The first word before the first semicolon decides: "Excel 8.0;" becomes "excel 8.0", then
    // "excel". The version after it is not looked at, and text that is empty or starts with a
    // semicolon means Access.
    const QString driver = connect.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (driver.isEmpty())
        return SourceKind::Access;
    const QString family = driver.section(QLatin1Char(' '), 0, 0);
    if (family == QLatin1String("text"))
        return SourceKind::Text;
    if (family == QLatin1String("excel"))
        return SourceKind::Excel;
    if (family == QLatin1String("dbase") || family == QLatin1String("foxpro"))
        return SourceKind::XBase;
    raiseUnknownSourceType(connect);
}

SourceDatabase OpenSourceDatabase(const QString &name, const QString &connect, const SourceOptions &options) {
    SourceDatabase db;
    db.m_kind = sourceKindOf(connect);
    db.m_connect = connect;
    db.m_name = sourcePath(name);
    std::shared_ptr<SourceCatalog> inner;
    switch (db.m_kind) {
    case SourceKind::Text:
        inner = openTextFolder(name, options);
        break;
    case SourceKind::XBase:
        inner = openDbfFolder(name, options);
        break;
    case SourceKind::Access:
        inner = openAccessFile(db.m_name);
        break;
    case SourceKind::Excel:
        inner = openExcelFile(db.m_name);
        break;
    }
    db.m_catalog = std::make_shared<CachingCatalog>(std::move(inner));
    return db;
}

// Dropping the catalog is what makes the database closed; its name, connect text and kind stay
// readable. A copy of the database has its own pointer and stays open.
void SourceDatabase::Close() {
    m_catalog.reset();
}

std::shared_ptr<SourceCatalog> SourceDatabase::catalog() const {
    if (!m_catalog)
        raiseJet(jetObjectClosed);
    return m_catalog;
}

int SourceDatabase::TableCount() const {
    return static_cast<int>(catalog()->tableNames().size());
}

QString SourceDatabase::TableName(int index) const {
    const QStringList names = catalog()->tableNames();
    if (index < 0 || index >= names.size())
        raiseJet(jetItemNotFound);
    return names[index];
}

int SourceDatabase::FindTable(const QString &name) const {
    const QStringList names = catalog()->tableNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The check has to come before the cache, which would otherwise make an entry for an index that no
// table has.
std::shared_ptr<const SourceTable> SourceDatabase::table(int index) const {
    TableName(index); // range check
    return catalog()->openTable(index);
}

SourceTableDef SourceDatabase::TableDef(int index) const {
    const std::shared_ptr<const SourceTable> t = table(index);
    return {TableName(index), t->fields(), t->recordCount()};
}

SourceRecordset SourceDatabase::OpenRecordset(int index) const {
    return {TableName(index), table(index)};
}

SourceRecordset SourceDatabase::OpenRecordset(const QString &name) const {
    const int index = FindTable(name);
    if (index < 0)
        raiseNoSuchSourceTable(name);
    return OpenRecordset(index);
}

// The position in a table and the values of the current record, shared by a recordset,
// its copies and its fields.
struct SourceCursor {
    QString name;
    std::shared_ptr<const SourceTable> table;
    int position = 0;
    QVariantList values;
    bool loaded = false; // false while the current record failed to read

    bool atEnd() const { return position >= table->recordCount(); }
    // The flag turns true only after readRecord returns, so a failed read is tried again by
    // current(). At the end there is nothing to read, and the empty values count as loaded.
    void read() {
        loaded = false;
        values.clear();
        if (!atEnd())
            table->readRecord(position, values);
        loaded = true;
    }
    // The current record's values; a record that failed to read raises its error again
    // instead of reading as Nulls.
    const QVariantList &current() {
        if (!loaded)
            read();
        return values;
    }
};

SourceRecordset::SourceRecordset(const QString &name, std::shared_ptr<const SourceTable> table)
    : m_cursor(std::make_shared<SourceCursor>(SourceCursor{name, std::move(table), 0, {}, false})) {
    // Reads the first record at once, so damage there raises while the recordset is being opened.
    // An empty table opens at its end without an error.
    m_cursor->read();
}

SourceCursor &SourceRecordset::cursor() const {
    if (!m_cursor)
        raiseJet(jetObjectClosed);
    return *m_cursor;
}

QString SourceRecordset::Name() const {
    return cursor().name;
}

int SourceRecordset::RecordCount() const {
    return cursor().table->recordCount();
}

bool SourceRecordset::Eof() const {
    return cursor().atEnd();
}

// On an empty table this leaves the recordset at its end and raises nothing.
void SourceRecordset::MoveFirst() {
    cursor().position = 0;
    cursor().read();
}

void SourceRecordset::MoveNext() {
    if (Eof())
        raiseJet(jetNoCurrentRecord);
    // The position moves before the read, so a caller can get past a damaged record: if reading
    // record 5 raises, the position is already 5 and the next call goes on to 6. With three
    // records the positions run 0, 1, 2 and then 3, the end, from where another call raises.
    ++cursor().position;
    cursor().read();
}

int SourceRecordset::AbsolutePosition() const {
    return Eof() ? -1 : cursor().position;
}

int SourceRecordset::FieldCount() const {
    return static_cast<int>(cursor().table->fields().size());
}

int SourceRecordset::fieldIndex(const QString &name) const {
    const QList<SourceFieldDef> &fields = cursor().table->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The field keeps the cursor and an index, not a value, so one fetched before a loop follows each
// move. Fields can be taken at the end too, as only the index is checked.
SourceField SourceRecordset::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        raiseJet(jetItemNotFound);
    return {m_cursor, index};
}

SourceField SourceRecordset::Fields(const QString &name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        raiseJet(jetItemNotFound);
    return {m_cursor, index};
}

// Name and type come from the table's definition, so they can be read without a current record,
// even in an empty table.
QString SourceField::Name() const {
    return m_cursor->table->fields()[m_index].Name;
}

int SourceField::Type() const {
    return m_cursor->table->fields()[m_index].Type;
}

QVariant SourceField::Value() const {
    // Needed because the values are empty at the end, where value() would return an invalid
    // QVariant that looks like a Null field.
    if (m_cursor->atEnd())
        raiseJet(jetNoCurrentRecord);
    return m_cursor->current().value(m_index);
}

} // namespace dao
