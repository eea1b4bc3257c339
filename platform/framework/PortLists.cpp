// PortLists.cpp - port lists, first valid ports and compatibility descriptors of
// devices and combined devices, answered by the installed connection rules.
#include "platform/framework/PortLists.h"

#include "platform/framework/ConnectionRules.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"

#include <map>
#include <set>

namespace kvf {

const PortListEntry &FrameworkPortList::Item(int index) const {
    if (index < 0 || index >= m_entries.size())
        raiseFramework(
            errSubscript,
            QStringLiteral("The port list has no entry %1 (it holds %2).").arg(index).arg(m_entries.size()));
    return m_entries[index];
}

QString noPortMessage() {
    return QStringLiteral("E501 - 501 - 0 - No port supports the connection.");
}

namespace {

// One candidate port: where it is for the list entry.
struct Candidate {
    PortPtr port;
    // portNumber is the port's AnyPort index within its own device. For a single device the other
    // two are -1; for a combined device they are the device's place among the members and the
    // port's place among the ports of all members.
    int portNumber, memberIndex, memberPortNumber;
};

QList<Candidate> candidatesOf(const FrameworkDevice &device) {
    QList<Candidate> all;
    for (int i = 0; i < device.GetCountOfEveryPort(); ++i)
        all.append({device.AnyPort(i), i, -1, -1});
    return all;
}

// Numbers the ports twice, within their device and over all members. With members of 3 and 2
// ports, the first port of the second member has portNumber 0, memberIndex 1 and memberPortNumber
// 3.
QList<Candidate> candidatesOf(const FrameworkAggregate &aggregate) {
    QList<Candidate> all;
    const FrameworkObjectList members = aggregate.Objects(1);
    int overall = 0;
    for (int m = 0; m < members.ObjectCount(); ++m) {
        // The unchecked cast relies on Objects(1) listing nothing but devices.
        const auto &device = static_cast<const FrameworkDevice &>(*members.Item(m));
        for (int i = 0; i < device.GetCountOfEveryPort(); ++i)
            all.append({device.AnyPort(i), i, m, overall++});
    }
    return all;
}

// A null target asks whether from can start such a connection at all. A port paired with itself or
// with one of another sheet is refused before the rules see it, so installed rules need not handle
// either. With no rules installed everything else is allowed.
RuleVerdict judge(const FrameworkPort &from, const FrameworkPort *to, int type, int subtype) {
    if (to && (to == &from || !to->sameSheetAs(from)))
        return {false, noPortMessage()};
    const std::shared_ptr<ConnectionRules> rules = connectionRules();
    return rules ? rules->judge(from, to, type, subtype) : RuleVerdict{true, allowedMessage()};
}

// The source port named by number: a PortID of source, else its AnyPort index.
PortPtr sourcePort(const std::shared_ptr<FrameworkRecord> &source, qint64 number) {
    QList<Candidate> ports;
    if (source && source->kind() == RecordKind::Device)
        ports = candidatesOf(static_cast<const FrameworkDevice &>(*source));
    else if (source && source->kind() == RecordKind::Aggregate)
        ports = candidatesOf(static_cast<const FrameworkAggregate &>(*source));
    else
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("A connection starts at a device or a combined device."));
    // All PortIDs are compared before the number is tried as an index, so a number that could be
    // either is taken as a PortID. For a combined device the index counts over all members.
    for (const Candidate &c : ports)
        if (c.port->PortID() == number)
            return c.port;
    if (number >= 0 && number < ports.size())
        return ports[number].port;
    raiseFramework(vb::Err::InvalidCall, QStringLiteral("The start device has no port %1.").arg(number));
}

} // namespace

// Builds a list from candidates, keeping the message that best explains a short list.
class PortListBuilder {
public:
    static FrameworkPortList build(const QList<Candidate> &candidates, const FrameworkPort *source, int type,
                                   int subtype, bool firstOnly) {
        FrameworkPortList list;
        QString adaptorMessage, refusal;
        for (const Candidate &c : candidates) {
            // Ports already in use, and the source itself, are passed over without a verdict, so
            // they add nothing to the message either.
            if (!c.port->hasFreeEnd() || c.port.get() == source)
                continue;
            // With a source, the question runs one way, from the source to the candidate; the
            // candidate is not asked about the source.
            const RuleVerdict v =
                source ? judge(*source, c.port.get(), type, subtype) : judge(*c.port, nullptr, type, subtype);
            // A connection that needs an adaptor does not make a port valid. Its message is kept
            // all the same, the first one found, and outranks any refusal when the list ends up
            // empty.
            if (v.allowed && !v.needsAdaptor()) {
                list.m_entries.append({c.portNumber, c.memberIndex, c.memberPortNumber,
                                       c.port->PhysicalProtocol(), c.port->LogicalProtocol(),
                                       c.port->ConnectorType(), c.port});
                // One entry answers GetFirstValidPort, and stopping here saves judging the
                // remaining ports.
                if (firstOnly)
                    break;
            } else if (v.needsAdaptor() && adaptorMessage.isEmpty()) {
                adaptorMessage = v.message;
            } else if (refusal.isEmpty()) {
                refusal = v.message;
            }
        }
        // A start list without ports says so (E501) unless an adaptor would help; an end
        // list gives the reason the rules named for the source port.
        list.m_message = !list.m_entries.isEmpty()      ? allowedMessage()
                         : !adaptorMessage.isEmpty()    ? adaptorMessage
                         : source && !refusal.isEmpty() ? refusal
                                                        : noPortMessage();
        return list;
    }
};

namespace {

// Joins the descriptors of all ports with a free end into one: it holds every media type and
// subtype that at least one of them takes. The maps keep the records in ascending order of type
// and subtype, whatever the order of the ports.
QByteArray mergeDescriptors(const QList<Candidate> &candidates) {
    std::map<int, std::map<int, bool>> media; // type -> subtype -> direct
    for (const Candidate &c : candidates) {
        if (!c.port->hasFreeEnd())
            continue;
        for (const MediaCompatibility &r :
             readCompatibilityDescriptor(c.port->GetMediaCompatibilityDescriptor()))
            for (const MediaCompatibility::Subtype &s : r.subtypes) {
                // A subtype met for the first time starts as false, and one port that takes it
                // directly is enough to make it true. If one port needs an adaptor for subtype 2
                // and another does not, subtype 2 is written as needing none.
                bool &direct = media[r.mediaType][s.subtype];
                direct = direct || !s.withAdaptor;
            }
    }
    QList<MediaCompatibility> records;
    for (const auto &[type, subtypes] : media) {
        MediaCompatibility &r = records.emplace_back();
        r.mediaType = type;
        for (const auto &[subtype, direct] : subtypes)
            r.subtypes.append({subtype, !direct});
    }
    return writeCompatibilityDescriptor(records);
}

} // namespace

namespace {

// The three questions, for a device or a combined device; the answer's message is kept
// for ReturnErrorString under key.
FrameworkPortList ask(const QList<Candidate> &candidates, const FrameworkPort *from, int type, int subtype,
                      bool firstOnly, detail::DeviceStore &s, QPair<int, qint64> key) {
    FrameworkPortList list = PortListBuilder::build(candidates, from, type, subtype, firstOnly);
    // Replaces the message of the last question, after a success too. The key pairs a kind number,
    // 1 for devices and 4 for combined devices, with the ID, so that a device and a combined
    // device of equal ID keep separate messages.
    s.lastRuleMessage.insert(key, list.Message());
    return list;
}

// Returns 1 and sets portNumber, or returns 0 and leaves it as the caller passed it.
int firstValid(const FrameworkPortList &list, qint64 &portNumber) {
    if (list.Count() == 0)
        return 0;
    const PortListEntry &e = list.Item(0);
    // A combined device answers with the port's place over all members, a single device, where
    // that is -1, with its AnyPort index. An entry with portNumber 0 and MemberPortNumber 3 gives
    // 3.
    portNumber = e.MemberPortNumber >= 0 ? e.MemberPortNumber : e.PortNumber;
    return 1;
}

} // namespace

FrameworkPortList FrameworkDevice::GetValidStartList(int type, int subtype) const {
    return ask(candidatesOf(*this), nullptr, type, subtype, false, store().devices(), {1, ID()});
}
FrameworkPortList FrameworkAggregate::GetValidStartList(int type, int subtype) const {
    return ask(candidatesOf(*this), nullptr, type, subtype, false, store().devices(), {4, ID()});
}

FrameworkPortList FrameworkDevice::GetValidEndList(const std::shared_ptr<FrameworkRecord> &source,
                                                   qint64 sourcePortNo, int type, int subtype) const {
    // Held in a variable because ask gets the bare pointer. A source port that cannot be found
    // raises here, before ask, and the message kept from the last question stays.
    const PortPtr from = sourcePort(source, sourcePortNo);
    return ask(candidatesOf(*this), from.get(), type, subtype, false, store().devices(), {1, ID()});
}
FrameworkPortList FrameworkAggregate::GetValidEndList(const std::shared_ptr<FrameworkRecord> &source,
                                                      qint64 sourcePortNo, int type, int subtype) const {
    const PortPtr from = sourcePort(source, sourcePortNo);
    return ask(candidatesOf(*this), from.get(), type, subtype, false, store().devices(), {4, ID()});
}

int FrameworkDevice::GetFirstValidPort(const std::shared_ptr<FrameworkRecord> &source, qint64 &portNumber,
                                       int type, int subtype) const {
    // portNumber goes in as the source's port and comes out as the port found here, so the source
    // has to be resolved before firstValid overwrites it.
    const PortPtr from = sourcePort(source, portNumber);
    return firstValid(ask(candidatesOf(*this), from.get(), type, subtype, true, store().devices(), {1, ID()}),
                      portNumber);
}
int FrameworkAggregate::GetFirstValidPort(const std::shared_ptr<FrameworkRecord> &source, qint64 &portNumber,
                                          int type, int subtype) const {
    const PortPtr from = sourcePort(source, portNumber);
    return firstValid(ask(candidatesOf(*this), from.get(), type, subtype, true, store().devices(), {4, ID()}),
                      portNumber);
}

QString FrameworkDevice::ReturnErrorString() const {
    // Reads what ask last stored under this device's key; empty when no list or first port has
    // been asked for yet.
    return store().devices().lastRuleMessage.value({1, ID()});
}
QString FrameworkAggregate::ReturnErrorString() const {
    return store().devices().lastRuleMessage.value({4, ID()});
}

// Works from the ports' own descriptors and keeps no message, so ReturnErrorString still answers
// for the last list question.
QByteArray FrameworkDevice::GetMediaCompatibilityDescriptor() const {
    return mergeDescriptors(candidatesOf(*this));
}
QByteArray FrameworkAggregate::GetMediaCompatibilityDescriptor() const {
    return mergeDescriptors(candidatesOf(*this));
}

} // namespace kvf
