// DeviceUpgrade.cpp - moving a device's media onto other ports: to another device
// (Uplift), from grey ports onto ordinary ones (MapGreyPorts), and onto the ports of the
// device as the device database describes it now (Uplift(nullptr), with the port maps
// of sheet conversion); and the spare port of a black box.
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/PartsPlan.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"
#include "platform/vb/VbError.h"

#include <limits>
#include <optional>

namespace kvf {

using detail::PortRow;

namespace {

// What Uplift(nullptr) answers besides 0.
constexpr int kNotInDatabase = 2;
constexpr int kUnusableTexts = 3;

// The physical protocol of each ordinary port a plan makes, in AnyPort order.
QStringList protocolsOf(const detail::PartsPlan &plan) {
    QStringList protocols;
    const auto add = [&](const QList<PortGroup> &groups) {
        for (const PortGroup &g : groups)
            for (int i = 0; i < g.count && protocols.size() < kMaxDevicePorts; ++i)
                protocols.append(g.physicalProtocol);
    };
    add(plan.ports);
    for (const detail::FittedCard &c : detail::cardsBySlot(plan))
        add(c.ports);
    return protocols;
}

std::optional<detail::PartsPlan> tryPlan(const QString &device, const QString &links,
                                         const QString &slotsText, const QString &cards, qint64 firstSlot,
                                         qint64 firstPort) {
    try {
        return detail::planParts(device, links, slotsText, cards, firstSlot, firstPort);
    } catch (const vb::VbError &) {
        return std::nullopt;
    }
}

// The physical protocols of the ordinary ports a device's own texts describe; where
// the texts would not be taken, those of the embedded entries that can be read. The
// texts come in one read of the device's wide row.
QStringList describedProtocols(detail::DeviceStore &s, qint64 device) {
    const QVariantList fields =
        s.deviceFields(device, {"PartNumber", "EmbeddedLinks", "SlotsDescription", "CardsInstalled",
                                "FirstSlotNumber", "FirstPortNumber"});
    const auto number = [](const QVariant &v) { return v.isValid() ? v.toInt() : 1; };
    const QString links = fields[1].toString();
    if (const std::optional<detail::PartsPlan> plan =
            tryPlan(fields[0].toString(), links, fields[2].toString(), fields[3].toString(),
                    number(fields[4]), number(fields[5])))
        return protocolsOf(*plan);
    detail::PartsPlan embeddedOnly;
    embeddedOnly.ports = parsePortList(links);
    return protocolsOf(embeddedOnly);
}

// Where a connection of old port oldIndex goes among the new ports: the new port that
// is as many ports of its protocol from the first as the old one was (so that ports
// keep their places when others come or go), else the first port of that protocol with
// room; -1 when none has room. room counts the ends still free on each new port.
int placeFor(int oldIndex, const QStringList &oldProtocols, const QStringList &newProtocols,
             const QList<int> &room) {
    const QString &protocol = oldProtocols[oldIndex];
    int ordinal = 0;
    for (int i = 0; i < oldIndex; ++i)
        ordinal += oldProtocols[i] == protocol;
    int first = -1;
    for (int i = 0; i < newProtocols.size(); ++i) {
        if (newProtocols[i] != protocol)
            continue;
        if (ordinal-- == 0 && room[i] > 0)
            return i;
        if (first < 0 && room[i] > 0)
            first = i;
    }
    return first;
}

} // namespace

void detail::moveMediaEnd(detail::DeviceStore &s, qint64 mediaId, const PortPtr &from, const PortPtr &to) {
    detail::MediaRow &m = s.media(mediaId);
    PortRow &old = s.port(from->PortID());
    const char *oldColumn = old.media == mediaId ? "MediaID" : "MediaID2";
    s.writePort(from->PortID(), oldColumn, QVariant());
    (old.media == mediaId ? old.media : old.media2) = 0;
    const qint64 device = s.port(to->PortID()).device;
    if (m.port1 == from->PortID()) {
        s.writeMedia(mediaId, {{"Port1", to->PortID()}, {"Device1", device}});
        m.port1 = to->PortID();
        m.device1 = device;
    } else {
        s.writeMedia(mediaId, {{"Port2", to->PortID()}, {"Device2", device}});
        m.port2 = to->PortID();
        m.device2 = device;
    }
    to->setMedia(std::static_pointer_cast<FrameworkMedia>(
        s.sheet().record(s.sheet().table(RecordKind::Media), mediaId)));
}

int FrameworkDevice::Uplift(const DevicePtr &newDevice) {
    if (!newDevice)
        return upgradeToCatalogue();
    if (newDevice.get() == this || !newDevice->sameSheetAs(*this))
        return 1;
    detail::DeviceStore &s = store().devices();
    return detail::allOrNothing(s, "uplift", [&] {
        const int count = GetCountOfEveryPort();
        for (int i = 0; i < count; ++i) {
            const PortPtr from = AnyPort(i);
            for (const MediaPtr &media : {from->Media(), from->MediaObject2()}) {
                if (!media)
                    continue;
                PortPtr to;
                if (i < newDevice->GetCountOfEveryPort()) {
                    const PortPtr same = newDevice->AnyPort(i);
                    if (same->PortKind() == from->PortKind() &&
                        same->PhysicalProtocol() == from->PhysicalProtocol() && same->hasFreeEnd())
                        to = same;
                }
                for (int j = 0; !to && j < newDevice->GetAllPortCount(); ++j) {
                    const PortPtr p = newDevice->AnyPort(j);
                    if (p->PhysicalProtocol() == from->PhysicalProtocol() && p->hasFreeEnd())
                        to = p;
                }
                if (!to)
                    to = newDevice->GreyPort(newDevice->AddGreyPort(false));
                detail::moveMediaEnd(s, media->ID(), from, to);
            }
        }
        return 0;
    });
}

int FrameworkDevice::Ver2PortCount() const {
    if (const int ordinary = GetAllPortCount())
        return ordinary;
    return int(describedProtocols(store().devices(), ID()).size());
}

std::shared_ptr<FrameworkPortMap> FrameworkDevice::OldPortMap() const {
    std::shared_ptr<FrameworkPortMap> &map = store().devices().oldPortMaps[ID()];
    if (!map)
        map = std::make_shared<FrameworkPortMap>();
    return map;
}

std::shared_ptr<FrameworkPortMap> FrameworkDevice::NewPortMap() const {
    std::shared_ptr<FrameworkPortMap> &map = store().devices().newPortMaps[ID()];
    if (!map)
        map = std::make_shared<FrameworkPortMap>();
    return map;
}

int FrameworkDevice::upgradeToCatalogue() {
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    const qint64 rowId = catalogue->findDevice(Member(QStringLiteral("ManufacturerTag")).toString().trimmed(),
                                               partNumber().trimmed());
    if (!rowId)
        return kNotInDatabase;
    const QVariantMap row = catalogue->device(rowId);
    const QString name = detail::describeRow(row);
    const QString links = row.value(QStringLiteral("EmbeddedLinks")).toString();
    const QString slotsText = row.value(QStringLiteral("SlotsDescription")).toString();
    const qint64 firstSlot = detail::wholeOr(row.value(QStringLiteral("FirstSlotNumber")), 1);
    const qint64 firstPort = detail::wholeOr(row.value(QStringLiteral("FirstPortNumber")), 1);

    // The cards the device has, where the slots of the database's row still take them;
    // else the cards the row comes with.
    QString cards = Member(QStringLiteral("CardsInstalled")).toString();
    std::optional<detail::PartsPlan> plan;
    if (!cards.trimmed().isEmpty())
        plan = tryPlan(name, links, slotsText, cards, firstSlot, firstPort);
    if (!plan) {
        cards = row.value(QStringLiteral("CardsInstalled")).toString();
        plan = tryPlan(name, links, slotsText, cards, firstSlot, firstPort);
    }
    if (!plan)
        return kUnusableTexts;

    // The old ports: the ordinary ports the device has, or those its texts describe.
    detail::DeviceStore &s = store().devices();
    QList<qint64> oldPorts;
    for (qint64 id : s.portsOf(ID()))
        if (s.port(id).kind == portOrdinary)
            oldPorts.append(id);
    QStringList oldProtocols;
    if (oldPorts.isEmpty())
        oldProtocols = describedProtocols(s, ID());
    for (qint64 id : oldPorts)
        oldProtocols.append(s.port(id).physical);
    const QList<qint64> oldSlots = s.slotsOf(ID());

    return detail::allOrNothing(s, "upgrade", [&] {
        detail::buildFromPlan(s, ID(), *plan);
        // The device's texts as the database's row has them, in one write of its wide row.
        s.sql(QStringLiteral("UPDATE chassisObjects SET EmbeddedLinks = ?2, SlotsDescription = ?3, "
                             "CardsInstalled = ?4, FirstPortNumber = ?5, FirstSlotNumber = ?6, "
                             "TemplateChassisID = ?7 WHERE ChassisID = ?1"))
            .bind(1, ID())
            .bind(2, links)
            .bind(3, slotsText)
            .bind(4, cards)
            .bind(5, qint64(firstPort))
            .bind(6, qint64(firstSlot))
            .bind(7, rowId)
            .run();

        QList<PortPtr> newPorts;
        QStringList newProtocols;
        QList<int> room;
        for (qint64 id : s.portsOf(ID())) {
            const PortRow &r = s.port(id);
            if (r.kind != portOrdinary || oldPorts.contains(id))
                continue;
            newPorts.append(s.portObject(id));
            newProtocols.append(r.physical);
            room.append(r.tConnector ? 2 : 1);
        }

        // Media, texts and protocol bindings on the old ports move over; a media that
        // fits nowhere keeps a grey port, so that no connection is lost.
        dao::Statement moveBindings = s.sql(QStringLiteral(
            "UPDATE protocolBindings SET ObjectID = ?2 WHERE ObjectTable = 'portObjects' AND ObjectID = ?1"));
        for (int i = 0; i < oldPorts.size(); ++i) {
            const PortPtr from = s.portObject(oldPorts[i]);
            const int to = placeFor(i, oldProtocols, newProtocols, room);
            if (to >= 0) {
                const QHash<QString, QString> texts = s.port(oldPorts[i]).texts;
                for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
                    if (!it.value().isEmpty())
                        newPorts[to]->setText(it.key(), it.value());
                moveBindings.bind(1, oldPorts[i]).bind(2, newPorts[to]->PortID()).run();
            }
            for (const MediaPtr &media : {from->Media(), from->MediaObject2()}) {
                if (!media)
                    continue;
                const int at = placeFor(i, oldProtocols, newProtocols, room);
                if (at >= 0)
                    --room[at];
                detail::moveMediaEnd(s, media->ID(), from,
                                     at >= 0 ? newPorts[at] : GreyPort(AddGreyPort(false)));
            }
        }
        for (qint64 id : oldPorts)
            s.removePort(id);
        for (qint64 id : oldSlots)
            s.removeSlot(id);

        // The connections the older file numbered by the old ports, by the new ones.
        const std::shared_ptr<FrameworkPortMap> oldMap = OldPortMap();
        const std::shared_ptr<FrameworkPortMap> newMap = NewPortMap();
        newMap->clear();
        newMap->setPortCount(GetAllPortCount());
        for (int i = 0; i < oldMap->PortCount() && i < oldProtocols.size(); ++i)
            for (int end = 0; end < 2; ++end) {
                const qint64 media = oldMap->Ports(i).Connections(end);
                if (media == FrameworkPortMapEntry::kEmpty)
                    continue;
                const int at = placeFor(i, oldProtocols, newProtocols, room);
                if (at < 0)
                    continue; // the caller keeps it as a connection still to be made
                --room[at];
                FrameworkPortMapEntry &entry = newMap->Ports(at);
                entry.setConnections(entry.firstFreeEnd(), media);
            }
        return 0;
    });
}

FrameworkDevice::GreyPortMapping FrameworkDevice::MapGreyPorts(bool) {
    GreyPortMapping result;
    detail::DeviceStore &s = store().devices();
    for (int i = GetAllPortCount(); i < GetCountOfEveryPort();) {
        const PortPtr grey = AnyPort(i);
        const MediaPtr media = grey->Media();
        if (!media) {
            ++i;
            continue;
        }
        const PortPtr far = media->GetOtherPort(grey);
        PortPtr to;
        for (int j = 0; !to && j < GetAllPortCount(); ++j) {
            const PortPtr p = AnyPort(j);
            if (p->hasFreeEnd() &&
                (!far || p->ConnectionAssert(*far, media->MediaTypeIndex(), media->MediaSubtypeIndex())))
                to = p;
        }
        if (!to) {
            result.stop = true;
            break;
        }
        detail::moveMediaEnd(s, media->ID(), grey, to);
        if (!grey->IsConnected())
            s.removePort(grey->PortID());
        else
            ++i;
        result.media.append(media);
    }
    return result;
}

// Black boxes.

void FrameworkDevice::keepBlackBoxSparePort() {
    detail::DeviceStore &s = store().devices();
    s.writeHeldFields(ID()); // the flag is read from the row
    dao::Statement q = s.sql(QStringLiteral("SELECT BlackBox FROM chassisObjects WHERE ChassisID = ?1"));
    q.bind(1, ID());
    const bool blackBox = q.step() && q.int64(0) != 0;
    q.reset();
    if (!blackBox)
        return;
    const int ordinary = GetAllPortCount();
    if (ordinary > 0 && !AnyPort(ordinary - 1)->IsConnected())
        return;
    // The spare is numbered on from the first, which a file may have put anywhere.
    const qint64 first = FirstPortNumber();
    if (first < std::numeric_limits<int>::min() || first > std::numeric_limits<int>::max() - ordinary)
        raiseFramework(vb::Err::Overflow,
                       QStringLiteral("The black box's ports are numbered from %1: a spare port after its %2 "
                                      "would be past what a port number holds.")
                           .arg(first)
                           .arg(ordinary));
    PortRow r;
    r.device = ID();
    r.number = int(first + ordinary);
    s.addPort(r);
}

void FrameworkDevice::DropBBConnection() {
    if (!BlackBox())
        return;
    detail::DeviceStore &s = store().devices();
    const int last = GetAllPortCount() - 1;
    for (int i = last - 1; i >= 0; --i)
        if (!AnyPort(i)->IsConnected()) {
            s.removePort(AnyPort(i)->PortID());
            return;
        }
}

} // namespace kvf
