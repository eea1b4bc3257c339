// SheetStore.cpp - the working copy of an open sheet and the objects of its rows.
#include "platform/framework/SheetStore.h"

#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"
#include "platform/win/TempFiles.h"

#include <QFile>

#include <sqlite3.h>

namespace kvf::detail {

QString foldName(const QString &name) {
    QString folded = name;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return folded;
}

namespace {

sqlite3 *openWorkingFile(const QString &path) {
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        raiseFramework(errPathFileAccess, QStringLiteral("Cannot open the working copy %1: %2.")
                                              .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // Scratch space: see the header. Exclusive locking keeps other programs out of it.
    exec(db, "PRAGMA journal_mode = MEMORY");
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "PRAGMA locking_mode = EXCLUSIVE");
    exec(db, "PRAGMA cache_size = -32000");
    return db;
}

QByteArray tableSql(const char *pattern, const ObjectTable &t) {
    // Both names are plain identifiers (checked when the table became known).
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("%1"), t.name)
        .replace(QLatin1String("%2"), t.key)
        .toUtf8();
}

SqlStatement &prepared(std::unique_ptr<SqlStatement> &slot, sqlite3 *db, const char *pattern,
                       const ObjectTable &t) {
    if (!slot)
        slot = std::make_unique<SqlStatement>(db, tableSql(pattern, t).constData());
    return *slot;
}

} // namespace

SheetStore::SheetStore(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {
    const auto add = [this](const char *name, const char *key, RecordKind kind) {
        ObjectTable &t = m_tables.emplace_back();
        t.name = QString::fromLatin1(name);
        t.key = QString::fromLatin1(key);
        t.kind = kind;
    };
    add(kDeviceTable, "ChassisID", RecordKind::Device);
    add(kMediaTable, "MediaID", RecordKind::Media);
    add(kAggregateTable, "AggregateID", RecordKind::Aggregate);
    add(kCollectionTable, "CollectionID", RecordKind::Collection);
}

std::unique_ptr<SheetStore> SheetStore::createEmpty() {
    const QString path = win::NewTempFile();
    sqlite3 *db = nullptr;
    try {
        db = openWorkingFile(path);
        exec(db, "BEGIN");
        createSheetTables(db);
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    return std::unique_ptr<SheetStore>(new SheetStore(db, path));
}

std::unique_ptr<SheetStore> SheetStore::copyOf(sqlite3 *source, const QString &sourcePath) {
    const QString path = win::NewTempFile();
    sqlite3 *db = nullptr;
    try {
        db = openWorkingFile(path);
        sqlite3_backup *backup = sqlite3_backup_init(db, "main", source, "main");
        if (!backup)
            raiseSqlite(db, sqlite3_errcode(db), sourcePath);
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            raiseSqlite(source, rc, sourcePath);
        // A truncated or damaged file copies without complaint; the check finds it here,
        // before anything reads half a table.
        SqlStatement check(db, "PRAGMA quick_check(1)");
        if (!check.step() || check.text(0) != QLatin1String("ok"))
            raiseFramework(errNotASheet, QStringLiteral("The design sheet %1 is damaged.").arg(sourcePath));
        exec(db, "BEGIN");
        createSheetTables(db); // tables an older file lacks
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    auto store = std::unique_ptr<SheetStore>(new SheetStore(db, path));
    store->loadForeignTables();
    return store;
}

SheetStore::~SheetStore() {
    close();
}

void SheetStore::close() {
    if (!m_db)
        return;
    if (m_devices)
        m_devices->close();
    for (const RecordPtr &r : std::as_const(m_records))
        r->detach();
    m_records.clear();
    m_statements.clear();
    for (ObjectTable &t : m_tables)
        t.selectState.reset(), t.insertRow.reset(), t.setDeleted.reset(), t.deleteRow.reset(),
            t.liveKeys.reset(), t.liveCount.reset(), t.readExtra.reset(), t.writeExtra.reset();
    sqlite3_close(m_db);
    m_db = nullptr;
    QFile::remove(m_path);
}

void SheetStore::loadForeignTables() {
    SqlStatement q(m_db, "SELECT TableName, KeyField FROM objectTables ORDER BY TableName");
    while (q.step()) {
        const QString name = q.text(0), key = q.text(1);
        if (!isPlainIdentifier(name) || !isPlainIdentifier(key) || isSheetTableName(name))
            raiseFramework(
                errNotASheet,
                QStringLiteral("The design sheet names a table <%1> that it cannot hold.").arg(name));
        ObjectTable &t = m_tables.emplace_back();
        t.name = name;
        t.key = key;
        t.kind = RecordKind::Foreign;
    }
}

void SheetStore::beginWrite() {
    if (!m_inTransaction) {
        exec(m_db, "BEGIN");
        m_inTransaction = true;
    }
    ++m_changes;
}

void SheetStore::commit() {
    if (m_inTransaction) {
        exec(m_db, "COMMIT");
        m_inTransaction = false;
    }
}

qint64 SheetStore::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

DeviceStore &SheetStore::devices() {
    if (!m_db)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet is closed."));
    if (!m_devices)
        m_devices = std::make_shared<DeviceStore>(this);
    return *m_devices;
}

SqlStatement &SheetStore::statement(const char *sql) {
    auto &slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<SqlStatement>(m_db, sql);
    return *slot;
}

ObjectTable &SheetStore::table(RecordKind kind) {
    for (ObjectTable &t : m_tables)
        if (t.kind == kind)
            return t;
    Q_UNREACHABLE();
}

ObjectTable &SheetStore::foreignTable(const QString &name, const QString &keyField) {
    for (ObjectTable &t : m_tables) {
        if (foldName(t.name) != foldName(name))
            continue;
        if (t.kind != RecordKind::Foreign || foldName(t.key) != foldName(keyField))
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("Table %1 exists with another key than %2.").arg(name, keyField));
        return t;
    }
    if (!isPlainIdentifier(name) || !isPlainIdentifier(keyField) || isSheetTableName(name))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("<%1> with key <%2> is not a usable table name.").arg(name, keyField));
    beginWrite();
    createForeignTable(m_db, name, keyField);
    ObjectTable &t = m_tables.emplace_back();
    t.name = name;
    t.key = keyField;
    t.kind = RecordKind::Foreign;
    return t;
}

QList<ObjectTable *> SheetStore::objectTables() {
    QList<ObjectTable *> all;
    for (ObjectTable &t : m_tables)
        all.append(&t);
    return all;
}

std::unique_ptr<FrameworkRecord> SheetStore::makeRecord(ObjectTable &t, qint64 key, DeletionState state) {
    switch (t.kind) {
    case RecordKind::Device:
        return std::unique_ptr<FrameworkRecord>(new FrameworkDevice(this, &t, key, state));
    case RecordKind::Media:
        return std::unique_ptr<FrameworkRecord>(new FrameworkMedia(this, &t, key, state));
    case RecordKind::Aggregate:
        return std::unique_ptr<FrameworkRecord>(new FrameworkAggregate(this, &t, key, state));
    case RecordKind::Collection:
        return std::unique_ptr<FrameworkRecord>(new CollectionRecord(this, &t, key, state));
    case RecordKind::Foreign:
        break;
    }
    return std::unique_ptr<FrameworkRecord>(new FrameworkForeignObject(this, &t, key, state));
}

RecordPtr SheetStore::record(ObjectTable &t, qint64 key) {
    const auto id = qMakePair(static_cast<const ObjectTable *>(&t), key);
    if (const auto it = m_records.constFind(id); it != m_records.constEnd())
        return *it;
    SqlStatement &q = prepared(t.selectState, m_db, "SELECT Deleted FROM \"%1\" WHERE \"%2\" = ?1", t);
    q.bind(1, key);
    const bool found = q.step();
    const bool deleted = found && q.int64(0) != 0;
    q.reset();
    if (!found)
        return nullptr;
    RecordPtr r(makeRecord(t, key, deleted ? DeletionState::Deleted : DeletionState::Live));
    m_records.insert(id, r);
    return r;
}

RecordPtr SheetStore::liveRecord(ObjectTable &t, qint64 key) {
    RecordPtr r = record(t, key);
    return r && !r->isDeleted() ? r : nullptr;
}

RecordPtr SheetStore::createRecord(ObjectTable &t) {
    beginWrite();
    prepared(t.insertRow, m_db, "INSERT INTO \"%1\" DEFAULT VALUES", t).run();
    const qint64 key = lastInsertId();
    RecordPtr r(makeRecord(t, key, DeletionState::Live));
    r->m_complete = true; // a new record has no properties yet
    m_records.insert(qMakePair(static_cast<const ObjectTable *>(&t), key), r);
    return r;
}

QList<qint64> SheetStore::liveKeys(ObjectTable &t) {
    SqlStatement &q =
        prepared(t.liveKeys, m_db, "SELECT \"%2\" FROM \"%1\" WHERE Deleted = 0 ORDER BY \"%2\"", t);
    QList<qint64> keys;
    while (q.step())
        keys.append(q.int64(0));
    q.reset();
    return keys;
}

int SheetStore::liveCount(ObjectTable &t) {
    SqlStatement &q = prepared(t.liveCount, m_db, "SELECT COUNT(*) FROM \"%1\" WHERE Deleted = 0", t);
    q.step();
    const int n = int(q.int64(0));
    q.reset();
    return n;
}

QString SheetStore::readProperty(const ObjectTable &t, qint64 key, const QString &name) {
    SqlStatement &q =
        statement("SELECT Value FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
    q.bind(1, t.name).bind(2, key).bind(3, name);
    const QString value = q.step() ? q.text(0) : QString();
    q.reset();
    return value;
}

QHash<QString, QString> SheetStore::readAllProperties(const ObjectTable &t, qint64 key) {
    SqlStatement &q =
        statement("SELECT Name, Value FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2");
    q.bind(1, t.name).bind(2, key);
    QHash<QString, QString> all;
    while (q.step())
        all.insert(foldName(q.text(0)), q.text(1));
    q.reset();
    return all;
}

void SheetStore::writeProperty(const ObjectTable &t, qint64 key, const QString &name, const QString &value) {
    beginWrite();
    if (value.isEmpty()) {
        SqlStatement &del =
            statement("DELETE FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2 AND Name = ?3");
        del.bind(1, t.name).bind(2, key).bind(3, name).run();
        return;
    }
    SqlStatement &put = statement("INSERT INTO namedProperties (ObjectTable, ObjectID, Name, Value) "
                                  "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET Value = excluded.Value");
    put.bind(1, t.name).bind(2, key).bind(3, name).bind(4, value).run();
}

QString SheetStore::readExtraData(ObjectTable &t, qint64 key) {
    SqlStatement &q = prepared(t.readExtra, m_db, "SELECT ExtraData FROM \"%1\" WHERE \"%2\" = ?1", t);
    q.bind(1, key);
    const QString value = q.step() ? q.text(0) : QString();
    q.reset();
    return value;
}

void SheetStore::writeExtraData(ObjectTable &t, qint64 key, const QString &value) {
    beginWrite();
    prepared(t.writeExtra, m_db, "UPDATE \"%1\" SET ExtraData = ?2 WHERE \"%2\" = ?1", t)
        .bind(1, key)
        .bind(2, value.isNull() ? QStringLiteral("") : value)
        .run();
}

void SheetStore::markDeleted(ObjectTable &t, qint64 key, bool deleted) {
    beginWrite();
    prepared(t.setDeleted, m_db, "UPDATE \"%1\" SET Deleted = ?2 WHERE \"%2\" = ?1", t)
        .bind(1, key)
        .bind(2, qint64(deleted ? 1 : 0))
        .run();
}

void SheetStore::destroy(ObjectTable &t, qint64 key) {
    beginWrite();
    statement("DELETE FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID = ?2")
        .bind(1, t.name)
        .bind(2, key)
        .run();
    statement("DELETE FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID = ?2")
        .bind(1, t.name)
        .bind(2, key)
        .run();
    prepared(t.deleteRow, m_db, "DELETE FROM \"%1\" WHERE \"%2\" = ?1", t).bind(1, key).run();
    m_records.remove(qMakePair(static_cast<const ObjectTable *>(&t), key));
    // The row's triggers removed what hung on it (ports, slots, media ends): read again.
    if (m_devices && (t.kind == RecordKind::Device || t.kind == RecordKind::Media))
        m_devices->forgetCached();
}

void dropDeletedObjects(sqlite3 *db, const QList<ObjectTable *> &tables) {
    for (const ObjectTable *t : tables) {
        const QString deletedKeys =
            QStringLiteral("(SELECT \"%2\" FROM \"%1\" WHERE Deleted <> 0)").arg(t->name, t->key);
        SqlStatement props(
            db, QStringLiteral("DELETE FROM namedProperties WHERE ObjectTable = ?1 AND ObjectID IN %1")
                    .arg(deletedKeys)
                    .toUtf8()
                    .constData());
        props.bind(1, t->name).run();
        SqlStatement files(db,
                           QStringLiteral("DELETE FROM storedFiles WHERE ObjectTable = ?1 AND ObjectID IN %1")
                               .arg(deletedKeys)
                               .toUtf8()
                               .constData());
        files.bind(1, t->name).run();
        exec(db, QStringLiteral("DELETE FROM \"%1\" WHERE Deleted <> 0").arg(t->name).toUtf8().constData());
    }
}

} // namespace kvf::detail
