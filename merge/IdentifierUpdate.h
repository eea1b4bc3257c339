// IdentifierUpdate.h - the "-TU:" run: copies the merge file's SNMP system object
// identifiers (those beginning with "1.3") into the device database's devices, and
// nothing else.
#pragma once

#include "merge/MergeContext.h"

namespace kvmerge {

// UpdateTemplateTallyInfo: the run framed by its status lines.
void UpdateTemplateTallyInfo(MergeContext &ctx, const QString &mergeFile);
// UpdateTallyInfo: the work; booMergeCompleted tells whether it ran to its end.
void UpdateTallyInfo(MergeContext &ctx, const QString &mergeFile);

} // namespace kvmerge
