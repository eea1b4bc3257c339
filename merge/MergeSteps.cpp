// MergeSteps.cpp - the merge after its checks: backup, one transaction over the four
// merges and the revision stamp.
#include "merge/MergeSteps.h"

#include "merge/CardMerge.h"
#include "merge/DeviceMerge.h"
#include "merge/FailureReport.h"
#include "merge/MergeDatabases.h"
#include "merge/VendorMerge.h"
#include "platform/common/SuiteVersion.h"
#include "platform/dao/DatabaseCopy.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

namespace {

// Record lines of the merge reach the file only once its changes are saved.
class HeldRecordLines {
public:
    explicit HeldRecordLines(RecordFile &file) : m_file(file) { m_file.holdLines(); }
    ~HeldRecordLines() {
        if (!m_written)
            m_file.dropHeldLines();
    }
    void write() {
        m_written = true;
        m_file.writeHeldLines();
    }

private:
    RecordFile &m_file;
    bool m_written = false;
};

// The revision stamp: LastUpdated of the merge file's revision row and this program's
// version. Errors are ignored here; a field the row lacks gives status line 1027.
void stampRevision(MergeContext &ctx, MergeDatabases &files) {
    dao::Recordset source;
    try {
        source = files.merge.OpenRecordset(QStringLiteral("MergeRevisionData"));
        ctx.status(res(1025));
    } catch (const vb::VbError &) {
        ctx.status(res(1026));
        try {
            source = files.merge.OpenRecordset(QStringLiteral("revisionData"));
        } catch (const vb::VbError &) {
        }
    }
    try {
        dao::Recordset target = files.device.OpenRecordset(QStringLiteral("revisionData"));
        target.MoveFirst();
        source.MoveFirst();
        target.Edit();
        bool failed = false;
        try {
            // A Null date would leave the device database without a last update, which
            // every later merge needs; the date it has then stays.
            const QVariant lastUpdated = source[QStringLiteral("LastUpdated")].Value();
            if (lastUpdated.isValid())
                target[QStringLiteral("LastUpdated")].setValue(lastUpdated);
        } catch (const vb::VbError &) {
            failed = true;
        }
        try {
            target[QStringLiteral("codeRevison")].setValue(QStringLiteral("Version %1.%2 -- Build %3")
                                                               .arg(kvcomm::kVersionMajor)
                                                               .arg(kvcomm::kVersionMinor)
                                                               .arg(kvcomm::kVersionRevision));
        } catch (const vb::VbError &) {
            failed = true;
        }
        if (failed)
            ctx.status(res(1027));
        target.Update();
    } catch (const vb::VbError &) {
    }
}

} // namespace

void backupDeviceDatabase(const QString &deviceDatabase, const QString &backup) {
    dao::saveDatabaseCopy(dao::openConnection(deviceDatabase, true), backup);
}

void applyMergeFile(MergeContext &ctx, const QString &mergeFile) {
    RunState &s = ctx.state;
    ctx.status(res(1015));
    ctx.view.setPhase(res(1016));
    try {
        backupDeviceDatabase(ctx.deviceDatabasePath,
                             ctx.deviceDatabaseFolder() + QStringLiteral("template.bak"));
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1029), true);
        return;
    }
    ctx.view.setBusy(true);
    ctx.view.setPhase(res(1018));

    HeldRecordLines lines(ctx.record);
    std::unique_ptr<MergeDatabases> files;
    try {
        files = std::make_unique<MergeDatabases>(ctx.deviceDatabasePath, mergeFile);
        MergeFamilyTable(ctx, *files);
        UpdateCardBusTable(ctx, *files);
        MergeCardRecords(ctx, *files);
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1030), true);
        return;
    }
    if (!MergeDevices(ctx, *files))
        return;

    if (!s.booSilentMode)
        stampRevision(ctx, *files);
    try {
        files->commit();
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1032));
        return;
    }
    files.reset();
    lines.write();
    ctx.view.setBusy(false);
    ctx.record.close();
    s.booRecordUpdates = false;
    s.booMergeCompleted = true;
}

} // namespace kvmerge
