#include "platform/dao/DeviceDatabase.h"

#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <sqlite3.h>

namespace dao {

static QByteArray schemaText(const QString &name) {
    QFile file(QStringLiteral(":/dao/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(vb::Err::FileNotFound,
                  QStringLiteral("The device database schema %1 is missing from this build.").arg(name));
    return file.readAll();
}

static void runScript(sqlite3 *db, const QByteArray &script, const QString &path) {
    char *message = nullptr;
    const int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        raiseSqlite(sqlite3_extended_errcode(db), text, path);
    }
}

void CreateDeviceTables(Database &db, DeviceFileKind kind) {
    QByteArray script = schemaText(QStringLiteral("device-tables.sql"));
    script +=
        schemaText(kind == DeviceFileKind::NonCumulativeMergeFile ? QStringLiteral("MergeRevisionData.sql")
                                                                  : QStringLiteral("revisionData.sql"));
    sqlite3 *handle = db.handle();
    runScript(handle, "SAVEPOINT kv_schema;", db.Name());
    try {
        runScript(handle, script, db.Name());
        runScript(handle, "RELEASE kv_schema;", db.Name());
    } catch (...) {
        sqlite3_exec(handle, "ROLLBACK TO kv_schema; RELEASE kv_schema;", nullptr, nullptr, nullptr);
        throw;
    }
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
