// RuleEngine.cpp - judging joins of ports from the rules data, for the framework.
#include "platform/rules/RuleEngine.h"

#include "platform/common/Media.h"
#include "platform/framework/SheetRecords.h"

#include <QSet>
#include <map>

namespace kvrule {

// Judges whether ports can be joined by a media and answers the framework's related questions from
// the same rule book. RuleEngine::judge turns the ports into facts, adds the repeaters in series
// and hands all to judgeJoin, which returns the first objection in a fixed order: carriage,
// family, adaptor, length, repeaters. The repeater counts come from RepeaterChains, whose caches
// last for one edition of the sheet, so chain has to call keepEdition before it reads them.
// canValidate and compatibilityDescriptor use no cache.
RuleMessage judgeJoin(const RuleBook &book, const JoinFacts &f) {
    const CarryAnswer a = book.carries(f.a, f.mediaType, f.mediaSubtype);
    // Without a second port this side counts as Direct, so a alone decides.
    const CarryAnswer b =
        f.b ? book.carries(*f.b, f.mediaType, f.mediaSubtype) : CarryAnswer{Carriage::Direct, 0};
    if (a.carriage == Carriage::No || b.carriage == Carriage::No)
        return {msgNotCarried};
    // Families are compared only when both are known; a grey port or an unlisted protocol on
    // either side passes.
    if (f.b && !f.a.grey && !f.b->grey) {
        const QString fa = book.family(f.a.logical), fb = book.family(f.b->logical);
        if (!fa.isEmpty() && !fb.isEmpty() && fa != fb)
            return {msgFamiliesDiffer};
    }
    // When both ends need an adaptor, the remedy of a is the one reported.
    if (a.carriage == Carriage::WithAdaptor)
        return {msgNeedsAdaptor, a.remedy};
    if (b.carriage == Carriage::WithAdaptor)
        return {msgNeedsAdaptor, b.remedy};
    if (const SegmentLimit *limit = book.segment(f.mediaType, f.mediaSubtype)) {
        // A length equal to the limit passes: with a limit of 100, 100 is valid and 100.5 is too
        // long. An unknown length of 0 passes too.
        if (f.metres > limit->metres)
            return {msgTooLong};
        if (limit->repeaters > 0 && f.repeatersInSeries > limit->repeaters)
            return {msgTooManyRepeaters};
    }
    return {msgValid};
}

PortFacts factsOf(const kvf::FrameworkPort &port) {
    const QString physical = port.PhysicalProtocol();
    // The database does not describe a black box, so what its ports of no kind carry is
    // not known: like grey ports, they take any media.
    const bool anyMedia = port.isGrey() || (physical.trimmed().isEmpty() && port.Device()->BlackBox());
    return {physical, port.LogicalProtocol(), port.ConnectorType(), anyMedia};
}

// Starts with empty caches on each call, so the answer reflects the sheet as it is now, at the
// price of a full walk.
int repeaterChain(const RuleBook &book, const kvf::DevicePtr &device, int kind) {
    RepeaterChains chains;
    return chains.chain(book, device, kind);
}

// All three caches go together because each answer is built from the links and categories of the
// same edition. The keys do not include the book, so one RepeaterChains must keep to one book.
void RepeaterChains::keepEdition(const kvf::DevicePtr &device) {
    const kvf::SheetEdition edition = device->sheetEdition();
    if (edition == m_edition)
        return;
    m_answers.clear();
    m_repeats.clear();
    m_links.clear();
    m_edition = edition;
}

bool RepeaterChains::repeats(const RuleBook &book, const kvf::DevicePtr &device) {
    // linkedRepeaters passes null for a media with no device at its far end or with another kind
    // of limit.
    if (!device)
        return false;
    const auto it = m_repeats.constFind(device->ID());
    if (it != m_repeats.constEnd())
        return *it;
    const bool answer = book.isRepeater(device->Member(QStringLiteral("DeviceCategory")).toString());
    m_repeats.insert(device->ID(), answer);
    return answer;
}

// The reference points into m_links, so use it up before the next call, which may insert and move
// the entries. chain does so: its loop body touches only seen and next.
const QList<kvf::DevicePtr> &RepeaterChains::linkedRepeaters(const RuleBook &book,
                                                             const kvf::DevicePtr &device, int kind) {
    const auto key = qMakePair(device->ID(), kind);
    if (const auto it = m_links.constFind(key); it != m_links.constEnd())
        return *it;
    QList<kvf::DevicePtr> links;
    for (int i = 0; i < device->GetCountOfEveryPort(); ++i) {
        const kvf::PortPtr port = device->AnyPort(i);
        // A port can hold two media. A repeater reached over two of them is listed twice, and
        // chain drops the repeat through seen.
        for (const kvf::MediaPtr &m : {port->Media(), port->MediaObject2()}) {
            if (!m)
                continue;
            const SegmentLimit *limit = book.segment(m->MediaTypeIndex(), m->MediaSubtypeIndex());
            const kvf::DevicePtr other = limit && limit->kind == kind ? m->GetOtherDevice(device) : nullptr;
            if (repeats(book, other))
                links.append(other);
        }
    }
    return *m_links.insert(key, links);
}

// A null device gives 0 before any cache is touched, since keepEdition needs a device to read the
// edition from.
int RepeaterChains::chain(const RuleBook &book, const kvf::DevicePtr &device, int kind) {
    if (!device)
        return 0;
    keepEdition(device);
    const auto key = qMakePair(device->ID(), kind);
    if (const auto it = m_answers.constFind(key); it != m_answers.constEnd())
        return *it;
    int answer = 0;
    if (repeats(book, device)) {
        // Breadth first: each repeater is entered once, at its fewest hops from device;
        // the links of each are read from the sheet once for the whole gesture.
        QSet<qint64> seen{device->ID()};
        QList<kvf::DevicePtr> level{device};
        int hops = 0;
        // Each round steps one hop outwards. For repeaters A-B-C in a row, starting at A takes 2
        // hops and answers 3, while starting at B takes 1 hop and answers 2.
        while (true) {
            QList<kvf::DevicePtr> next;
            for (const kvf::DevicePtr &d : level)
                for (const kvf::DevicePtr &other : linkedRepeaters(book, d, kind))
                    if (!seen.contains(other->ID())) {
                        // Marked when found, not when visited, so two devices of one level cannot
                        // both queue the same neighbour.
                        seen.insert(other->ID());
                        next.append(other);
                    }
            if (next.isEmpty())
                break;
            level = std::move(next);
            ++hops;
        }
        answer = 1 + hops;
    }
    // Stored under the starting device only, and also when it is 0, so devices that do not repeat
    // are remembered as well.
    m_answers.insert(key, answer);
    return answer;
}

kvf::RuleVerdict RuleEngine::judge(const kvf::FrameworkPort &from, const kvf::FrameworkPort *to,
                                   int mediaType, int mediaSubtype) {
    // The length goes in as 0, not known, so the length check does not object here.
    JoinFacts facts{factsOf(from), std::nullopt, mediaType, mediaSubtype, 0, 0};
    if (to) {
        facts.b = factsOf(*to);
        if (const SegmentLimit *limit = m_book.segment(mediaType, mediaSubtype);
            limit && limit->repeaters > 0) {
            // The new media would put both chains in series: 2 repeaters behind one end and 1
            // behind the other make 3. An end that is not a repeater adds 0.
            facts.repeatersInSeries = m_chains.chain(m_book, from.Device(), limit->kind) +
                                      m_chains.chain(m_book, to->Device(), limit->kind);
        }
    }
    const RuleMessage message = judgeJoin(m_book, facts);
    // A join that needs an adaptor is not made as it is: the adaptor goes in between.
    return {message.number == msgValid, message.text(m_book)};
}

bool RuleEngine::canValidate(const kvf::FrameworkDevice &device) {
    if (m_book.routes(device.Member(QStringLiteral("DeviceCategory")).toString()))
        return true;
    for (int i = 0; i < device.GetCountOfEveryPort(); ++i)
        if (const kvf::PortPtr port = device.AnyPort(i);
            port && !m_book.family(port->LogicalProtocol()).isEmpty())
            return true;
    return false;
}

QByteArray RuleEngine::compatibilityDescriptor(const kvf::FrameworkPort &port) {
    const PortFacts facts = factsOf(port);
    // Sorted maps make the output independent of the order of the carry rows: types ascend, and
    // subtypes within them.
    std::map<int, std::map<int, int>> codes; // type -> subtype -> code
    for (const auto &[type, subtype] : m_book.mediaNamed()) {
        const int count = kvcomm::KVMediaSubtypeCount(type);
        // A subtype of -1 runs over 0 to count - 1; any other value runs once.
        for (int s = subtype < 0 ? 0 : subtype; s < (subtype < 0 ? count : subtype + 1); ++s) {
            const CarryAnswer a = m_book.carries(facts, type, s);
            // An adaptor is marked by adding 128, so subtype 2 is written as 130.
            if (a.carriage != Carriage::No && !codes[type].count(s))
                codes[type][s] = a.carriage == Carriage::Direct ? s : s + 128;
        }
    }
    // After the four letters comes one group per type: the number of codes, the type, then the
    // codes. Type 3 with subtype 0 direct and subtype 2 by adaptor gives the bytes 2, 3, 0, 130.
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
    // The engine holds only a reference to its book; the default standard() book outlives it.
    kvf::setConnectionRules(std::make_shared<RuleEngine>());
}

} // namespace kvrule
