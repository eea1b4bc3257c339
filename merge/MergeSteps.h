// MergeSteps.h - the changes a checked merge file makes: the backup template.bak, then
// vendors, card bus kinds, cards, devices with their pictures and the revision stamp, all
// in one transaction of the device database.
#pragma once

#include "merge/MergeContext.h"

#include <functional>

namespace kvmerge {

// Runs once the checks have passed; sets booMergeCompleted on success and reports a
// failure itself.
void applyMergeFile(MergeContext &ctx, const QString &mergeFile);

// Copies the device database over the backup (the one safe save of a database file,
// platform/dao/DatabaseCopy.h): a failed copy (61 for a full disk) leaves no partial file
// and an earlier backup as it was.
void backupDeviceDatabase(const QString &deviceDatabase, const QString &backup);

} // namespace kvmerge
