// ExportPorts.cpp - the slotTable, portTable and networkGroups rows of one device: its
// slots with their daughter slots to any depth, every port of the chassis and of the
// cards (two rows for a port on a T connector), and one group row per protocol and group
// name, shared by every port in that group.
//
// A walk over the ports of one slot or of the chassis ends at its first failure only
// until it reaches the first optional column; from there on a failure only leaves its
// column empty, and a row that cannot be saved is lost while the walk goes on.
#include "design/output/ReportExport.h"

#include "design/sheet/cDesignSheet.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/vb/VbError.h"

#include <limits>
#include <optional>

namespace kvdesign {

struct ReportExport::PortRow {
    kvf::DevicePtr device;
    kvf::PortPtr port;
    bool embedded = false;
    int embeddedPortNumber = 0; // chassis ports
    qint64 slotID = 0;          // card ports
    QString connector, physical, logical;
    bool onTConnector = false;
    kvf::MediaPtr medium;
    // A chassis port without T connector: used as the port says, its medium MediaObject.
    bool usedByPort = false;
    bool firstRow = true; // the first or only row of the port carries its groups
};

namespace {

// Runs a step of a port walk: before the walk turned lenient a failure ends the walk,
// after it the failure is dropped.
template <class Step> void portWalkStep(bool lenient, const kv::TraceSite &site, Step &&step) {
    if (!lenient)
        return step();
    try {
        step();
    } catch (const vb::VbError &) {
        kv::TraceUnwind(site);
    }
}

// The text members of a port written as optional columns: column, port member (a text
// made once, not for each of some ten asks of every port).
struct OptionalPortColumn {
    const char *column;
    QString member;
};
const OptionalPortColumn kOptionalPortColumns[] = {
    {"Notes", QStringLiteral("Notes")},         {"IP", QStringLiteral("IP")},
    {"DECnet", QStringLiteral("DECnet")},       {"IPX", QStringLiteral("IPX")},
    {"Netbios", QStringLiteral("Netbios")},     {"DLCI", QStringLiteral("DLCI")},
    {"X25", QStringLiteral("X25Address")},      {"Mac", QStringLiteral("Mac")},
    {"AppleTalk", QStringLiteral("AppleTalk")},
};

// The portTable column of a protocol's network group; nullptr for a protocol without one.
const char *groupColumnOf(int protocolID) {
    switch (protocolID) {
    case kvf::protocolIP:
        return "IPNetwork";
    case kvf::protocolIPX:
        return "IPXNetwork";
    case kvf::protocolDECnet:
        return "DecNetNetwork";
    case kvf::protocolAppleTalk:
        return "ATNetwork";
    default:
        return nullptr;
    }
}

} // namespace

// ---- slots ----------------------------------------------------------------------------

qint64 ReportExport::writeSlotRow(const kvf::DevicePtr &device, const kvf::SlotPtr &slot,
                                  qint64 parentSlotID) {
    if (!slot)
        vb::raise(vb::Err::ObjectNotSet);
    // The row is saved before its card's ports are written with its slotID, so that a
    // failure among them never leaves port rows pointing at no slot.
    ExportTable &t = m_slotTable;
    t.AddNew();
    const qint64 slotID = t.value("slotID").toLongLong();
    t.set("slotNumber", slot->SlotIndex() + 1);
    t.set("BusName", slot->BusName());
    t.set("CardName", slot->CardName());
    t.set("DeviceUniqueID", device->ID());
    t.set("Manufacturer", slot->ManufacturerTag());
    t.set("partNumber", slot->partNumber());
    t.set("Price", slot->Price());
    t.set("parentSlotID", parentSlotID);
    t.Update();
    return slotID;
}

void ReportExport::WriteSlotObjects(const kvf::DevicePtr &tempDevice) {
    KV_TRACE(u"REPORTFO", u"-WriteSlotObjects");
    for (int i = 0; i < tempDevice->GetAllSlotCount(); ++i) {
        const kvf::SlotPtr slot = tempDevice->Slots(i);
        const qint64 slotID = writeSlotRow(tempDevice, slot, -1);
        WriteNewSlotPorts(tempDevice, slot, slotID);
        for (int j = 0; j < slot->NumOfDCSlots(); ++j)
            WriteDaughterSlot(tempDevice, slot->DCSlots(j), slotID);
    }
}

void ReportExport::WriteDaughterSlot(const kvf::DevicePtr &tempDevice, const kvf::SlotPtr &myslot,
                                     qint64 parentSlotID) {
    KV_TRACE(u"REPORTFO", u"-WriteDaughterSlot");
    const qint64 slotID = writeSlotRow(tempDevice, myslot, parentSlotID);
    WriteNewSlotPorts(tempDevice, myslot, slotID);
    for (int j = 0; j < myslot->NumOfDCSlots(); ++j)
        WriteDaughterSlot(tempDevice, myslot->DCSlots(j), slotID);
}

// ---- ports ----------------------------------------------------------------------------

void ReportExport::writePortRow(const PortRow &row, bool &lenient, const kv::TraceSite &site) {
    ExportTable &t = m_portTable;
    const kvf::FrameworkPort &port = *row.port;
    const auto step = [&](auto &&fn) { portWalkStep(lenient, site, fn); };
    const auto optional = [&](const char *column, auto &&value) {
        lenient = true;
        portWalkStep(true, site, [&] { t.set(column, value()); });
    };
    const auto mediumColumns = [&] {
        const bool used = row.usedByPort ? port.IsPortUsed() : row.medium != nullptr;
        const kvf::MediaPtr &medium = row.medium;
        if (used) {
            if (!medium)
                vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A used port has no media."));
            const kvf::DevicePtr other = medium->GetOtherDevice(row.device);
            t.set("MediaUniqueID", medium->ID());
            if (!other)
                vb::raise(vb::Err::ObjectNotSet,
                          QStringLiteral("Media %1 has no far device.").arg(medium->ID()));
            t.set("ConnectedDeviceID", other->ID());
            t.set("ConnectedDeviceLabelTop", OtherDeviceIdentifier(row.device, medium));
        }
        t.set("portused", used);
    };

    // Most ports hold no text: their text columns stay Null without asking each member. A
    // port that cannot say is asked member by member, as one that holds texts.
    bool holdsText = true;
    portWalkStep(true, site, [&] { holdsText = port.HoldsText(); });

    step([&] {
        t.AddNew();
        t.set("DeviceUniqueID", row.device->ID());
        t.set("EmbeddedPort", row.embedded);
        if (row.embedded) {
            t.set("embeddedPortNumber", row.embeddedPortNumber);
        } else {
            t.set("slotTableID", row.slotID);
            t.set("cardPortNumber", port.PortNumberOnSlot());
        }
        t.set("portConnector", row.connector);
        t.set("portPhysicalProtocol", row.physical);
        t.set("portLogicalProtocol", row.logical);
    });
    if (row.embedded) {
        lenient = true;
        try {
            if (holdsText)
                t.set("PortBehavior", port.Text(QStringLiteral("BehaviorCurrent")));
        } catch (const vb::VbError &e) {
            kv::TraceUnwind(site);
            kv::LogMessage(QStringLiteral("Unable to export version 2.0.2 port behavior. Error %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    }
    step([&] { t.set("OnTConnector", row.onTConnector); });
    step(mediumColumns);
    lenient = true; // the optional columns start here, asked or not
    if (holdsText) {
        if (!row.embedded)
            optional("PortBehavior", [&] { return port.Text(QStringLiteral("BehaviorCurrent")); });
        for (const OptionalPortColumn &c : kOptionalPortColumns)
            optional(c.column, [&] { return port.Text(c.member); });
    }
    if (row.firstRow)
        WriteNetworkGroupMemberships(row.port);
    // A row that cannot be saved is lost; the walk goes on.
    try {
        t.Update();
    } catch (const vb::VbError &) {
        kv::TraceUnwind(site);
        t.CancelUpdate();
    }
}

void ReportExport::readPortRow(PortRow &row) {
    row.connector = row.port->ConnectorType();
    row.physical = row.port->PhysicalProtocol();
    row.logical = row.port->LogicalProtocol();
    row.onTConnector = row.port->HasTConnector();
    row.medium = row.port->MediaObject();
}

void ReportExport::writePortRows(PortRow &row, bool &lenient, const kv::TraceSite &site) {
    writePortRow(row, lenient, site);
    if (!row.onTConnector)
        return;
    // The second row of a T connector: its other medium, without the groups.
    row.firstRow = false;
    portWalkStep(lenient, site, [&] { row.medium = row.port->MediaObject2(); });
    writePortRow(row, lenient, site);
}

void ReportExport::WriteNewSlotPorts(const kvf::DevicePtr &tempDevice, const kvf::SlotPtr &objSlot,
                                     qint64 slotID) {
    KV_TRACE(u"REPORTFO", u"+WriteNewSlotPorts");
    bool lenient = false;
    const int count = objSlot->NumOfOwnedPorts();
    for (int j = 0; j < count; ++j) {
        PortRow row;
        row.device = tempDevice;
        row.slotID = slotID;
        bool readable = false;
        portWalkStep(lenient, kvTraceSite, [&] {
            row.port = objSlot->PortsOwned(j);
            readPortRow(row);
            readable = true;
        });
        if (readable)
            writePortRows(row, lenient, kvTraceSite);
    }
}

void ReportExport::WriteEmbeddedPorts(const kvf::DevicePtr &tempDevice) {
    KV_TRACE(u"REPORTFO", u"+WriteEmbeddedPorts");
    bool lenient = false;
    const int count = tempDevice->GetCountOfEveryPort();
    const qint64 firstPortNumber = tempDevice->FirstPortNumber();
    // Chassis ports count their places among every port from the first number, which a
    // file may have put anywhere: ports numbered past what a port number holds leave the
    // device out, none of its chassis ports written.
    if (count > 0 && (firstPortNumber < std::numeric_limits<int>::min() ||
                      firstPortNumber > std::numeric_limits<int>::max() - (count - 1)))
        vb::raise(vb::Err::Overflow, QStringLiteral("The device's %1 ports numbered from %2 run past what a "
                                                    "port number holds.")
                                         .arg(count)
                                         .arg(firstPortNumber));
    for (int i = 0; i < count; ++i) {
        PortRow row;
        row.device = tempDevice;
        row.embedded = true;
        row.embeddedPortNumber = int(firstPortNumber + i);
        bool chassisPort = false;
        portWalkStep(lenient, kvTraceSite, [&] {
            row.port = tempDevice->AnyPort(i);
            // Ports of cards are written with their slots.
            if (!row.port->EmbeddedPort())
                return;
            readPortRow(row);
            row.usedByPort = !row.onTConnector;
            chassisPort = true;
        });
        if (chassisPort)
            writePortRows(row, lenient, kvTraceSite);
    }
}

// ---- network groups -------------------------------------------------------------------

qint64 ReportExport::networkGroupID(int protocolID, const QString &groupName) {
    // Most ports share a few groups: a name met before in this export is not looked up
    // again (the rows found for it cannot change, as only this export writes them).
    const auto known = m_groupIDs.constFind({protocolID, groupName});
    if (known != m_groupIDs.constEnd())
        return *known;
    const qint64 id = findOrAddNetworkGroup(protocolID, groupName);
    m_groupIDs.insert({protocolID, groupName}, id);
    return id;
}

qint64 ReportExport::findOrAddNetworkGroup(int protocolID, const QString &groupName) {
    // Bound values: a group name holding quotes is found again like any other.
    dao::Statement find(m_db.connection(),
                        QStringLiteral("SELECT ID FROM networkGroups WHERE majorProtocolID = ?1 "
                                       "AND NetworkGroupName = ?2 ORDER BY ID"));
    find.bind(1, protocolID).bind(2, groupName);
    if (find.step()) {
        const qint64 id = find.int64(0);
        const bool more = find.step();
        find.reset();
        if (more)
            kv::LogMessage(QStringLiteral("WriteNetworkGroupMemberships() ; network id ent for ") +
                           groupName + QStringLiteral(" has more than one entry in export"));
        return id;
    }
    find.reset();
    const kvf::ProtocolPtr protocol = m_design->KFWProties->Protocol(protocolID);
    ExportTable &t = m_networkGroups;
    t.AddNew();
    const qint64 id = t.value("ID").toLongLong();
    t.set("majorProtocolID", protocolID);
    t.set("majProtocolString", protocol ? protocol->Name() : QString());
    t.set("NetworkGroupName", groupName);
    t.Update();
    return id;
}

QHash<int, kvf::BindingPtr> ReportExport::portBindings(kvf::FrameworkProtocolFactory &factory,
                                                       const kvf::PortPtr &port) {
    // A device's ports are written one after the other: their bindings come in one query
    // per device rather than one per port.
    const kvf::DevicePtr device = port ? port->Device() : nullptr;
    if (!device)
        return factory.PortBindings(port);
    if (device->ID() != m_bindingsDevice) {
        m_deviceBindings = factory.DevicePortBindings(device);
        m_bindingsDevice = device->ID();
    }
    return m_deviceBindings.value(port->PortID());
}

void ReportExport::WriteNetworkGroupMemberships(const kvf::PortPtr &netPort) {
    KV_TRACE(u"REPORTFO", u"+WriteNetworkGroupMemberships");
    kvf::FrameworkProtocolFactory *factory = m_design ? m_design->KFWProties : nullptr;
    if (!factory) {
        kv::LogTrace(QStringLiteral("TopLevelProtocolEnts() : setting to zero for now"));
        return;
    }
    // Every protocol of the exported design's own factory, the last one included. The
    // port's bindings are read once for them all.
    std::optional<QHash<int, kvf::BindingPtr>> bindings;
    for (kvf::ProtocolPtr entity = factory->FirstEntity(); entity; entity = factory->NextEntity()) {
        QString groupName;
        bool named = false;
        try {
            if (!bindings)
                bindings = portBindings(*factory, netPort);
            const kvf::BindingPtr binding = bindings->value(entity->GetID());
            if (!binding)
                continue;
            groupName = binding->NetworkGroupName();
            named = true;
            if (groupName.isEmpty())
                continue;
            const int protocolID = binding->ProtocolID();
            const qint64 id = networkGroupID(protocolID, groupName);
            if (const char *column = groupColumnOf(protocolID))
                m_portTable.set(column, id);
        } catch (const vb::VbError &) {
            kv::TraceUnwind(kvTraceSite);
            kv::LogMessage(named ? QStringLiteral("error in attempting to establish net of ") + groupName
                                 : QStringLiteral("error in attempting to establish net"));
        }
    }
}

QString ReportExport::OtherDeviceIdentifier(const kvf::DevicePtr &tempDevice,
                                            const kvf::MediaPtr &media) const {
    try {
        const kvf::DevicePtr other = media ? media->GetOtherDevice(tempDevice) : nullptr;
        const QString identifier = other ? deviceIdentifierOf(*other).trimmed() : QString();
        if (!identifier.isEmpty())
            return identifier;
    } catch (const vb::VbError &) {
    }
    return kv::GetResString(3404);
}

} // namespace kvdesign
