// RevisionChecks.cpp - the revision and prerequisite checks. Most steps here go on after
// an error (the routines test what failed), so each step is tried on its own.
#include "merge/RevisionChecks.h"

#include "foundation/Log.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"

#include <optional>

namespace kvmerge {

namespace {

// A date field's value as a date, a day number whatever the field's declared type; Null
// cannot be taken as one (94), and a value that names no date is a type mismatch (13).
QDateTime dateOf(const dao::Field &field) {
    const QVariant value = field.Value();
    if (!value.isValid())
        vb::raise(vb::Err::InvalidUseOfNull);
    const QDateTime when = dao::dateFromStored(value);
    if (!when.isValid())
        vb::raise(vb::Err::TypeMismatch);
    return when;
}

// Runs one step; an error is kept for whoever reports it, and the next step runs.
template <typename Step> bool attempt(Step &&step, std::optional<vb::VbError> *pending = nullptr) {
    try {
        step();
        return true;
    } catch (const vb::VbError &e) {
        if (pending)
            *pending = e;
        return false;
    }
}

} // namespace

QString revisionTableOf(dao::Database &merge, int *fieldCount) {
    *fieldCount = -1;
    const dao::TableDefs tables = merge.TableDefs();
    for (const QString &name : {QStringLiteral("MergeRevisionData"), QStringLiteral("revisionData")}) {
        if (tables.contains(name)) {
            *fieldCount = tables(name).FieldCount();
            return name;
        }
    }
    return {};
}

bool HasRecordDateField(MergeContext &ctx, std::optional<vb::VbError> *failure) {
    try {
        dao::Database db = dao::OpenDeviceDatabase(ctx.deviceDatabasePath);
        const bool has =
            db.TableDefs()(QStringLiteral("ChassisObjects")).hasField(QStringLiteral("Record_Date"));
        db.Close();
        if (!has)
            dao::raiseJet(dao::jetItemNotFound, QStringLiteral("Record_Date"));
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("<%1>   %2").arg(e.number()).arg(e.description()));
        if (e.number() == dao::jetItemNotFound)
            kv::LogMessage(QStringLiteral(" <Record_Date> field was not in the <ChassisObject> table "));
        if (failure)
            *failure = e;
        return false;
    }
}

bool CheckPrerequisiteMerges(MergeContext &ctx, const QString &mergeFile) {
    std::optional<vb::VbError> failure;
    if (!HasRecordDateField(ctx, &failure)) {
        // A device database that does not open at all (locked by another program, gone)
        // is reported with that reason rather than as a missing field.
        if (failure && failure->number() != dao::jetItemNotFound)
            throw *failure;
        dao::raiseJet(dao::jetItemNotFound, QStringLiteral("Record_Date"));
    }
    dao::Database merge = dao::OpenDeviceDatabase(mergeFile, false, true);

    dao::Recordset revision;
    if (!attempt([&] { revision = merge.OpenRecordset(QStringLiteral("MergeRevisionData")); })) {
        ctx.status(res(1058));
        return true;
    }

    bool result = false;
    std::optional<vb::VbError> pending;
    QDateTime prerequisite;
    const bool hasRow = attempt(
        [&] {
            if (revision.Eof())
                dao::raiseJet(dao::jetNoCurrentRecord);
            revision.MoveFirst();
        },
        &pending);
    if (hasRow &&
        !attempt([&] { prerequisite = dateOf(revision[QStringLiteral("PrerequisiteDate")]); }, &pending)) {
        // No prerequisite (no field, or Null) makes the file cumulative. A prerequisite
        // that names no date is a check that failed, and a failed check refuses the merge.
        result = pending->number() != vb::Err::TypeMismatch;
        if (result)
            ctx.status(res(1058));
    } else if (hasRow) {
        ctx.status(res(1059));
        attempt(
            [&] {
                dao::Database device =
                    dao::OpenDeviceDatabaseToRead(ctx.deviceDatabasePath, dao::DeviceSchema::Held);
                dao::Recordset deviceRevision = device.OpenRecordset(QStringLiteral("revisionData"));
                if (deviceRevision.Eof())
                    dao::raiseJet(dao::jetNoCurrentRecord);
                deviceRevision.MoveFirst();
                const QDateTime lastUpdated = dateOf(deviceRevision[QStringLiteral("LastUpdated")]);
                if (lastUpdated < prerequisite) {
                    ctx.status(res(1060));
                    ctx.status(res(1061, {prerequisite}));
                    result = false;
                } else {
                    ctx.status(res(1062));
                    result = true;
                }
            },
            &pending);
    }
    if (pending) {
        ctx.state.strErrorContext = res(1063);
        ctx.status(res(1064, {ctx.state.strErrorContext, pending->number(), pending->description()}));
        ctx.view.setBusy(false);
    }
    return result;
}

void CreateFamilyTable(MergeContext &ctx) {
    try {
        dao::Database db = dao::OpenDeviceDatabase(ctx.deviceDatabasePath);
        dao::TableDef table = db.CreateTableDef(QStringLiteral("FamilyTable"));
        dao::FieldDef id = table.CreateField(QStringLiteral("ID"), dao::dbLong, 4);
        id.Attributes = dao::dbAutoIncrField;
        table.AppendField(id);
        table.AppendField(table.CreateField(QStringLiteral("ProductID"), dao::dbLong, 4));
        table.AppendField(table.CreateField(QStringLiteral("FamilyID"), dao::dbLong, 4));
        dao::FieldDef description = table.CreateField(QStringLiteral("Description"), dao::dbText, 10);
        description.Size = 255;
        description.AllowZeroLength = false;
        table.AppendField(description);
        db.TableDefs().Append(table);
    } catch (const vb::VbError &e) {
        // An existing table is what the merge wants; anything else is shown, and the
        // merge goes on.
        if (e.number() != dao::jetTableExists)
            ctx.message(e.description(), kv::vbInformation);
    }
}

int MergeEarlierThanTemplate(MergeContext &ctx, const QString &mergeFile) {
    dao::Database device = dao::OpenDeviceDatabase(ctx.deviceDatabasePath);
    dao::Database merge = dao::OpenDeviceDatabase(mergeFile, false, true);

    dao::Recordset mergeRevision;
    if (attempt([&] { mergeRevision = merge.OpenRecordset(QStringLiteral("MergeRevisionData")); })) {
        ctx.status(res(1025));
    } else {
        ctx.status(res(1026));
        attempt([&] { mergeRevision = merge.OpenRecordset(QStringLiteral("revisionData")); });
    }
    dao::Recordset deviceRevision;
    attempt([&] { deviceRevision = device.OpenRecordset(QStringLiteral("revisionData")); });
    attempt([&] { mergeRevision.MoveFirst(); });

    // Only a readable false refuses the file; absent or Null does not.
    bool tooRecent = false;
    attempt([&] {
        const QVariant allow = mergeRevision[QStringLiteral("Allow16ToAccess")].Value();
        tooRecent = allow.isValid() && !allow.toBool();
    });
    if (tooRecent) {
        ctx.status(res(1054));
        ctx.message(res(1055), kv::vbInformation);
        return TooRecent;
    }

    attempt([&] { deviceRevision.MoveFirst(); });
    int result = MergeFileNewer;
    // A Null date compares as no date at all: the merge goes on. A value that is no date
    // fails the comparison.
    std::optional<QDateTime> deviceDate, mergeDate;
    const auto readDate = [](const dao::Field &field) -> std::optional<QDateTime> {
        if (field.isNull())
            return std::nullopt;
        return dateOf(field);
    };
    if (!attempt([&] {
            deviceDate = readDate(deviceRevision[QStringLiteral("LastUpdated")]);
            mergeDate = readDate(mergeRevision[QStringLiteral("LastUpdated")]);
        })) {
        // The failed comparison is skipped and the statement inside it still runs.
        result = DeviceDatabaseNewer;
    } else if (deviceDate && mergeDate) {
        if (*deviceDate > *mergeDate)
            result = DeviceDatabaseNewer;
        else if (*deviceDate == *mergeDate)
            result = SameDate;
    }
    return result;
}

bool GetTemplateLastUpdated(MergeContext &ctx, dao::Database &db) {
    try {
        dao::Recordset revision = db.OpenRecordset(QStringLiteral("revisionData"));
        if (revision.Eof())
            dao::raiseJet(dao::jetNoCurrentRecord);
        revision.MoveFirst();
        ctx.state.dtLastUpdated = dateOf(revision[QStringLiteral("LastUpdated")]);
        revision.Close();
        return true;
    } catch (const vb::VbError &) {
        return false;
    }
}

} // namespace kvmerge
