// DevicePorts.cpp - a device's ports and slots, grey ports, and the slots' cards.
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/PartsPlan.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"

#include <limits>

namespace kvf {

using detail::PortRow;
using detail::SlotRow;

namespace {

// Answers a device's questions about its ports and slots, and adds or removes grey ports. Nearly
// every getter walks the id lists that DeviceStore keeps per device and filters the rows by slot,
// kind or parent, so counts and indexes follow the store's order: ordinary ports first, grey ones
// after. Indexes start at 0, and each indexed getter ends here when nothing matches, which raises
// errSubscript and never returns. Objects handed out come from the store by id, while slot objects
// hold only their id and read the row again at each call.
[[noreturn]] void outOfRange(const char *what, int index, int count) {
    raiseFramework(errSubscript, QStringLiteral("There is no %1 %2 (the list holds %3).")
                                     .arg(QLatin1String(what))
                                     .arg(index)
                                     .arg(count));
}

} // namespace

// Slots.

detail::DeviceStore &FrameworkSlot::store() const {
    // Comes before any row is read, so that rows cached before a rollback are not served. sheet()
    // raises errObjectGone once the sheet is closed, which makes every getter of a slot fail there
    // too.
    m_store->sheet().dropValuesOfARollback();
    return *m_store;
}

// The place among the slots with the same parent, not among all of the device. With slots A, D (a
// daughter of A) and B in that order, B gives 1 and D gives 0.
int FrameworkSlot::SlotIndex() const {
    detail::DeviceStore &s = store();
    const SlotRow &r = s.slot(m_id);
    int index = 0;
    for (qint64 id : s.slotsOf(r.device)) {
        if (id == m_id)
            return index;
        // Counts only siblings passed before this slot is met.
        if (s.slot(id).parent == r.parent)
            ++index;
    }
    return -1;
}

QString FrameworkSlot::SlotNumDisplayString(int) const {
    return QString::number(store().slot(m_id).number);
}
QString FrameworkSlot::BusName() const {
    return store().slot(m_id).bus;
}
QString FrameworkSlot::CardName() const {
    return store().slot(m_id).card;
}
QString FrameworkSlot::ManufacturerTag() const {
    return store().slot(m_id).tag;
}
QString FrameworkSlot::partNumber() const {
    return store().slot(m_id).part;
}
double FrameworkSlot::Price() const {
    return store().slot(m_id).price;
}

int FrameworkSlot::NumOfOwnedPorts() const {
    detail::DeviceStore &s = store();
    int n = 0;
    for (qint64 id : s.portsOf(s.slot(m_id).device))
        n += s.port(id).slot == m_id;
    return n;
}

// n moves on only for ports of this slot, because && tests the owner first. A negative index
// matches nothing and ends in outOfRange.
PortPtr FrameworkSlot::PortsOwned(int index) const {
    detail::DeviceStore &s = store();
    int n = 0;
    for (qint64 id : s.portsOf(s.slot(m_id).device))
        if (s.port(id).slot == m_id && n++ == index)
            return s.portObject(id);
    outOfRange("port of the slot", index, NumOfOwnedPorts());
}

// Daughter-card slots stand in the same device list as their parents and are told apart by parent
// alone.
int FrameworkSlot::NumOfDCSlots() const {
    detail::DeviceStore &s = store();
    int n = 0;
    for (qint64 id : s.slotsOf(s.slot(m_id).device))
        n += s.slot(id).parent == m_id;
    return n;
}

SlotPtr FrameworkSlot::DCSlots(int index) const {
    detail::DeviceStore &s = store();
    int n = 0;
    for (qint64 id : s.slotsOf(s.slot(m_id).device))
        if (s.slot(id).parent == m_id && n++ == index)
            return s.slotObject(id);
    outOfRange("daughter-card slot", index, NumOfDCSlots());
}

// A device's ports.

namespace {

template <class Pred> int countPorts(detail::DeviceStore &s, qint64 device, Pred pred) {
    int n = 0;
    for (qint64 id : s.portsOf(device))
        n += pred(s.port(id));
    return n;
}

// Gives null rather than raising when fewer than index + 1 ports match, so that the caller can
// name its own kind of port in the error.
template <class Pred> PortPtr nthPort(detail::DeviceStore &s, qint64 device, int index, Pred pred) {
    int n = 0;
    for (qint64 id : s.portsOf(device))
        if (pred(s.port(id)) && n++ == index)
            return s.portObject(id);
    return nullptr;
}

// Slot 0 stands for no card, as a Null SlotID is read. Grey ports have to be ruled out by kind,
// since they may have no slot either.
bool isEmbedded(const PortRow &r) {
    return r.slot == 0 && r.kind == portOrdinary;
}
bool isGrey(const PortRow &r) {
    return r.kind != portOrdinary;
}

} // namespace

// Leaves grey ports out but counts those on cards. A device with 24 embedded, 8 card and 2 grey
// ports gives 32 here, 34 from GetCountOfEveryPort and 24 from GetChassisPortCount.
int FrameworkDevice::GetAllPortCount() const {
    return countPorts(store().devices(), ID(), [](const PortRow &r) { return r.kind == portOrdinary; });
}

int FrameworkDevice::GetCountOfEveryPort() const {
    return int(store().devices().portsOf(ID()).size());
}

int FrameworkDevice::GetChassisPortCount() const {
    return countPorts(store().devices(), ID(), isEmbedded);
}

int FrameworkDevice::GreyPortCount() const {
    return countPorts(store().devices(), ID(), isGrey);
}

int FrameworkDevice::UsedPortCount() const {
    int n = 0;
    // AnyPort counts over the whole list, grey ports included. The first GetAllPortCount() places
    // are the ordinary ports only because the store keeps those in front.
    for (int i = 0; i < GetAllPortCount(); ++i)
        n += AnyPort(i)->IsConnected();
    return n;
}

// An index here is a place in the whole list and does not fit GreyPort, which counts grey ports
// alone: after 32 ordinary ports, AnyPort(32) is GreyPort(0).
PortPtr FrameworkDevice::AnyPort(int index) const {
    detail::DeviceStore &s = store().devices();
    const QList<qint64> &ports = s.portsOf(ID());
    if (index < 0 || index >= ports.size())
        outOfRange("port", index, int(ports.size()));
    return s.portObject(ports[index]);
}

PortPtr FrameworkDevice::Ports(int index) const {
    detail::DeviceStore &s = store().devices();
    if (PortPtr p = index >= 0 ? nthPort(s, ID(), index, isEmbedded) : nullptr)
        return p;
    outOfRange("embedded port", index, GetChassisPortCount());
}

PortPtr FrameworkDevice::GreyPort(int index) const {
    detail::DeviceStore &s = store().devices();
    if (PortPtr p = index >= 0 ? nthPort(s, ID(), index, isGrey) : nullptr)
        return p;
    outOfRange("grey port", index, GreyPortCount());
}

qint64 FrameworkDevice::FirstPortNumber() const {
    return detail::wholeOr(Field(QStringLiteral("FirstPortNumber")), 1);
}

int FrameworkDevice::FirstSlotNumber() const {
    const QVariant v = Field(QStringLiteral("FirstSlotNumber"));
    // The default of 1 stands in for an invalid value only; a stored 0 stays 0.
    return v.isValid() ? v.toInt() : 1;
}

bool FrameworkDevice::partsRead() const {
    return store().devices().isLoaded(ID());
}

// Drops cached rows, not stored ones: the next question about a port or slot reads them from the
// file again.
void FrameworkDevice::forgetParts() const {
    store().devices().forgetDevice(ID());
}

int FrameworkDevice::GetAllSlotCount() const {
    detail::DeviceStore &s = store().devices();
    int n = 0;
    for (qint64 id : s.slotsOf(ID()))
        n += s.slot(id).parent == 0;
    return n;
}

SlotPtr FrameworkDevice::Slots(int index) const {
    detail::DeviceStore &s = store().devices();
    int n = 0;
    for (qint64 id : s.slotsOf(ID()))
        if (s.slot(id).parent == 0 && n++ == index)
            return s.slotObject(id);
    outOfRange("slot", index, GetAllSlotCount());
}

// Returns the new port's index for GreyPort, not its number. With grey ports numbered 1 and 4, the
// new one gets 5 and the index returned is 2; the first grey port of a device gets 1.
int FrameworkDevice::AddGreyPort(bool newUnconfigured) {
    detail::DeviceStore &s = store().devices();
    int number = 0;
    for (qint64 id : s.portsOf(ID()))
        if (isGrey(s.port(id)))
            number = std::max(number, s.port(id).number);
    // Grey ports are numbered on from the highest, which a file may have put at the end.
    if (number == std::numeric_limits<int>::max())
        raiseFramework(
            vb::Err::Overflow,
            QStringLiteral("The device has a grey port numbered %1, after which no number is left.")
                .arg(number));
    PortRow r;
    r.device = ID();
    r.kind = newUnconfigured ? portNewGrey : portGrey;
    r.number = number + 1;
    s.addPort(r);
    // Holds because the store appends a grey port at the very end of the device's list.
    return GreyPortCount() - 1;
}

// Takes an index as AnyPort does, and the ports after it move down by one. A connected port is
// refused because deleting its row leaves the media's row still naming it as an end.
void FrameworkDevice::RemovePort(int index) {
    const PortPtr port = AnyPort(index);
    if (port->IsConnected())
        raiseFramework(
            vb::Err::InvalidCall,
            QStringLiteral("Port %1 is connected and cannot be removed.").arg(port->PortNumDisplayString(3)));
    store().devices().removePort(port->PortID());
}

} // namespace kvf
