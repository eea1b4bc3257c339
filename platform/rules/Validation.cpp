// Validation.cpp - segment, station and repeater checks of a network.
#include "platform/rules/Validation.h"

#include "platform/rules/RuleEngine.h"
#include "platform/rules/RuleMessage.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <deque>
#include <map>

namespace kvrule {

namespace {

// Walks the network around a device, checks the length, stations and repeaters of what it finds,
// and keeps the messages for a caller to fetch one by one. VMatchingSubsystem tells which network
// kinds a device takes part in, VColl checks one kind and files the messages under a new handle,
// and VNextErr hands them out in order. Call VColl first, then VNextErr until it returns 0, which
// also frees the entry. Filed checks are shared state under g_lock; the walk itself runs outside
// that lock.
constexpr double kMetresPerFoot = 0.3048;

// A message and the media and devices it is about. The result is shared, so it lives on with the
// caller after the entry is popped.
struct Collected {
    QString text;
    std::shared_ptr<SegmentResult> result;
};

// Guards both g_checks and g_nextHandle; hold it for any use of either.
QMutex g_lock;
QHash<qint64, std::deque<Collected>> g_checks;
qint64 g_nextHandle = 1;

// Null when the book has no row for the media, so test it before use. Media already picked by
// mediaOf do have a limit.
const SegmentLimit *limitOf(const RuleBook &book, const kvf::MediaPtr &m) {
    return book.segment(m->MediaTypeIndex(), m->MediaSubtypeIndex());
}

double metresOf(const kvf::FrameworkMedia &m) {
    // Units of 0 are feet, so a length of 100 becomes 30.48; any other unit is taken as metres.
    return m.MediaUnits() == 0 ? m.MediaLength() * kMetresPerFoot : m.MediaLength();
}

// The media of kind at a device's ports.
QList<kvf::MediaPtr> mediaOf(const RuleBook &book, const kvf::FrameworkDevice &device, int kind) {
    QList<kvf::MediaPtr> all;
    for (int i = 0; i < device.GetCountOfEveryPort(); ++i) {
        const kvf::PortPtr port = device.AnyPort(i);
        // The same media can sit at two ports of one device, hence the contains test before it is
        // added.
        for (const kvf::MediaPtr &m : {port->Media(), port->MediaObject2()})
            if (m && limitOf(book, m) && limitOf(book, m)->kind == kind && !all.contains(m))
                all.append(m);
    }
    return all;
}

void add(std::deque<Collected> &out, const RuleBook &book, const RuleMessage &message,
         std::shared_ptr<SegmentResult> result, int max) {
    // Messages beyond max are dropped without notice, so the earliest ones are kept.
    if (int(out.size()) < max)
        out.push_back({message.text(book), std::move(result)});
}

} // namespace

int VMatchingSubsystem(const kvf::DevicePtr &device, const RuleBook &book) {
    if (!device)
        return 0;
    int bits = 0;
    for (int i = 0; i < device->GetCountOfEveryPort(); ++i) {
        const kvf::PortPtr port = device->AnyPort(i);
        // Kind k sets bit k - 1: kind 1 gives 1, kind 3 gives 4. Kind 0 means no known family and
        // sets nothing.
        if (const int kind = book.kindOfFamily(book.family(port->LogicalProtocol())))
            bits |= 1 << (kind - 1);
        for (const kvf::MediaPtr &m : {port->Media(), port->MediaObject2()})
            if (m && limitOf(book, m) && limitOf(book, m)->kind > 0)
                bits |= 1 << (limitOf(book, m)->kind - 1);
    }
    if (book.routes(device->Member(QStringLiteral("DeviceCategory")).toString()))
        bits |= 8;
    return bits;
}

qint64 VColl(const kvf::DevicePtr &device, int kind, int maxMessages, qint64 &handle, int,
             const RuleBook &book) {
    std::deque<Collected> out;
    const int max = std::max(1, maxMessages);
    // The network: every device and media reached over media of kind.
    auto network = std::make_shared<SegmentResult>();
    QList<kvf::DevicePtr> queue;
    if (device)
        queue.append(device), network->devices.append(device);
    // The queue grows while it is walked, so it is read by index. network->devices doubles as the
    // visited set, which ends the walk on a ring.
    for (qsizetype i = 0; i < queue.size(); ++i)
        for (const kvf::MediaPtr &m : mediaOf(book, *queue[i], kind)) {
            // A media between two reached devices is met once from each end.
            if (!network->media.contains(m))
                network->media.append(m);
            const kvf::DevicePtr other = m->GetOtherDevice(queue[i]);
            if (other && !network->devices.contains(other))
                network->devices.append(other), queue.append(other);
        }
    if (network->media.isEmpty()) {
        // This line carries no severity letter in front, unlike those from RuleMessage::text. A
        // null device ends here too, since its network is empty.
        out.push_back({QStringLiteral("%1 - %1 - 0 - %2")
                           .arg(msgNothingToValidate)
                           .arg(book.text(msgNothingToValidate)),
                       network});
    } else {
        // Segments: media of one limit joined at shared devices.
        QList<kvf::MediaPtr> rest = network->media;
        // Segments are numbered per limit name, so two under "thin coax" become "thin coax 1" and
        // "thin coax 2".
        std::map<QString, int> counts;
        while (!rest.isEmpty()) {
            auto segment = std::make_shared<SegmentResult>();
            const SegmentLimit *limit = limitOf(book, rest.first());
            segment->media.append(rest.takeFirst());
            // Media appended below are visited by this same loop, so the segment spreads until no
            // device adds more.
            for (qsizetype i = 0; i < segment->media.size(); ++i) {
                const kvf::MediaPtr m = segment->media[i];
                for (const kvf::DevicePtr &d : {m->Device1(), m->Device2()}) {
                    if (!d || segment->devices.contains(d))
                        continue;
                    segment->devices.append(d);
                    if (limit->stations <= 2)
                        continue; // a link: its two ends are all there is
                    // takeAt moves the next item into place j, so j advances only when nothing was
                    // taken.
                    for (qsizetype j = 0; j < rest.size();)
                        if (limitOf(book, rest[j]) == limit &&
                            (rest[j]->Device1() == d || rest[j]->Device2() == d))
                            segment->media.append(rest.takeAt(j));
                        else
                            ++j;
                }
            }
            RuleMessage message{msgValid};
            message.segment = QStringLiteral("%1 %2").arg(limit->name).arg(++counts[limit->name]);
            double metres = 0;
            kvf::MediaPtr longest = segment->media.first();
            for (const kvf::MediaPtr &m : segment->media) {
                metres += metresOf(*m);
                // Strictly greater, so the first of several equally long media is the one named.
                if (metresOf(*m) > metresOf(*longest))
                    longest = m;
            }
            // The limit holds for the sum: three media of 80 m make 240 m and break a limit of 185
            // m, though each alone would pass. Stations are looked at only when the length is
            // within bounds, so a segment gets one message.
            if (metres > limit->metres) {
                message.number = msgTooLong;
                message.objectKind = QLatin1Char('M');
                message.objectId = longest->ID();
            } else if (segment->DeviceCount() > limit->stations) {
                message.number = msgTooManyStations;
                message.objectKind = QLatin1Char('D');
                message.objectId = segment->devices.last()->ID();
            }
            // Valid segments are added as well, with number 0, so they also count towards max.
            add(out, book, message, segment, max);
        }
        // Repeaters in series, against the strictest limit of the network's media.
        int allowed = 0;
        // Takes the smallest limit above 0, as 0 means no limit: 4, 0 and 2 give 2. If all are 0,
        // allowed stays 0 and the check below is skipped.
        for (const kvf::MediaPtr &m : network->media)
            if (const int r = limitOf(book, m)->repeaters; r > 0 && (allowed == 0 || r < allowed))
                allowed = r;
        for (const kvf::DevicePtr &d : network->devices) {
            if (allowed > 0 && repeaterChain(book, d, kind) > allowed) {
                RuleMessage message{msgTooManyRepeaters};
                message.objectKind = QLatin1Char('D');
                message.objectId = d->ID();
                add(out, book, message, network, max);
                // One message is enough for the whole network; it names the first device whose
                // chain is too long.
                break;
            }
        }
    }
    // Locked only now, so a long walk does not hold up callers of VNextErr.
    QMutexLocker lock(&g_lock);
    handle = g_nextHandle++;
    g_checks.insert(handle, std::move(out));
    return handle;
}

// Returns 1 with a message, 0 when the check is used up, and -1 for an unknown handle, which
// leaves buffer and result untouched.
int VNextErr(qint64 handle, QString &buffer, int bufferSize, std::shared_ptr<SegmentResult> &result) {
    QMutexLocker lock(&g_lock);
    const auto it = g_checks.find(handle);
    if (it == g_checks.end())
        return -1;
    if (it->empty()) {
        // The handle ends here, so asking once more gives -1.
        g_checks.erase(it);
        buffer.clear();
        result.reset();
        return 0;
    }
    // Cut to bufferSize characters, with a negative size taken as 0. The rest of the text is lost,
    // as the entry is popped below.
    buffer = it->front().text.left(std::max(0, bufferSize));
    result = it->front().result;
    it->pop_front();
    return 1;
}

} // namespace kvrule
