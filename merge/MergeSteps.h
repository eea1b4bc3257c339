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

// Copies the device database over the backup. The backup is written beside its place
// and renamed over it when complete, so a failed copy (61 for a full disk) leaves no
// partial file and an earlier backup as it was.
void backupDeviceDatabase(const QString &deviceDatabase, const QString &backup);

// Tests only: called after each piece of the backup is written, with the bytes so far;
// it may raise an error as a full disk would.
void setBackupPieceHook(std::function<void(qint64)> hook);
// Tests only: called after each device of the device merge (the loop's progress).
void setDeviceProgressHook(std::function<void(int)> hook);

} // namespace kvmerge
