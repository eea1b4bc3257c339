// EditorDatabase.h - the few database steps of the editor that go below the DAO
// classes, on the database layer's connections: a lock taken or refused at once, and
// statements re-run for each page of the grid.
#pragma once

#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"

#include <QStringList>
#include <QVariant>

namespace kvstatic {

// The engine errors the editor tests for: a file another program holds (3045 when it
// is found at the open, 3050 later), and a file that is no database.
inline constexpr int errFileLocked = dao::jetCouldNotLock;
inline constexpr int errNotADatabase = dao::jetUnrecognizedFormat;
inline bool isLockError(int number) {
    return number == dao::jetFileInUse || number == dao::jetCouldNotLock;
}

// Opens a database file. A lock that another program holds is not waited for: the
// editor reports it instead of freezing.
dao::ConnectionPtr OpenDatabaseFile(const QString &path, bool readOnly);
// Opens workingCopy, the editor's copy of target, for writing as OpenDatabaseFile does:
// an error about its contents names target, the file the user chose (dao::openWorkingCopy).
dao::ConnectionPtr OpenWorkingCopy(const QString &workingCopy, const QString &target);

void Exec(const dao::ConnectionPtr &db, const QString &sql, const QVariantList &values = {});
// The first column of the first row, or an invalid QVariant without rows.
QVariant Scalar(const dao::ConnectionPtr &db, const QString &sql, const QVariantList &values = {});
// The columns of a table as the file declares them; empty when there is no such table.
QStringList Columns(const dao::ConnectionPtr &db, const QString &table);

} // namespace kvstatic
