// CardMerge.cpp - cards.
#include "merge/CardMerge.h"

#include "foundation/Log.h"
#include "merge/FailureReport.h"
#include "merge/LogCommands.h"
#include "merge/MergeRules.h"
#include "merge/RevisionChecks.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

namespace {
// Brings the merge file's changed cards into the device database one row at a time.
// MergeCardRecords selects the cards newer than dtLastUpdated, looks each one up by
// ManufacturerTag and PartNumber, and then adds, edits or skips it. A row that is written gets the
// fields of this list through copyChangedFields. The list holds both key fields and Record_Date,
// so an added card can be found by the same lookup later and its date compared.
const QStringList kCardFields = {QStringLiteral("CardName"),
                                 QStringLiteral("PartNumber"),
                                 QStringLiteral("LinkModules"),
                                 QStringLiteral("EnvironmentNotes"),
                                 QStringLiteral("SpecNotes"),
                                 QStringLiteral("Manufacturer"),
                                 QStringLiteral("ManufacturerTag"),
                                 QStringLiteral("CardBus"),
                                 QStringLiteral("CardDescriptor"),
                                 QStringLiteral("RemedyCode"),
                                 QStringLiteral("SuggestedAccessories"),
                                 QStringLiteral("SlotsDescription"),
                                 QStringLiteral("FirstPortNumber"),
                                 QStringLiteral("Record_Date")};
} // namespace

// MergeCardRecords calls this between AddNew or Edit and Update; the values set here are saved
// only by that Update.
void copyChangedFields(dao::Recordset &target, dao::Recordset &source, const QStringList &fields) {
    for (const QString &name : fields) {
        const QVariant value = source[name].Value();
        dao::Field field = target[name];
        if (!FieldValuesEqual(field.Value(), value))
            field.setValue(value);
    }
}

void MergeCardRecords(MergeContext &ctx, MergeDatabases &files) {
    // Comes before the select because it fills dtLastUpdated, the select's parameter.
    if (!GetTemplateLastUpdated(ctx, files.device)) {
        ctx.message(res(1047));
        throw ProgramEnd{1};
    }
    // The comparison is strict: a card dated exactly dtLastUpdated is not selected.
    dao::Recordset cards =
        files.merge.OpenRecordset(QStringLiteral("SELECT * FROM card_template WHERE Record_Date > ?"),
                                  dao::dbOpenDynaset, {ctx.state.dtLastUpdated});
    if (cards.Eof())
        return;
    try {
        const int total = cards.RecordCount();
        int merged = 0;
        const QString lookup =
            QStringLiteral("SELECT * FROM card_template WHERE ") +
            keyCondition({QStringLiteral("ManufacturerTag"), QStringLiteral("PartNumber")});
        for (; !cards.Eof();) {
            ctx.view.pumpEvents();
            // Opened afresh for each card, with the values in the order of the key names in the
            // lookup. A key that occurs twice in the merge file therefore finds the row added the
            // first time and edits it.
            dao::Recordset found =
                files.device.OpenRecordset(lookup, dao::dbOpenDynaset,
                                           {cards[QStringLiteral("ManufacturerTag")].Value(),
                                            cards[QStringLiteral("PartNumber")].Value()});
            // Values sit at 0, 2 and 4 with tabs between them, which is why the log line below
            // uses words[0] and words[2].
            const QVariantList words = {cards[QStringLiteral("Manufacturer")].Value(), QStringLiteral("\t"),
                                        cards[QStringLiteral("CardName")].Value(), QStringLiteral("\t"),
                                        cards[QStringLiteral("CardDescriptor")].Value()};
            bool write = true;
            if (!found.Eof()) {
                const qint64 mergeDay = DayNumber(cards[QStringLiteral("Record_Date")].Value());
                const qint64 deviceDay = DayNumber(found[QStringLiteral("Record_Date")].Value());
                // Only a strictly newer device row is kept. With day numbers 101 against 100 the
                // card is skipped; with 100 against 100 the merge file's values win.
                if (deviceDay > mergeDay) {
                    kv::LogMessage(
                        QStringLiteral("MERGE DATE SYNC ERROR: templateDate (%1) mergeDate (%2) CARD:%3/%4")
                            .arg(deviceDay)
                            .arg(mergeDay)
                            .arg(words[0].toString(), words[2].toString()));
                    // Neither Edit nor AddNew has been called on this path, so Update must not be
                    // called either.
                    write = false;
                } else {
                    if (ctx.state.booRecordUpdates)
                        writeUpdateRecord(ctx, resWith(1050, words));
                    found.Edit();
                }
            } else {
                found.AddNew();
                if (ctx.state.booRecordUpdates)
                    writeUpdateRecord(ctx, resWith(1048, words));
            }
            if (write) {
                copyChangedFields(found, cards, kCardFields);
                found.Update();
            }
            cards.MoveNext();
            // Skipped cards count too, so the progress shown covers each card the loop has passed.
            ++merged;
            ctx.view.setCardsMerged(res(1051, {merged, total}));
            ctx.view.pumpEvents();
        }
    } catch (const vb::VbError &e) {
        // Throws ProgramEnd, so the loop is not resumed after an error.
        endOnMergeError(ctx, e, res(1052));
    }
}

} // namespace kvmerge
