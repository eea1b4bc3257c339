// CollectionParts.cpp - the ports, slots, media ends, member lists and protocol bindings
// of an imported sheet file, copied with their keys remapped.
#include "platform/framework/CollectionParts.h"

#include "platform/framework/SheetRowCopy.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"

namespace kvf::detail {

namespace {

constexpr int kDeviceList = 1;
constexpr int kMediaList = 4;

// Rewrites the key held in value through map: the new key, or NULL when the row it
// named did not come along. Whether a key is there afterwards.
bool follow(QVariant *value, const KeyMap &map) {
    if (!value)
        return false;
    bool known = false;
    if (value->isValid()) {
        const auto it = map.constFind(value->toLongLong());
        known = it != map.constEnd();
        if (known)
            *value = QVariant(*it);
    }
    if (!known)
        *value = QVariant();
    return known;
}

// As follow, for a reference that may also be empty: false only when it named a row
// that did not come along.
bool followOptional(QVariant *value, const KeyMap &map) {
    if (!value || !value->isValid())
        return true;
    return follow(value, map);
}

class PartCopy {
public:
    PartCopy(const dao::ConnectionPtr &from, const dao::ConnectionPtr &to, const TableKeys &objects)
        : m_from(from), m_to(to), m_objects(objects),
          m_devices(objects.value(foldName(QLatin1String(kDeviceTable)))),
          m_media(objects.value(foldName(QLatin1String(kMediaTable)))),
          m_aggregates(objects.value(foldName(QLatin1String(kAggregateTable)))) {}

    void run() {
        copySlots();
        copyPorts();
        copyMediaEnds();
        copyMembers();
        copyBindings();
    }

private:
    // The map of an object table a row names (ports included), or nullptr.
    const KeyMap *tableKeys(const QVariant *table) const {
        if (!table)
            return nullptr;
        const QString name = foldName(table->toString());
        if (name == QLatin1String("portobjects"))
            return &m_ports;
        const auto it = m_objects.constFind(name);
        return it == m_objects.constEnd() ? nullptr : &*it;
    }

    void copySlots() {
        RowCopy slot(m_from, QStringLiteral("slotObjects"), m_to, QStringLiteral("slotObjects"),
                     QStringLiteral("SlotID"));
        QList<QPair<qint64, qint64>> daughters; // (new slot, old parent slot)
        while (slot.next()) {
            if (!follow(slot.field("ChassisID"), m_devices))
                continue;
            QVariant *parent = slot.field("ParentSlot");
            const qint64 oldParent = parent && parent->isValid() ? parent->toLongLong() : 0;
            if (parent)
                *parent = QVariant(); // set once every slot has its new key
            const qint64 made = slot.write();
            m_slots.insert(slot.oldKey(), made);
            if (oldParent)
                daughters.append({made, oldParent});
        }
        dao::Statement setParent(m_to, "UPDATE slotObjects SET ParentSlot = ?2 WHERE SlotID = ?1");
        for (const auto &[made, oldParent] : daughters)
            if (const auto it = m_slots.constFind(oldParent); it != m_slots.constEnd())
                setParent.bind(1, made).bind(2, *it).run();
    }

    void copyPorts() {
        RowCopy port(m_from, QStringLiteral("portObjects"), m_to, QStringLiteral("portObjects"),
                     QStringLiteral("PortID"));
        while (port.next()) {
            if (!follow(port.field("ChassisID"), m_devices))
                continue;
            followOptional(port.field("SlotID"), m_slots);
            followOptional(port.field("MediaID"), m_media);
            followOptional(port.field("MediaID2"), m_media);
            m_ports.insert(port.oldKey(), port.write());
        }
    }

    void copyMediaEnds() {
        RowCopy media(m_from, QStringLiteral("mediaDetails"), m_to, QStringLiteral("mediaDetails"));
        while (media.next()) {
            if (!follow(media.field("MediaID"), m_media))
                continue;
            // An end is its port and that port's device: both come along, or the end is empty.
            for (const auto &[device, port] :
                 {std::pair{"Device1", "Port1"}, std::pair{"Device2", "Port2"}}) {
                QVariant *d = media.field(device), *p = media.field(port);
                if (!followOptional(d, m_devices) || !followOptional(p, m_ports)) {
                    if (d)
                        *d = QVariant();
                    if (p)
                        *p = QVariant();
                }
            }
            media.write();
        }
    }

    void copyMembers() {
        RowCopy member(m_from, QStringLiteral("memberObjects"), m_to, QStringLiteral("memberObjects"));
        while (member.next()) {
            const KeyMap *owners = tableKeys(member.field("OwnerTable"));
            const QVariant *list = member.field("List");
            QVariant *id = member.field("MemberID");
            if (!owners || !follow(member.field("OwnerID"), *owners) || !list || !id || !id->isValid())
                continue;
            bool kept = false;
            if (list->toInt() == kMediaList) {
                kept = follow(id, m_media);
            } else if (list->toInt() == kDeviceList) {
                // A collection record lists a combined device by its key negated.
                const qint64 old = id->toLongLong();
                if (old < 0) {
                    *id = QVariant(-old);
                    kept = follow(id, m_aggregates);
                    if (kept)
                        *id = QVariant(-id->toLongLong());
                } else {
                    kept = follow(id, m_devices);
                }
            }
            if (kept)
                member.write();
        }
    }

    void copyBindings() {
        RowCopy binding(m_from, QStringLiteral("protocolBindings"), m_to, QStringLiteral("protocolBindings"),
                        QStringLiteral("BindingID"));
        KeyMap bindings;
        while (binding.next()) {
            const KeyMap *owners = tableKeys(binding.field("ObjectTable"));
            if (!owners || !follow(binding.field("ObjectID"), *owners))
                continue;
            bindings.insert(binding.oldKey(), binding.write());
        }
        RowCopy value(m_from, QStringLiteral("bindingValues"), m_to, QStringLiteral("bindingValues"));
        while (value.next())
            if (follow(value.field("BindingID"), bindings))
                value.write();
    }

    dao::ConnectionPtr m_from, m_to;
    const TableKeys &m_objects;
    const KeyMap m_devices, m_media, m_aggregates;
    KeyMap m_slots, m_ports;
};

} // namespace

void copyDeviceParts(const dao::ConnectionPtr &from, const dao::ConnectionPtr &to, const TableKeys &objects) {
    PartCopy(from, to, objects).run();
}

} // namespace kvf::detail
