// DeviceStore.cpp - ports, slots, media ends and member lists of an open sheet.
#include "platform/framework/DeviceStore.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/KeyWalks.h"
#include "platform/framework/SheetStore.h"

#include <utility>

namespace kvf::detail {

namespace {

// The columns a row is read with: its leading columns, then its text columns, which the
// reader takes by their place after the leading ones (the first at leading.size()); with a
// table, each named as that table's, for a query that joins others.
QString columnList(std::span<const char *const> leading, std::span<const char *const> texts,
                   QLatin1StringView table = {}) {
    QStringList columns;
    for (std::span<const char *const> part : {leading, texts})
        for (const char *column : part)
            columns +=
                table.isEmpty() ? QString(QLatin1String(column)) : table + u'.' + QLatin1String(column);
    return columns.join(QLatin1String(", "));
}

constexpr const char *kPortLeading[] = {
    "PortID",        "ChassisID",     "SlotID",           "Position",        "PortKind",
    "GroupLabel",    "PortNumber",    "PhysicalProtocol", "LogicalProtocol", "LogicalProtocolPending",
    "ConnectorType", "HasTConnector", "Multipersonality", "MediaID",         "MediaID2"};

constexpr const char *kMediaLeading[] = {
    "Device1",      "Port1",      "Device2",     "Port2",      "MediaType",
    "MediaSubtype", "MediaSpeed", "MediaLength", "MediaUnits", "UseScaleForLength"};

const QString &portColumns() {
    static const QString columns = columnList(kPortLeading, portTextColumns());
    return columns;
}

// previous: the port read just before, whose texts a port of the same device most often
// repeats (its group label, protocols and connector), and then shares.
PortRow readPort(const dao::Statement &q, const PortRow *previous = nullptr) {
    const auto text = [&](int column, QString PortRow::*member) {
        return previous ? q.text(column, previous->*member) : q.text(column);
    };
    PortRow r;
    r.id = q.int64(0);
    r.device = q.int64(1);
    r.slot = q.int64(2);
    r.position = int(q.int64(3));
    r.kind = int(q.int64(4));
    r.groupLabel = text(5, &PortRow::groupLabel);
    r.number = int(q.int64(6));
    r.physical = text(7, &PortRow::physical);
    r.logical = text(8, &PortRow::logical);
    r.pending = text(9, &PortRow::pending);
    r.connector = text(10, &PortRow::connector);
    r.tConnector = q.int64(11) != 0;
    r.multi = q.int64(12) != 0;
    r.media = q.int64(13);
    r.media2 = q.int64(14);
    const std::span<const char *const> texts = portTextColumns();
    for (int i = 0; i < int(texts.size()); ++i)
        if (const int column = int(std::size(kPortLeading)) + i; !q.isNull(column))
            r.texts.insert(foldName(QLatin1String(texts[i])), q.text(column));
    return r;
}

} // namespace

std::span<const char *const> portTextColumns() {
    static const char *const columns[] = {
        "Notes",      "IP",   "IPX",        "DECnet",    "Netbios",        "Mac",
        "SubnetMask", "DLCI", "X25Address", "AppleTalk", "BehaviorCurrent"};
    return columns;
}

std::span<const char *const> mediaTextColumns() {
    static const char *const columns[] = {"Caption", "Notes", "CircuitIDInternal", "CircuitIDExternal",
                                          "LEC",     "IEC",   "Carriers"};
    return columns;
}

void DeviceStore::close() {
    m_portObjects.clear(); // the objects keep this store alive, closed
    m_slotObjects.clear();
    m_sheet = nullptr;
}

SheetStore &DeviceStore::sheet() const {
    if (!m_sheet)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet of this object is closed."));
    return *m_sheet;
}

const dao::ConnectionPtr &DeviceStore::db() const {
    return sheet().db();
}

dao::Statement DeviceStore::sql(const QString &text) const {
    return sheet().statement(text);
}

void DeviceStore::loadDevice(qint64 device) {
    if (m_devicePorts.contains(device))
        return;
    QList<qint64> ports, slotKeys;
    // In the order of the index; ordinary ports are put before the others below, rather
    // than by a sort in every device's query.
    dao::Statement q = sql(QStringLiteral("SELECT %1 FROM portObjects WHERE ChassisID = ?1 ORDER BY Position")
                               .arg(portColumns()));
    q.bind(1, device);
    QList<qint64> others;
    const PortRow *previous = nullptr;
    while (q.step()) {
        const qint64 id = q.int64(0);
        // A port read alone before keeps its row: rows are written through, so it is current.
        auto it = m_ports.find(id);
        if (it == m_ports.end())
            it = m_ports.emplace(id, readPort(q, previous)).first;
        previous = &it->second;
        (it->second.kind == portOrdinary ? ports : others).append(id);
    }
    q.reset();
    ports.append(others);
    dao::Statement s = sql(QStringLiteral(
        "SELECT SlotID, ChassisID, ParentSlot, Position, SlotNumber, BusName, CardName, ManufacturerTag, "
        "PartNumber, Price, LinkModules, FirstPortNumber FROM slotObjects WHERE ChassisID = ?1 ORDER BY "
        "Position"));
    s.bind(1, device);
    while (s.step()) {
        SlotRow r;
        r.id = s.int64(0);
        r.device = s.int64(1);
        r.parent = s.int64(2);
        r.position = int(s.int64(3));
        r.number = int(s.int64(4));
        r.bus = s.text(5);
        r.card = s.text(6);
        r.tag = s.text(7);
        r.part = s.text(8);
        r.price = s.real(9);
        r.linkModules = s.text(10);
        r.firstPort = int(s.int64(11));
        slotKeys.append(r.id);
        const qint64 id = r.id;
        m_slots.emplace(id, std::move(r));
    }
    s.reset();
    m_devicePorts.emplace(device, std::move(ports));
    m_deviceSlots.emplace(device, std::move(slotKeys));
}

const QList<qint64> &DeviceStore::portsOf(qint64 device) {
    sheet();
    loadDevice(device);
    return m_devicePorts[device];
}

const QList<qint64> &DeviceStore::slotsOf(qint64 device) {
    sheet();
    loadDevice(device);
    return m_deviceSlots[device];
}

PortRow &DeviceStore::port(qint64 id) {
    sheet();
    if (auto it = m_ports.find(id); it != m_ports.end())
        return it->second;
    // The one row: a question about one port (is a media realized?) does not read every
    // port and slot of its device.
    dao::Statement q = sql(QStringLiteral("SELECT %1 FROM portObjects WHERE PortID = ?1").arg(portColumns()));
    q.bind(1, id);
    if (q.step()) {
        PortRow r = readPort(q);
        q.reset();
        return m_ports.emplace(id, std::move(r)).first->second;
    }
    q.reset();
    raiseFramework(errObjectGone,
                   QStringLiteral("The port %1 is no longer part of the design sheet.").arg(id));
}

int DeviceStore::portKind(qint64 id) {
    sheet();
    if (const auto it = m_ports.find(id); it != m_ports.end())
        return it->second.kind;
    if (const auto it = m_portKinds.constFind(id); it != m_portKinds.constEnd())
        return *it;
    dao::Statement q = sql(QStringLiteral("SELECT PortKind FROM portObjects WHERE PortID = ?1"));
    q.bind(1, id);
    if (!q.step()) {
        q.reset();
        return port(id).kind; // raises as for a port gone
    }
    const int kind = int(q.int64(0));
    q.reset();
    m_portKinds.insert(id, kind);
    return kind;
}

void DeviceStore::keepPortKind(qint64 port, const dao::Statement &q, int column) {
    // A port that is gone reads Null, and is left to portKind, which raises for it.
    if (port != 0 && !q.isNull(column) && m_ports.find(port) == m_ports.end())
        m_portKinds.insert(port, int(q.int64(column)));
}

SlotRow &DeviceStore::slot(qint64 id) {
    sheet();
    if (auto it = m_slots.find(id); it != m_slots.end())
        return it->second;
    dao::Statement q = sql(QStringLiteral("SELECT ChassisID FROM slotObjects WHERE SlotID = ?1"));
    q.bind(1, id);
    const qint64 device = q.step() ? q.int64(0) : 0;
    q.reset();
    if (device)
        loadDevice(device);
    if (auto it = m_slots.find(id); it != m_slots.end())
        return it->second;
    raiseFramework(errObjectGone,
                   QStringLiteral("The slot %1 is no longer part of the design sheet.").arg(id));
}

PortPtr DeviceStore::portObject(qint64 id) {
    if (id == 0)
        return nullptr;
    port(id);
    PortPtr &p = m_portObjects[id];
    if (!p)
        p.reset(new FrameworkPort(shared_from_this(), id));
    return p;
}

SlotPtr DeviceStore::slotObject(qint64 id) {
    slot(id);
    SlotPtr &p = m_slotObjects[id];
    if (!p)
        p.reset(new FrameworkSlot(shared_from_this(), id));
    return p;
}

QVariant DeviceStore::deviceField(qint64 device, qsizetype column) {
    return readDeviceField(device, column, false);
}

void DeviceStore::readDeviceRow(qint64 device) {
    readDeviceField(device, 0, true);
}

QVariant DeviceStore::readDeviceField(qint64 device, qsizetype column, bool wholeRow) {
    // Held writes first: their UPDATE moves the change mark, so the row is read as stored.
    writeHeldFields(device);
    const std::span<const DeviceColumn> columns = deviceColumns();
    const auto count = qsizetype(columns.size());
    DeviceFields &f = m_fields;
    const dao::Connection::ChangeMark now = fieldsMark();
    const bool kept = f.device == device && now.unchangedSince(f.mark);
    if (kept) {
        if (const std::optional<QVariant> &value = f.values[size_t(column)]; value && (!wholeRow || f.whole))
            return *value;
    }
    if (!wholeRow) {
        if (std::optional<QVariant> ahead = fieldAhead(device, column, now))
            return *std::move(ahead);
    }
    if (!kept) {
        f.device = 0; // should a read fail
        f.values.assign(size_t(count), std::nullopt);
        f.single = 0;
        f.whole = false;
    }
    // Our own spellings, never a caller's text.
    static const auto statements = [] {
        struct {
            QStringList column;
            QString row;
        } text;
        QStringList names;
        for (const DeviceColumn &c : deviceColumns()) {
            const QString name = QStringLiteral("\"%1\"").arg(QLatin1String(c.name));
            text.column.append(
                QStringLiteral("SELECT %1 FROM chassisObjects WHERE ChassisID = ?1").arg(name));
            names.append(name);
        }
        text.row =
            QStringLiteral("SELECT %1 FROM chassisObjects WHERE ChassisID = ?1").arg(names.join(u", "));
        return text;
    }();
    // A few fields of a device (the ends of a medium) cost a statement each; a caller that
    // reads more of them gets the rest of the row in one.
    constexpr int kSingleReads = 4;
    wholeRow = wholeRow || f.single >= kSingleReads;
    dao::Statement q = sql(wholeRow ? statements.row : statements.column[column]);
    q.bind(1, device);
    const bool found = q.step();
    if (wholeRow) {
        for (qsizetype i = 0; i < count; ++i)
            if (!f.values[size_t(i)])
                f.values[size_t(i)] = found ? q.value(int(i)) : QVariant();
        f.whole = true;
    } else {
        f.values[size_t(column)] = found ? q.value(0) : QVariant();
        ++f.single;
    }
    // Taken while the read still holds the file's lock, in a transaction or not.
    if (f.device != device)
        f.mark = fieldsMark();
    q.reset();
    f.device = device;
    return *f.values[size_t(column)];
}

dao::Connection::ChangeMark DeviceStore::fieldsMark() const {
    dao::Connection::ChangeMark mark = db()->changeMark();
    mark.changes -= sheet().changesBesideDevices();
    return mark;
}

std::optional<QVariant> DeviceStore::fieldAhead(qint64 device, qsizetype column,
                                                const dao::Connection::ChangeMark &now) {
    ColumnAhead &run = m_columnsAhead[column];
    const bool walking = continuesWalk(run.lastAsked, device);
    run.lastAsked = device;
    if (device >= run.first && device <= run.last) {
        if (now.unchangedSince(run.mark))
            return run.values[size_t(device - run.first)];
        run.staleUntil = run.last;
    }
    if (!walking || device <= run.staleUntil)
        return std::nullopt;
    // Our own spellings, never a caller's text.
    static const QStringList statements = [] {
        QStringList text;
        for (const DeviceColumn &c : deviceColumns())
            text.append(QStringLiteral("SELECT ChassisID, \"%1\" FROM chassisObjects "
                                       "WHERE ChassisID BETWEEN ?1 AND ?2")
                            .arg(QLatin1String(c.name)));
        return text;
    }();
    run.first = device;
    run.last = device + kKeysAhead - 1;
    run.values.assign(size_t(kKeysAhead), QVariant()); // Null where there is no row
    dao::Statement q = sql(statements[column]);
    q.bind(1, run.first).bind(2, run.last);
    while (q.step())
        run.values[size_t(q.int64(0) - run.first)] = q.value(1);
    // Taken while the read still holds the file's lock, in a transaction or not.
    run.mark = fieldsMark();
    q.reset();
    return run.values[0];
}

void DeviceStore::forgetCached() {
    m_fields.device = 0;
    m_columnsAhead.clear();
    m_devicePorts.clear();
    m_deviceSlots.clear();
    m_ports.clear();
    m_portKinds.clear();
    m_slots.clear();
    m_media.clear();
    m_mediaWithRow.clear();
    m_lastMediaRead = -1;
}

void DeviceStore::forgetDevice(qint64 device) {
    // Rows are written through: dropping them loses nothing. An object held elsewhere
    // stays the one of its port, and reads its row again when asked.
    const auto forget = [](auto &rows, auto &objects, const QList<qint64> &ids) {
        for (const qint64 id : ids) {
            rows.erase(id);
            if (const auto it = objects.find(id); it != objects.end() && it->use_count() == 1)
                objects.erase(it);
        }
    };
    if (const auto it = m_devicePorts.find(device); it != m_devicePorts.end()) {
        forget(m_ports, m_portObjects, *it);
        m_devicePorts.erase(it);
    }
    if (const auto it = m_deviceSlots.find(device); it != m_deviceSlots.end()) {
        forget(m_slots, m_slotObjects, *it);
        m_deviceSlots.erase(it);
    }
}

qint64 DeviceStore::addPort(PortRow row) {
    return addPorts({std::move(row)}).constFirst();
}

QList<qint64> DeviceStore::addPorts(QList<PortRow> rows) {
    // Several rows to an INSERT: a device's ports come by the dozen, and every statement
    // costs a round of its own in the engine and in the table's sequence.
    constexpr qsizetype kRowsPerInsert = 32;
    constexpr int kColumns = 11;
    // Begun before the device's ports are read: a rollback that SQLite made on its own
    // is seen here and drops them, so that none is read stale or counted twice.
    sheet().beginWrite();
    QList<qint64> ids;
    ids.reserve(rows.size());
    QHash<qint64, int> nextPosition; // by device, for the rows not yet in its list
    for (PortRow &r : rows) {
        int &next = nextPosition[r.device];
        if (next == 0) {
            next = 1;
            for (qint64 id : portsOf(r.device))
                next = std::max(next, m_ports[id].position + 1);
        }
        r.position = next++;
    }
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerInsert) {
        const qsizetype count = std::min(kRowsPerInsert, rows.size() - from);
        QStringList values;
        for (qsizetype i = 0; i < count; ++i)
            values.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        dao::Statement q =
            sql(QStringLiteral("INSERT INTO portObjects (ChassisID, SlotID, Position, PortKind, "
                               "GroupLabel, PortNumber, PhysicalProtocol, "
                               "LogicalProtocol, ConnectorType, HasTConnector, Multipersonality) "
                               "VALUES ") +
                values.join(QLatin1Char(',')));
        for (qsizetype i = 0; i < count; ++i) {
            const PortRow &r = rows[from + i];
            const int at = int(i) * kColumns;
            q.bind(at + 1, r.device).bind(at + 3, qint64(r.position)).bind(at + 4, qint64(r.kind));
            q.bind(at + 5, r.groupLabel);
            if (r.slot)
                q.bind(at + 2, r.slot);
            else
                q.bindNull(at + 2);
            q.bind(at + 6, qint64(r.number)).bind(at + 7, r.physical).bind(at + 8, r.logical);
            q.bind(at + 9, r.connector).bind(at + 10, qint64(r.tConnector)).bind(at + 11, qint64(r.multi));
        }
        q.run();
        // The table counts its keys up from the highest ever given: the rows of one
        // INSERT take the keys before the last one in turn.
        const qint64 first = sheet().lastInsertId() - count + 1;
        for (qsizetype i = 0; i < count; ++i) {
            PortRow &r = rows[from + i];
            r.id = first + i;
            QList<qint64> &ports = const_cast<QList<qint64> &>(portsOf(r.device));
            // Ordinary ports come before the grey ones, however late they are added.
            qsizetype at = ports.size();
            if (r.kind == portOrdinary)
                while (at > 0 && m_ports[ports[at - 1]].kind != portOrdinary)
                    --at;
            ports.insert(at, r.id);
            ids.append(r.id);
            m_ports.insert_or_assign(r.id, std::move(r));
        }
    }
    return ids;
}

qint64 DeviceStore::addSlot(SlotRow r) {
    sheet().beginWrite(); // before the slots are read, as for ports
    QList<qint64> &slotKeys = const_cast<QList<qint64> &>(slotsOf(r.device));
    r.position = slotKeys.isEmpty() ? 1 : m_slots[slotKeys.last()].position + 1;
    dao::Statement q = sql(QStringLiteral("INSERT INTO slotObjects (ChassisID, ParentSlot, Position, "
                                          "SlotNumber, BusName, CardName, ManufacturerTag, "
                                          "PartNumber, Price, LinkModules, FirstPortNumber) VALUES (?1, ?2, "
                                          "?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
    q.bind(1, r.device).bind(3, qint64(r.position)).bind(4, qint64(r.number)).bind(5, r.bus).bind(6, r.card);
    if (r.parent)
        q.bind(2, r.parent);
    else
        q.bindNull(2);
    q.bind(7, r.tag)
        .bind(8, r.part)
        .bind(9, r.price)
        .bind(10, r.linkModules)
        .bind(11, qint64(r.firstPort))
        .run();
    r.id = sheet().lastInsertId();
    slotKeys.append(r.id);
    const qint64 id = r.id;
    m_slots.insert_or_assign(id, std::move(r));
    return id;
}

void DeviceStore::removePort(qint64 id) {
    const PortRow r = port(id);
    sheet().beginWrite();
    sql(QStringLiteral("DELETE FROM portObjects WHERE PortID = ?1")).bind(1, id).run();
    if (auto it = m_devicePorts.find(r.device); it != m_devicePorts.end())
        it->removeOne(id);
    m_ports.erase(id);
    m_portKinds.remove(id);
    m_portObjects.remove(id);
}

void DeviceStore::removeSlot(qint64 id) {
    const SlotRow r = slot(id);
    sheet().beginWrite();
    sql(QStringLiteral("DELETE FROM slotObjects WHERE SlotID = ?1")).bind(1, id).run();
    if (auto it = m_deviceSlots.find(r.device); it != m_deviceSlots.end())
        it->removeOne(id);
    m_slots.erase(id);
    m_slotObjects.remove(id);
}

void DeviceStore::writePort(qint64 id, const char *column, const QVariant &value) {
    port(id);
    sheet().beginWrite();
    dao::Statement q =
        sql(QStringLiteral("UPDATE portObjects SET %1 = ?2 WHERE PortID = ?1").arg(QLatin1String(column)));
    q.bind(1, id);
    q.bind(2, storedValue(value));
    q.run();
}

void DeviceStore::writeSlot(qint64 id, const char *column, const QVariant &value) {
    slot(id);
    sheet().beginWrite();
    dao::Statement q =
        sql(QStringLiteral("UPDATE slotObjects SET %1 = ?2 WHERE SlotID = ?1").arg(QLatin1String(column)));
    q.bind(1, id);
    q.bind(2, storedValue(value));
    q.run();
}

namespace {

// A mediaDetails row read with mediaColumns(), from its column first on.
MediaRow readMedia(const dao::Statement &q, int first) {
    MediaRow r;
    r.device1 = q.int64(first);
    r.port1 = q.int64(first + 1);
    r.device2 = q.int64(first + 2);
    r.port2 = q.int64(first + 3);
    r.type = int(q.int64(first + 4));
    r.subtype = int(q.int64(first + 5));
    r.speed = q.real(first + 6);
    r.length = q.real(first + 7);
    r.units = int(q.int64(first + 8));
    r.useScale = q.int64(first + 9) != 0;
    const std::span<const char *const> texts = mediaTextColumns();
    for (int i = 0; i < int(texts.size()); ++i)
        if (const int column = first + int(std::size(kMediaLeading)) + i; !q.isNull(column))
            r.texts.insert(foldName(QLatin1String(texts[i])), q.text(column));
    return r;
}

const QString &mediaColumns() {
    static const QString columns = columnList(kMediaLeading, mediaTextColumns());
    return columns;
}

} // namespace

MediaRow &DeviceStore::media(qint64 id) {
    sheet();
    if (auto it = m_media.find(id); it != m_media.end())
        return *it;
    // A walk over the media in key order (an open draws them all) reads the rows ahead of
    // it in one query. Only rows found are kept: a media made later may take a key of the run.
    const bool walking = continuesWalk(m_lastMediaRead, id);
    m_lastMediaRead = id;
    if (walking) {
        // While an open reads the sheet, the rows the walk has passed were read for what it
        // drew: only those ahead of it are kept, with the kinds of their ends, so that an
        // open holds a run of rows and not every media's. (Rows are written through; one
        // asked again is read again.)
        if (m_dropPassedMedia)
            m_media.removeIf([this, id](const auto &row) {
                if (row.key() >= id)
                    return false;
                m_portKinds.remove(row.value().port1);
                m_portKinds.remove(row.value().port2);
                return true;
            });
        // The kinds of both ends come along: the open asks them of every media it draws.
        static const QString ahead =
            QStringLiteral("SELECT m.MediaID, %1, p1.PortKind, p2.PortKind FROM mediaDetails m "
                           "LEFT JOIN portObjects p1 ON p1.PortID = m.Port1 "
                           "LEFT JOIN portObjects p2 ON p2.PortID = m.Port2 "
                           "WHERE m.MediaID BETWEEN ?1 AND ?2 ORDER BY m.MediaID")
                .arg(columnList(kMediaLeading, mediaTextColumns(), QLatin1StringView("m")));
        const int kinds = 1 + int(std::size(kMediaLeading) + mediaTextColumns().size());
        dao::Statement q = sql(ahead);
        q.bind(1, id).bind(2, id + kKeysAhead - 1);
        while (q.step()) {
            const qint64 key = q.int64(0);
            if (!m_media.contains(key)) {
                m_mediaWithRow.insert(key);
                const MediaRow &row = *m_media.emplace(key, readMedia(q, 1));
                keepPortKind(row.port1, q, kinds);
                keepPortKind(row.port2, q, kinds + 1);
            }
            m_lastMediaRead = key;
        }
        q.reset();
        if (auto it = m_media.find(id); it != m_media.end())
            return *it;
    }
    static const QString one =
        QStringLiteral("SELECT %1 FROM mediaDetails WHERE MediaID = ?1").arg(mediaColumns());
    dao::Statement q = sql(one);
    q.bind(1, id);
    MediaRow r;
    if (q.step()) {
        m_mediaWithRow.insert(id);
        r = readMedia(q, 0);
    }
    q.reset();
    return *m_media.emplace(id, std::move(r));
}

void DeviceStore::ensureMediaRow(qint64 id) {
    if (m_mediaWithRow.contains(id))
        return;
    sheet().beginWrite();
    sql(QStringLiteral("INSERT OR IGNORE INTO mediaDetails (MediaID) VALUES (?1)")).bind(1, id).run();
    m_mediaWithRow.insert(id);
}

void DeviceStore::writeMedia(qint64 id, const char *column, const QVariant &value) {
    writeMedia(id, {{column, value}});
}

void DeviceStore::writeMedia(qint64 id, std::initializer_list<std::pair<const char *, QVariant>> columns) {
    media(id);
    ensureMediaRow(id);
    sheet().beginWrite();
    QString text = QStringLiteral("UPDATE mediaDetails SET ");
    int at = 2;
    for (const auto &[column, value] : columns) {
        text += (at > 2 ? QStringLiteral(", ") : QString()) + QLatin1String(column) + QStringLiteral(" = ?") +
                QString::number(at);
        ++at;
    }
    text += QStringLiteral(" WHERE MediaID = ?1");
    dao::Statement q = sql(text);
    q.bind(1, id);
    at = 2;
    for (const auto &[column, value] : columns)
        q.bind(at++, storedValue(value));
    q.run();
}

QVariantList DeviceStore::deviceFields(qint64 device, std::initializer_list<const char *> columns) {
    writeHeldFields(device);
    QString text = QStringLiteral("SELECT ");
    for (const char *column : columns)
        text += (text.size() > 7 ? QStringLiteral(", \"") : QStringLiteral("\"")) + QLatin1String(column) +
                QLatin1Char('"');
    text += QStringLiteral(" FROM chassisObjects WHERE ChassisID = ?1");
    dao::Statement q = sql(text);
    q.bind(1, device);
    QVariantList values;
    const bool found = q.step();
    for (int i = 0; i < int(columns.size()); ++i)
        values.append(found ? q.value(i) : QVariant());
    q.reset();
    return values;
}

void DeviceStore::holdFields(qint64 device) {
    ++m_heldFields[device].holders;
}

void DeviceStore::holdField(qint64 device, const QString &column, const QVariant &stored) {
    QList<std::pair<QString, QVariant>> &fields = m_heldFields[device].fields;
    for (std::pair<QString, QVariant> &f : fields)
        if (f.first == column) {
            f.second = stored;
            return;
        }
    fields.append({column, stored});
}

void DeviceStore::writeHeldFields(qint64 device) {
    const auto it = m_heldFields.find(device);
    if (it == m_heldFields.end() || it->fields.isEmpty())
        return;
    // Taken first: a write that fails is not tried again by every later read of the row.
    const QList<std::pair<QString, QVariant>> fields = std::exchange(it->fields, {});
    QString text = QStringLiteral("UPDATE chassisObjects SET ");
    for (qsizetype i = 0; i < fields.size(); ++i)
        text += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + fields[i].first +
                QStringLiteral("\" = ?") + QString::number(i + 2);
    text += QStringLiteral(" WHERE ChassisID = ?1");
    sheet().beginWrite();
    dao::Statement q = sql(text);
    q.bind(1, device);
    for (qsizetype i = 0; i < fields.size(); ++i)
        q.bind(int(i + 2), fields[i].second);
    q.run();
}

void DeviceStore::releaseFields(qint64 device) {
    const auto it = m_heldFields.find(device);
    if (it != m_heldFields.end() && --it->holders <= 0)
        m_heldFields.erase(it);
}

QList<qint64> DeviceStore::members(const QString &ownerTable, qint64 owner, int list) {
    dao::Statement q = sql(QStringLiteral("SELECT MemberID FROM memberObjects WHERE OwnerTable = ?1 AND "
                                          "OwnerID = ?2 AND List = ?3 ORDER BY Position"));
    q.bind(1, ownerTable).bind(2, owner).bind(3, qint64(list));
    QList<qint64> ids;
    while (q.step())
        ids.append(q.int64(0));
    q.reset();
    return ids;
}

bool DeviceStore::addMember(const QString &ownerTable, qint64 owner, int list, qint64 member) {
    sheet().beginWrite();
    dao::Statement last = sql(QStringLiteral("SELECT COALESCE(MAX(Position), 0) FROM memberObjects WHERE "
                                             "OwnerTable = ?1 AND OwnerID = ?2 AND List = ?3"));
    last.bind(1, ownerTable).bind(2, owner).bind(3, qint64(list));
    const qint64 position = last.step() ? last.int64(0) + 1 : 1;
    last.reset();
    dao::Statement q =
        sql(QStringLiteral("INSERT OR IGNORE INTO memberObjects (OwnerTable, OwnerID, List, Position, "
                           "MemberID) VALUES (?1, ?2, ?3, ?4, ?5)"));
    q.bind(1, ownerTable).bind(2, owner).bind(3, qint64(list)).bind(4, position).bind(5, member).run();
    return db()->changes() > 0;
}

bool DeviceStore::removeMember(const QString &ownerTable, qint64 owner, int list, qint64 member) {
    sheet().beginWrite();
    dao::Statement q = sql(QStringLiteral(
        "DELETE FROM memberObjects WHERE OwnerTable = ?1 AND OwnerID = ?2 AND List = ?3 AND MemberID = ?4"));
    q.bind(1, ownerTable).bind(2, owner).bind(3, qint64(list)).bind(4, member).run();
    return db()->changes() > 0;
}

QList<qint64> DeviceStore::ownersOf(const QString &ownerTable, int list, qint64 member) {
    dao::Statement q =
        sql(QStringLiteral("SELECT OwnerID FROM memberObjects WHERE OwnerTable = ?1 AND List = "
                           "?2 AND MemberID = ?3 ORDER BY OwnerID"));
    q.bind(1, ownerTable).bind(2, qint64(list)).bind(3, member);
    QList<qint64> ids;
    while (q.step())
        ids.append(q.int64(0));
    q.reset();
    return ids;
}

} // namespace kvf::detail
