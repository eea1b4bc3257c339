// MergeFile.h - the merge of one merge file into the device database: the record file,
// the format, prerequisite and revision checks, then the merge itself. Leaves
// booMergeCompleted or booDatabaseUpToDate for the caller.
#pragma once

#include "merge/MergeContext.h"

namespace kvmerge {

// Errors while opening the merge file reach the caller; every later one is reported here.
void MergeDeviceDatabase(MergeContext &ctx, const QString &mergeFile);

} // namespace kvmerge
