// DeviceStore.h - the ports, slots, media ends and member lists of one open sheet: the
// rows of DeviceSchema.h's tables, read once per device or media and kept in memory,
// every change written through to the working copy. Private to the framework; owned by
// the sheet's SheetStore and closed with it.
#pragma once

#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceParts.h"
#include "platform/framework/PortMap.h"
#include "platform/framework/SheetStore.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace kvf {
class FrameworkAggregate;
}

namespace kvf::detail {

class SheetStore;

struct PortRow {
    qint64 id = 0, device = 0, slot = 0; // slot 0: not on a card
    int position = 0, kind = portOrdinary, number = 1;
    QString groupLabel, physical, logical, pending, connector;
    bool tConnector = false, multi = false;
    qint64 media = 0, media2 = 0;
    QHash<QString, QString> texts; // by folded member name
};

struct SlotRow {
    qint64 id = 0, device = 0, parent = 0;
    int position = 0, number = 1, firstPort = 1;
    QString bus, card, tag, part, linkModules;
    double price = 0;
};

struct MediaRow {
    qint64 device1 = 0, port1 = 0, device2 = 0, port2 = 0;
    int type = 0, subtype = 0, units = 0;
    double speed = 0, length = 0;
    bool useScale = false;
    QHash<QString, QString> texts; // Caption, Notes, CircuitIDInternal, ... by folded name
};

// The text columns of a port row and of a media row, which are also the port's and the
// media's text members, in the order the rows are read.
std::span<const char *const> portTextColumns();
std::span<const char *const> mediaTextColumns();

class DeviceStore : public std::enable_shared_from_this<DeviceStore> {
public:
    explicit DeviceStore(SheetStore *sheet) : m_sheet(sheet) {}
    void close();
    bool isOpen() const { return m_sheet != nullptr; }
    SheetStore &sheet() const;
    const dao::ConnectionPtr &db() const;
    // A statement of our own SQL on the working copy.
    dao::Statement sql(const QString &text) const;

    // Ports and slots of a device, in order.
    const QList<qint64> &portsOf(qint64 device);
    const QList<qint64> &slotsOf(qint64 device);
    PortRow &port(qint64 id); // error 91 when the row is gone
    // The kind of a port, which never changes in a row's life: from its row when that is
    // read, else read alone and kept (error 91 when the row is gone). An opening design
    // asks it of both ends of every media, and needs nothing else of their rows.
    int portKind(qint64 id);
    SlotRow &slot(qint64 id);
    PortPtr portObject(qint64 id);
    SlotPtr slotObject(qint64 id);
    qint64 addPort(PortRow row);                 // id and position filled in
    QList<qint64> addPorts(QList<PortRow> rows); // the same for each, in order
    qint64 addSlot(SlotRow row);
    void removePort(qint64 id);
    void removeSlot(qint64 id);
    // One field of a port or slot row: memory and working copy. column is one of ours.
    void writePort(qint64 id, const char *column, const QVariant &value);
    void writeSlot(qint64 id, const char *column, const QVariant &value);

    MediaRow &media(qint64 id);
    void writeMedia(qint64 id, const char *column, const QVariant &value);
    // Several fields of a media row in one UPDATE.
    void writeMedia(qint64 id, std::initializer_list<std::pair<const char *, QVariant>> columns);
    // Ends held by DisconnectMedia until the media's other end lets go too.
    QSet<QPair<qint64, qint64>> pendingDisconnects; // (media, port)
    // The rules message of the last port-list question asked of a device or combined
    // device, by (kind, key).
    QHash<QPair<int, qint64>, QString> lastRuleMessage;

    // The port maps of sheet conversion, by device; kept for the session only.
    QHash<qint64, std::shared_ptr<FrameworkPortMap>> oldPortMaps, newPortMaps;

    // The field of a device's row at column of deviceColumns() (Null when the row is
    // missing). What is read of the one device read last is kept until a device row may
    // have changed, and a device whose fields are read many at a time has its row read in
    // one query; a walk over the devices in key order that reads a column of each (an open
    // labels every device) takes it from that column read ahead for the devices after it.
    // Held field writes (below) are written first.
    QVariant deviceField(qint64 device, qsizetype column);
    // Reads the whole row of a device now, unless it is kept: for a caller about to read
    // many of its fields, which then cost no statement each.
    void readDeviceRow(qint64 device);

    // Drops every cached row (after a rolled-back step, or rows that triggers changed);
    // rows are read again on demand. Disconnects held for the other end stay held.
    void forgetCached();
    // While on, a walk over the media lets go of the rows it has passed: on while an open
    // reads the sheet whole, off otherwise, for what redraws the sheet (a zoom step) walks
    // its media again and again.
    void setDropPassedMedia(bool drop) { m_dropPassedMedia = drop; }
    // Whether a device's ports and slots are read, and dropping them with the objects of
    // its ports and slots that nobody else holds; read again on demand.
    bool isLoaded(qint64 device) const { return m_devicePorts.contains(device); }
    void forgetDevice(qint64 device);

    // Fields of a device's row in one read (Null as an invalid QVariant, as Field reads it).
    QVariantList deviceFields(qint64 device, std::initializer_list<const char *> columns);
    // Field writes of a device held for one UPDATE of its wide row (DeviceFieldWrites.h);
    // holds nest. writeHeldFields writes what is held and keeps the hold.
    bool holdsFields(qint64 device) const { return m_heldFields.contains(device); }
    void holdFields(qint64 device);
    void holdField(qint64 device, const QString &column, const QVariant &stored);
    void writeHeldFields(qint64 device);
    void releaseFields(qint64 device);

    // Member lists (list 1 devices, 4 media) of an aggregate or collection record.
    QList<qint64> members(const QString &ownerTable, qint64 owner, int list);
    bool addMember(const QString &ownerTable, qint64 owner, int list, qint64 member);
    bool removeMember(const QString &ownerTable, qint64 owner, int list, qint64 member);
    // The owner keys of ownerTable that list member in list.
    QList<qint64> ownersOf(const QString &ownerTable, int list, qint64 member);

private:
    void loadDevice(qint64 device);
    QVariant readDeviceField(qint64 device, qsizetype column, bool wholeRow);
    // The change mark of the working copy without the writes that change no device row.
    dao::Connection::ChangeMark fieldsMark() const;
    // device's field at column from the run of the column read ahead, read first when the
    // read continues a walk; nothing when the walk does not reach it.
    std::optional<QVariant> fieldAhead(qint64 device, qsizetype column,
                                       const dao::Connection::ChangeMark &now);
    void ensureMediaRow(qint64 id);
    // Keeps the kind of a port read at column of q, unless its row is read or it is gone.
    void keepPortKind(qint64 port, const dao::Statement &q, int column);

    SheetStore *m_sheet;
    QHash<qint64, QList<qint64>> m_devicePorts, m_deviceSlots; // loaded devices
    // Node-based: a row stays where it is while others are read in, so a reference to it
    // holds, and a growing table does not move thousands of rows.
    std::unordered_map<qint64, PortRow> m_ports;
    QHash<qint64, int> m_portKinds; // of ports whose rows are not read
    std::unordered_map<qint64, SlotRow> m_slots;
    QHash<qint64, MediaRow> m_media;
    QSet<qint64> m_mediaWithRow;
    qint64 m_lastMediaRead = -1;    // the key of the media row read last, for a walk in key order
    bool m_dropPassedMedia = false; // setDropPassedMedia
    struct HeldFields {
        int holders = 0;
        QList<std::pair<QString, QVariant>> fields; // column, stored value; in the order first written
    };
    QHash<qint64, HeldFields> m_heldFields;
    struct DeviceFields {
        qint64 device = 0;                           // 0: none read
        dao::Connection::ChangeMark mark;            // taken as its first field was read
        std::vector<std::optional<QVariant>> values; // by column; those read so far
        int single = 0;                              // fields read one by one
        bool whole = false;                          // every field read
    } m_fields;
    // The values of one column for a run of devices ahead of a walk that reads it of each;
    // they hold while no device row changes.
    struct ColumnAhead {
        qint64 lastAsked = -1;
        qint64 first = 0, last = -1;
        // A device row changed while the walk was inside the run: the devices up to here
        // are read alone, so that a walk that writes each device it reads reads no run for each.
        qint64 staleUntil = -1;
        dao::Connection::ChangeMark mark; // taken as the run was read
        std::vector<QVariant> values;     // at device - first
    };
    std::unordered_map<qsizetype, ColumnAhead> m_columnsAhead; // by column
    QHash<qint64, PortPtr> m_portObjects;
    QHash<qint64, SlotPtr> m_slotObjects;
};

// Moves one end of media from port `from` to port `to` (DeviceUpgrade.cpp).
void moveMediaEnd(DeviceStore &s, qint64 mediaId, const PortPtr &from, const PortPtr &to);

// Runs step inside a savepoint of the working copy: all of it or, on an error, none
// (the cached rows are dropped, so that nothing read from the rolled-back step remains).
template <class Step> auto allOrNothing(DeviceStore &s, const char *name, Step step) {
    s.sheet().beginWrite();
    try {
        dao::Savepoint whole(s.db(), name);
        auto result = step();
        whole.release();
        return result;
    } catch (...) {
        s.forgetCached();
        throw;
    }
}

} // namespace kvf::detail
