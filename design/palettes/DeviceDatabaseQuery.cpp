/*
 * Builds the SQL text for a device database window and opens its rows. The select part, a WHERE
 * text and the sort order are joined with spaces, so an empty WHERE text still gives a valid
 * statement. The devices of one manufacturer come from a separate, fixed query.
 */
#include "design/palettes/DeviceDatabaseQuery.h"

#include "platform/dao/Database.h"

namespace kvdesign {

QString deviceDatabaseSelect() {
    return QStringLiteral("SELECT [Manufacturer],[ManufacturerTag],[DeviceName],[DeviceCategory],[ChassisID] "
                          "FROM chassisObjects");
}

QString deviceDatabaseOrderBy(int sortBy) {
    switch (sortBy) {
    case 1:
        return QStringLiteral("ORDER BY [DeviceCategory],[DeviceName]");
    case 2:
        return QStringLiteral("ORDER BY [DeviceName],[Manufacturer]");
    default:
        return QStringLiteral("ORDER BY [Manufacturer],[DeviceName]");
    }
}

QString kickStartWhere(const QString &given, int openDatabaseWindows, const QString &customQuery) {
    if (openDatabaseWindows == 1 && !customQuery.isEmpty()) {
        // The custom query's own select part is cut off, since the window puts its fixed one in
        // front. A query without WHERE falls through to the given text.
        const qsizetype at = customQuery.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            return customQuery.mid(at);
    }
    return given;
}

dao::Recordset openDeviceDatabaseRows(const dao::Database &db, const QString &where, int sortBy) {
    return db.OpenFilter(deviceDatabaseSelect() + ' ' + where + ' ' + deviceDatabaseOrderBy(sortBy));
}

// IS also matches rows without a tag when NULL is bound, which = would not.
dao::Recordset openManufacturerDevices(dao::Database &db, const QString &manufacturerTag) {
    return db.OpenRecordset(QStringLiteral("SELECT DeviceName, DeviceCategory, ChassisID, ManufacturerTag "
                                           "FROM chassisObjects WHERE ManufacturerTag IS ? COLLATE NOCASE "
                                           "ORDER BY DeviceName"),
                            dao::dbOpenSnapshot, {manufacturerTag});
}

} // namespace kvdesign
