// WorkorderReports.cpp - workorders and the bill of materials as reports.
#include "design/dialogs/WorkorderReports.h"

#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "foundation/modResource.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWLog.h"

#include <QFileInfo>
#include <QLocale>

namespace kvdesign {

namespace {

// Builds reports from a design's log and devices. workorderReport makes one section per matching
// workorder, with a row for each entry. billOfMaterials makes a single section, walking the
// devices in order and letting addCards descend into their slots, while one running total is
// passed along by reference. Prices of 0 or less count as unknown in both the text and the total.
QString when(const QDateTime &t) {
    return t.isValid() ? QLocale().toString(t, QLocale::ShortFormat) : QString();
}

QString priceText(double price) {
    return price > 0 ? QLocale().toString(price, 'f', 2) : captionText(txtNoPrice);
}

// The card in slot and the daughter cards on it, indented by depth.
void addCards(ReportSection &section, const kvf::SlotPtr &slot, int depth, double &total) {
    // An empty slot adds no row, but its daughter slots are still visited.
    if (slot->hasCard()) {
        const double price = slot->Price();
        total += price > 0 ? price : 0;
        // Depth 1 is indented by 4 blanks and depth 2 by 8, so a daughter card stands under the
        // card that carries it.
        section.rows.append({QString(4 * depth, QLatin1Char(' ')) +
                                 kv::GetResString(txtSlot, {slot->SlotNumDisplayString(1)}),
                             slot->ManufacturerTag(), slot->partNumber(), slot->CardName(),
                             priceText(price)});
    }
    for (int j = 0; j < slot->NumOfDCSlots(); ++j)
        addCards(section, slot->DCSlots(j), depth + 1, total);
}

} // namespace

QString entryKindText(const QString &kind) {
    static const struct {
        const char *kind;
        int text;
    } kKinds[] = {
        {"Connect", txtEntryConnect},           {"Disconnect", txtEntryDisconnect},
        {"DeleteDevice", txtEntryDeleteDevice}, {"LocationChanged", txtEntryLocationChanged},
        {"upliftComponent", txtEntryUplift},    {"ExecuteConversion", txtEntryConversion},
        {"Whiteboard", txtEntryWhiteboard},
    };
    // The comparison is exact, including upper and lower case.
    for (const auto &k : kKinds)
        if (kind == QLatin1String(k.kind))
            return captionText(k.text);
    return kind; // a kind of a later log: shown as it is stored
}

Report workorderReport(const kvf::KFWLog &log, const QString &name, const QString &designName) {
    Report report;
    report.title = captionText(txtWorkorder);
    report.subtitle = designName;
    report.columns = {{captionText(txtLogged), 2}, {captionText(txtChange), 2}, {captionText(txtDetails), 6}};
    report.emptyText = captionText(txtNoWorkorders);
    for (const kvf::KFWLog::Workorder &w : log.workorders()) {
        // A name of blanks selects everything, as an empty one does. Otherwise blanks at the ends
        // and case are ignored, so "wo-1 " finds "WO-1". When nothing matches, no section is added
        // and the report's emptyText is shown.
        if (!name.trimmed().isEmpty() && w.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        ReportSection section;
        section.heading = w.name;
        section.notes = {captionText(txtEngineer) + QStringLiteral(": ") + w.engineer,
                         captionText(txtComment) + QStringLiteral(": ") + w.comment,
                         captionText(txtStarted) + QStringLiteral(": ") + when(w.started)};
        section.emptyText = captionText(txtNoEntries);
        // Entries are asked for by the name as the log stores it, not as the caller typed it.
        for (const kvf::KFWLog::Entry &e : log.entries(w.name)) {
            QString details = e.text1;
            // The dash is put in only between two texts, so an entry with text2 alone does not
            // begin with one.
            if (!e.text2.isEmpty())
                details += (details.isEmpty() ? QString() : QStringLiteral(" - ")) + e.text2;
            section.rows.append({when(e.logged), entryKindText(e.kind), details});
        }
        report.sections.append(section);
    }
    return report;
}

Report billOfMaterials(kvf::FrameworkDesignSheet &sheet) {
    Report report;
    report.title = captionText(txtBillOfMaterials);
    report.subtitle = QFileInfo(sheet.SheetFileName()).fileName();
    // Rows and the total must give their texts in this order. Only the price is aligned right, so
    // on paper a long amount is narrowed instead of cut.
    report.columns = {{captionText(txtItem), 4},
                      {captionText(585), 2},
                      {captionText(563), 3},
                      {captionText(561), 4},
                      {captionText(570), 2, true}};
    report.emptyText = captionText(txtNoDevices);
    ReportSection section;
    section.emptyText = captionText(txtNoDevices);
    double total = 0;
    kvf::KFWDevices &devices = sheet.DeviceSet();
    // GetFirst and GetNext share a position kept in the device collection, so nothing inside the
    // loop may restart or advance that walk.
    for (kvf::DevicePtr d = devices.GetFirst(); d; d = devices.GetNext()) {
        // A missing price reads as 0, so the device shows the "no price" text and leaves the total
        // alone.
        const double price = d->AssetDynamic().value(QStringLiteral("Price")).toDouble();
        total += price > 0 ? price : 0;
        section.rows.append({d->deviceIdentifier(), d->Member(QStringLiteral("ManufacturerTag")).toString(),
                             d->partNumber(), d->DeviceName(), priceText(price)});
        for (int s = 0; s < d->GetAllSlotCount(); ++s)
            addCards(section, d->Slots(s), 1, total);
    }
    // The total has five texts to match the columns: the label in the first, the amount under the
    // prices. With no devices it is left out and the section shows its emptyText.
    if (!section.rows.isEmpty())
        section.total = {captionText(txtTotal), QString(), QString(), QString(),
                         QLocale().toString(total, 'f', 2)};
    report.sections.append(section);
    return report;
}

} // namespace kvdesign
