// DatabaseCorrections.cpp - an opened sheet held against the device database as it is
// now. A connection on a port that the database no longer gives the device, or on a
// port whose protocols or connector it changed so that the connection rules refuse the
// connection, becomes a whiteboard connection: that end moves to a new unconfigured
// grey port of the same device, and the work-order log says why. Everything else stays
// as it was saved.
//
// Devices are made from their description texts, so a device whose texts (and the port
// lists of its cards) still read as the database's row has the ports the database
// gives it: only the others have their ports looked at, which keeps opening a large
// design whose database did not change as fast as before.
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/PartsPlan.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetStore.h"
#include "platform/vb/KeyFolding.h"
#include "platform/vb/VbError.h"

#include <QScopeGuard>
#include <QSet>
#include <optional>

namespace kvf {

namespace {

// What a port is, as the connection rules read it.
struct PortLook {
    QString physical, logical, connector;
    bool operator==(const PortLook &) const = default;
};

QList<PortLook> portsOf(const QList<PortGroup> &groups) {
    QList<PortLook> ports;
    for (const PortGroup &g : groups)
        for (int i = 0; i < g.count && ports.size() < kMaxDevicePorts; ++i)
            ports.append({g.physicalProtocol, g.logicalProtocol, g.connectorType});
    return ports;
}

// A device as the sheet keeps it.
struct SheetDevice {
    qint64 id = 0;
    QString tag, part, links, slotList, cards;
};

class Corrections {
public:
    Corrections(detail::SheetStore &store, KFWLog &log, DeviceCatalogue &catalogue)
        : m_store(store), m_log(log), m_catalogue(catalogue) {}

    int run() {
        QList<SheetDevice> changed;
        try {
            findChangedCards();
            changed = devicesTheDatabaseChanged();
        } catch (const vb::VbError &) {
            return 0; // a device database that cannot be read: nothing to hold the sheet against
        }
        int converted = 0;
        for (const SheetDevice &device : std::as_const(changed)) {
            try {
                // Looked at without writing, so that a sheet whose connections all hold
                // opens unchanged.
                const QList<Broken> broken = brokenPorts(device);
                if (!broken.isEmpty())
                    converted += detail::allOrNothing(m_store.devices(), "whiteboard",
                                                      [&] { return convert(device, broken); });
            } catch (const vb::VbError &) {
                // A device that cannot be held against the database keeps its connections.
            }
        }
        return converted;
    }

private:
    // The cards whose port lists in the database are no longer those the sheet's cards
    // were made from.
    void findChangedCards() {
        dao::Statement q =
            m_store.statement(QStringLiteral("SELECT DISTINCT CardName, LinkModules FROM slotObjects WHERE "
                                             "CardName IS NOT NULL AND CardName <> ''"));
        while (q.step()) {
            const std::optional<CardRecord> card = m_catalogue.card(q.text(0));
            if (!card || card->linkModules != q.text(1))
                m_changedCards.insert(vb::foldedKey(q.text(0)));
        }
        q.reset();
    }

    // The database's row of a device, by manufacturer tag and part number; nullptr for
    // a device the database does not describe (then nothing is held against it).
    const QVariantMap *rowOf(const SheetDevice &device) {
        const QString key =
            vb::foldedKey(device.tag.trimmed()) + QChar(0) + vb::foldedKey(device.part.trimmed());
        auto found = m_rows.find(key);
        if (found == m_rows.end()) {
            const qint64 rowId = m_catalogue.findDevice(device.tag.trimmed(), device.part.trimmed());
            found = m_rows.insert(key, rowId ? std::optional(m_catalogue.device(rowId)) : std::nullopt);
        }
        return found->has_value() ? &**found : nullptr;
    }

    QList<SheetDevice> devicesTheDatabaseChanged() {
        QList<SheetDevice> changed;
        dao::Statement q = m_store.statement(QStringLiteral(
            "SELECT ChassisID, ManufacturerTag, PartNumber, EmbeddedLinks, SlotsDescription, "
            "CardsInstalled FROM chassisObjects WHERE Deleted = 0 AND COALESCE(BlackBox, 0) = 0"));
        while (q.step()) {
            const SheetDevice d{q.int64(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
            const QVariantMap *row = rowOf(d);
            if (!row)
                continue;
            bool differs = row->value(QStringLiteral("EmbeddedLinks")).toString() != d.links ||
                           row->value(QStringLiteral("SlotsDescription")).toString() != d.slotList;
            for (const QString &card : parseCardList(d.cards))
                differs = differs || m_changedCards.contains(vb::foldedKey(card));
            if (differs)
                changed.append(d);
        }
        q.reset();
        return changed;
    }

    // The ports the database now gives the device: its own, and those of each card by
    // the index of the slot the card sits in.
    struct Shape {
        QList<PortLook> embedded;
        QHash<int, std::pair<QString, QList<PortLook>>> cards; // slot index: card name, ports
    };

    std::optional<Shape> shapeOf(const SheetDevice &device) {
        const QVariantMap &row = *rowOf(device);
        const QString links = row.value(QStringLiteral("EmbeddedLinks")).toString();
        const QString slotsText = row.value(QStringLiteral("SlotsDescription")).toString();
        const qint64 firstSlot = detail::wholeOr(row.value(QStringLiteral("FirstSlotNumber")), 1);
        const qint64 firstPort = detail::wholeOr(row.value(QStringLiteral("FirstPortNumber")), 1);
        const auto plan = [&](const QString &cards) -> std::optional<detail::PartsPlan> {
            try {
                return detail::planParts(detail::describeRow(row), links, slotsText, cards, firstSlot,
                                         firstPort);
            } catch (const vb::VbError &) {
                return std::nullopt;
            }
        };
        // The cards the device has where the slots still take them, as an upgrade keeps them.
        std::optional<detail::PartsPlan> parts = plan(device.cards);
        if (!parts)
            parts = plan(row.value(QStringLiteral("CardsInstalled")).toString());
        if (!parts)
            return std::nullopt;
        Shape shape;
        shape.embedded = portsOf(parts->ports);
        for (const detail::FittedCard &c : parts->cards)
            shape.cards.insert(c.slot, {c.card.name, portsOf(c.ports)});
        return shape;
    }

    // Whether the connection rules refuse a media of port once the port is as the
    // database now describes it.
    bool refused(const PortPtr &port, const PortLook &now) {
        detail::PortRow &r = m_store.devices().port(port->PortID());
        const auto look = [&r](const PortLook &as) {
            r.physical = as.physical;
            r.logical = as.logical;
            r.connector = as.connector;
        };
        // The rules read the cached row; it is back as saved however they end.
        const auto restore =
            qScopeGuard([look, saved = PortLook{r.physical, r.logical, r.connector}] { look(saved); });
        look(now);
        bool refuses = false;
        for (const MediaPtr &media : {port->Media(), port->MediaObject2()}) {
            if (!media)
                continue;
            const PortPtr other = media->GetOtherPort(port);
            refuses = refuses || (other && !port->ConnectionAssert(*other, media->MediaTypeIndex(),
                                                                   media->MediaSubtypeIndex()));
        }
        return refuses;
    }

    // A connected port the database no longer allows, and why.
    struct Broken {
        PortPtr port;
        QString why;
    };

    QList<Broken> brokenPorts(const SheetDevice &d) {
        const std::optional<Shape> shape = shapeOf(d);
        if (!shape)
            return {}; // the database's texts cannot be read: nothing to hold the device against
        detail::DeviceStore &s = m_store.devices();
        QHash<qint64, int> slotIndex; // top-level slots, as the plan numbers them
        for (qint64 slot : s.slotsOf(d.id))
            if (s.slot(slot).parent == 0)
                slotIndex.insert(slot, int(slotIndex.size()));

        QList<Broken> broken;
        int embeddedOrdinal = 0;
        QHash<qint64, int> cardOrdinal;
        for (qint64 id : QList<qint64>(s.portsOf(d.id))) {
            const detail::PortRow &r = s.port(id);
            if (r.kind != portOrdinary)
                continue;
            std::optional<PortLook> now;
            if (r.slot == 0) {
                if (embeddedOrdinal < shape->embedded.size())
                    now = shape->embedded[embeddedOrdinal];
                ++embeddedOrdinal;
            } else {
                const int ordinal = cardOrdinal[r.slot]++;
                const auto slot = slotIndex.constFind(r.slot);
                if (slot == slotIndex.constEnd())
                    continue; // a daughter card's port: the database's texts do not place it
                const auto card = shape->cards.constFind(*slot);
                if (card != shape->cards.constEnd() &&
                    card->first.compare(s.slot(r.slot).card, Qt::CaseInsensitive) == 0 &&
                    ordinal < card->second.size())
                    now = card->second[ordinal];
            }
            if (!r.media && !r.media2)
                continue;
            const PortPtr port = s.portObject(id);
            if (!now)
                broken.append({port, QStringLiteral("port %1 of %2 %3 is no longer in the device database")
                                         .arg(port->PortNumDisplayString(3), d.tag, d.part)});
            else if (!(*now == PortLook{r.physical, r.logical, r.connector}) && refused(port, *now))
                broken.append(
                    {port, QStringLiteral("port %1 of %2 %3 is now %4 %5 %6 in the device database, "
                                          "and the connection rules refuse the connection")
                               .arg(port->PortNumDisplayString(3), d.tag, d.part, now->physical, now->logical,
                                    now->connector)
                               .simplified()});
        }
        return broken;
    }

    int convert(const SheetDevice &d, const QList<Broken> &broken) {
        detail::DeviceStore &s = m_store.devices();
        const DevicePtr device = std::static_pointer_cast<FrameworkDevice>(
            m_store.record(m_store.table(RecordKind::Device), d.id));
        int converted = 0;
        for (const Broken &b : broken)
            for (const MediaPtr &media : {b.port->Media(), b.port->MediaObject2()}) {
                if (!media)
                    continue;
                const PortPtr grey = device->GreyPort(device->AddGreyPort(true));
                detail::moveMediaEnd(s, media->ID(), b.port, grey);
                m_log.Whiteboard(media->Device1().get(), media->Device2().get(), media.get(),
                                 QStringLiteral("made a whiteboard connection: ") + b.why);
                ++converted;
            }
        return converted;
    }

    detail::SheetStore &m_store;
    KFWLog &m_log;
    DeviceCatalogue &m_catalogue;
    QSet<QString> m_changedCards;                      // case-folded names
    QHash<QString, std::optional<QVariantMap>> m_rows; // by folded tag and part
};

} // namespace

int FrameworkDesignSheet::convertRefusedConnections() {
    std::shared_ptr<DeviceCatalogue> catalogue;
    try {
        catalogue = DeviceCatalogue::current();
    } catch (const vb::VbError &) {
        return 0; // no device database to hold the sheet against
    }
    return Corrections(store(), WorkorderLog(), *catalogue).run();
}

} // namespace kvf
