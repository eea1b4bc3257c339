// MediaMembers.cpp - a media's ends, type, length and texts, and the joining of two
// ports by a new media.
#include "platform/common/Media.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/FaultPoints.h"

namespace kvf {

using detail::MediaRow;

namespace {

// Finds the media table's text column that a member name stands for, comparing folded names. The
// pointer returned comes from mediaTextColumns, not from the caller's text, so a name that matches
// nothing raises here and cannot reach a write as a column name.
const char *mediaTextColumn(const QString &member) {
    QString folded = detail::foldName(member);
    // Just the first 8 letters are replaced and what follows is kept, so a folded "circutid1" is
    // looked up as "circuitid1".
    if (folded.startsWith(QLatin1String("circutid"))) // the members' own spelling
        folded.replace(0, 8, QStringLiteral("circuitid"));
    for (const char *c : detail::mediaTextColumns())
        if (detail::sameFoldedName(folded, QLatin1String(c)))
            return c;
    raiseFramework(vb::Err::NoSuchMember, QStringLiteral("A media has no member <%1>.").arg(member));
}

constexpr double kMetresPerFoot = 0.3048;

} // namespace

// An id of 0 in the row marks a free end and gives nullptr. The cast relies on the Device table
// making FrameworkDevice records.
DevicePtr FrameworkMedia::Device1() const {
    detail::SheetStore &s = store();
    const qint64 id = s.devices().media(ID()).device1;
    return id ? std::static_pointer_cast<FrameworkDevice>(s.record(s.table(RecordKind::Device), id))
              : nullptr;
}

DevicePtr FrameworkMedia::Device2() const {
    detail::SheetStore &s = store();
    const qint64 id = s.devices().media(ID()).device2;
    return id ? std::static_pointer_cast<FrameworkDevice>(s.record(s.table(RecordKind::Device), id))
              : nullptr;
}

PortPtr FrameworkMedia::Connector1() const {
    detail::DeviceStore &s = store().devices();
    return s.portObject(s.media(ID()).port1);
}

PortPtr FrameworkMedia::Connector2() const {
    detail::DeviceStore &s = store().devices();
    return s.portObject(s.media(ID()).port2);
}

// Sets one end of the media, its port and its device together, so that the two cannot disagree. A
// null port frees the end: both columns become NULL in the sheet and both fields 0 in the cached
// row. The port's own link to its media is not touched here; writeJoin sets that with setMedia.
void FrameworkMedia::setConnector(int end, const PortPtr &port) {
    detail::DeviceStore &s = store().devices();
    MediaRow &m = s.media(ID());
    qint64 portId = 0, device = 0;
    if (port) {
        const DevicePtr d = port->Device(); // error 91 for a port of a closed sheet
        // The row keeps bare ids, which have a meaning within one sheet alone. A port of another
        // sheet would be taken for whatever port has the same id here.
        if (!d->sameSheetAs(*this))
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("A media cannot join devices of two design sheets."));
        portId = port->PortID();
        device = d->ID();
    }
    // The sheet is written before the cached row, so that a write that raises leaves the cached
    // ends as they were. Both columns go in one call, since a port without its device would be
    // half an end.
    s.writeMedia(ID(), {{end == 1 ? "Port1" : "Port2", portId ? QVariant(portId) : QVariant()},
                        {end == 1 ? "Device1" : "Device2", device ? QVariant(device) : QVariant()}});
    (end == 1 ? m.port1 : m.port2) = portId;
    (end == 1 ? m.device1 : m.device2) = device;
}

void FrameworkMedia::setConnector1(const PortPtr &port) {
    setConnector(1, port);
}
void FrameworkMedia::setConnector2(const PortPtr &port) {
    setConnector(2, port);
}

// Ports are compared by PortID. A null port, or one at neither end, gives nullptr, and so the
// caller cannot tell these from a media whose other end is free.
PortPtr FrameworkMedia::GetOtherPort(const PortPtr &port) const {
    if (!port)
        return nullptr;
    const MediaRow &m = store().devices().media(ID());
    if (m.port1 == port->PortID())
        return Connector2();
    if (m.port2 == port->PortID())
        return Connector1();
    return nullptr;
}

// Where both ends are on one device the first test matches and Device2 answers with that same
// device: with device1 and device2 both 7, asking for the other of 7 gives 7.
DevicePtr FrameworkMedia::GetOtherDevice(const DevicePtr &device) const {
    if (!device)
        return nullptr;
    const MediaRow &m = store().devices().media(ID());
    if (m.device1 == device->ID())
        return Device2();
    if (m.device2 == device->ID())
        return Device1();
    return nullptr;
}

int FrameworkMedia::MediaTypeIndex() const {
    return store().devices().media(ID()).type;
}
int FrameworkMedia::MediaSubtypeIndex() const {
    return store().devices().media(ID()).subtype;
}

// Like the other setters here, writes the sheet first and then the cached row that the getters
// read. The subtype stays as it is, so a caller changing the kind of media has to set both.
void FrameworkMedia::setMediaTypeIndex(int type) {
    store().devices().writeMedia(ID(), "MediaType", type);
    store().devices().media(ID()).type = type;
}

void FrameworkMedia::setMediaSubtypeIndex(int subtype) {
    store().devices().writeMedia(ID(), "MediaSubtype", subtype);
    store().devices().media(ID()).subtype = subtype;
}

QString FrameworkMedia::MediaTypeString() const {
    return kvcomm::KVGetMediaShortName(MediaTypeIndex(), MediaSubtypeIndex());
}

QString FrameworkMedia::MediaLongTypeString() const {
    return kvcomm::KVGetMediaName(MediaTypeIndex(), MediaSubtypeIndex());
}

// Asks both ports, each about the other, and changes nothing unless both agree. A media with a
// free end has no pair to judge and takes any type. Answers false for a refusal instead of
// raising, unlike KFWMedias::Connect.
bool FrameworkMedia::ChangeMediaType(int type, int subtype) {
    const PortPtr a = Connector1(), b = Connector2();
    if (a && b && (!a->ConnectionAssert(*b, type, subtype) || !b->ConnectionAssert(*a, type, subtype)))
        return false;
    setMediaTypeIndex(type);
    setMediaSubtypeIndex(subtype);
    return true;
}

// Read from the port rows, without the port objects Connector1 and Connector2 make: an
// opening design asks it of every media, and most ports are never asked for themselves.
bool FrameworkMedia::MediaIsRealized() const {
    detail::DeviceStore &s = store().devices();
    // The two ids are copied out and the reference to the row is let go before portKind is asked,
    // so that rows read by that call cannot leave a stale reference behind.
    const auto [a, b] = [&s, id = ID()] {
        const MediaRow &m = s.media(id);
        return std::pair(m.port1, m.port2);
    }();
    // Both kinds are read, so that a port gone raises as the objects did.
    const bool ordinary1 = a != 0 && s.portKind(a) == portOrdinary;
    // An end with id 0 counts as not ordinary, so a media with a free end is not realized.
    const bool ordinary2 = b != 0 && s.portKind(b) == portOrdinary;
    return ordinary1 && ordinary2;
}

// The first end speaks for the media: Connector2 is not consulted, and a media whose first end is
// free has an empty protocol even when its second end has a port. GetLogicalProtocol works the
// same way.
QString FrameworkMedia::GetPhysicalProtocol() const {
    const PortPtr a = Connector1();
    return a ? a->PhysicalProtocol() : QString();
}

QString FrameworkMedia::GetLogicalProtocol() const {
    const PortPtr a = Connector1();
    return a ? a->LogicalProtocol() : QString();
}

double FrameworkMedia::MediaSpeed() const {
    return store().devices().media(ID()).speed;
}

void FrameworkMedia::setMediaSpeed(double speed) {
    store().devices().writeMedia(ID(), "MediaSpeed", speed);
    store().devices().media(ID()).speed = speed;
}

double FrameworkMedia::MediaLength() const {
    return store().devices().media(ID()).length;
}
int FrameworkMedia::MediaUnits() const {
    return store().devices().media(ID()).units;
}

void FrameworkMedia::SetMediaLength(double length, int units) {
    // Written as !(length >= 0) and not as length < 0 so that NaN, which fails every comparison,
    // is refused too. Units are 0 for feet and 1 for metres.
    if (!(length >= 0) || units < 0 || units > 1)
        raiseFramework(errInvalidValue,
                       QStringLiteral("%1 in units %2 is not a media length.").arg(length).arg(units));
    detail::DeviceStore &s = store().devices();
    // Length and units go in one write, because a length stored beside the units of an earlier one
    // would be a different length.
    s.writeMedia(ID(), {{"MediaLength", length}, {"MediaUnits", units}});
    s.media(ID()).length = length;
    s.media(ID()).units = units;
}

// Relabels the number without converting it: a media of 100 ft set to units 1 is then 100 m long.
void FrameworkMedia::setMediaUnits(int units) {
    SetMediaLength(MediaLength(), units);
}

// Converts for display when the wanted units differ from the media's own, and leaves the stored
// length alone. A length of 100 in units 0 asked for in units 1 is 100 * 0.3048 = 30.48, shown as
// "30.5 m"; 30.48 in units 1 asked for in units 0 divides back to "100.0 ft".
QString FrameworkMedia::GetMediaLengthString(int units) const {
    double length = MediaLength();
    const int own = MediaUnits();
    if (own == 0 && units == 1)
        length *= kMetresPerFoot;
    else if (own == 1 && units == 0)
        length /= kMetresPerFoot;
    return QStringLiteral("%1 %2").arg(QString::number(length, 'f', 1),
                                       units == 1 ? QStringLiteral("m") : QStringLiteral("ft"));
}

bool FrameworkMedia::UseScaleForLength() const {
    return store().devices().media(ID()).useScale;
}

void FrameworkMedia::setUseScaleForLength(bool value) {
    store().devices().writeMedia(ID(), "UseScaleForLength", value);
    store().devices().media(ID()).useScale = value;
}

// The cached texts are keyed by folded column name, so the member is first resolved to its column
// and that is folded again. Both spellings of a circuit member thus reach one entry. A text that
// was not set reads as an empty string.
QString FrameworkMedia::Text(const QString &member) const {
    return store().devices().media(ID()).texts.value(
        detail::foldName(QLatin1String(mediaTextColumn(member))));
}

void FrameworkMedia::setText(const QString &member, const QString &value) {
    const char *column = mediaTextColumn(member);
    detail::DeviceStore &s = store().devices();
    // An empty text is stored as NULL and its cached entry removed, so clearing a text leaves the
    // same state as never having set it.
    s.writeMedia(ID(), column, value.isEmpty() ? QVariant() : QVariant(value));
    if (value.isEmpty())
        s.media(ID()).texts.remove(detail::foldName(QLatin1String(column)));
    else
        s.media(ID()).texts.insert(detail::foldName(QLatin1String(column)), value);
}

namespace {

// Error 5 unless the two ports can be joined on sheet.
void checkJoinable(const detail::SheetStore &sheet, const PortPtr &port1, const PortPtr &port2) {
    // The null test has to come first, as the later tests call into both ports. Nothing is written
    // here, so a refusal leaves the sheet untouched.
    if (!port1 || !port2)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A media needs a port at each end."));
    if (port1 == port2)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A port cannot be joined to itself."));
    const DevicePtr d1 = port1->Device(), d2 = port2->Device();
    if (d1->sheetStore() != &sheet || d2->sheetStore() != &sheet)
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("A media cannot join devices of two design sheets."));
    // Both ports are tested before the join starts, since setting a new media on a connected port
    // would leave its former media still naming it.
    for (const PortPtr &p : {port1, port2})
        if (!p->hasFreeEnd())
            raiseFramework(vb::Err::InvalidCall,
                           QStringLiteral("Port %1 of %2 is already connected.")
                               .arg(p->PortNumDisplayString(3), p->Device()->deviceIdentifier()));
}

// The writes of a join, inside the caller's savepoint.
void writeJoin(FrameworkMedia &media, const PortPtr &port1, const PortPtr &port2, int mediaType,
               int mediaSubtype, const MediaPtr &self) {
    media.setConnector1(port1);
    media.setConnector2(port2);
    media.setMediaTypeIndex(mediaType);
    media.setMediaSubtypeIndex(mediaSubtype);
    // The link is kept on both sides: setConnector has written the media's ends, and now each port
    // has to take the media. An exception between the two leaves a half-made join, which the
    // caller's allOrNothing has to undo.
    port1->setMedia(self);
    // A disk failing under the second port's write (tests make it fail here).
    if (win::faults::faultAt(win::faults::Point::MediaJoinWrite, {}, port2->PortID()))
        raiseFramework(errDeviceIo, QStringLiteral("The disk failed while port %1 took its media.")
                                        .arg(port2->PortNumDisplayString(3)));
    port2->setMedia(self);
}

} // namespace

// Joins two ports through a media that already exists. It makes the tests of checkJoinable but
// does not ask the ports' ConnectionAssert, as KFWMedias::Connect does.
void FrameworkMedia::JoinPorts(const PortPtr &port1, const PortPtr &port2, int mediaType, int mediaSubtype) {
    detail::SheetStore &s = store();
    checkJoinable(s, port1, port2);
    // The ports take a shared pointer to their media, so this one's record is fetched from the
    // sheet by its ID; a new shared_ptr made from this would be a second owner.
    const MediaPtr self =
        std::static_pointer_cast<FrameworkMedia>(s.record(s.table(RecordKind::Media), ID()));
    detail::allOrNothing(s.devices(), "joinPorts", [&] {
        writeJoin(*this, port1, port2, mediaType, mediaSubtype, self);
        return true;
    });
}

MediaPtr KFWMedias::Connect(const PortPtr &port1, const PortPtr &port2, int mediaType, int mediaSubtype) {
    detail::SheetStore &s = store();
    checkJoinable(s, port1, port2);
    // The rules are left out when both ports are grey. As soon as one is not, both ports must
    // accept the other: one grey and one ordinary port are judged in both directions.
    if ((!port1->isGrey() || !port2->isGrey()) &&
        (!port1->ConnectionAssert(*port2, mediaType, mediaSubtype) ||
         !port2->ConnectionAssert(*port1, mediaType, mediaSubtype)))
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The connection rules do not allow this media between these ports."));
    // One step of the working copy: a join that fails part-way leaves no media and both
    // ports free.
    qint64 created = 0;
    // The try block is outside allOrNothing, so the handler runs after the working copy has been
    // put back.
    try {
        return detail::allOrNothing(s.devices(), "connect", [&] {
            const MediaPtr media = Create();
            created = media->ID();
            writeJoin(*media, port1, port2, mediaType, mediaSubtype, media);
            return media;
        });
    } catch (...) {
        // Undoing the step takes back the media's row, but the record made for it would still be
        // known under its ID, so it is dropped too. created is still 0 when Create itself raised,
        // and then there is nothing to forget.
        if (created)
            s.forgetRecord(s.table(RecordKind::Media), created);
        throw;
    }
}

} // namespace kvf
