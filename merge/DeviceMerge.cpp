// DeviceMerge.cpp - devices and their pictures. Picture bytes go from the merge file's
// row to the device database's row as they are, in pieces, with no file in between.
#include "merge/DeviceMerge.h"

#include "foundation/Log.h"
#include "merge/FailureReport.h"
#include "merge/LogCommands.h"
#include "merge/MergeRules.h"
#include "merge/MergeSteps.h"
#include "merge/RevisionChecks.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/win/FaultPoints.h"

#include <QBuffer>

namespace kvmerge {

namespace {

// Merges changed devices into the device database and links each to its picture. MergeDevices
// looks a device up by ManufacturerTag and PartNumber, skips it if the stored row is newer, and
// otherwise opens an add or edit, copies the chassis fields, lets carryPicture set DisplayIcon and
// then saves the row. One DeviceMergeState serves the whole loop, keeping field positions and the
// picture count. A VbError or a missing picture is reported through reportMergeFailure and ends
// the merge with false.
constexpr qint64 kChunkBytes = 32000;

// Where the listed fields sit in recordsets of one layout, found once by name.
class FieldPositions {
public:
    explicit FieldPositions(const QStringList &names) : m_names(names) {}
    // Returns one position per name, in the order of the names. The search by name runs only when
    // the field count differs from that of the last search, so one object must serve recordsets of
    // a single layout: two layouts with equally many fields would look the same to it.
    const QList<int> &of(const dao::Recordset &rs) {
        if (m_count != rs.FieldCount()) {
            m_positions.clear();
            for (const QString &name : m_names) {
                // -1 means not found yet; the inner loop stops at the first match, ignoring case.
                int found = -1;
                for (int i = 0; i < rs.FieldCount() && found < 0; ++i)
                    if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0)
                        found = i;
                if (found < 0)
                    dao::raiseJet(dao::jetItemNotFound, name);
                m_positions << found;
            }
            // Set last, so that a first search that raises on a missing name is made again instead
            // of its short list being used.
            m_count = rs.FieldCount();
        }
        return m_positions;
    }

private:
    QStringList m_names;
    QList<int> m_positions;
    // No recordset has -1 fields, so the first call always searches.
    int m_count = -1;
};

// The two sides are kept apart because SELECT * on two databases need not give the fields in the
// same order.
struct DeviceMergeState {
    FieldPositions deviceSide{chassisFields()};
    FieldPositions mergeSide{chassisFields()};
    // Counted once before the loop. It lets carryPicture tell an empty pictures table, which
    // raises an error, from a single missing id, which returns false.
    qint64 mergePictureCount = 0;
};

// The device's picture: the device database's picture of the same Description, or a
// copy of the merge file's. False when the merge file has no picture of that id.
bool carryPicture(MergeContext &ctx, MergeDatabases &files, dao::Recordset &device, qint64 iconId,
                  DeviceMergeState &state) {
    // An empty pictures table has no first row to move to.
    if (state.mergePictureCount == 0)
        dao::raiseJet(dao::jetNoCurrentRecord);
    // Leaves the Picture column out; the bytes are read further down, and only if the device
    // database lacks this picture.
    dao::Recordset picture = files.merge.OpenRecordset(
        QStringLiteral("SELECT pictureId, Description FROM pictures WHERE pictureId = ?"),
        dao::dbOpenSnapshot, {iconId});
    if (picture.Eof())
        return false;
    const QVariant description = picture[QStringLiteral("Description")].Value();
    // Pictures are matched by Description because their ids belong to one database only. If the
    // merge file's picture 7 has the Description of the device database's picture 41, DisplayIcon
    // becomes 41.
    dao::Recordset known =
        files.device.OpenRecordset(QStringLiteral("SELECT pictureId FROM pictures WHERE ") +
                                       keyCondition({QStringLiteral("Description")}),
                                   dao::dbOpenSnapshot, {description});
    // The stored picture is used as it is: its bytes are not compared with the merge file's.
    if (!known.Eof()) {
        device[QStringLiteral("DisplayIcon")].setValue(known[QStringLiteral("pictureId")].Value());
        return true;
    }
    dao::Recordset bytes = files.merge.OpenRecordset(
        QStringLiteral("SELECT Picture FROM pictures WHERE pictureId = ?"), dao::dbOpenSnapshot, {iconId});
    QByteArray data = bytes[QStringLiteral("Picture")].Value().toByteArray();
    bytes.Close();
    ctx.view.showPicture(data);
    // WHERE 0 selects no rows, so the recordset serves only for adding and no stored pictures are
    // read.
    dao::Recordset added =
        files.device.OpenRecordset(QStringLiteral("SELECT * FROM pictures WHERE 0"), dao::dbOpenDynaset);
    added.AddNew();
    dao::Field field = added[QStringLiteral("Picture")];
    // The buffer works on data itself, not on a copy, so data must outlive it and stay unchanged
    // while it is read.
    QBuffer source(&data);
    source.open(QIODevice::ReadOnly);
    // A result of 0 means that the lambda was never called and the field has not been set.
    if (AppendFileToField(source, [&](const QByteArray &piece) { field.AppendChunk(piece); }) == 0)
        field.setValue(QByteArray()); // an empty picture is still a picture, not Null
    added[QStringLiteral("Description")].setValue(description);
    // The new id is read between AddNew and Update, while the recordset still stands on the new
    // row. After Update, DAO goes back to the record that was current before, and here there was
    // none.
    device[QStringLiteral("DisplayIcon")].setValue(added[QStringLiteral("pictureId")].Value());
    // The picture is saved before the caller saves the device, so a saved device row does not
    // point to a picture still waiting to be written.
    added.Update();
    return true;
}

} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
// DisplayIcon is left out on purpose: it holds a picture id of the merge file's own, which
// carryPicture has to translate.
const QStringList &chassisFields() {
    static const QStringList fields = {"ManufacturerTag",
                                       "PartNumber",
                                       "DeviceName",
                                       "SuggestedAccessories",
                                       "SlotsDescription",
                                       "CardsInstalled",
                                       "Height",
                                       "Width",
                                       "Depth",
                                       "Weight",
                                       "EnvironmentNotes",
                                       "PowerSupplies",
                                       "SpecNotes",
                                       "DeviceCategory",
                                       "OperatingSystem",
                                       "Nickname",
                                       "DeviceDescriptor",
                                       "RemedyCode",
                                       "Manufacturer",
                                       "EmbeddedLinks",
                                       "FirstPortNumber",
                                       "ACPowerInput",
                                       "DCPowerInput",
                                       "Processor",
                                       "ProcessorClock",
                                       "RAMInstalled",
                                       "RAMax",
                                       "DiskType",
                                       "Receptacle",
                                       "DiskSize",
                                       "MaxAltitude",
                                       "MinOpTemp",
                                       "MaxOpTemp",
                                       "MaxOpHumidity",
                                       "BtuConsumption",
                                       "RedundantPS",
                                       "PowerLoadSharing",
                                       "BatteryBackup",
                                       "HotSwapPower",
                                       "HotSwapComponents",
                                       "FlashEprom",
                                       "LocalConsoleManagement",
                                       "TelnetAccess",
                                       "BlackBox",
                                       "FrontPanelPicture",
                                       "AllowedComponents",
                                       "InstalledComponents",
                                       "ProtocolOverride",
                                       "Firmware",
                                       "FirstSlotNumber",
                                       "SizeOnScreen",
                                       "Record_Date",
                                       "OwnedBy",
                                       "SystemOID"};
    return fields;
}

// The length is taken once at the start. 70000 remaining bytes give two pieces of 32000 and one of
// 6000, so 3 is returned; 64000 give exactly 2; with nothing left, append is never called and the
// result is 0.
int AppendFileToField(QIODevice &file, const std::function<void(const QByteArray &)> &append) {
    const qint64 remaining = file.size() - file.pos();
    const qint64 full = remaining / kChunkBytes, rest = remaining % kChunkBytes;
    int pieces = 0;
    for (qint64 i = 0; i < full; ++i, ++pieces) {
        const QByteArray piece = file.read(kChunkBytes);
        // A short read raises before the piece is handed over, but the pieces before it have
        // already gone to append.
        if (piece.size() != kChunkBytes)
            vb::raise(vb::Err::InputPastEnd);
        append(piece);
    }
    // Skipped when the length divides evenly, so append never receives an empty piece.
    if (rest > 0) {
        const QByteArray piece = file.read(rest);
        if (piece.size() != rest)
            vb::raise(vb::Err::InputPastEnd);
        append(piece);
        ++pieces;
    }
    return pieces;
}

namespace {
// The field update with the field positions the loop found once for its recordsets.
void copyChassisFields(dao::Recordset &target, dao::Recordset &source, DeviceMergeState &positions) {
    // Both lists follow the order of chassisFields(), so to[i] and from[i] are the same field even
    // where the two recordsets place it differently.
    const QList<int> &to = positions.deviceSide.of(target);
    const QList<int> &from = positions.mergeSide.of(source);
    for (int i = 0; i < to.size(); ++i) {
        const QVariant value = source.Fields(from[i]).Value();
        dao::Field field = target.Fields(to[i]);
        if (!FieldValuesEqual(field.Value(), value))
            field.setValue(value);
    }
}
} // namespace

// Starts with fresh positions, so each call searches for the names again on both sides. The merge
// loop calls the inner function with its own state to avoid that for every device.
void CopyChassisFields(dao::Recordset &target, dao::Recordset &source) {
    DeviceMergeState positions;
    copyChassisFields(target, source, positions);
}

bool MergeDevices(MergeContext &ctx, MergeDatabases &files) {
    DeviceMergeState state;
    // Declared outside the first try block because the loop in the second one uses it. The two
    // blocks differ in the context they report: 1032 for the preparation, 1031 for the loop.
    dao::Recordset changed;
    int total = 0;
    try {
        GetTemplateLastUpdated(ctx, files.device);
        ctx.view.setPictureSource(files.merge.Name());
        changed =
            files.merge.OpenRecordset(QStringLiteral("SELECT * FROM chassisObjects WHERE Record_Date > ?"),
                                      dao::dbOpenDynaset, {ctx.state.dtLastUpdated});
        // Nothing to merge counts as success; the pictures are not even counted.
        if (changed.Eof())
            return true;
        total = changed.RecordCount();
        state.mergePictureCount =
            files.merge
                .OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM pictures"), dao::dbOpenSnapshot)
                .Fields(0)
                .Value()
                .toLongLong();
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1032));
        return false;
    }

    try {
        const QString lookup =
            QStringLiteral("SELECT * FROM chassisObjects WHERE ") +
            keyCondition({QStringLiteral("ManufacturerTag"), QStringLiteral("PartNumber")});
        int processed = 0;
        for (; !changed.Eof(); changed.MoveNext()) {
            const QVariant manufacturer = changed[QStringLiteral("Manufacturer")].Value();
            const QVariant name = changed[QStringLiteral("DeviceName")].Value();
            const QVariantList words = {manufacturer, QStringLiteral("\t"), name, QStringLiteral("\t"),
                                        changed[QStringLiteral("DeviceDescriptor")].Value()};
            // Opened anew for each device, so a key repeated in the merge file finds the row added
            // earlier in this run and is handled as an update.
            dao::Recordset device =
                files.device.OpenRecordset(lookup, dao::dbOpenDynaset,
                                           {changed[QStringLiteral("ManufacturerTag")].Value(),
                                            changed[QStringLiteral("PartNumber")].Value()});
            bool write = true;
            if (device.Eof()) {
                ctx.view.pumpEvents();
                device.AddNew();
                if (ctx.state.booRecordUpdates)
                    writeUpdateRecord(ctx, resWith(1019, words));
            } else {
                ctx.view.pumpEvents();
                const qint64 mergeDay = DayNumber(changed[QStringLiteral("Record_Date")].Value());
                const qint64 deviceDay = DayNumber(device[QStringLiteral("Record_Date")].Value());
                ctx.view.pumpEvents();
                // Equal day numbers count as an update; only a strictly newer device row is logged
                // and left alone.
                if (deviceDay > mergeDay) {
                    kv::LogMessage(
                        QStringLiteral("MERGE DATE SYNC ERROR: templateDate (%1) > than mergeDate (%2) "
                                       "DEVICE: %3/%4")
                            .arg(deviceDay)
                            .arg(mergeDay)
                            .arg(manufacturer.toString(), name.toString()));
                    // Leaves out the field copy, the picture and Update together, since no edit
                    // has been opened on the row.
                    write = false;
                } else {
                    ctx.view.pumpEvents();
                    if (ctx.state.booRecordUpdates)
                        writeUpdateRecord(ctx, resWith(1022, words));
                    device.Edit();
                    ctx.view.pumpEvents();
                }
            }
            if (write) {
                ctx.view.pumpEvents();
                copyChassisFields(device, changed, state);
                // Read separately because DisplayIcon is not among the copied fields. A Null here
                // raises, and the catch below ends the whole merge, not just this device.
                const QVariant icon = changed[QStringLiteral("DisplayIcon")].Value();
                if (!icon.isValid())
                    vb::raise(vb::Err::InvalidUseOfNull);
                // Must run while the row is open for adding or editing, because it sets
                // DisplayIcon on it.
                if (!carryPicture(ctx, files, device, vb::CLng(icon), state)) {
                    ctx.message(resWith(1023, {name}));
                    // No error was raised here, so the number is 0 and the description empty,
                    // which leads to the general message. Returning now skips Update, so this
                    // device is not saved.
                    reportMergeFailure(ctx, 0, QString(), res(1031));
                    return false;
                }
                device.Update();
            }
            // Reached by skipped devices as well, so processed can run up to total.
            ++processed;
            ctx.view.setChassisMerged(res(1024, {processed, total}));
            win::faults::faultAt(win::faults::Point::MergeProgress, {},
                                 processed); // tests end the process here
        }
    } catch (const vb::VbError &e) {
        reportMergeFailure(ctx, e, res(1031));
        return false;
    }
    return true;
}

} // namespace kvmerge
