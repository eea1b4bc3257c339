// MergeSteps.h - the changes a checked merge file makes: the backup, vendors, card bus
// kinds, cards, devices with their pictures, and the revision stamp.
#pragma once

#include "merge/MergeContext.h"

namespace kvmerge {

// Runs once the checks have passed; sets booMergeCompleted on success and reports a
// failure itself.
void applyMergeFile(MergeContext &ctx, const QString &mergeFile);

} // namespace kvmerge
