// CardMerge.h - the third merge: the merge file's cards changed since the device
// database's last update are added, or updated field by field unless the device
// database's row is newer.
#pragma once

#include "merge/MergeContext.h"
#include "merge/MergeDatabases.h"

namespace dao {
class Recordset;
}

namespace kvmerge {

// Ends the program on an error in the card loop; errors while selecting the cards reach
// the caller.
void MergeCardRecords(MergeContext &ctx, MergeDatabases &files);

// Writes each listed field of the target row whose value differs from the source row's
// (FieldValuesEqual); equal fields are not written.
void copyChangedFields(dao::Recordset &target, dao::Recordset &source, const QStringList &fields);

} // namespace kvmerge
