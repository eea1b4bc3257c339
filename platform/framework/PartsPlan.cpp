// PartsPlan.cpp - planning and making a device's ports and slots from its texts.
#include "platform/framework/PartsPlan.h"

#include "platform/framework/FrameworkError.h"

#include <algorithm>
#include <cmath>

namespace kvf::detail {

namespace {

// Marked noreturn because callers go on as if the test had passed: planParts dereferences the card
// right after reporting a missing one.
[[noreturn]] void badText(const QString &device, const QString &problem) {
    raiseFramework(vb::Err::InvalidCall,
                   QStringLiteral("The device %1 cannot be made: %2").arg(device, problem));
}

// The device database keeps first port and slot numbers as 16-bit numbers; one beyond
// them would carry the numbering past what a number holds.
void checkFirstNumber(const QString &device, const QString &what, qint64 number) {
    if (number < -32768 || number > 32767)
        badText(device,
                QStringLiteral("the first %1 number %2 is not from -32768 to 32767.").arg(what).arg(number));
}

// Takes the total so far and returns the new one, so that the device's own ports and those of its
// cards count against a single limit. With 20 ports already counted, groups of 8 and 4 give 32.
int checkedPortTotal(const QList<PortGroup> &groups, int total, const QString &device) {
    for (const PortGroup &g : groups)
        total += g.count;
    if (total > kMaxDevicePorts)
        badText(device, QStringLiteral("it would have more than %1 ports.").arg(kMaxDevicePorts));
    return total;
}

// Makes one row for each port, the numbers running on from group to group: groups of 2 and 3 ports
// starting at 1 are numbered 1, 2 and 3, 4, 5. The device's own ports are added with slot 0.
void addGroupPorts(DeviceStore &s, qint64 device, qint64 slot, const QList<PortGroup> &groups, int first) {
    QList<PortRow> rows;
    int number = first;
    for (const PortGroup &g : groups)
        for (int i = 0; i < g.count; ++i) {
            PortRow r;
            r.device = device;
            r.slot = slot;
            r.groupLabel = g.label;
            r.number = number++;
            r.physical = g.physicalProtocol;
            r.logical = g.logicalProtocol;
            r.connector = g.connectorType;
            rows.append(std::move(r));
        }
    s.addPorts(std::move(rows));
}

} // namespace

PartsPlan planParts(const QString &device, const QString &embeddedLinks, const QString &slotsDescription,
                    const QString &cardsInstalled, qint64 firstSlotNumber, qint64 firstPortNumber) {
    PartsPlan plan;
    // Checked while still 64 bits wide; the casts to int below rely on it.
    checkFirstNumber(device, QStringLiteral("port"), firstPortNumber);
    checkFirstNumber(device, QStringLiteral("slot"), firstSlotNumber);
    plan.firstPortNumber = int(firstPortNumber);
    QStringList problems;
    plan.ports = parsePortList(embeddedLinks, &problems);
    const QList<SlotGroup> groups = parseSlotList(slotsDescription, &problems);
    // Both texts are read before this test, and the first problem found is the one reported.
    if (!problems.isEmpty())
        badText(device, problems.first());
    int total = checkedPortTotal(plan.ports, 0, device);
    QList<QStringList> fits;
    int number = int(firstSlotNumber);
    // slotKeys and fits grow together: fits[i] holds the card names that slot i accepts. A group
    // of 3 slots with first number 1 gives slots 1, 2 and 3 with the same names. The row has no
    // device yet; buildFromPlan fills it in.
    for (const SlotGroup &g : groups)
        for (int i = 0; i < g.count; ++i) {
            SlotRow r;
            r.number = number++;
            r.bus = g.busName;
            plan.slotKeys.append(r);
            fits.append(g.cardNames);
        }
    const QStringList cards = parseCardList(cardsInstalled);
    // A device without cards is planned without asking for the catalogue at all.
    if (cards.isEmpty())
        return plan;
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    QList<bool> used(plan.slotKeys.size(), false);
    for (const QString &name : cards) {
        std::optional<CardRecord> card = catalogue->card(name);
        if (!card)
            badText(device, QStringLiteral("the device database has no card \"%1\".").arg(name));
        checkFirstNumber(device, QStringLiteral("port of the card \"%1\"").arg(name), card->firstPortNumber);
        int slot = -1;
        // The first free slot that fits is taken, in slot order. A slot that names cards takes
        // those alone; one that names none takes a card of its own bus. If slot 0 lists A and slot
        // 1 lists A and B, then cards A and B go to slots 0 and 1. A card once placed is not moved
        // for a later one.
        for (int i = 0; i < plan.slotKeys.size() && slot < 0; ++i)
            if (!used[i] &&
                (fits[i].contains(name) || (fits[i].isEmpty() && plan.slotKeys[i].bus == card->bus)))
                slot = i;
        if (slot < 0)
            badText(device, QStringLiteral("no free slot takes the card \"%1\".").arg(name));
        used[slot] = true;
        // problems is empty whenever this line is reached, so anything in it afterwards belongs to
        // this card's link modules.
        FittedCard fitted{slot, *card, parsePortList(card->linkModules, &problems)};
        if (!problems.isEmpty())
            badText(device, QStringLiteral("card \"%1\": %2").arg(name, problems.first()));
        total = checkedPortTotal(fitted.ports, total, device);
        plan.cards.append(fitted);
    }
    return plan;
}

QList<FittedCard> cardsBySlot(const PartsPlan &plan) {
    QList<FittedCard> cards = plan.cards;
    // Cards are planned in the order of the installed text: cards in slots 2, 0, 1 come out as 0,
    // 1, 2. The plan itself is left in its own order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const FittedCard &a, const FittedCard &b) { return a.slot < b.slot; });
    return cards;
}

// Writes a plan without checking it again, so it must come from planParts. No savepoint is opened
// here; a caller that needs the whole device or nothing has to provide one.
void buildFromPlan(DeviceStore &s, qint64 device, const PartsPlan &plan) {
    addGroupPorts(s, device, 0, plan.ports, plan.firstPortNumber);
    QList<qint64> slotIds;
    // Each row is a copy, as the plan is const. The ids are appended in plan order, which lets
    // FittedCard::slot, an index into the plan, find the real slot id below.
    for (SlotRow r : plan.slotKeys) {
        r.device = device;
        slotIds.append(s.addSlot(r));
    }
    for (const FittedCard &c : cardsBySlot(plan)) {
        const qint64 slot = slotIds[c.slot];
        SlotRow &row = s.slot(slot);
        // Every value goes both to the sheet and, further down, to the cached row; a field added
        // to one has to be added to the other.
        s.writeSlot(slot, "CardName", c.card.name);
        s.writeSlot(slot, "ManufacturerTag", c.card.manufacturerTag);
        s.writeSlot(slot, "PartNumber", c.card.partNumber);
        s.writeSlot(slot, "Price", c.card.price);
        s.writeSlot(slot, "LinkModules", c.card.linkModules);
        s.writeSlot(slot, "FirstPortNumber", c.card.firstPortNumber);
        // A slot that names its own bus keeps it; only one without a bus takes over the card's.
        if (row.bus.isEmpty()) {
            s.writeSlot(slot, "BusName", c.card.bus);
            row.bus = c.card.bus;
        }
        row.card = c.card.name;
        row.tag = c.card.manufacturerTag;
        row.part = c.card.partNumber;
        row.price = c.card.price;
        row.linkModules = c.card.linkModules;
        row.firstPort = int(c.card.firstPortNumber);
        // A card's ports start at the card's own first number and do not continue the device's
        // numbering.
        addGroupPorts(s, device, slot, c.ports, int(c.card.firstPortNumber));
    }
}

QString describeRow(const QVariantMap &row) {
    return QStringLiteral("%1 %2").arg(row.value(QStringLiteral("ManufacturerTag")).toString(),
                                       row.value(QStringLiteral("PartNumber")).toString());
}

// The fallback stands for an absent or null field alone. NaN and text that is not a number give 0,
// not the fallback.
qint64 wholeOr(const QVariant &v, qint64 fallback) {
    if (!v.isValid() || v.isNull())
        return fallback;
    // Whole numbers as they are, so that one beyond 32 bits is not taken for the number
    // its low bits make; a fraction to the nearest, held within what 64 bits reach.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isnan(d))
            return 0;
        // A little below 2^63, about 9.223e18, so that the rounded value fits 64 bits: 1e30
        // becomes 9200000000000000000. Halves round away from zero, 2.5 to 3 and -2.5 to -3.
        constexpr double kLimit = 9.2e18;
        return qint64(std::llround(std::clamp(d, -kLimit, kLimit)));
    }
    return v.toLongLong();
}

} // namespace kvf::detail
