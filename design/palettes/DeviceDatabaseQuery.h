// DeviceDatabaseQuery.h - the query a device database window fills its tree with: its
// fixed select part, the WHERE text in force (a filter's, a restored window's, the
// custom query's) and the sort order; and the devices of one manufacturer.
#pragma once

#include "platform/dao/Recordset.h"

#include <QString>

namespace dao {
class Database;
}

namespace kvdesign {

// The select part every window starts with.
QString deviceDatabaseSelect();
// The ORDER BY of a sort choice: 0 manufacturer, 1 device category, 2 device name.
QString deviceDatabaseOrderBy(int sortBy);

// The WHERE text a new window starts with: the custom query from its "WHERE" on, when
// this window is the only one open and a custom query is set; else the given text.
QString kickStartWhere(const QString &given, int openDatabaseWindows, const QString &customQuery);

// The window's rows. The WHERE text is outside input (a saved layout, DBFILTER.INI): it
// runs translated from the Jet dialect, on a read-only connection that allows one reading
// statement only; anything else raises the engine's error and reads nothing.
dao::Recordset openDeviceDatabaseRows(const dao::Database &db, const QString &where, int sortBy);

// The devices of one manufacturer tag, by name; the tag is a bound value.
dao::Recordset openManufacturerDevices(dao::Database &db, const QString &manufacturerTag);

} // namespace kvdesign
