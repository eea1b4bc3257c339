// RemedyDevices.cpp - the adaptor devices of a remedy code.
#include "design/dialogs/RemedyDevices.h"

#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Builds the list in three steps: the code's text must parse as a positive whole number, the
// matching rows are read in ChassisID order, and each row becomes a caption made from resource
// 3012 with its ChassisID as item data. The database and its recordset live only inside the try
// block, so both are released before the function returns. A rejected code and a search without
// rows leave a trace line, a database error leaves a log message, and in each of these cases the
// caller gets an empty list.
QList<ConnOptionsEntry> ParseRemedyDevicesToListbox(const QString &remedyCode, const QString &databasePath) {
    const auto noneFound = [&] {
        kv::LogTrace(
            QStringLiteral("error parsing remedy devices -- no appropriate devices found for remedycode ") +
            remedyCode);
        return QList<ConnOptionsEntry>{};
    };
    bool whole = false;
    // " 42 " is looked up as 42, while "", "12a" and "4.5" leave whole false and "-3" fails the
    // test for a positive code.
    const qlonglong code = remedyCode.trimmed().toLongLong(&whole);
    // Devices that remedy nothing may carry 0: that code would list every one of them.
    if (!whole || code <= 0)
        return noneFound();
    const QString query =
        QStringLiteral("SELECT DeviceCategory,DeviceName,ManufacturerTag,ChassisID,RemedyCode "
                       "FROM chassisObjects WHERE RemedyCode = ? ORDER BY ChassisID");
    kv::LogTrace(QStringLiteral("remedy SQL statement <%1> with %2").arg(query).arg(code));
    QList<ConnOptionsEntry> entries;
    try {
        dao::Database database = dao::OpenDeviceDatabaseToRead(databasePath);
        // The code is bound to the ? of the query as a number, so the remedy text itself never
        // becomes part of the SQL.
        dao::Recordset rows = database.OpenRecordset(query, dao::dbOpenSnapshot, {code});
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString category = rows.Fields(QStringLiteral("DeviceCategory")).Value().toString();
            entries.append(
                {kv::GetResString(
                     3012, {category.trimmed().toLower(),
                            rows.Fields(QStringLiteral("ManufacturerTag")).Value().toString().trimmed(),
                            rows.Fields(QStringLiteral("DeviceName")).Value().toString().trimmed()}),
                 rows.Fields(QStringLiteral("ChassisID")).Value().toLongLong()});
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in ParseRemedyDevicesToListbox. %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
        // Rows read before the error are dropped with entries, so the caller gets a complete list
        // or none.
        return {};
    }
    if (entries.isEmpty())
        return noneFound();
    return entries;
}

} // namespace kvdesign
