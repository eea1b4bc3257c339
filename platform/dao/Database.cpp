/*
 * Opens or creates a database file and runs statements, recordsets and transactions on it through
 * one SQLite connection. Methods that need the file fetch it with conn(), which raises 3420 when
 * the database is closed. Recordsets and table definitions are given that same connection, and
 * copies of a Database share it, so closing one closes it for them all. Stored filters are the
 * exception: they run on a separate connection to the same path.
 */
#include "platform/dao/Database.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/RecordsetData.h"
#include "platform/dao/SqlText.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace dao {

Database OpenDatabase(const QString &path, bool exclusive, bool readOnly) {
    Database db;
    db.m_conn = openConnection(path, readOnly);
    db.m_exclusive = exclusive;
    if (exclusive) {
        // Exclusive locking mode keeps the lock that the next transaction takes; a write
        // transaction takes the file for this connection alone.
        Statement(db.m_conn, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")).run();
        try {
            // A read-only connection can't take the write lock, so it begins an ordinary
            // transaction, which locks nothing until the first read.
            Statement(db.m_conn, readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN EXCLUSIVE"))
                .run();
            // Makes SQLite really read the file: this takes the lock that a plain BEGIN put off.
            Statement(db.m_conn, QStringLiteral("SELECT count(*) FROM sqlite_master")).run();
            // Ends the transaction so that a later BeginTrans can start one, as SQLite doesn't
            // nest BEGIN. The exclusive locking mode set above keeps the lock.
            Statement(db.m_conn, QStringLiteral("COMMIT")).run();
        } catch (const vb::VbError &e) {
            // A lock met while opening means the file is in use, so 3050 becomes 3045 with the
            // path; other errors pass unchanged.
            if (e.number() == jetCouldNotLock)
                raiseJet(jetFileInUse, path);
            throw;
        }
    }
    return db;
}

Database OpenWorkingCopy(const QString &path, const QString &original, bool readOnly) {
    Database db;
    db.m_conn = openWorkingCopy(path, original, readOnly);
    return db;
}

Database CreateDatabase(const QString &path) {
    if (QFileInfo::exists(path))
        raiseJet(jetDatabaseExists, path);
    Database db;
    db.m_conn = openConnection(path, false, true);
    return db;
}

bool Database::isOpen() const {
    // Close leaves the pointer set, so both the pointer and the connection's state have to be
    // tested.
    return m_conn && m_conn->isOpen();
}

std::shared_ptr<Connection> Database::conn() const {
    if (!isOpen())
        raiseJet(jetObjectClosed);
    return m_conn;
}

QString Database::Name() const {
    return conn()->path();
}
QString Database::Version() const {
    Statement q(conn(), QStringLiteral("PRAGMA user_version"));
    return QStringLiteral("%1.0").arg(q.step() ? q.int64(0) : 0);
}
bool Database::isReadOnly() const {
    return conn()->readOnly();
}
void Database::Close() {
    if (m_conn)
        m_conn->close();
}

void Database::Execute(const QString &sql, const QVariantList &values) {
    Statement statement(conn(), sql);
    statement.run(values);
    // Reached only when the statement succeeded; after a failure RecordsAffected still gives the
    // earlier count. The transaction methods come through here too and set it again.
    m_affected = m_conn->changes();
}

Recordset Database::OpenRecordset(const QString &source, int type, const QVariantList &values, int options) {
    const auto c = conn();
    // A table's name (its own, or in brackets) opens the table; anything else is a query.
    QString name = source.trimmed();
    // "[Order Details]" becomes "Order Details" for the lookup only; a query is later passed on
    // from source, unstripped.
    if (name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    const QString stored = storedTableName(c, name);
    // Only a table takes rows as they are added; a snapshot takes none.
    const bool appendOnly = (options & dbAppendOnly) != 0;
    if (!stored.isEmpty()) {
        if (appendOnly) {
            if (type == dbOpenSnapshot)
                raiseJet(jetInvalidArgument);
            std::shared_ptr<RecordsetData> data = openTableData(c, stored, true);
            // Any type other than a dynaset is recorded as a table, dbOpenDefault included; a
            // snapshot was refused just above.
            data->type = type == dbOpenDynaset ? dbOpenDynaset : dbOpenTable;
            return Recordset(std::move(data));
        }
        if (type == dbOpenDefault || type == dbOpenTable)
            return Recordset(openTableData(c, stored));
        // A dynaset or snapshot of a table is run as a query over all its columns, with the name
        // quoted since it may hold spaces.
        return Recordset(
            openQueryData(c, QStringLiteral("SELECT * FROM %1").arg(quoteName(stored)), type, values));
    }
    // A single word that is no table can't be a statement either, so it gets 3078 and not a syntax
    // error. This comes before the append check, so an unknown name with dbAppendOnly also gives
    // 3078.
    if (!name.contains(' ') && !name.contains('\n') && !name.contains('\t'))
        raiseJet(jetNoSuchTable, name);
    if (appendOnly)
        raiseJet(jetInvalidArgument);
    return Recordset(openQueryData(c, source, type, values));
}

Recordset Database::OpenFilter(const QString &jetQuery) const {
    const QString sql = translateJetSql(jetQuery);
    // Checks the translated text, which is what SQLite will run, before the filter's connection is
    // opened.
    refuseOtherReadingForms(sql);
    return Recordset(openQueryData(openFilterConnection(conn()->path()), sql, dbOpenSnapshot, {}));
}

dao::TableDefs Database::TableDefs() const {
    // Qualified with dao:: because inside the class the plain name means this method.
    dao::TableDefs defs;
    defs.m_conn = conn();
    defs.refresh();
    return defs;
}

TableDef Database::CreateTableDef(const QString &name) const {
    // Called only for its check of the name; the quoted result is dropped and the name is stored
    // as given. Nothing is written to the database here.
    quoteIdentifier(name);
    TableDef def;
    def.m_conn = conn();
    def.m_name = name;
    return def;
}

void Database::BeginTrans() {
    Execute(QStringLiteral("BEGIN"));
}
void Database::CommitTrans() {
    Execute(QStringLiteral("COMMIT"));
}
void Database::Rollback() {
    Execute(QStringLiteral("ROLLBACK"));
}

} // namespace dao
