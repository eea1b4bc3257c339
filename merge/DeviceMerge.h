// DeviceMerge.h - the fourth merge: the merge file's devices changed since the device
// database's last update, added or updated unless the device database's row is newer,
// each with its picture carried over by Description.
#pragma once

#include "merge/MergeContext.h"
#include "merge/MergeDatabases.h"

#include <QIODevice>
#include <functional>

namespace dao {
class Recordset;
}

namespace kvmerge {

// The 54 device fields the field update writes, in its order.
const QStringList &chassisFields();

// Runs the device merge; false when it ended through the failure report (the report has
// been made). Fills dtLastUpdated from the device database first.
bool MergeDevices(MergeContext &ctx, MergeDatabases &files);

// CopyChassisFields: each of the 54 fields of the target row whose value differs from
// the source row's is set to it.
void CopyChassisFields(dao::Recordset &target, dao::Recordset &source);

// AppendFileToField: hands the rest of the open file, from its current position, to
// append in pieces of 32000 bytes (the last one shorter). Returns the number of pieces.
int AppendFileToField(QIODevice &file, const std::function<void(const QByteArray &)> &append);

} // namespace kvmerge
