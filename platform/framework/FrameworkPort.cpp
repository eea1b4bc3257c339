// FrameworkPort.cpp - a port of a device: where it is, what it carries, its media.
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"
#include "platform/win/FaultPoints.h"

#include <QMutex>
#include <vector>

namespace kvf {

using detail::PortRow;

namespace {

// Guards g_rules, which is reached only through the setter and getter below.
QMutex g_rulesLock;
std::shared_ptr<ConnectionRules> g_rules;

// Turns a member name into the column's own spelling. The pointer returned is into the fixed
// column list, not into the caller's text, so it outlives the call and can go to writePort as a
// column name. An unknown name raises NoSuchMember.
const char *portTextColumn(const QString &member) {
    // The names measured once: a walk over ports asks every port's members by name.
    static const std::vector<QLatin1StringView> names = [] {
        std::vector<QLatin1StringView> all;
        for (const char *c : detail::portTextColumns())
            all.emplace_back(c);
        return all;
    }();
    for (const QLatin1StringView &name : names)
        if (detail::sameFoldedName(member, name))
            return name.data();
    raiseFramework(vb::Err::NoSuchMember, QStringLiteral("A port has no member <%1>.").arg(member));
}

} // namespace

void setConnectionRules(std::shared_ptr<ConnectionRules> rules) {
    QMutexLocker lock(&g_rulesLock);
    g_rules = std::move(rules);
}

std::shared_ptr<ConnectionRules> connectionRules() {
    QMutexLocker lock(&g_rulesLock);
    // Hands out a copy of the shared pointer, so a caller goes on judging with the rules it
    // fetched even when setConnectionRules replaces them meanwhile.
    return g_rules;
}

QString allowedMessage() {
    return QStringLiteral("E0 - 0 - 0 - The connection is valid.");
}

// Four header bytes are skipped, then each record is a count, a media type and that many codes.
// The bytes 0 0 0 0 2 5 3 130 give one record of media type 5: subtype 3 without an adaptor and,
// as 130 has the top bit set, subtype 2 with one. Input shorter than a header and one record head
// gives an empty list.
QList<MediaCompatibility> readCompatibilityDescriptor(const QByteArray &d) {
    constexpr qsizetype kHeader = 4;
    QList<MediaCompatibility> records;
    for (qsizetype at = kHeader; at + 2 <= d.size();) {
        const qsizetype n = quint8(d[at]);
        if (at + 2 + n > d.size())
            break; // a count beyond the end: the rest cannot be trusted
        MediaCompatibility r;
        r.mediaType = quint8(d[at + 1]);
        for (qsizetype k = 0; k < n; ++k) {
            const int code = quint8(d[at + 2 + k]);
            r.subtypes.append({code & 0x7f, code >= 128});
        }
        records.append(r);
        at += 2 + n;
    }
    return records;
}

QByteArray writeCompatibilityDescriptor(const QList<MediaCompatibility> &records) {
    QByteArray out(4, '\0');
    for (const MediaCompatibility &r : records) {
        // The count is stored in one byte, so subtypes after the 255th are left out; an uncapped
        // count would wrap and put the reader out of step with the records that follow.
        const qsizetype n = std::min<qsizetype>(r.subtypes.size(), 255);
        out.append(char(n));
        out.append(char(r.mediaType));
        for (qsizetype k = 0; k < n; ++k)
            out.append(char(r.subtypes[k].subtype + (r.subtypes[k].withAdaptor ? 128 : 0)));
    }
    return out;
}

QByteArray FrameworkPort::GetMediaCompatibilityDescriptor() const {
    // Called for its checks alone: a port of a closed sheet raises here even when no rules are
    // set. Without rules the answer is a bare header, which reads back as no records.
    store();
    const std::shared_ptr<ConnectionRules> rules = connectionRules();
    return rules ? rules->compatibilityDescriptor(*this) : QByteArray(4, '\0');
}

// The way to the port's row for the methods here. Values left over from a rollback are dropped
// before the row is looked at, so going to m_store directly could show values that the file no
// longer holds.
detail::DeviceStore &FrameworkPort::store() const {
    m_store->sheet().dropValuesOfARollback(); // error 91 once the sheet is closed
    return *m_store;
}

DevicePtr FrameworkPort::Device() const {
    detail::DeviceStore &s = store();
    const qint64 device = s.port(m_id).device;
    return std::static_pointer_cast<FrameworkDevice>(
        s.sheet().record(s.sheet().table(RecordKind::Device), device));
}

int FrameworkPort::PortKind() const {
    return store().port(m_id).kind;
}

int FrameworkPort::PortIndex() const {
    detail::DeviceStore &s = store();
    // Counts from 0 in the order of the device's port list, and is -1 should the port not be in
    // it.
    return int(s.portsOf(s.port(m_id).device).indexOf(m_id));
}

// Every port not on a card is the chassis's own, the grey ports of whiteboard connections
// too: the export writes the chassis ports by this, and a whiteboard connection left out
// there went missing from every port report.
bool FrameworkPort::EmbeddedPort() const {
    return store().port(m_id).slot == 0;
}

SlotPtr FrameworkPort::Slot() const {
    detail::DeviceStore &s = store();
    const qint64 slot = s.port(m_id).slot;
    return slot ? s.slotObject(slot) : nullptr;
}

int FrameworkPort::PortNumberOnSlot() const {
    return store().port(m_id).number;
}

QString FrameworkPort::GroupLabel() const {
    return store().port(m_id).groupLabel;
}

// For port number 4, format 2 gives "Ether 4" under the group label Ether and "4" without a label.
// Format 3 gives "W4" for a port that is not ordinary, "2/4" on slot number 2, and "4" otherwise.
// Other formats give the plain number.
QString FrameworkPort::PortNumDisplayString(int format) const {
    detail::DeviceStore &s = store();
    const PortRow &r = s.port(m_id);
    const QString number = QString::number(r.number);
    switch (format) {
    case 2:
        return r.groupLabel.isEmpty() ? number : r.groupLabel + QLatin1Char(' ') + number;
    case 3:
        if (r.kind != portOrdinary)
            return QLatin1Char('W') + number;
        if (r.slot)
            return QStringLiteral("%1/%2").arg(s.slot(r.slot).number).arg(r.number);
        return number;
    default:
        return number;
    }
}

QString FrameworkPort::PhysicalProtocol() const {
    return store().port(m_id).physical;
}
QString FrameworkPort::LogicalProtocol() const {
    return store().port(m_id).logical;
}
QString FrameworkPort::LogicalProtocolPending() const {
    return store().port(m_id).pending;
}
QString FrameworkPort::ConnectorType() const {
    return store().port(m_id).connector;
}
bool FrameworkPort::HasTConnector() const {
    return store().port(m_id).tConnector;
}
bool FrameworkPort::IsPortMultipersonality() const {
    return store().port(m_id).multi;
}

// The file is written first and the row in memory after it, here and in the setters that follow,
// so a write that raises leaves memory as it was.
void FrameworkPort::setPhysicalProtocol(const QString &value) {
    store().writePort(m_id, "PhysicalProtocol", value);
    store().port(m_id).physical = value;
}
void FrameworkPort::setLogicalProtocol(const QString &value) {
    store().writePort(m_id, "LogicalProtocol", value);
    store().port(m_id).logical = value;
}
void FrameworkPort::setLogicalProtocolPending(const QString &value) {
    store().writePort(m_id, "LogicalProtocolPending", value);
    store().port(m_id).pending = value;
}
void FrameworkPort::setConnectorType(const QString &value) {
    store().writePort(m_id, "ConnectorType", value);
    store().port(m_id).connector = value;
}
void FrameworkPort::setHasTConnector(bool value) {
    PortRow &r = store().port(m_id);
    // Without the T connector the second media would have no end to sit on, so it has to be
    // disconnected first. The recorded id is tested, not whether that media is still live.
    if (!value && r.media2)
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The T connector of port %1 holds a media.").arg(m_id));
    store().writePort(m_id, "HasTConnector", value);
    r.tConnector = value;
}
void FrameworkPort::setIsPortMultipersonality(bool value) {
    store().writePort(m_id, "Multipersonality", value);
    store().port(m_id).multi = value;
}

QString FrameworkPort::Text(const QString &member) const {
    const PortRow &r = store().port(m_id);
    // Looked up before the test for empty texts, so a misspelt member raises even on a port that
    // holds no text.
    const char *column = portTextColumn(member);
    // Most ports hold no text at all: their members are asked without folding a name.
    return r.texts.isEmpty() ? QString() : r.texts.value(detail::foldName(QLatin1String(column)));
}

bool FrameworkPort::HoldsText() const {
    return !store().port(m_id).texts.isEmpty();
}

void FrameworkPort::setText(const QString &member, const QString &value) {
    const char *column = portTextColumn(member);
    // Empty text is stored as a null and dropped from texts. An empty entry left there would make
    // HoldsText true for a port without text.
    store().writePort(m_id, column, value.isEmpty() ? QVariant() : QVariant(value));
    PortRow &r = store().port(m_id);
    if (value.isEmpty())
        r.texts.remove(detail::foldName(QLatin1String(column)));
    else
        r.texts.insert(detail::foldName(QLatin1String(column)), value);
}

namespace {

// Id 0 means that the end holds nothing. A deleted media also comes back as null, which is why its
// end counts as free in hasFreeEnd and setMedia.
MediaPtr liveMedia(detail::DeviceStore &s, qint64 id) {
    if (!id)
        return nullptr;
    return std::static_pointer_cast<FrameworkMedia>(
        s.sheet().liveRecord(s.sheet().table(RecordKind::Media), id));
}

} // namespace

MediaPtr FrameworkPort::Media() const {
    detail::DeviceStore &s = store();
    return liveMedia(s, s.port(m_id).media);
}

MediaPtr FrameworkPort::MediaObject2() const {
    detail::DeviceStore &s = store();
    return liveMedia(s, s.port(m_id).media2);
}

bool FrameworkPort::IsConnected() const {
    return Media() || MediaObject2();
}

bool FrameworkPort::hasFreeEnd() const {
    // A port has one end, or two with a T connector: with the first taken it is free only if the T
    // is there and its end is empty.
    return !Media() || (HasTConnector() && !MediaObject2());
}

void FrameworkPort::setMedia(const MediaPtr &media) {
    detail::DeviceStore &s = store();
    if (!media)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("No media was given for port %1.").arg(m_id));
    const qint64 mid = media->ID();
    const detail::MediaRow &m = s.media(mid);
    // The media's own row must name this port before the port takes the media, so the two records
    // cannot disagree about where it ends.
    if (m.port1 != m_id && m.port2 != m_id)
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("Media %1 does not end on port %2.").arg(mid).arg(m_id));
    PortRow &r = s.port(m_id);
    // Setting the same media again does nothing; without this test a T connector port could hold
    // one media at both ends.
    if (r.media == mid || r.media2 == mid)
        return;
    // An end that holds a deleted media is free: the deletion cannot be undone whole once
    // the port is used again.
    if (!liveMedia(s, r.media)) {
        s.writePort(m_id, "MediaID", mid);
        r.media = mid;
    } else if (r.tConnector && !liveMedia(s, r.media2)) {
        s.writePort(m_id, "MediaID2", mid);
        r.media2 = mid;
    } else {
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("Port %1 has no free end.").arg(PortNumDisplayString(3)));
    }
    // Runs only once the port has really taken the media; the early return above and ports of
    // other kinds do not reach it.
    if (r.kind == portOrdinary)
        Device()->keepBlackBoxSparePort();
}

bool FrameworkPort::ConnectionAssert(const FrameworkPort &other, int mediaType, int mediaSubtype) const {
    store();
    if (&other == this || !sameSheetAs(other))
        return false;
    // Called for its checks: the other port's leftovers of a rollback go too before the rules look
    // at it. With no rules set, any two different ports of one sheet may connect.
    other.store();
    const std::shared_ptr<ConnectionRules> rules = connectionRules();
    return !rules || rules->judge(*this, &other, mediaType, mediaSubtype).allowed;
}

// A media held by two ports is let go only when both have asked. With media 9 between ports 3 and
// 4, the call on port 3 notes {9, 3} and changes nothing else; the call on port 4 finds that note
// and clears both ends. Asking twice from port 3 still waits for port 4.
void FrameworkPort::DisconnectMedia(const MediaPtr &media) {
    detail::DeviceStore &s = store();
    if (!media)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("No media was given for port %1.").arg(m_id));
    const qint64 mid = media->ID();
    PortRow &mine = s.port(m_id);
    if (mine.media != mid && mine.media2 != mid)
        raiseFramework(
            vb::Err::InvalidCall,
            QStringLiteral("Media %1 is not connected to port %2.").arg(mid).arg(PortNumDisplayString(3)));
    const detail::MediaRow &m = s.media(mid);
    const qint64 otherId = m.port1 == m_id ? m.port2 : m.port1;
    bool otherHolds = false;
    // A media with no second port, or with both ends on this one, has nobody to wait for and is
    // let go at once.
    if (otherId && otherId != m_id) {
        const PortRow &other = s.port(otherId);
        otherHolds = other.media == mid || other.media2 == mid;
    }
    if (otherHolds && !s.pendingDisconnects.contains({mid, otherId})) {
        s.pendingDisconnects.insert({mid, m_id}); // held until the other end lets go
        return;
    }
    s.pendingDisconnects.remove({mid, otherId});
    // Both ends (or the only one) in one step of the working copy.
    QList<qint64> ends{m_id};
    if (otherHolds)
        ends.append(otherId);
    // The write is begun before the savepoint is opened, and the savepoint spans both ends, so a
    // failure at the second end takes back the first as well.
    s.sheet().beginWrite();
    {
        dao::Savepoint both(s.db(), "disconnect"); // rolled back on the way out of a failure
        for (qint64 end : ends) {
            // A disk failing under the second write (tests make it fail here).
            if (end != m_id && win::faults::faultAt(win::faults::Point::MediaEndWrite, {}, end))
                raiseFramework(errDeviceIo,
                               QStringLiteral("The disk failed while port %1 let go of its media.").arg(end));
            s.writePort(end, s.port(end).media == mid ? "MediaID" : "MediaID2", QVariant());
        }
        both.release();
    }
    // Memory is cleared only after the savepoint is released. Cleared earlier, a failed write
    // would leave ports that look free while the file still shows them connected.
    for (qint64 end : ends) {
        PortRow &r = s.port(end);
        (r.media == mid ? r.media : r.media2) = 0;
    }
}

} // namespace kvf
