// VendorMerge.cpp - vendors and card bus kinds.
#include "merge/VendorMerge.h"

#include "foundation/Log.h"
#include "merge/FailureReport.h"
#include "merge/LogCommands.h"
#include "merge/MergeRules.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

#include <QSet>

namespace kvmerge {

namespace {
// These columns are written for a new vendor and for a known one alike. Record_Date is among them,
// so after a merge the device row carries the merge file's date, and that date is what the next
// merge file is compared with.
const QStringList kVendorFields = {QStringLiteral("ManufacturerName"), QStringLiteral("Address"),
                                   QStringLiteral("GeneralPhone"), QStringLiteral("ManufacturerTag"),
                                   QStringLiteral("Record_Date")};

// A value that must be read as text; Null cannot be (94).
QString textOf(const dao::Field &field) {
    const QVariant v = field.Value();
    // An invalid variant is how Null shows here. Without this check toString would give an empty
    // text, and a Null kind would pass as a kind with an empty name.
    if (!v.isValid())
        vb::raise(vb::Err::InvalidUseOfNull);
    return v.toString();
}
} // namespace

void MergeFamilyTable(MergeContext &ctx, MergeDatabases &files) {
    try {
        dao::Recordset vendors = files.merge.OpenRecordset(QStringLiteral("product_family"));
        // The condition's text is the same for each vendor, so it is built once; the tag's value
        // goes in separately with each lookup below.
        const QString lookup = QStringLiteral("SELECT * FROM product_family WHERE ") +
                               keyCondition({QStringLiteral("ManufacturerTag")});
        for (; !vendors.Eof(); vendors.MoveNext()) {
            const QString name = vendors[QStringLiteral("ManufacturerName")].Value().toString();
            dao::Recordset found = files.device.OpenRecordset(
                lookup, dao::dbOpenDynaset, {vendors[QStringLiteral("ManufacturerTag")].Value()});
            if (!found.Eof()) {
                const qint64 mergeDay = DayNumber(vendors[QStringLiteral("Record_Date")].Value());
                const qint64 deviceDay = DayNumber(found[QStringLiteral("Record_Date")].Value());
                // Only a strictly later device day keeps the device row. With device day 36220 and
                // merge day 36219 the vendor is skipped; with 36220 on both sides it is
                // overwritten. DayNumber is applied to both dates, so both sides are compared in
                // the same unit.
                if (deviceDay > mergeDay) {
                    kv::LogMessage(
                        QStringLiteral("DATE SYNC ERROR: templateDate (%1) > than mergeDate (%2) FAMILY "
                                       "TABLE: %3")
                            .arg(deviceDay)
                            .arg(mergeDay)
                            .arg(name));
                    // The loop's own MoveNext still runs after this, so a skipped vendor does not
                    // stop the walk.
                    continue;
                }
                if (ctx.state.booRecordUpdates)
                    writeUpdateRecord(ctx, resWith(1045, {name}));
                found.Edit();
            } else {
                // The lookup found no row, but its recordset still belongs to product_family and
                // can take the new one. The tag itself is filled in by the field loop below.
                found.AddNew();
                if (ctx.state.booRecordUpdates)
                    writeUpdateRecord(ctx, QStringLiteral("Adding the vendor ") + name);
            }
            for (const QString &field : kVendorFields)
                found[field].setValue(vendors[field].Value());
            // Edit and AddNew only open a row buffer; the values reach the table here, so moving
            // on without this call would lose them.
            found.Update();
        }
    } catch (const vb::VbError &e) {
        endOnMergeError(ctx, e, res(1046));
    }
}

void UpdateCardBusTable(MergeContext &ctx, MergeDatabases &files) {
    try {
        dao::Recordset known = files.device.OpenRecordset(QStringLiteral("CardBus"));
        dao::Recordset offered = files.merge.OpenRecordset(QStringLiteral("CardBus"));
        // Kinds compare exactly (case matters). The list is read once, before the first
        // merge row, and has no fixed size.
        QSet<QString> kinds;
        // A Null kind in the device database raises error 94 here, before a row is added, and goes
        // to the handler below.
        for (; !known.Eof(); known.MoveNext())
            kinds.insert(textOf(known[QStringLiteral("AttributeValue")]));
        for (; !offered.Eof(); offered.MoveNext()) {
            const QString kind = textOf(offered[QStringLiteral("AttributeValue")]);
            // A known kind is left as it is: a different Description in the merge file does not
            // replace the device database's.
            if (kinds.contains(kind))
                continue;
            known.AddNew();
            known[QStringLiteral("AttributeValue")].setValue(kind);
            known[QStringLiteral("Description")].setValue(offered[QStringLiteral("Description")].Value());
            known.Update();
        }
    } catch (const vb::VbError &e) {
        endOnMergeError(ctx, e, res(1053));
    }
}

} // namespace kvmerge
