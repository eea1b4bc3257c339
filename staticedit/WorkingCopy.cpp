// WorkingCopy.cpp - working copies and backups through SQLite's online backup, which
// reads the source through SQLite's own locks.
#include "staticedit/WorkingCopy.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/FileReplace.h"

#include <QFile>
#include <sqlite3.h>

namespace kvstatic {

void CopyDatabaseOver(const dao::ConnectionPtr &source, const QString &destination) {
    const QString beside = CreateFileBeside(destination);
    try {
        dao::ConnectionPtr out = OpenDatabaseFile(beside, false);
        sqlite3_backup *backup = sqlite3_backup_init(out->handle(), "main", source->handle(), "main");
        if (!backup)
            out->fail(sqlite3_errcode(out->handle()));
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE)
            source->fail(stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED ? stepped
                                                                            : sqlite3_errcode(out->handle()));
        if (finished != SQLITE_OK)
            out->fail(finished);
        if (const int e = injectedFault(FileStep::Write, beside))
            raiseFileError(e, beside);
        out->close();
        RenameOver(beside, destination);
    } catch (...) {
        QFile::remove(beside);
        QFile::remove(beside + QStringLiteral("-journal"));
        throw;
    }
}

void MakeWorkingCopy(const QString &target, const QString &workingCopy) {
    CopyDatabaseOver(OpenDatabaseFile(target, true), workingCopy);
}

QStringList AddAlternateFields(const QString &databasePath) {
    dao::Database db = dao::OpenDatabase(databasePath);
    dao::TableDef table = db.TableDefs()(QStringLiteral("ChassisObjects"));
    QStringList added;
    for (const QString &field :
         {QStringLiteral("AlternateManufacturer"), QStringLiteral("AlternatePartNumber")}) {
        try {
            table.Fields(field);
            continue; // the palette has it
        } catch (const vb::VbError &e) {
            if (e.number() != dao::jetItemNotFound)
                continue; // any other refusal leaves the table as it is
        }
        table.AppendField(table.CreateField(field, dao::dbText, 50));
        added << field;
    }
    db.Close();
    return added;
}

} // namespace kvstatic
