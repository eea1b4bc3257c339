// CollectionParts.h - copying what hangs on the devices and media of one sheet file into
// another when it is imported: ports, slots with their cards, media ends, the member
// lists of combined devices and collection records, and protocol bindings with their
// values. Private to the framework.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QHash>
#include <QString>

namespace kvf::detail {

// Old key to new key of the copied rows of one table.
using KeyMap = QHash<qint64, qint64>;
// The key maps of the object tables already copied, by folded table name.
using TableKeys = QHash<QString, KeyMap>;

// Copies the part rows of from into to, every reference to a row following it through
// objects (and the new maps of ports, slots and bindings). A row whose owner was not
// copied is left behind; a reference to a row that was not copied becomes NULL (a
// media end loses its port and its device together). Runs inside the caller's
// transaction; errors are the framework's SQLite errors.
void copyDeviceParts(const dao::ConnectionPtr &from, const dao::ConnectionPtr &to, const TableKeys &objects);

} // namespace kvf::detail
