// AggregateMembers.cpp - the member lists of combined devices and collection records,
// and the copy of a combined device.
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"

namespace kvf {

namespace {

// CollectionParts.cpp compares the List column of memberObjects with its own copies of these two
// numbers. They must agree, or an import would leave members behind.
constexpr int kDeviceList = 1;
constexpr int kMediaList = 4;

// A combined device shares the device list, since a collection record keeps both kinds there.
// Kinds that cannot be members raise InvalidCall.
int listOf(const FrameworkRecord &object) {
    switch (object.kind()) {
    case RecordKind::Device:
    case RecordKind::Aggregate:
        return kDeviceList;
    case RecordKind::Media:
        return kMediaList;
    default:
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("Only devices and media can be members."));
    }
}

} // namespace

std::shared_ptr<FrameworkRecord> FrameworkObjectList::Item(int index) const {
    if (index < 0 || index >= m_items.size())
        raiseFramework(
            errSubscript,
            QStringLiteral("There is no member %1 (the list holds %2).").arg(index).arg(m_items.size()));
    return m_items[index];
}

namespace detail {

// The live members of a list, as records.
FrameworkObjectList liveMembers(SheetStore &sheet, const QString &ownerTable, qint64 owner, int list) {
    QList<RecordPtr> items;
    // List 1 is looked up in the device table alone. A collection's device list can also hold
    // negated keys of combined devices, so collectionDevices reads that one.
    ObjectTable &table = sheet.table(list == kMediaList ? RecordKind::Media : RecordKind::Device);
    // A key without a live record is skipped while its member row stays, so positions count live
    // members only and can shift between calls.
    for (qint64 id : sheet.devices().members(ownerTable, owner, list))
        if (RecordPtr r = sheet.liveRecord(table, id))
            items.append(r);
    return FrameworkObjectList(items);
}

} // namespace detail

// Combined devices. A collection record may list a combined device among its devices:
// its id is kept negative there to tell it from a device's.

FrameworkObjectList FrameworkAggregate::Objects(int list) const {
    // Refused here because liveMembers would take any number other than 4 for a list of devices.
    if (list != kDeviceList && list != kMediaList)
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("A combined device has no object list %1.").arg(list));
    return detail::liveMembers(store(), tableName(), ID(), list);
}

// Reads the list once and keeps its order, so a caller can walk the devices without asking the
// store again for each.
QList<DevicePtr> FrameworkAggregate::MemberDevices() const {
    const FrameworkObjectList list = Objects(kDeviceList);
    QList<DevicePtr> devices;
    devices.reserve(list.ObjectCount());
    for (int i = 0; i < list.ObjectCount(); ++i)
        if (DevicePtr device = std::dynamic_pointer_cast<FrameworkDevice>(list.Item(i)))
            devices.append(std::move(device));
    return devices;
}

void FrameworkAggregate::AddObject(const std::shared_ptr<FrameworkRecord> &object) {
    // Combined devices are refused before listOf, which would accept them as devices: the key
    // would then be looked up in the device table and could name an unrelated device.
    if (!object || !object->sameSheetAs(*this) || object->kind() == RecordKind::Aggregate)
        raiseFramework(
            vb::Err::InvalidCall,
            QStringLiteral("Only devices and media of the same design sheet can join a combined device."));
    const int list = listOf(*object);
    detail::DeviceStore &s = store().devices();
    // A device belongs to at most one live combined device. Deleted owners do not count, nor does
    // this one, so adding a present member again passes the check. Media are not tested.
    if (list == kDeviceList)
        for (qint64 owner : s.ownersOf(tableName(), kDeviceList, object->ID()))
            if (owner != ID() && store().liveRecord(store().table(RecordKind::Aggregate), owner) != nullptr)
                raiseFramework(vb::Err::InvalidCall,
                               QStringLiteral("The device is already part of another combined device."));
    s.addMember(tableName(), ID(), list, object->ID());
}

// Null is ignored, but a record of a kind that cannot be a member raises InvalidCall through
// listOf.
void FrameworkAggregate::RemoveObject(const std::shared_ptr<FrameworkRecord> &object) {
    if (object)
        store().devices().removeMember(tableName(), ID(), listOf(*object), object->ID());
}

bool FrameworkAggregate::ObjectInCollection(const std::shared_ptr<FrameworkRecord> &object) const {
    // The sheet is compared before the key, because the same key in another sheet names a
    // different object.
    if (!object || !object->sameSheetAs(*this) || object->kind() == RecordKind::Aggregate)
        return false;
    // Compares stored keys directly, without fetching a record for each member as Objects does.
    return store().devices().members(tableName(), ID(), listOf(*object)).contains(object->ID());
}

namespace {

// The unchecked cast relies on liveMembers taking list 1 from the device table. Members with 24
// and 8 ports give 32, and an empty combined device gives 0.
template <class Fn> int sumOverMembers(const FrameworkAggregate &a, Fn fn) {
    const FrameworkObjectList devices = a.Objects(kDeviceList);
    int total = 0;
    for (int i = 0; i < devices.ObjectCount(); ++i)
        total += fn(static_cast<const FrameworkDevice &>(*devices.Item(i)));
    return total;
}

} // namespace

int FrameworkAggregate::GetAllPortCount() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.GetAllPortCount(); });
}
// AnyPort walks the same members with the same count per device, so its valid indexes run from 0
// to this total minus 1.
int FrameworkAggregate::GetCountOfEveryPort() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.GetCountOfEveryPort(); });
}
int FrameworkAggregate::UsedPortCount() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.UsedPortCount(); });
}
int FrameworkAggregate::GetAllSlotCount() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.GetAllSlotCount(); });
}
int FrameworkAggregate::EmbeddedPortCount() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.EmbeddedPortCount(); });
}
int FrameworkAggregate::WhiteboardPortCount() const {
    return sumOverMembers(*this, [](const FrameworkDevice &d) { return d.WhiteboardPortCount(); });
}

// Numbers the ports of all members in one run, in list order. With members of 4 and 2 ports, index
// 5 leaves 5 - 4 = 1 after the first and returns port 1 of the second.
PortPtr FrameworkAggregate::AnyPort(int index) const {
    const FrameworkObjectList devices = Objects(kDeviceList);
    int rest = index;
    // The test on rest keeps a negative index from matching the first member; it goes straight to
    // the error below. The subtraction cannot make rest negative, since it happens only when rest
    // is at least the member's count.
    for (int i = 0; rest >= 0 && i < devices.ObjectCount(); ++i) {
        const auto &d = static_cast<const FrameworkDevice &>(*devices.Item(i));
        if (rest < d.GetCountOfEveryPort())
            return d.AnyPort(rest);
        rest -= d.GetCountOfEveryPort();
    }
    raiseFramework(errSubscript, QStringLiteral("The combined device has no port %1.").arg(index));
}

AggregatePtr KFWAggies::CopyAggregate(const AggregatePtr &source) {
    if (!source)
        raiseFramework(vb::Err::ObjectNotSet, QStringLiteral("No combined device was given to copy."));
    // Whole or not at all: the members and pictures copied before a failure (a full disk)
    // would stay in the sheet, in no combined device and on no window.
    detail::SheetStore &s = store();
    s.beginAction();
    try {
        const AggregatePtr copy = copyAggregate(source);
        // An action can be rolled back without an exception reaching this point. Raising here,
        // before endAction, keeps the caller from receiving a copy whose rows are gone.
        s.raiseIfActionRolledBack();
        // Stands inside the try so that a failure while ending the action is taken back too.
        s.endAction();
        return copy;
    } catch (...) {
        s.takeBackAction();
        throw;
    }
}

AggregatePtr KFWAggies::copyAggregate(const AggregatePtr &source) {
    // Both lists are read before anything is created, so the loops run over the source's members
    // as they were at the start.
    const FrameworkObjectList devices = source->Objects(kDeviceList);
    const FrameworkObjectList media = source->Objects(kMediaList);
    const AggregatePtr copy = Create();
    source->BatchGetProperty(QString());
    copy->setDeviceIdentifier(source->deviceIdentifier());
    QHash<qint64, DevicePtr> copies; // by the source device's key
    QHash<int, int> pictureRows;     // the members' pictures, each stored once here
    for (int i = 0; i < devices.ObjectCount(); ++i) {
        const auto device = std::static_pointer_cast<FrameworkDevice>(devices.Item(i));
        const DevicePtr made = KFWDevices::copyInto(store(), device, &pictureRows);
        copies.insert(device->ID(), made);
        // The new device joins, not the source's, which AddObject would refuse as part of another
        // combined device.
        copy->AddObject(made);
    }
    for (int i = 0; i < media.ObjectCount(); ++i) {
        const auto m = std::static_pointer_cast<FrameworkMedia>(media.Item(i));
        // A free end has no device to ask for, so the null tests come before the lookups. A cable
        // with one end free or outside is left out whole.
        const PortPtr a = m->Connector1(), b = m->Connector2();
        if (!a || !b || !copies.contains(a->Device()->ID()) || !copies.contains(b->Device()->ID()))
            continue; // only media inside the combined device travel with it
        const MediaPtr joined =
            std::static_pointer_cast<FrameworkMedia>(store().createRecord(store().table(RecordKind::Media)));
        // The port is found again by its position in the device, which depends on copyInto keeping
        // the order of the ports.
        const PortPtr ca = copies[a->Device()->ID()]->AnyPort(a->PortIndex());
        const PortPtr cb = copies[b->Device()->ID()]->AnyPort(b->PortIndex());
        joined->setConnector1(ca);
        joined->setConnector2(cb);
        joined->setMediaTypeIndex(m->MediaTypeIndex());
        joined->setMediaSubtypeIndex(m->MediaSubtypeIndex());
        joined->SetMediaLength(m->MediaLength(), m->MediaUnits());
        joined->setMediaSpeed(m->MediaSpeed());
        // The column names come from a shared list, so a text column added there is copied without
        // a change here.
        for (const char *text : detail::mediaTextColumns())
            joined->setText(QLatin1String(text), m->Text(QLatin1String(text)));
        // The link is held on both sides: the media record names its ports and each port names its
        // media. With the connectors alone, the copied ports would not know their cable.
        ca->setMedia(joined);
        cb->setMedia(joined);
        copy->AddObject(joined);
    }
    return copy;
}

// Collection records.

void CollectionRecord::AddDevice(const std::shared_ptr<FrameworkRecord> &object) {
    if (!object || !object->sameSheetAs(*this) ||
        (object->kind() != RecordKind::Device && object->kind() != RecordKind::Aggregate))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("Only devices of the same design sheet can be added to a collection."));
    // Devices and combined devices are numbered in separate tables, so both may have key 7. Stored
    // as 7 and -7 they stay apart in one list; this needs keys above 0.
    const qint64 id = object->kind() == RecordKind::Aggregate ? -object->ID() : object->ID();
    store().devices().addMember(tableName(), ID(), kDeviceList, id);
}

void CollectionRecord::AddMedia(const MediaPtr &media) {
    if (!media || !media->sameSheetAs(*this))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("Only media of the same design sheet can be added to a collection."));
    // Media have a list to themselves, so their key is stored unchanged.
    store().devices().addMember(tableName(), ID(), kMediaList, media->ID());
}

void CollectionRecord::RemoveObject(const std::shared_ptr<FrameworkRecord> &object) {
    if (!object)
        return;
    const int list = listOf(*object);
    // Must negate exactly as AddDevice does: without it, removing combined device 7 would take out
    // device 7.
    const qint64 id = object->kind() == RecordKind::Aggregate ? -object->ID() : object->ID();
    store().devices().removeMember(tableName(), ID(), list, id);
}

namespace {

QList<std::shared_ptr<FrameworkRecord>> collectionDevices(detail::SheetStore &s, const QString &table,
                                                          qint64 id) {
    QList<std::shared_ptr<FrameworkRecord>> result;
    for (qint64 member : s.devices().members(table, id, kDeviceList)) {
        // Undoes the sign set by AddDevice: -7 is looked up as combined device 7, and 7 as device
        // 7.
        RecordPtr r = member < 0 ? s.liveRecord(s.table(RecordKind::Aggregate), -member)
                                 : s.liveRecord(s.table(RecordKind::Device), member);
        if (r)
            result.append(r);
    }
    return result;
}

} // namespace

// Counts what collectionDevices returns, the same list Devices indexes, so members without a live
// record are missing from both.
int CollectionRecord::DeviceCount() const {
    return int(collectionDevices(store(), tableName(), ID()).size());
}

std::shared_ptr<FrameworkRecord> CollectionRecord::Devices(int index) const {
    // The list is built anew on each call, so a loop by index reads it every time, and a deletion
    // in between moves later devices down.
    const auto all = collectionDevices(store(), tableName(), ID());
    if (index < 0 || index >= all.size())
        raiseFramework(errSubscript, QStringLiteral("The collection has no device %1.").arg(index));
    return all[index];
}

int CollectionRecord::MediaCount() const {
    return detail::liveMembers(store(), tableName(), ID(), kMediaList).ObjectCount();
}

// Item checks the range and raises errSubscript. The cast holds because liveMembers takes list 4
// from the media table.
MediaPtr CollectionRecord::Media(int index) const {
    return std::static_pointer_cast<FrameworkMedia>(
        detail::liveMembers(store(), tableName(), ID(), kMediaList).Item(index));
}

} // namespace kvf
