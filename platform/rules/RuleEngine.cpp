// RuleEngine.cpp - judging joins of ports from the rules data, for the framework.
#include "platform/rules/RuleEngine.h"

#include "platform/common/Media.h"
#include "platform/framework/SheetRecords.h"

#include <QSet>
#include <map>

namespace kvrule {

RuleMessage judgeJoin(const RuleBook &book, const JoinFacts &f) {
    const CarryAnswer a = book.carries(f.a, f.mediaType, f.mediaSubtype);
    const CarryAnswer b =
        f.b ? book.carries(*f.b, f.mediaType, f.mediaSubtype) : CarryAnswer{Carriage::Direct, 0};
    if (a.carriage == Carriage::No || b.carriage == Carriage::No)
        return {msgNotCarried};
    if (f.b && !f.a.grey && !f.b->grey) {
        const QString fa = book.family(f.a.logical), fb = book.family(f.b->logical);
        if (!fa.isEmpty() && !fb.isEmpty() && fa != fb)
            return {msgFamiliesDiffer};
    }
    if (a.carriage == Carriage::WithAdaptor)
        return {msgNeedsAdaptor, a.remedy};
    if (b.carriage == Carriage::WithAdaptor)
        return {msgNeedsAdaptor, b.remedy};
    if (const SegmentLimit *limit = book.segment(f.mediaType, f.mediaSubtype)) {
        if (f.metres > limit->metres)
            return {msgTooLong};
        if (limit->repeaters > 0 && f.repeatersInSeries > limit->repeaters)
            return {msgTooManyRepeaters};
    }
    return {msgValid};
}

PortFacts factsOf(const kvf::FrameworkPort &port) {
    return {port.PhysicalProtocol(), port.LogicalProtocol(), port.ConnectorType(), port.isGrey()};
}

int repeaterChain(const RuleBook &book, const kvf::DevicePtr &device, int kind, QSet<qint64> &visited) {
    if (!device || visited.contains(device->ID()) ||
        !book.isRepeater(device->Member(QStringLiteral("DeviceCategory")).toString()) || visited.size() > 256)
        return 0;
    visited.insert(device->ID());
    int longest = 0;
    for (int i = 0; i < device->GetCountOfEveryPort(); ++i) {
        const kvf::PortPtr port = device->AnyPort(i);
        for (const kvf::MediaPtr &m : {port->Media(), port->MediaObject2()}) {
            if (!m)
                continue;
            const SegmentLimit *limit = book.segment(m->MediaTypeIndex(), m->MediaSubtypeIndex());
            if (limit && limit->kind == kind)
                longest = std::max(longest, repeaterChain(book, m->GetOtherDevice(device), kind, visited));
        }
    }
    visited.remove(device->ID());
    return 1 + longest;
}

kvf::RuleVerdict RuleEngine::judge(const kvf::FrameworkPort &from, const kvf::FrameworkPort *to,
                                   int mediaType, int mediaSubtype) {
    JoinFacts facts{factsOf(from), std::nullopt, mediaType, mediaSubtype, 0, 0};
    if (to) {
        facts.b = factsOf(*to);
        if (const SegmentLimit *limit = m_book.segment(mediaType, mediaSubtype);
            limit && limit->repeaters > 0) {
            QSet<qint64> visited;
            const kvf::DevicePtr a = from.Device(), b = to->Device();
            facts.repeatersInSeries = repeaterChain(m_book, a, limit->kind, visited);
            visited.insert(a->ID()); // the far side's chain does not run back through this side
            facts.repeatersInSeries += repeaterChain(m_book, b, limit->kind, visited);
        }
    }
    const RuleMessage message = judgeJoin(m_book, facts);
    // A join that needs an adaptor is not made as it is: the adaptor goes in between.
    return {message.number == msgValid, message.text(m_book)};
}

QByteArray RuleEngine::compatibilityDescriptor(const kvf::FrameworkPort &port) {
    const PortFacts facts = factsOf(port);
    std::map<int, std::map<int, int>> codes; // type -> subtype -> code
    for (const auto &[type, subtype] : m_book.mediaNamed()) {
        const int count = kvcomm::KVMediaSubtypeCount(type);
        for (int s = subtype < 0 ? 0 : subtype; s < (subtype < 0 ? count : subtype + 1); ++s) {
            const CarryAnswer a = m_book.carries(facts, type, s);
            if (a.carriage != Carriage::No && !codes[type].count(s))
                codes[type][s] = a.carriage == Carriage::Direct ? s : s + 128;
        }
    }
    QByteArray out("MCD1");
    for (const auto &[type, subtypes] : codes) {
        if (subtypes.empty())
            continue;
        out.append(char(subtypes.size()));
        out.append(char(type));
        for (const auto &[subtype, code] : subtypes)
            out.append(char(code));
    }
    return out;
}

void installConnectionRules() {
    kvf::setConnectionRules(std::make_shared<RuleEngine>());
}

} // namespace kvrule
