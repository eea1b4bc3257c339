#include "platform/dao/DeviceDatabase.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace dao {

static QByteArray schemaText(const QString &name) {
    QFile file(QStringLiteral(":/dao/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(vb::Err::FileNotFound,
                  QStringLiteral("The device database schema %1 is missing from this build.").arg(name));
    return file.readAll();
}

void CreateDeviceTables(Database &db, DeviceFileKind kind) {
    QByteArray script = schemaText(QStringLiteral("device-tables.sql"));
    script +=
        schemaText(kind == DeviceFileKind::NonCumulativeMergeFile ? QStringLiteral("MergeRevisionData.sql")
                                                                  : QStringLiteral("revisionData.sql"));
    const ConnectionPtr conn = db.connection();
    Savepoint whole(conn, "kv_schema");
    conn->execute(QString::fromUtf8(script));
    whole.release();
}

const OwnSchema &deviceFileSchema() {
    // The scripts of CreateDeviceTables, both revision tables included.
    static const OwnSchema schema = [] {
        const ConnectionPtr made = openMemoryConnection();
        made->execute(QString::fromUtf8(schemaText(QStringLiteral("device-tables.sql")) +
                                        schemaText(QStringLiteral("revisionData.sql")) +
                                        schemaText(QStringLiteral("MergeRevisionData.sql"))));
        return OwnSchema(made);
    }();
    return schema;
}

void rollBackHotJournal(const QString &path) {
    // Only a journal with something in it can be hot: without one, nothing is opened.
    if (QFileInfo(QFileInfo(path).absoluteFilePath() + QStringLiteral("-journal")).size() <= 0)
        return;
    try {
        // Its first read rolls the journal back where it is hot. It does not wait: a writer
        // that holds the file makes its journal live, not hot, and the read-only open that
        // follows waits for that writer as any read does.
        openConnectionNoWait(path, false);
    } catch (const vb::VbError &) {
        // A file locked elsewhere or that this program may not write: the read-only open
        // says what is wrong.
    }
}

bool refusedForHotJournal(const vb::VbError &error, const Connection &conn) {
    return error.number() == jetReadOnly && conn.lastFailure() == SQLITE_READONLY_ROLLBACK;
}

Database OpenDeviceDatabase(const QString &path, bool exclusive, bool readOnly) {
    Database db = OpenDatabase(path, exclusive, readOnly);
    deviceFileSchema().check(db.connection(), path);
    return db;
}

Database OpenDeviceDatabaseToRead(const QString &path, DeviceSchema schema) {
    rollBackHotJournal(path);
    return schema == DeviceSchema::Held ? OpenDeviceDatabase(path, false, true)
                                        : OpenDatabase(path, false, true);
}

Database CreateDeviceDatabase(const QString &path, DeviceFileKind kind) {
    Database db = CreateDatabase(path);
    try {
        CreateDeviceTables(db, kind);
    } catch (...) {
        db.Close();
        QFile::remove(path);
        throw;
    }
    return db;
}

} // namespace dao
