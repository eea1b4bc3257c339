/*
 * Keeps a recordset in one of two forms: a list of rowids whose records are read from the table
 * when needed, or a copy of the values of each row. The open functions choose the form and fill a
 * RecordsetData, which the Recordset and its Fields share, so a Field reads whatever record is
 * current. A change goes from AddNew or Edit into a buffer, through the Fields, and reaches the
 * table in Update; moving or finding before that drops it. Positions run from -1, before the first
 * record, to the count, after the last, and currentDeleted marks the gap that Delete leaves.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/RecordsetData.h"
#include "platform/dao/SqlText.h"

#include <QSet>
#include <sqlite3.h>

namespace dao {

// ---- opening ---------------------------------------------------------------------------

void RecordsetData::loadKeys() {
    // The rowid closes the ordering, so records with equal index values keep a fixed order. With
    // an index on Name the order is Name COLLATE NOCASE, rowid; with no index it is the rowid
    // alone.
    QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY ").arg(quoteName(table));
    for (const QString &c : indexColumns)
        sql += quoteName(c) + QStringLiteral(" COLLATE NOCASE, ");
    sql += QStringLiteral("rowid");
    Statement q(conn, sql);
    keys.clear();
    while (q.step())
        keys.append(q.int64(0));
    // The hash of positions describes the old order of the keys and has to be built again before
    // it is used.
    cacheValid = false;
    positionsValid = false;
}

// Loads the rowids and leaves the fields to be read record by record. An append-only recordset
// skips even that: it starts with no records and no current position, however full the table is,
// and opening it does not scan the table.
std::shared_ptr<RecordsetData> openTableData(const ConnectionPtr &conn, const QString &storedTable,
                                             bool appendOnly) {
    auto d = std::make_shared<RecordsetData>();
    d->conn = conn;
    d->type = dbOpenTable;
    d->keyset = true;
    d->updatable = true;
    d->appendOnly = appendOnly;
    d->table = storedTable;
    d->columns = tableColumns(conn, storedTable);
    // A table's fields carry their own column names, so name and origin are the same here. In a
    // query they differ where a field has an alias.
    for (const ColumnInfo &c : d->columns)
        d->origins.append(c.name);
    if (!appendOnly)
        d->loadKeys();
    d->pos = d->count() > 0 ? 0 : -1;
    return d;
}

// A query can be edited like its table when every field is a plain column of one table
// and nothing groups, joins or merges rows.
static bool singleTableShape(const QList<SqlToken> &tokens, int *fromToken) {
    // These words refuse the query at whatever depth they stand, so a JOIN inside a subquery of
    // the WHERE clause also makes it a copy.
    static const QStringList refused = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"),
                                        QStringLiteral("UNION"),    QStringLiteral("INTERSECT"),
                                        QStringLiteral("EXCEPT"),   QStringLiteral("JOIN"),
                                        QStringLiteral("HAVING"),   QStringLiteral("WITH")};
    *fromToken = -1;
    bool first = true;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        if (t.kind != SqlToken::Word)
            continue;
        // The first word has to be SELECT; spaces and comments before it are passed over with the
        // other tokens that are not words.
        if (first && t.text.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
            return false;
        first = false;
        for (const QString &word : refused) {
            if (t.text.compare(word, Qt::CaseInsensitive) == 0)
                return false;
        }
        // Depth 0 keeps out a FROM inside parentheses. The first one outside them ends the field
        // list, which is where the rowid is added.
        if (*fromToken < 0 && t.depth == 0 && t.text.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0)
            *fromToken = i;
    }
    return *fromToken > 0;
}

// The query with each row's identifier added after its fields; empty when the query
// cannot be edited like its table.
static QString keysetQuery(const QString &sql) {
    // Rebuilds the text from its tokens: SELECT a FROM t WHERE b = 1 becomes SELECT a , rowid AS
    // kv_rowid_ FROM t WHERE b = 1. The fields keep their numbers and the rowid comes after them,
    // at index n.
    const QList<SqlToken> tokens = scanSql(sql, false);
    int from = -1;
    QString keySql;
    if (singleTableShape(tokens, &from)) {
        for (int i = 0; i < tokens.size(); ++i) {
            if (i == from)
                keySql += QStringLiteral(", rowid AS kv_rowid_ ");
            keySql += tokens[i].text;
        }
    }
    return keySql;
}

// A query of one table's plain columns: the query of its row identifiers and its fields
// with the table's column behind each.
static bool keysetShape(const ConnectionPtr &conn, Statement &probe, const QString &sql, QueryShape &shape) {
    const int n = probe.columnCount();
    if (n == 0)
        return false;
    // SQLite names no table for a computed field, so one count(*) or a + b among the fields is
    // enough to make the query a copy, as are fields from two tables.
    const QString table = probe.columnTable(0);
    for (int i = 0; i < n; ++i) {
        if (table.isEmpty() || probe.columnTable(i) != table)
            return false;
    }
    const QString keySql = keysetQuery(sql);
    if (keySql.isEmpty())
        return false;
    // The key query is compiled here but not run. This also catches two tables listed with a
    // comma, which the list of refused words does not: a bare rowid belongs to neither, and the
    // statement fails to compile.
    try {
        const Statement keyQuery(conn, keySql);
        if (keyQuery.columnCount() != n + 1 || keyQuery.columnTable(n) != table)
            return false;
    } catch (const std::exception &) {
        return false; // a view, or a name that rowid would not reach: read as a copy
    }
    // SQLite gives each field's column under the name the table declares.
    const QList<ColumnInfo> tableCols = tableColumns(conn, table);
    QHash<QString, int> byName;
    for (int c = 0; c < tableCols.size(); ++c)
        byName.insert(tableCols[c].name, c);
    for (int i = 0; i < n; ++i) {
        const QString origin = probe.columnOrigin(i);
        const int c = byName.value(origin, -1);
        // A field whose origin is not among the table's columns, as a selected rowid can be, keeps
        // a default ColumnInfo.
        ColumnInfo info = c >= 0 ? tableCols[c] : ColumnInfo{};
        // The alias is the name callers use, while the origin is the column that is read and
        // written. For SELECT nm AS Name the field is Name and an UPDATE sets nm.
        info.name = probe.columnName(i);
        shape.columns.append(info);
        shape.origins.append(origin);
    }
    shape.keySql = keySql;
    shape.table = table;
    return true;
}

// Describes a query that is read as a copy. SQLite knows a declared type for plain columns but not
// for expressions, so a computed field passes typeFromDeclared an empty declaration.
static void copyShape(Statement &probe, QueryShape &shape) {
    const int n = probe.columnCount();
    for (int i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = probe.columnName(i);
        c.type = typeFromDeclared(probe.columnDeclType(i), &c.size);
        shape.columns.append(c);
        shape.origins.append(probe.columnOrigin(i));
    }
}

// The shape of a query's recordset: found from its statement once per text while the
// schema stays the same, since programs run the same lookups by the thousand.
static QueryShape queryShape(const ConnectionPtr &conn, const QString &sql, bool keysetWanted) {
    // A negative version means that shapes cannot be kept: the lookup is skipped, what was stored
    // is cleared and the new shape is not added.
    const bool current = conn->schemaVersion() >= 0;
    // One text can have two shapes, with keys for a dynaset and without for a snapshot, so each
    // kind has its own store.
    QHash<QString, QueryShape> &known = keysetWanted ? conn->keysetShapes : conn->copyShapes;
    if (current) {
        const auto it = known.constFind(sql);
        if (it != known.constEnd())
            return *it;
    }
    QueryShape shape;
    Statement probe(conn, sql);
    if (!keysetWanted || !keysetShape(conn, probe, sql, shape)) {
        shape = QueryShape{};
        copyShape(probe, shape);
    }
    constexpr qsizetype kKept = 512;
    // The store is emptied as a whole when full: the 513th text clears the 512 before it and is
    // then the one entry.
    if (known.size() >= kKept || !current)
        known.clear();
    if (current)
        known.insert(sql, shape);
    return shape;
}

// Runs the query once and keeps either its rowids or its rows. A snapshot is copied even when its
// query could be edited; other types try for keys first and fall back to a copy. The values are
// bound again for the run, as the shape depends on the text alone.
std::shared_ptr<RecordsetData> openQueryData(const ConnectionPtr &conn, const QString &sql, int type,
                                             const QVariantList &values) {
    if (type == dbOpenTable)
        raiseJet(jetInvalidOperation);
    auto d = std::make_shared<RecordsetData>();
    d->conn = conn;
    d->type = type == dbOpenDefault ? dbOpenDynaset : type;
    const QueryShape shape = queryShape(conn, sql, type != dbOpenSnapshot);
    d->columns = shape.columns;
    d->origins = shape.origins;
    const int n = int(shape.columns.size());
    if (!shape.keySql.isEmpty()) {
        Statement keyQuery(conn, shape.keySql);
        keyQuery.bindAll(values);
        while (keyQuery.step()) {
            if (d->keys.isEmpty()) {
                // The first record is the one read next; its values come with the keys.
                d->cache.resize(n);
                for (int i = 0; i < n; ++i)
                    d->cache[i] = keyQuery.value(i);
                d->cachedKey = keyQuery.int64(n);
                d->cacheValid = true;
            }
            d->keys.append(keyQuery.int64(n));
        }
        d->keyset = true;
        d->updatable = true;
        d->table = shape.table;
    } else {
        Statement probe(conn, sql);
        probe.bindAll(values);
        while (probe.step()) {
            QVector<QVariant> row(n);
            // A copy converts its values here, once, by the column's type. Values read by key stay
            // as stored until fieldValue converts them.
            for (int i = 0; i < n; ++i)
                row[i] = probe.value(i, d->columns[i].type);
            d->rows.append(row);
        }
    }
    d->pos = d->count() > 0 ? 0 : -1;
    return d;
}

// Finds a record by its bookmark, -1 when it is not in the recordset. In a copy the key is the
// row's index itself. Among fewer than 64 rowids a plain search is used; beyond that a hash is
// built on first need and again after positionsValid has been cleared, so code that changes keys
// has to clear that flag.
int RecordsetData::positionOf(qint64 key) {
    if (!keyset)
        return key >= 0 && key < count() ? int(key) : -1;
    if (keys.size() < 64)
        return int(keys.indexOf(key));
    if (!positionsValid) {
        positions.clear();
        positions.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            positions.insert(keys[i], i);
        positionsValid = true;
    }
    return positions.value(key, -1);
}

// ---- the current record ----------------------------------------------------------------

void RecordsetData::checkOpen() const {
    if (!open || !conn->isOpen())
        raiseJet(jetObjectClosed);
}

// The result refers to the row in the copy or to the single cached record, so it must be used
// before another record is read into the cache. The cache is matched by rowid, not by position,
// and so still serves a record whose place has changed.
const QVector<QVariant> &RecordsetData::current() {
    checkOpen();
    if (!hasCurrent())
        raiseJet(currentDeleted ? jetRecordDeleted : jetNoCurrentRecord);
    if (!keyset)
        return rows[pos];
    const qint64 key = keys[pos];
    if (cacheValid && cachedKey == key)
        return cache;
    // The statement is made for the first record read this way and kept; later records just bind
    // another rowid.
    if (!fetch) {
        QStringList names;
        for (const QString &o : origins)
            names.append(quoteName(o));
        fetch = std::make_unique<Statement>(
            conn,
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(names.join(','), quoteName(table)));
    }
    fetch->bind(1, key);
    if (!fetch->step()) {
        // The reset comes before the error, as the statement is kept and has to be ready for the
        // next record.
        fetch->reset();
        raiseJet(jetRecordDeleted); // another program deleted it since the recordset opened
    }
    cache.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        cache[i] = fetch->value(i); // as stored; converted when a field is read
    // Ends the read. A statement left standing on its row would keep SQLite's read transaction
    // open.
    fetch->reset();
    cachedKey = key;
    cacheValid = true;
    return cache;
}

// During AddNew or Edit the fields show the buffer, which holds changes not yet saved. Otherwise
// the value comes from the current record, and is converted here just for a keyset, since a copy
// was converted when it was filled.
QVariant RecordsetData::fieldValue(int i) {
    checkOpen();
    if (editMode != dbEditNone)
        return buffer[i];
    const QVariant &value = current()[i];
    return keyset ? fromStorage(value, columns[i].type) : value;
}

// Forgets the pending change without touching the table, which is written in Update. A counter
// that AddNew reserved in sqlite_sequence is not given back.
void RecordsetData::cancelEdit() {
    editMode = dbEditNone;
    buffer.clear();
    dirty.clear();
    chunked.clear();
}

// The common entry of the Recordset methods: it raises for a recordset without data, one that was
// closed, or one whose connection is closed. isOpen makes the same tests without raising.
RecordsetData &Recordset::data() const {
    if (!m_data)
        raiseJet(jetObjectClosed);
    m_data->checkOpen();
    return *m_data;
}

// ---- Field -----------------------------------------------------------------------------

QString Field::Name() const {
    // Name, Type, Size and isCounter read the column list, which Close leaves in place, so they
    // still answer for a closed recordset. Value and setValue check that it is open.
    return m_data->columns[m_index].name;
}
int Field::Type() const {
    return m_data->columns[m_index].type;
}
int Field::Size() const {
    return m_data->columns[m_index].size;
}
bool Field::isCounter() const {
    return m_data->columns[m_index].counter;
}
QVariant Field::Value() const {
    return m_data->fieldValue(m_index);
}

// Changes the buffer and nothing else, so AddNew or Edit must come first. The conversion runs
// before the field is marked dirty: a value that toColumn refuses leaves the field as it was and
// out of the Update.
void Field::setValue(const QVariant &value) {
    RecordsetData &d = *m_data;
    d.checkOpen();
    if (d.editMode == dbEditNone)
        raiseJet(jetUpdateWithoutEdit);
    const ColumnInfo &column = d.columns[m_index];
    if (column.counter)
        raiseJet(jetFieldNotUpdatable, column.name);
    d.buffer[m_index] = toColumn(value, column);
    d.dirty[m_index] = true;
}

// The first chunk of an edit replaces the field's value and later ones are added to it: over a
// stored "old", the chunks "ab" and "cd" give "abcd". A memo collects text decoded from UTF-8, the
// other types collect bytes.
void Field::AppendChunk(const QByteArray &bytes) {
    RecordsetData &d = *m_data;
    d.checkOpen();
    if (d.editMode == dbEditNone)
        raiseJet(jetUpdateWithoutEdit);
    const int type = d.columns[m_index].type;
    if (type != dbLongBinary && type != dbBinary && type != dbMemo && type != 0)
        raiseJet(jetConversion);
    QVariant &value = d.buffer[m_index];
    if (type == dbMemo)
        value = (d.chunked[m_index] ? value.toString() : QString()) + QString::fromUtf8(bytes);
    else
        value = (d.chunked[m_index] ? value.toByteArray() : QByteArray()) + bytes;
    d.chunked[m_index] = true;
    d.dirty[m_index] = true;
}

// Text is measured and cut as UTF-8, so "é" counts as two bytes in GetChunk and FieldSize.
static QByteArray bytesOf(const QVariant &value) {
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
}

// A range past the end is cut short: of 10 bytes, 4 from offset 8 gives 2, and from offset 10 an
// empty array. A null field gives an empty array too, so a caller reading piece by piece can stop
// at the first empty one.
QByteArray Field::GetChunk(qint64 offset, qint64 bytes) const {
    if (offset < 0 || bytes < 0)
        raiseJet(jetInvalidArgument);
    const QVariant value = Value();
    return value.isValid() ? bytesOf(value).mid(offset, bytes) : QByteArray();
}

qint64 Field::FieldSize() const {
    const QVariant value = Value();
    return value.isValid() ? bytesOf(value).size() : 0;
}

// ---- Recordset -------------------------------------------------------------------------

bool Recordset::isOpen() const {
    return m_data && m_data->open && m_data->conn->isOpen();
}

// Drops the kept statements and the records but leaves the columns. lastInsert points at a
// statement that inserts owns, so it is cleared before them. A second Close raises, as data()
// finds the recordset closed.
void Recordset::Close() {
    RecordsetData &d = data();
    d.open = false;
    d.fetch.reset();
    d.lastInsert = nullptr;
    d.inserts.clear();
    d.keys.clear();
    d.rows.clear();
}

int Recordset::Type() const {
    return data().type;
}
bool Recordset::Updatable() const {
    return data().updatable && !data().conn->readOnly();
}
QString Recordset::tableName() const {
    return data().keyset ? data().table : QString();
}

// With no records both Eof and Bof are true. Right after a Delete both are false, even when the
// last record went, until the next move settles the position.
bool Recordset::Eof() const {
    const RecordsetData &d = data();
    return !d.currentDeleted && (d.pos >= d.count() || d.count() == 0);
}

bool Recordset::Bof() const {
    const RecordsetData &d = data();
    return !d.currentDeleted && (d.pos < 0 || d.count() == 0);
}

// The moves, the finds that match and Seek set the position through here, so a change not saved
// with Update is lost without an error.
static void moveTo(RecordsetData &d, int pos) {
    d.cancelEdit();
    d.currentDeleted = false;
    d.pos = pos;
}

void Recordset::MoveFirst() {
    RecordsetData &d = data();
    if (d.count() == 0)
        raiseJet(jetNoCurrentRecord);
    moveTo(d, 0);
}

void Recordset::MoveLast() {
    RecordsetData &d = data();
    if (d.count() == 0)
        raiseJet(jetNoCurrentRecord);
    moveTo(d, d.count() - 1);
}

void Recordset::MoveNext() {
    RecordsetData &d = data();
    if (Eof())
        raiseJet(jetNoCurrentRecord);
    // After a Delete the following record has already moved into the deleted one's place.
    const int next = d.currentDeleted ? d.pos : d.pos + 1;
    // From the last of 3 records this goes from 2 to 3, which is Eof, and one more call raises.
    // When the last record was just deleted, its position already equals the new count.
    moveTo(d, std::min(next, d.count()));
}

void Recordset::MovePrevious() {
    RecordsetData &d = data();
    if (Bof())
        raiseJet(jetNoCurrentRecord);
    // After a Delete the record before the gap is still at pos - 1, so the deleted case needs no
    // test here. From position 0 the result is -1, which is Bof.
    moveTo(d, std::max(d.pos - 1, -1));
}

int Recordset::RecordCount() const {
    return data().count();
}
int Recordset::AbsolutePosition() const {
    return data().hasCurrent() ? data().pos : -1;
}

// In a keyset the bookmark is the rowid, which stays good when setIndex reorders the records or
// others are deleted. In a copy it is the row's index.
qint64 Recordset::Bookmark() const {
    RecordsetData &d = data();
    if (!d.hasCurrent())
        raiseJet(d.currentDeleted ? jetRecordDeleted : jetNoCurrentRecord);
    return d.keyset ? d.keys[d.pos] : d.pos;
}

void Recordset::setBookmark(qint64 bookmark) {
    RecordsetData &d = data();
    // The record is looked up before anything changes, so a bad bookmark leaves the position and a
    // pending edit alone.
    const int pos = d.positionOf(bookmark);
    if (pos < 0)
        raiseJet(jetInvalidBookmark);
    moveTo(d, pos);
}

// Gives the rowid of the record last added or updated, in the form setBookmark takes. Update
// itself does not move to an added record.
qint64 Recordset::LastModified() const {
    RecordsetData &d = data();
    if (d.lastModified < 0)
        raiseJet(jetNoCurrentRecord);
    return d.lastModified;
}

int Recordset::FieldCount() const {
    return int(data().columns.size());
}

Field Recordset::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        raiseJet(jetItemNotFound);
    return Field(m_data, index);
}

// The first field of that name without regard to case; -1 when none. Names of another
// length never match, as case is folded a character at a time.
static int fieldNamed(const RecordsetData &d, const QString &name) {
    for (int i = 0; i < d.columns.size(); ++i) {
        const QString &column = d.columns[i].name;
        // Most callers spell a name as the table does: a plain compare finds it first.
        if (column.size() == name.size() &&
            (column == name || column.compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

Field Recordset::Fields(const QString &name) const {
    const int i = fieldNamed(data(), name);
    if (i < 0)
        raiseJet(jetItemNotFound);
    return Field(m_data, i);
}

bool Recordset::hasField(const QString &name) const {
    return fieldNamed(data(), name) >= 0;
}

// ---- finding ---------------------------------------------------------------------------

void Recordset::find(const QString &criteria, const QVariantList &values, int from, int step) {
    // Walks from the position given, forward with step 1 or backward with -1, to the first record
    // that meets the criteria. A pending edit is dropped even when nothing is found.
    RecordsetData &d = data();
    d.cancelEdit();
    const int n = int(d.columns.size());
    // Without a match the position stays where it was and NoMatch tells the caller.
    auto settle = [&](int pos) {
        if (pos >= 0) {
            moveTo(d, pos);
            d.noMatch = false;
        } else {
            d.noMatch = true;
        }
    };
    if (d.keyset) {
        // The criteria see the recordset's field names over the table's columns.
        QStringList fields;
        for (int i = 0; i < n; ++i)
            fields.append(QStringLiteral("%1 COLLATE NOCASE AS %2")
                              .arg(quoteName(d.origins[i]), quoteName(d.columns[i].name)));
        // The inner query gives the columns their field names, so the criteria can use them. For a
        // field Name over column nm, Name = 'abc' runs against nm COLLATE NOCASE AS Name and also
        // finds ABC. The parentheses keep an OR in the criteria together.
        Statement q(d.conn,
                    QStringLiteral("SELECT kv_rowid_ FROM (SELECT rowid AS kv_rowid_, %1 FROM %2) WHERE (%3)")
                        .arg(fields.join(','), quoteName(d.table), criteria));
        q.bindAll(values);
        QSet<qint64> matches;
        while (q.step())
            matches.insert(q.int64(0));
        // The query above looks at the whole table, in no set order. Walking the keys brings back
        // the recordset's order and leaves out matching rows that are not in it.
        for (int i = from; i >= 0 && i < d.count(); i += step) {
            if (matches.contains(d.keys[i]))
                return settle(i);
        }
        return settle(-1);
    }
    // A copy of rows: each row's values are handed to the condition as one row of fields.
    QStringList fields;
    for (int i = 0; i < n; ++i)
        fields.append(
            QStringLiteral("?%1 COLLATE NOCASE AS %2").arg(i + 1).arg(quoteName(d.columns[i].name)));
    Statement q(d.conn,
                QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)").arg(fields.join(','), criteria));
    for (int i = from; i >= 0 && i < d.count(); i += step) {
        q.bindAll(QVariantList(d.rows[i].cbegin(), d.rows[i].cend()));
        // The row's values take parameters 1 to n, and a plain ? in the criteria is numbered on
        // from there: with 3 fields the first one is 4.
        q.bindAll(values, n + 1);
        const bool match = q.step();
        // SQLite refuses to bind to a statement that stands on a row, so it is reset before the
        // next record's values.
        q.reset();
        if (match)
            return settle(i);
    }
    settle(-1);
}

void Recordset::FindFirst(const QString &criteria, const QVariantList &values) {
    find(criteria, values, 0, 1);
}
void Recordset::FindLast(const QString &criteria, const QVariantList &values) {
    find(criteria, values, RecordCount() - 1, -1);
}
void Recordset::FindNext(const QString &criteria, const QVariantList &values) {
    const RecordsetData &d = data();
    // After a Delete the next record already sits at pos, and starting at pos + 1 would skip it.
    // From Bof, at -1, the search starts at 0.
    find(criteria, values, d.currentDeleted ? d.pos : std::max(d.pos + 1, 0), 1);
}
void Recordset::FindPrevious(const QString &criteria, const QVariantList &values) {
    const RecordsetData &d = data();
    // From Eof the search starts at the last record: with 5 records pos is 5, and it begins at 4.
    find(criteria, values, std::min(d.pos - 1, d.count() - 1), -1);
}
bool Recordset::NoMatch() const {
    return data().noMatch;
}

QString Recordset::Index() const {
    return data().index;
}

void Recordset::setIndex(const QString &index) {
    RecordsetData &d = data();
    // An index orders rows to move through, of which an append-only recordset has none.
    if (d.type != dbOpenTable || d.appendOnly)
        raiseJet(jetNotSupported);
    QStringList columns;
    // The key's columns come from the table's description, since SQLite lists no index for an
    // INTEGER PRIMARY KEY.
    if (index.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
        for (const ColumnInfo &c : d.columns) {
            if (c.primaryKey)
                columns.append(c.name);
        }
    } else {
        Statement list(d.conn, QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
        list.bind(1, d.table);
        QString stored;
        while (list.step()) {
            // The name is matched without regard to case, and the spelling SQLite has stored is
            // what the next query uses.
            if (list.value(0).toString().compare(index, Qt::CaseInsensitive) == 0)
                stored = list.value(0).toString();
        }
        if (!stored.isEmpty()) {
            Statement info(d.conn, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            info.bind(1, stored);
            while (info.step()) {
                // SQLite gives no name for a part of an index that is an expression or the rowid;
                // such a part is left out of the order.
                if (!info.isNull(0))
                    columns.append(info.value(0).toString());
            }
        }
    }
    // Nothing has been changed up to here, so an unknown index leaves the old order and position
    // standing.
    if (columns.isEmpty())
        raiseJet(jetNotAnIndex, index);
    d.index = index;
    d.indexColumns = columns;
    // The kept Seek statements name the columns of the previous index.
    d.seekSql.clear();
    d.loadKeys();
    moveTo(d, d.count() > 0 ? 0 : -1);
    d.noMatch = false;
}

// Finds the record nearest to a key in the order of the current index. The key may be shorter than
// the index and then compares its leading columns.
void Recordset::Seek(const QString &comparison, const QVariantList &key) {
    RecordsetData &d = data();
    if (d.type != dbOpenTable)
        raiseJet(jetNotSupported);
    if (d.indexColumns.isEmpty())
        raiseJet(jetNoCurrentIndex);
    static const QStringList operators = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                          QStringLiteral("<="), QStringLiteral("<")};
    const QString op = comparison.trimmed();
    if (!operators.contains(op) || key.isEmpty() || key.size() > d.indexColumns.size())
        raiseJet(jetInvalidArgument);
    // The text depends on the operator and on the number of key values, so one is kept for each
    // pair of them.
    QString &sql = d.seekSql[{op, int(key.size())}];
    if (sql.isEmpty()) {
        QStringList left, right, order;
        for (int i = 0; i < key.size(); ++i) {
            left.append(quoteName(d.indexColumns[i]) + QStringLiteral(" COLLATE NOCASE"));
            right.append(QStringLiteral("?"));
        }
        // Below a key the nearest record is the largest one, so the order is turned round. With 1,
        // 3 and 5 in the index, < 5 sorts 3 first and finds it, while >= 4 sorts upward and finds
        // 5.
        const bool backwards = op.startsWith('<');
        for (const QString &c : d.indexColumns)
            order.append(quoteName(c) + QStringLiteral(" COLLATE NOCASE") + (backwards ? " DESC" : ""));
        order.append(backwards ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
        // The record found is read with its key, so that its fields need no second query.
        QStringList fields;
        for (const QString &o : d.origins)
            fields.append(quoteName(o));
        // Several columns compare as one row value, left to right: for > with the key (1, 9), a
        // record (2, 1) matches because 2 > 1 decides. With = and two values the condition is
        // (a,b) = (?,?).
        sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE (%3) %4 (%5) ORDER BY %6 LIMIT 1")
                  .arg(fields.join(','), quoteName(d.table), left.join(','), op, right.join(','),
                       order.join(','));
    }
    Statement q(d.conn, sql);
    q.bindAll(key);
    d.cancelEdit();
    // The statement reads the table as it is now. A row added by another program since the keys
    // were loaded is found there but has no position, and counts as no match.
    const int pos = q.step() ? d.positionOf(q.int64(0)) : -1;
    if (pos >= 0) {
        d.cache.resize(d.origins.size());
        // The rowid is column 0, so the fields start at 1. They are cached as stored, as current()
        // does.
        for (int i = 0; i < d.origins.size(); ++i)
            d.cache[i] = q.value(i + 1);
        d.cachedKey = q.int64(0);
        d.cacheValid = true;
        moveTo(d, pos);
        d.noMatch = false;
    } else {
        d.noMatch = true;
    }
}

// ---- changes ---------------------------------------------------------------------------

static void checkWritable(RecordsetData &d) {
    if (!d.updatable || d.conn->readOnly())
        raiseJet(jetReadOnly);
}

// The next counter value, reserved at once so that it can be read before the row is saved.
// An AUTOINCREMENT table keeps the reservation in sqlite_sequence, as the engine burns a
// number that an abandoned AddNew took.
static qint64 reserveCounter(RecordsetData &d) {
    Savepoint savepoint(d.conn, "kv_counter");
    Statement ai(d.conn, QStringLiteral("SELECT sql LIKE '%AUTOINCREMENT%' FROM sqlite_master "
                                        "WHERE type = 'table' AND name = ?1"));
    ai.bind(1, d.table);
    const bool autoIncrement = ai.step() && ai.int64(0) != 0;
    ai.reset();
    qint64 next = 0;
    {
        Statement top(d.conn,
                      QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(quoteName(d.table)));
        top.step();
        // This starts from the highest rowid in the table, or 0 when it is empty.
        next = top.int64(0);
    }
    if (autoIncrement) {
        Statement seq(d.conn, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        seq.bind(1, d.table);
        const bool known = seq.step();
        // The larger of the two counts, plus one. With 10 as the highest rowid and 12 in
        // sqlite_sequence the next is 13, as 11 and 12 were handed out before. A table not yet
        // listed there counts from its rowids and gets its entry below.
        next = std::max(next, known ? seq.int64(0) : 0) + 1;
        seq.reset();
        Statement write(d.conn,
                        known ? QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1")
                              : QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES (?1, ?2)"));
        write.run({d.table, next});
    } else {
        // Nothing is stored in this case, so the number is not held: with 10 as the highest rowid,
        // an AddNew that is cancelled and the one after it both get 11.
        ++next;
    }
    savepoint.release();
    return next;
}

// The new record exists just in the buffer until Update, and the current position stays where it
// is, so CancelUpdate returns to the same record.
void Recordset::AddNew() {
    RecordsetData &d = data();
    checkWritable(d);
    d.cancelEdit();
    const int n = int(d.columns.size());
    // Into the room the last row left: a table filled row by row adds thousands.
    d.buffer.resize(n);
    for (int i = 0; i < n; ++i) {
        const ColumnInfo &c = d.columns[i];
        if (c.counter) {
            d.buffer[i] = fromStorage(reserveCounter(d), c.type);
        } else if (!c.defaultSql.isEmpty()) {
            // A new record shows its defaults at once, as the engine's did.
            Statement def(d.conn, QStringLiteral("SELECT %1").arg(c.defaultSql));
            if (def.step())
                d.buffer[i] = def.value(0, c.type);
        }
    }
    // cancelEdit emptied both lists, so the new entries are false. Defaults shown in the buffer
    // are therefore not dirty: the INSERT leaves those columns out and the table fills them in
    // itself.
    d.dirty.resize(n);
    d.chunked.resize(n);
    // Set last, so that an error while reserving a counter or working out a default leaves no edit
    // open.
    d.editMode = dbEditAdd;
}

void Recordset::Edit() {
    RecordsetData &d = data();
    checkWritable(d);
    d.cancelEdit();
    // Raises when there is no current record, before the edit has begun. The values are copied as
    // stored and converted below, because fieldValue returns the buffer without converting it.
    d.buffer = d.current();
    for (int i = 0; i < d.buffer.size(); ++i)
        d.buffer[i] = fromStorage(d.buffer[i], d.columns[i].type);
    // Update finds the row by this key and not by the position.
    d.editKey = d.keys[d.pos];
    d.dirty = QVector<bool>(d.columns.size(), false);
    d.chunked = QVector<bool>(d.columns.size(), false);
    d.editMode = dbEditInProgress;
}

// The INSERT of the columns the row being added writes (its dirty fields and its
// counter), made once for each set of them.
static Statement &insertOf(RecordsetData &d) {
    const int n = int(d.columns.size());
    const auto writes = [&](int i) { return d.dirty.at(i) || d.columns.at(i).counter; };
    // Most rows of a fill set the same fields as the row before. Comparing with that row's set
    // finds its statement without building a key for the lookup.
    bool same = d.lastInsert != nullptr;
    for (int i = 0; same && i < n; ++i)
        same = (d.written.at(i) != 0) == writes(i);
    if (same)
        return *d.lastInsert;
    QByteArray written(n, '\0');
    // One byte for each column is the key of the statement. With a counter first and the third of
    // three columns set it is 1, 0, 1, and the INSERT names the first and third column with two
    // parameters.
    for (int i = 0; i < n; ++i)
        written[i] = writes(i) ? 1 : 0;
    std::shared_ptr<Statement> &insert = d.inserts[written];
    if (!insert) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            if (written[i])
                names.append(quoteName(d.origins.at(i)));
        // SQL has no INSERT with an empty column list, so a row with nothing set and no counter is
        // added with DEFAULT VALUES.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(d.table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoteName(d.table), names.join(','),
                                           QStringList(names.size(), QStringLiteral("?")).join(','));
        insert = std::make_shared<Statement>(d.conn, sql);
    }
    d.written = written;
    // The map owns the statement through a shared pointer, so this address stays good when the map
    // grows.
    d.lastInsert = insert.get();
    return *insert;
}

// Binds text that is ASCII from the recordset's own copy of it, which SQLite reads in
// place; false, binding nothing, for other text. SQLite's own copy of each text of each
// row, made and freed again, cost as much as the rest of binding it.
static bool bindAsciiInPlace(RecordsetData &d, const Statement &insert, int parameter, const QString &text) {
    // Parameters count from 1 and the buffers from 0. Each parameter has a buffer of its own,
    // since the texts of one row must all still be there when the statement runs.
    if (d.texts.size() < parameter)
        d.texts.resize(parameter);
    QByteArray &bytes = d.texts[parameter - 1];
    bytes.resize(text.size());
    const ushort *units = text.utf16();
    char *ascii = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Below 0x80 a UTF-16 unit and its UTF-8 byte have the same value, so copying is the whole
        // conversion. Text such as "é" stops here and is left for the ordinary bind.
        if (units[i] >= 0x80)
            return false;
        ascii[i] = char(units[i]);
    }
    // SQLITE_STATIC makes SQLite keep the pointer and not the text, so the buffer must not change
    // until the row has been inserted.
    if (const int rc = sqlite3_bind_text(insert.handle(), parameter, bytes.constData(), int(bytes.size()),
                                         SQLITE_STATIC);
        rc != SQLITE_OK)
        insert.connection()->fail(rc);
    return true;
}

// Adds the row being added, its values bound from where the row holds them.
static void insertRow(RecordsetData &d) {
    Statement &insert = insertOf(d);
    try {
        // Parameters count just the columns that are written: with 1, 0, 1 the third column is
        // parameter 2.
        int parameter = 0;
        for (int i = 0; i < d.written.size(); ++i) {
            if (!d.written.at(i))
                continue;
            const QVariant &value = d.buffer.at(i);
            ++parameter;
            if (value.typeId() != QMetaType::QString || value.isNull() ||
                !bindAsciiInPlace(d, insert, parameter, *static_cast<const QString *>(value.constData())))
                insert.bind(parameter, value);
        }
        while (insert.step()) {
        }
    } catch (...) {
        // The statement is kept for later rows, so it is reset before the error goes on.
        insert.reset();
        throw;
    }
    // The next row binds every parameter again: no need to clear them first.
    sqlite3_reset(insert.handle());
    // SQLite keeps one last rowid for the connection, so it is read before another insert can
    // replace it.
    const qint64 key = sqlite3_last_insert_rowid(d.conn->handle());
    if (!d.appendOnly) {
        // The new record goes to the end, whatever the index, until setIndex loads the keys in
        // order again.
        d.keys.append(key);
        d.positionsValid = false;
    }
    d.lastModified = key;
}

void Recordset::Update() {
    RecordsetData &d = data();
    if (d.editMode == dbEditNone)
        raiseJet(jetUpdateWithoutEdit);
    if (d.editMode == dbEditAdd) {
        // When the insert raises, cancelEdit is not reached: the buffer stays, and the caller may
        // correct a field and call Update again, or cancel.
        insertRow(d);
        d.cancelEdit();
        return;
    }
    const int n = int(d.columns.size());
    QStringList names;
    QVariantList values;
    // Just the fields that were set are written, so another program's change to the other columns
    // of the row survives.
    for (int i = 0; i < n; ++i) {
        if (d.dirty[i]) {
            names.append(quoteName(d.origins[i]));
            values.append(d.buffer[i]);
        }
    }
    if (!values.isEmpty()) {
        // The separator carries the assignments: fields a and b give SET a = ?, b = ? WHERE rowid
        // = ?. The key is therefore bound last.
        Statement update(d.conn, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                     .arg(quoteName(d.table), names.join(QStringLiteral(" = ?, "))));
        values.append(d.editKey);
        update.run(values);
        // No row changed means that the record was deleted after Edit read it. The edit is still
        // pending when this raises.
        if (sqlite3_changes(d.conn->handle()) == 0)
            raiseJet(jetRecordDeleted);
    }
    d.lastModified = d.editKey;
    // The next read fetches the row again and so shows what the table really stored.
    d.cacheValid = false;
    d.cancelEdit();
}

void Recordset::CancelUpdate() {
    RecordsetData &d = data();
    if (d.editMode == dbEditNone)
        raiseJet(jetUpdateWithoutEdit);
    d.cancelEdit();
}

// Removes the row and its key but leaves the position on the gap. Deleting position 1 of 3 leaves
// 2 keys with pos still 1, where the former third record now is. currentDeleted makes reads raise
// until the next move, and tells MoveNext and FindNext not to step over that record.
void Recordset::Delete() {
    RecordsetData &d = data();
    checkWritable(d);
    d.cancelEdit();
    if (!d.hasCurrent())
        raiseJet(d.currentDeleted ? jetRecordDeleted : jetNoCurrentRecord);
    Statement del(d.conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteName(d.table)));
    del.run({d.keys[d.pos]});
    d.keys.remove(d.pos);
    d.positionsValid = false;
    d.currentDeleted = true;
    d.cacheValid = false;
}

int Recordset::EditMode() const {
    return data().editMode;
}

} // namespace dao
