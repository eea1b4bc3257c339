// WorkingCopy.cpp - working copies through SQLite's online backup, which reads the
// source through SQLite's own locks, and a palette's missing fields.
#include "staticedit/WorkingCopy.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseCopy.h"
#include "platform/vb/VbError.h"
#include "staticedit/EditorDatabase.h"

#include <QFile>

namespace kvstatic {

void MakeWorkingCopy(const QString &target, const QString &workingCopy, const dao::OwnSchema &schema) {
    const dao::ConnectionPtr source = OpenDatabaseFile(target, true);
    const dao::ConnectionPtr copy = OpenWorkingCopy(workingCopy, target);
    dao::copyDatabase(source, copy);
    try {
        schema.prepareCopy(copy, target);
    } catch (...) {
        copy->close();
        QFile::resize(workingCopy, 0);
        throw;
    }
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
