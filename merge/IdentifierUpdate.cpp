// IdentifierUpdate.cpp - copies system object identifiers beginning with "1.3" into the
// device database's devices found by ManufacturerTag and PartNumber.
#include "merge/IdentifierUpdate.h"

#include "merge/FailureReport.h"
#include "merge/MergeRules.h"
#include "merge/RevisionChecks.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QLocale>

namespace kvmerge {

namespace {

// Common ending of a failed update. reportRefusedFile is asked first, and only when it returns
// false is a box shown here, so a refused file is not reported twice. A lock error gets its own
// pair of texts. On each path the busy pointer is taken back and the run marked as not completed,
// so callers only have to return.
void reportUpdateFailure(MergeContext &ctx, int number, const QString &description, const QString &context) {
    ctx.state.strErrorContext = context;
    if (!reportRefusedFile(ctx, number, description)) {
        const QVariantList args = {context, number, description};
        if (number == dao::jetCouldNotLock) {
            ctx.message(res(1041, args));
            ctx.status(res(1042, {number}));
        } else {
            ctx.message(res(1043, args));
            ctx.status(res(1037, {number}));
        }
    }
    ctx.view.setBusy(false);
    ctx.state.booMergeCompleted = false;
}

} // namespace

// The closing line is chosen from booMergeCompleted, which UpdateTallyInfo leaves true only when
// it reached its end. Events are pumped before the work so that the two opening lines can be
// painted first.
void UpdateTemplateTallyInfo(MergeContext &ctx, const QString &mergeFile) {
    ctx.status(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    ctx.status(res(1081));
    ctx.view.pumpEvents();
    UpdateTallyInfo(ctx, mergeFile);
    ctx.status(res(ctx.state.booMergeCompleted ? 1082 : 1083));
}

// Works in three stages: the merge file's format is checked, both databases are opened and the
// device database locked, then the identifiers are copied row by row. booMergeCompleted is cleared
// first and set in the last statement, so an early return or an exception leaves it false.
void UpdateTallyInfo(MergeContext &ctx, const QString &mergeFile) {
    RunState &s = ctx.state;
    s.booMergeCompleted = false;
    // The -1 survives when the look-up finds no revision table, which is how the branch below
    // tells that case from a table with 0 to 3 fields.
    int fieldCount = -1;
    try {
        dao::Database merge = dao::OpenDeviceDatabase(mergeFile, false, true);
        const QString table = revisionTableOf(merge, &fieldCount);
        ctx.status(res(table == QLatin1String("MergeRevisionData") ? 1025 : 1026));
    } catch (const vb::VbError &e) {
        // A file that cannot be opened at all (missing, not a database, locked) is
        // reported like any other failure of the update.
        reportUpdateFailure(ctx, e.number(), e.description(), res(1032));
        return;
    }
    if (fieldCount < 4) {
        ctx.message(res(1038));
        ctx.status(res(1039));
        // The error of the failed look-up when neither table exists, else none.
        if (fieldCount < 0)
            reportUpdateFailure(ctx, dao::jetNoSuchTable,
                                dao::jetErrorText(dao::jetNoSuchTable, QStringLiteral("revisionData")),
                                QString());
        else
            reportUpdateFailure(ctx, 0, QString(), QString());
        return;
    }
    // Must come before the device database is opened, because it fills in deviceDatabasePath. It
    // can end the run with ProgramEnd, which the VbError handlers here do not catch.
    ctx.loadSettings();
    ctx.view.setBusy(true);
    ctx.view.setPhase(res(1040));

    // Declared outside the try blocks because the copying loop below still uses all three.
    dao::Database device, merge;
    dao::Recordset identified;
    try {
        device = dao::OpenDeviceDatabase(ctx.deviceDatabasePath);
        merge = dao::OpenDeviceDatabase(mergeFile, false, true);
        // A plain prefix of three characters, as "1.3*" is: 1.30 is taken too.
        identified = merge.OpenRecordset(
            QStringLiteral("SELECT ManufacturerTag, PartNumber, SystemOID FROM chassisObjects "
                           "WHERE substr(SystemOID, 1, 3) = '1.3'"),
            dao::dbOpenSnapshot);
        // Takes the write lock before the first copy, so a device database held by another program
        // is reported here with nothing changed.
        device.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const vb::VbError &e) {
        reportUpdateFailure(ctx, e.number(), e.description(), res(1032));
        return;
    }
    try {
        const QString lookup =
            QStringLiteral("SELECT ChassisID, SystemOID FROM chassisObjects WHERE ") +
            keyCondition({QStringLiteral("ManufacturerTag"), QStringLiteral("PartNumber")});
        // A merge row without a match in the device database is skipped. With several matches only
        // the first is changed, and if two merge rows share a tag and part number, the later one
        // wins.
        for (; !identified.Eof(); identified.MoveNext()) {
            dao::Recordset found =
                device.OpenRecordset(lookup, dao::dbOpenDynaset,
                                     {identified[QStringLiteral("ManufacturerTag")].Value(),
                                      identified[QStringLiteral("PartNumber")].Value()});
            if (!found.Eof()) {
                // This call can throw ProgramEnd when the window was closed. That is not a
                // VbError, so it passes the handler below and its commit is not reached.
                ctx.view.pumpEvents();
                found.Edit();
                found[QStringLiteral("SystemOID")].setValue(identified[QStringLiteral("SystemOID")].Value());
                found.Update();
            }
            ctx.view.pumpEvents();
        }
        device.CommitTrans();
    } catch (const vb::VbError &e) {
        // Identifiers copied before the failure stay copied.
        try {
            // The commit may fail as well, for instance when CommitTrans itself raised the error.
            // The second error is dropped so that the first one is still reported.
            device.CommitTrans();
        } catch (const vb::VbError &) {
        }
        reportUpdateFailure(ctx, e.number(), e.description(), res(1031));
        return;
    }
    device.Close();
    merge.Close();
    ctx.view.setBusy(false);
    s.booMergeCompleted = true;
}

} // namespace kvmerge
