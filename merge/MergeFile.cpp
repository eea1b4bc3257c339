// MergeFile.cpp - checks of one merge file before it is merged.
#include "merge/MergeFile.h"

#include "merge/FailureReport.h"
#include "merge/LogCommands.h"
#include "merge/MergeSteps.h"
#include "merge/RevisionChecks.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

// The checks run from the cheapest to the most involved: the file opens, has a revision table, has
// at least four fields, then its prerequisites and revision fit the device database. Each refusal
// returns before applyMergeFile.
void MergeDeviceDatabase(MergeContext &ctx, const QString &mergeFile) {
    RunState &s = ctx.state;
    openRecordFile(ctx);

    dao::Database merge;
    try {
        merge = dao::OpenDeviceDatabase(mergeFile, false, true);
    } catch (const vb::VbError &) {
        s.booRecordUpdates = false;
        throw;
    }

    int fieldCount = -1;
    QString table;
    try {
        table = revisionTableOf(merge, &fieldCount);
    } catch (const vb::VbError &) {
        // A failed look-up is treated like a missing table. The empty name is tested before
        // fieldCount, which may still be -1 here.
        table.clear();
    }
    merge.Close();
    if (table.isEmpty()) {
        ctx.message(resWith(1007, {mergeFile}) +
                    QStringLiteral("\n\nPlease insure that this is a valid merge file before attempting to "
                                   "merge it again."));
        ctx.status(res(1008));
        s.booMergeCompleted = false;
        return;
    }
    if (fieldCount < 4) {
        ctx.message(res(1009));
        ctx.status(res(1010));
        s.booMergeCompleted = false;
        return;
    }
    // Placed after the format checks, so an unusable file is turned down before the settings are
    // needed, and before the steps that work on the device database.
    ctx.loadSettings();

    try {
        if (!CheckPrerequisiteMerges(ctx, mergeFile)) {
            ctx.message(res(1011), kv::vbOKOnly, res(1012));
            ctx.view.setBusy(false);
            return;
        }
        CreateFamilyTable(ctx);
        const int revision = MergeEarlierThanTemplate(ctx, mergeFile);
        if (revision == TooRecent) {
            ctx.status(res(1013));
            return;
        }
        // A silent run skips this test and goes on to merge even when the result is below
        // MergeFileNewer. An installation update stops with the status line alone; an attended run
        // also gets the box.
        if (!s.booSilentMode && revision < MergeFileNewer) {
            ctx.status(res(1014));
            if (!s.booInstallUpdate)
                ctx.message(res(1014));
            s.booDatabaseUpToDate = true;
            return;
        }
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1031));
        return;
    }
    applyMergeFile(ctx, mergeFile);
}

} // namespace kvmerge
