/*
 * Gathers what a quick look at a device, combined device or sheet item displays, as plain strings
 * and QuickLookNode trees without touching a widget. The two quickLookFeatures overloads fill the
 * same list of values, one from an object on a sheet and one from a database row, and the values
 * match the caption table by position alone. quickLookPortsTree lists ports, slots and daughter
 * cards, going down through cards recursively. quickLookComponentsTree lists the items of a sheet
 * and opens up only the one being looked at.
 */
#include "design/palettes/QuickLookContent.h"

#include "design/canvas/FarEndDescription.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Resource numbers of the row captions, in the order in which both quickLookFeatures overloads
// give their values. A row added, removed or moved here needs the same change in both, or values
// appear beside the wrong caption.
constexpr int quickLookCaptions[quickLookRowCount] = {3209, 3205, 3220, 3219, 3218, 3221, 3204, 3208, 3207,
                                                      3206, 3217, 3216, 3215, 3214, 3213, 3212, 3211, 3210};

// A part number ending in "^" is one the user made up: it gets the "[Smithy]" mark.
QString quickLookSmithyMark(const QString &partNumber) {
    return partNumber.endsWith(QLatin1Char('^')) ? kv::GetResString(2229, {QStringLiteral(" ")}) : QString();
}

QString quickLookMember(const ItemActual &subject, const char *name) {
    return subject.Member(QLatin1String(name)).toString();
}

// "Port 3 -- (+) 10BASET Ethernet RJ-45", with a far-end line for each used end.
void quickLookAddPort(const kvf::PortPtr &port, std::vector<QuickLookNode> &siblings) {
    QuickLookNode node;
    node.text =
        kv::LoadResText(3681) + QLatin1Char(' ') + port->PortNumDisplayString(1) + QLatin1String(" -- ") +
        (port->IsPortMultipersonality() ? QStringLiteral("(+) ") : QString()) + port->PhysicalProtocol() +
        QLatin1Char(' ') + port->LogicalProtocol() + QLatin1Char(' ') + port->ConnectorType();
    // The node is moved into the list, so its children must be added through siblings.back();
    // anything added to the local node from here on would be lost.
    siblings.push_back(std::move(node));
    if (port->IsPortUsed()) {
        siblings.back().children.push_back({FarEndDescription(port, 1)});
        // The second end is looked at only for a port in use, so an unused port has no children
        // even if it has a T connector.
        if (port->HasTConnector())
            siblings.back().children.push_back({FarEndDescription(port, 2)});
    }
}

// Puts the scroll mark on the last node present at the time of the call, so it has to run after
// the ports are added and before anything else joins the same list. An empty list is left alone.
void quickLookMarkLast(std::vector<QuickLookNode> &ports) {
    if (!ports.empty())
        ports.back().scrollTo = true;
}

// populate_dc: a daughter-card slot under the slot that holds it, its card's ports and
// its own daughter-card slots.
void quickLookAddDaughterSlot(const kvf::SlotPtr &slot, std::vector<QuickLookNode> &siblings) {
    QString text = kv::GetResString(3198, {slot->SlotNumDisplayString(1), slot->BusName()});
    const bool hasCard = slot->hasCard();
    if (hasCard)
        text += kv::GetResString(3200, {slot->CardName()});
    else
        text = kv::GetResString(3199, {text});
    siblings.push_back({text});
    // This reference stays valid because the calls below add to node.children and not to siblings;
    // adding to siblings while it is in use could move the node.
    QuickLookNode &node = siblings.back();
    if (hasCard) {
        const int ports = slot->NumOfOwnedPorts();
        kv::LogTrace(QStringLiteral("card has %1 ports").arg(ports));
        for (int p = 0; p < ports; ++p)
            quickLookAddPort(slot->PortsOwned(p), node.children);
    }
    // Runs whether or not the slot has a card, and ends at slots that report no daughter-card
    // slots of their own.
    for (int d = 0; d < slot->NumOfDCSlots(); ++d)
        quickLookAddDaughterSlot(slot->DCSlots(d), node.children);
}

// The embedded ports, the whiteboard ports and the slots of one device, as nodes of
// parent (the tree's roots for a device, a member's node for a combined device).
void quickLookAddDevicePorts(const kvf::FrameworkDevice &device, std::vector<QuickLookNode> &parent) {
    // A group node of the embedded or the whiteboard ports, when there are any.
    const auto addGroup = [&parent](int text, int count, const auto &portAt) {
        if (count <= 0)
            return;
        parent.push_back({kv::LoadResText(text)});
        std::vector<QuickLookNode> &ports = parent.back().children;
        for (int p = 0; p < count; ++p)
            quickLookAddPort(portAt(p), ports);
        quickLookMarkLast(ports);
    };
    addGroup(3194, device.GetChassisPortCount(), [&device](int p) { return device.Ports(p); });
    addGroup(3195, device.GreyPortCount(), [&device](int p) { return device.GreyPort(p); });
    for (int s = 0; s < device.GetAllSlotCount(); ++s) {
        const kvf::SlotPtr slot = device.Slots(s);
        const bool hasCard = slot->hasCard();
        // Slots stand beside the two port groups rather than under a heading. An empty slot is
        // listed too, with a fixed text in place of the card name, but gets no children.
        parent.push_back({kv::GetResString(3197, {kv::GetResString(3196, {slot->SlotNumDisplayString(1)}),
                                                  kv::GetResString(2482, {slot->BusName()}),
                                                  hasCard ? slot->CardName() : kv::LoadResText(3193)})});
        if (!hasCard)
            continue;
        std::vector<QuickLookNode> &children = parent.back().children;
        for (int p = 0; p < slot->NumOfOwnedPorts(); ++p)
            quickLookAddPort(slot->PortsOwned(p), children);
        // Called before the daughter-card slots are added, so that the mark falls on the card's
        // last own port and not on a slot.
        quickLookMarkLast(children);
        for (int d = 0; d < slot->NumOfDCSlots(); ++d)
            quickLookAddDaughterSlot(slot->DCSlots(d), children);
    }
}

// The text of a sheet item, such as "identifier:name" for a device. Devices and combined devices
// must have an objActual, which is used unchecked; a collection without a sheet window gets an
// empty title. collectionTitleOnly matters for collections alone and drops the prefix.
QString quickLookItemText(const cScreenObject &item, bool collectionTitleOnly) {
    const ItemActual *actual = item.objActual();
    switch (item.intType()) {
    case sotDevice:
        return quickLookMember(*actual, "deviceIdentifier") + QLatin1Char(':') +
               quickLookMember(*actual, "DeviceName");
    case sotAggie:
        return quickLookMember(*actual, "deviceIdentifier") + QLatin1Char(':') +
               kv::GetResString(2146, {quickLookMember(*actual, "DeviceCategory")});
    case sotCollection: {
        const cSheetWindow *sub = sheetWindowOfCollection(item);
        const QString title = sub ? sub->Title() : QString();
        return collectionTitleOnly ? title : kv::LoadResText(2198) + QLatin1String(": ") + title;
    }
    default:
        return {};
    }
}

// The kinds accepted here are those quickLookItemText has a text for; another kind let through
// would show up as a blank node.
bool quickLookListed(const cScreenObject &item) {
    const auto kind = item.intType();
    return kind == sotDevice || kind == sotAggie || kind == sotCollection;
}

// The members of the selected combined device, under its node.
void quickLookAddMembers(const cScreenObject &aggregateItem, QuickLookNode &node) {
    // A VbError while reading the members is logged and goes no further, so the rest of the tree
    // is still built; members added before the error remain.
    try {
        const auto *surrogate = dynamic_cast<const cSurrogateAggie *>(aggregateItem.objActual());
        const kvf::AggregatePtr aggregate = surrogate ? surrogate->KFWDevice() : nullptr;
        if (!aggregate)
            return;
        for (const kvf::DevicePtr &device : aggregate->MemberDevices())
            node.children.push_back(
                {device->deviceIdentifier() + QLatin1Char(':') + device->DeviceName(), -1});
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in agg_populate_componentview -- %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

} // namespace

const int *quickLookCaptionTexts() {
    return quickLookCaptions;
}

// Replaces the contents of values with one string per caption, 18 in all. What a subject cannot
// supply has to be given as an empty string, not left out, since the rows are matched by position.
void quickLookFeatures(const ItemActual &subject, QStringList &values) {
    values.clear();
    const bool combined = subject.kind() == sotAggie;
    const QString category = quickLookMember(subject, "DeviceCategory");
    values << (combined ? kv::GetResString(3186, {category}) : category);
    values << quickLookMember(subject, "Manufacturer") + QLatin1String(" (") +
                  quickLookMember(subject, "ManufacturerTag") + QLatin1Char(')');
    const QString part = quickLookMember(subject, "partNumber");
    values << part + quickLookSmithyMark(part);
    values << quickLookMember(subject, "DeviceName") << quickLookMember(subject, "Description");
    // Embedded, card and whiteboard ports (mask 7).
    if (const auto *device = dynamic_cast<const cSurrogateDevice *>(&subject))
        values << QString::number(device->PortCount(7)) << QString::number(device->SlotCount());
    else if (const auto *aggregate = dynamic_cast<const cSurrogateAggie *>(&subject))
        values << QString::number(aggregate->PortCount(7)) << QString::number(aggregate->SlotCount());
    else
        values << QString() << QString();
    for (const char *name : {"SpecNotes", "SysMgmtSystemOID", "Height", "Width", "Depth", "Weight",
                             "EnviroDescription", "PowerDescription"})
        values << quickLookMember(subject, name);
    values << quickLookMember(subject, "Processor") + QLatin1Char(' ') +
                  quickLookMember(subject, "ProcessorClock");
    values << quickLookMember(subject, "DiskType") + QLatin1Char(' ') + quickLookMember(subject, "DiskSize") +
                  QLatin1String(" MB");
    values << quickLookMember(subject, "OperatingSystem");
}

QStringList quickLookFeatures(const kvf::DatabaseDeviceRecord &row) {
    QString part = row.partNumber;
    // The mark is worked out before the "^" is cut off, because the "^" is what it is recognised
    // by: "AB1^" becomes "AB1" followed by the mark.
    const QString mark = quickLookSmithyMark(part);
    if (!mark.isEmpty())
        part.chop(1);
    // The empty strings hold the places of rows 14, 15, 17 and 18, which are environment, power,
    // disk and operating system in the other overload.
    return {row.Category,
            row.Manufacturer,
            part + mark,
            row.ProductName,
            row.Description,
            QString::number(row.PortCount),
            QString::number(row.SlotCount),
            row.Specifications,
            row.SystemOID,
            row.Height,
            row.Width,
            row.Depth,
            row.Weight,
            QString(),
            QString(),
            row.Processor,
            QString(),
            QString()};
}

// Adds to roots without clearing it first. A device's groups and slots become roots themselves,
// while a combined device gets one root per member with that member's groups and slots below it.
// If there is no framework object behind the subject, nothing is added.
void quickLookPortsTree(const ItemActual &subject, std::vector<QuickLookNode> &roots) {
    if (const auto *device = dynamic_cast<const cSurrogateDevice *>(&subject)) {
        if (const kvf::DevicePtr d = device->KFWDevice())
            quickLookAddDevicePorts(*d, roots);
        return;
    }
    const auto *surrogate = dynamic_cast<const cSurrogateAggie *>(&subject);
    const kvf::AggregatePtr aggregate = surrogate ? surrogate->KFWDevice() : nullptr;
    if (!aggregate)
        return;
    for (const kvf::DevicePtr &member : aggregate->MemberDevices()) {
        roots.push_back({member->deviceIdentifier()});
        quickLookAddDevicePorts(*member, roots.back().children);
    }
}

// The root carries the number 0, each listed item its position in ScreenObjects counted from 1,
// and the nodes below the subject -1. A null subject is allowed and leaves every item unselected
// and without children.
QuickLookNode quickLookComponentsTree(const cSheetWindow &window, const cScreenObject *subject) {
    QuickLookNode root{window.Title(), 0};
    root.expanded = true;
    int k = 0;
    for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects) {
        // Counted before the test, so that skipped entries use up a number as well: with a null
        // entry between two devices, the devices get 1 and 3.
        ++k;
        if (!item || !quickLookListed(*item))
            continue;
        root.children.push_back({quickLookItemText(*item, false), k});
        // Compared by address, so only the very object passed in is selected and opened up, not
        // another one with the same text.
        if (item.get() != subject)
            continue;
        QuickLookNode &node = root.children.back();
        node.selected = true;
        node.expanded = true;
        if (item->intType() == sotAggie) {
            quickLookAddMembers(*item, node);
        } else if (item->intType() == sotCollection) {
            // Goes one level deep: a collection inside this one is listed by its title and not
            // opened. Without a sheet window the node is selected but has no children.
            if (const cSheetWindow *sub = sheetWindowOfCollection(*item))
                for (const std::shared_ptr<cScreenObject> &inner : sub->ScreenObjects)
                    if (inner && quickLookListed(*inner))
                        node.children.push_back({quickLookItemText(*inner, true), -1});
        }
    }
    return root;
}

} // namespace kvdesign
