// FrameworkProtocols.cpp - protocols, their bindings and the checks of the addresses
// bindings hold.
#include "platform/framework/FrameworkProtocols.h"

#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"

#include <QRegularExpression>
#include <algorithm>

namespace kvf {

namespace {

// What texts a parameter accepts and how they are ordered; readValue holds the rule for each kind.
enum class ValueKind { IPv4, Mask, Hex8, Hex12, Area, Node, AppleNetwork, AppleNode, Text };

// One parameter of a protocol. The attribute number is what bindingValues rows are stored under,
// so changing one cuts existing rows off from their meaning.
struct Param {
    const char *name;
    int attribute;
    ValueKind kind;
};

// Describes a protocol as data, so that binding and checking run through the same code for all of
// them. The params are the only attributes that addAttributeValue accepts; low, high and
// constraint must be among them, or 0 for no constraint.
struct ProtocolDefinition {
    int id;
    const char *name, *shortName;
    std::initializer_list<Param> params;
    // The attributes a range binding fills: low, high and constraint (0: none).
    int low, high, constraint;
    ValueKind rangeKind;
};

// The order matters: definition finds an entry by its protocol number less one. Only IP has a
// constraint attribute, number 2, the same one as its SubnetMask parameter, so a range's mask is
// stored as the binding's subnet mask.
const ProtocolDefinition kProtocols[] = {
    {protocolIP,
     "Internet Protocol",
     "IP",
     {{"Address", 1, ValueKind::IPv4},
      {"SubnetMask", 2, ValueKind::Mask},
      {"LowAddress", 3, ValueKind::IPv4},
      {"HighAddress", 4, ValueKind::IPv4},
      {"Gateway", 5, ValueKind::IPv4}},
     3,
     4,
     2,
     ValueKind::IPv4},
    {protocolIPX,
     "Internetwork Packet Exchange",
     "IPX",
     {{"NetworkNumber", 1, ValueKind::Hex8},
      {"NodeAddress", 2, ValueKind::Hex12},
      {"LowNetwork", 3, ValueKind::Hex8},
      {"HighNetwork", 4, ValueKind::Hex8}},
     3,
     4,
     0,
     ValueKind::Hex8},
    {protocolDECnet,
     "DECnet Phase IV",
     "DECnet",
     {{"Area", 1, ValueKind::Area},
      {"Node", 2, ValueKind::Node},
      {"LowArea", 3, ValueKind::Area},
      {"HighArea", 4, ValueKind::Area}},
     3,
     4,
     0,
     ValueKind::Area},
    {protocolAppleTalk,
     "AppleTalk",
     "AT",
     {{"Zone", 1, ValueKind::Text},
      {"Node", 2, ValueKind::AppleNode},
      {"LowNetwork", 3, ValueKind::AppleNetwork},
      {"HighNetwork", 4, ValueKind::AppleNetwork}},
     3,
     4,
     0,
     ValueKind::AppleNetwork},
};

const ProtocolDefinition &definition(int id) {
    // Protocol numbers count from 1, so id must lie between 1 and the number of table entries.
    return kProtocols[id - 1];
}

// The number an address text stands for, for ordering ranges; nullopt when refused.
std::optional<quint64> readValue(ValueKind kind, const QString &text) {
    // Tested on the text as given, before trimming, so surrounding blanks count towards the limit.
    if (text.size() > kMaxAddressText)
        return std::nullopt;
    const QString t = text.trimmed();
    bool ok = false;
    // Accepts plain decimal digits only, without sign, then checks the range. At most six digits
    // reach the conversion, so it cannot overflow; "007" reads as 7.
    const auto bounded = [&](qint64 low, qint64 high) -> std::optional<quint64> {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
        if (!digits.match(t).hasMatch())
            return std::nullopt;
        const qint64 n = t.toLongLong(&ok);
        return ok && n >= low && n <= high ? std::optional<quint64>(quint64(n)) : std::nullopt;
    };
    // Accepts one up to the given number of hex digits, without a 0x prefix; "1F" reads as 31. The
    // longest kind has 12 digits, 48 bits, and so fits the 64-bit result.
    const auto hex = [&](int digits) -> std::optional<quint64> {
        const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{1,%1}$").arg(digits));
        if (!pattern.match(t).hasMatch())
            return std::nullopt;
        return t.toULongLong(&ok, 16);
    };
    switch (kind) {
    case ValueKind::IPv4:
        if (const auto v = parseIPv4(t))
            return *v;
        return std::nullopt;
    case ValueKind::Mask:
        if (const auto v = parseIPv4(t); v && isContiguousMask(*v))
            return *v;
        return std::nullopt;
    case ValueKind::Hex8:
        return hex(8);
    case ValueKind::Hex12:
        return hex(12);
    case ValueKind::Area:
        return bounded(1, 63);
    case ValueKind::Node:
        return bounded(1, 1023);
    case ValueKind::AppleNetwork:
        return bounded(1, 65279);
    case ValueKind::AppleNode:
        return bounded(1, 254);
    case ValueKind::Text:
        // Text has no order, so any text that is not blank reads as 0. The result says only that
        // it was accepted.
        return t.isEmpty() ? std::nullopt : std::optional<quint64>(0);
    }
    return std::nullopt;
}

// Null when the protocol has no such attribute, which addAttributeValue turns into a refusal.
const Param *paramOf(int protocol, int attribute) {
    for (const Param &p : definition(protocol).params)
        if (p.attribute == attribute)
            return &p;
    return nullptr;
}

} // namespace

std::optional<quint32> parseIPv4(const QString &text) {
    static const QRegularExpression dotted(
        QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    if (text.size() > 15)
        return std::nullopt;
    const QRegularExpressionMatch m = dotted.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    quint32 value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int octet = m.captured(i).toInt();
        if (octet > 255)
            return std::nullopt;
        value = (value << 8) | quint32(octet);
    }
    return value;
}

bool isContiguousMask(quint32 mask) {
    // Ones from the top, then only zeros: the inverted mask plus one is a power of two.
    const quint32 hostPart = ~mask;
    return (hostPart & (hostPart + 1)) == 0;
}

// Bindings.

detail::SheetStore &FrameworkBinding::store() const {
    return m_store->sheet(); // error 91 once the sheet is closed
}

namespace {

// A row of protocolBindings: the protocol, the bound object as table name and key, and the network
// group.
struct BindingRow {
    int protocol = 0;
    QString table;
    qint64 object = 0;
    QString group;
};

// Binding objects keep only their id and read the row anew on each call, so a binding removed
// through one object raises errObjectGone from the others as well.
BindingRow readBinding(detail::SheetStore &s, qint64 id) {
    dao::Statement q = s.devices().sql(QStringLiteral(
        "SELECT ProtocolID, ObjectTable, ObjectID, GroupName FROM protocolBindings WHERE BindingID = ?1"));
    q.bind(1, id);
    if (!q.step()) {
        // Reset before raising, so that the statement is not left in the middle of a read.
        q.reset();
        raiseFramework(errObjectGone, QStringLiteral("The binding %1 has been removed.").arg(id));
    }
    BindingRow r{int(q.int64(0)), q.text(1), q.int64(2), q.text(3)};
    q.reset();
    return r;
}

} // namespace

int FrameworkBinding::ProtocolID() const {
    return readBinding(store(), m_id).protocol;
}

std::shared_ptr<FrameworkRecord> FrameworkBinding::BoundObject() const {
    detail::SheetStore &s = store();
    const BindingRow r = readBinding(s, m_id);
    // The row holds the table by name, so the table is searched for first. An unknown table name
    // gives null, not an error; a bound port is reached through BoundPort.
    for (detail::ObjectTable *t : s.objectTables())
        if (t->name == r.table)
            return s.liveRecord(*t, r.object);
    return nullptr;
}

PortPtr FrameworkBinding::BoundPort() const {
    detail::SheetStore &s = store();
    const BindingRow r = readBinding(s, m_id);
    return r.table == QLatin1String("portObjects") ? s.devices().portObject(r.object) : nullptr;
}

// The step of a walk over an attribute's values: start with previous at -1 and go on until -1
// comes back. Gaps are skipped, so with indexes 0 and 3 the walk gives 0, 3, -1.
int FrameworkBinding::nextBindingAttributeIndex(int attribute, int previous) const {
    dao::Statement q = store().devices().sql(QStringLiteral(
        "SELECT MIN(Idx) FROM bindingValues WHERE BindingID = ?1 AND AttributeID = ?2 AND Idx > ?3"));
    q.bind(1, m_id).bind(2, qint64(attribute)).bind(3, qint64(previous));
    // MIN over no rows still yields one row, holding a null, so the null test is what finds the
    // end; without it the walk would not stop.
    const int next = q.step() && !q.isNull(0) ? int(q.int64(0)) : -1;
    q.reset();
    return next;
}

QString FrameworkBinding::bindingAttributeValue(int attribute, int index) const {
    dao::Statement q = store().devices().sql(QStringLiteral(
        "SELECT Value FROM bindingValues WHERE BindingID = ?1 AND AttributeID = ?2 AND Idx = ?3"));
    q.bind(1, m_id).bind(2, qint64(attribute)).bind(3, qint64(index));
    // A missing value and an empty one both give an empty string; nextBindingAttributeIndex tells
    // which indexes exist.
    const QString value = q.step() ? q.text(0) : QString();
    q.reset();
    return value;
}

QStringList FrameworkBinding::bindingAttributeValues(int attribute) const {
    // Index order, the first row of an index that two rows share: as the walk reads them.
    dao::Statement q = store().devices().sql(
        QStringLiteral("SELECT Idx, Value FROM bindingValues WHERE BindingID = ?1 AND AttributeID = ?2 AND "
                       "Idx > -1 ORDER BY Idx"));
    q.bind(1, m_id).bind(2, qint64(attribute));
    QStringList values;
    qint64 last = -1;
    while (q.step()) {
        // Rows sharing an index come one after another, so comparing with the last index is
        // enough. Starting at -1 cannot hide a row, since the query leaves out indexes below 0.
        if (q.int64(0) == last)
            continue;
        last = q.int64(0);
        values.append(q.text(1));
    }
    q.reset();
    return values;
}

void FrameworkBinding::addAttributeValue(int attribute, const QString &value) {
    detail::SheetStore &s = store();
    // The binding's protocol decides which attributes exist and what they accept. The check comes
    // before beginWrite, so a refused value writes nothing.
    const Param *p = paramOf(readBinding(s, m_id).protocol, attribute);
    if (!p || !readValue(p->kind, value))
        raiseFramework(errInvalidValue, QStringLiteral("\"%1\" is not a value of attribute %2.")
                                            .arg(value.left(kMaxAddressText))
                                            .arg(attribute));
    int last = -1;
    // Walks to the highest index in use, so the new value goes to the end: after 0, 1 and 2 it
    // gets 3, and the first value of an attribute gets 0.
    for (int i = nextBindingAttributeIndex(attribute, -1); i >= 0;
         i = nextBindingAttributeIndex(attribute, i))
        last = i;
    s.beginWrite();
    s.devices()
        .sql(QStringLiteral(
            "INSERT INTO bindingValues (BindingID, AttributeID, Idx, Value) VALUES (?1, ?2, ?3, ?4)"))
        .bind(1, m_id)
        .bind(2, qint64(attribute))
        .bind(3, qint64(last + 1))
        .bind(4, value.trimmed())
        .run();
}

QString FrameworkBinding::NetworkGroupName() const {
    return readBinding(store(), m_id).group;
}

void FrameworkBinding::setNetworkGroupName(const QString &name) {
    detail::SheetStore &s = store();
    // Read only for its error: an UPDATE of a removed binding would match no row and pass
    // unnoticed.
    readBinding(s, m_id);
    s.beginWrite();
    s.devices()
        .sql(QStringLiteral("UPDATE protocolBindings SET GroupName = ?2 WHERE BindingID = ?1"))
        .bind(1, m_id)
        .bind(2, name.left(255))
        .run();
}

void FrameworkBinding::RemoveBinding() {
    detail::SheetStore &s = store();
    s.beginWrite();
    // Afterwards this object's id names no row, so methods that read the row raise errObjectGone.
    // Removing it a second time matches nothing and raises nothing.
    s.devices().sql(QStringLiteral("DELETE FROM protocolBindings WHERE BindingID = ?1")).bind(1, m_id).run();
}

// Protocols.

detail::SheetStore &FrameworkProtocol::store() const {
    return m_store->sheet(); // error 91 once the sheet is closed
}

QString FrameworkProtocol::Name() const {
    return QLatin1String(definition(m_id).name);
}
QString FrameworkProtocol::ShortName() const {
    return QLatin1String(definition(m_id).shortName);
}

QString FrameworkProtocol::GetProtParamName(int j) const {
    const auto &params = definition(m_id).params;
    // An index out of range gives an empty name, so a caller may count up until the name is empty.
    // GetProtParamAttributeID raises for the same index instead.
    return j >= 0 && j < int(params.size()) ? QLatin1String(params.begin()[j].name) : QString();
}

int FrameworkProtocol::GetProtParamAttributeID(int j) const {
    const auto &params = definition(m_id).params;
    if (j < 0 || j >= int(params.size()))
        raiseFramework(errSubscript,
                       QStringLiteral("Protocol %1 has no parameter %2.").arg(ShortName()).arg(j));
    return params.begin()[j].attribute;
}

namespace {

// Gives 0 when the object has no binding of this protocol. Callers take 0 as "none".
qint64 findBinding(detail::SheetStore &s, int protocol, const QString &table, qint64 key) {
    dao::Statement q =
        s.devices().sql(QStringLiteral("SELECT BindingID FROM protocolBindings WHERE ProtocolID = ?1 AND "
                                       "ObjectTable = ?2 AND ObjectID = ?3"));
    q.bind(1, qint64(protocol)).bind(2, table).bind(3, key);
    const qint64 id = q.step() ? q.int64(0) : 0;
    q.reset();
    return id;
}

// The object must belong to this very sheet, since a binding stores just its table and key, and
// the same key in another sheet names something else.
bool bindable(detail::SheetStore &s, const std::shared_ptr<FrameworkRecord> &object) {
    return object && object->sheetStore() == &s && !object->isDeleted() &&
           (object->kind() == RecordKind::Device || object->kind() == RecordKind::Aggregate ||
            object->kind() == RecordKind::Collection);
}

} // namespace

// The common end of the Bind methods, whose callers have already checked the object. An object
// keeps one binding per protocol through here: an existing one is used again, otherwise a row is
// made. The outcome goes to m_status, with null returned when the range is refused.
BindingPtr FrameworkProtocol::bind(const QString &table, qint64 key, bool range, const QString &low,
                                   const QString &high, const QString &constraint) {
    detail::SheetStore &s = store();
    const ProtocolDefinition &def = definition(m_id);
    qint32 status = bindOk;
    if (range) {
        // Outside input: every text checked before anything is written.
        const auto lo = readValue(def.rangeKind, low), hi = readValue(def.rangeKind, high);
        const bool maskGiven = !constraint.trimmed().isEmpty();
        // For IP the constraint must be a contiguous mask. The other protocols have no attribute
        // for it, so only its length is checked and it is not stored.
        const bool maskOk = !maskGiven || (def.constraint ? readValue(ValueKind::Mask, constraint).has_value()
                                                          : constraint.size() <= kMaxAddressText);
        if (!lo || !hi || *lo > *hi || !maskOk) {
            m_status = bindBadAddress;
            return nullptr;
        }
        // The range itself is still bound; the status tells the caller that the constraint was
        // dropped.
        if (maskGiven && !def.constraint)
            status = bindRangeIgnored;
    }
    qint64 id = findBinding(s, m_id, table, key);
    s.beginWrite();
    if (id) {
        // A dropped constraint outranks replacement: the status becomes bindReplaced only if
        // nothing else was to be reported.
        status = status == bindOk ? bindReplaced : status;
        // The old range goes first, because addAttributeValue appends and would leave the former
        // ends at index 0. The constraint goes as well, so a new IP range given without a mask
        // does not keep the old mask. Without a range, the values of an existing binding stay as
        // they are.
        if (range)
            s.devices()
                .sql(QStringLiteral(
                    "DELETE FROM bindingValues WHERE BindingID = ?1 AND AttributeID IN (?2, ?3, ?4)"))
                .bind(1, id)
                .bind(2, qint64(def.low))
                .bind(3, qint64(def.high))
                .bind(4, qint64(def.constraint))
                .run();
    } else {
        s.devices()
            .sql(QStringLiteral(
                "INSERT INTO protocolBindings (ProtocolID, ObjectTable, ObjectID) VALUES (?1, ?2, ?3)"))
            .bind(1, qint64(m_id))
            .bind(2, table)
            .bind(3, key)
            .run();
        id = s.lastInsertId();
    }
    BindingPtr binding(new FrameworkBinding(m_store, id));
    if (range) {
        // Each value passes through addAttributeValue, which checks it again against its own
        // parameter, so the kinds of low and high in the table must accept what rangeKind accepts.
        binding->addAttributeValue(def.low, low);
        binding->addAttributeValue(def.high, high);
        if (def.constraint && !constraint.trimmed().isEmpty())
            binding->addAttributeValue(def.constraint, constraint);
    }
    // Set last, so a write that raises leaves the status of the previous call.
    m_status = status;
    return binding;
}

BindingPtr FrameworkProtocol::BindDevice(const std::shared_ptr<FrameworkRecord> &object) {
    // bindable accepts collections too; they are turned away here because BindCollection is their
    // way in.
    if (!bindable(store(), object) || object->kind() == RecordKind::Collection) {
        m_status = bindNotBindable;
        return nullptr;
    }
    return bind(object->tableName(), object->ID(), false, {}, {}, {});
}

BindingPtr FrameworkProtocol::BindCollection(const CollectionRecordPtr &collection) {
    if (!bindable(store(), collection)) {
        m_status = bindNotBindable;
        return nullptr;
    }
    return bind(collection->tableName(), collection->ID(), false, {}, {}, {});
}

BindingPtr FrameworkProtocol::BindDeviceRange(const std::shared_ptr<FrameworkRecord> &object,
                                              const QString &low, const QString &high,
                                              const QString &constraint) {
    // The same test as in BindDevice, made before the addresses are read: an object that cannot be
    // bound gives bindNotBindable even if the range is bad too.
    if (!bindable(store(), object) || object->kind() == RecordKind::Collection) {
        m_status = bindNotBindable;
        return nullptr;
    }
    return bind(object->tableName(), object->ID(), true, low, high, constraint);
}

BindingPtr FrameworkProtocol::BindCollectionRange(const CollectionRecordPtr &collection, const QString &low,
                                                  const QString &high, const QString &constraint) {
    if (!bindable(store(), collection)) {
        m_status = bindNotBindable;
        return nullptr;
    }
    return bind(collection->tableName(), collection->ID(), true, low, high, constraint);
}

bool FrameworkProtocol::IsBindable(const PortPtr &port) const {
    // The sheets are compared by address, so a port of another open sheet is refused even if its
    // PortID exists here.
    return port && !port->isGrey() && port->Device()->sheetStore() == &store();
}

// Only looks up: null for no port or no binding, and neither rows nor status change.
// CreateNewBinding is the call that makes one.
BindingPtr FrameworkProtocol::PortBinding(const PortPtr &port) const {
    if (!port)
        return nullptr;
    detail::SheetStore &s = store();
    const qint64 id = findBinding(s, m_id, QStringLiteral("portObjects"), port->PortID());
    return id ? BindingPtr(new FrameworkBinding(m_store, id)) : nullptr;
}

BindingPtr FrameworkProtocol::CreateNewBinding(const PortPtr &port) {
    if (!IsBindable(port)) {
        m_status = bindNotBindable;
        return nullptr;
    }
    // A port that is already bound gets its existing binding back, values included, with the
    // status bindReplaced.
    return bind(QStringLiteral("portObjects"), port->PortID(), false, {}, {}, {});
}

// The counterpart of PortBinding for records, found by table name and key; it too makes nothing.
BindingPtr FrameworkProtocol::BindingOf(const std::shared_ptr<FrameworkRecord> &object) const {
    if (!object)
        return nullptr;
    detail::SheetStore &s = store();
    const qint64 id = findBinding(s, m_id, object->tableName(), object->ID());
    return id ? BindingPtr(new FrameworkBinding(m_store, id)) : nullptr;
}

// The factory.

FrameworkProtocolFactory &FrameworkDesignSheet::GetProtocolFactory() {
    detail::SheetStore &s = store();
    // Made on first use and then kept, so the factory's walk position and its protocol objects
    // last from one call to the next.
    if (!m_protocols)
        m_protocols.reset(new FrameworkProtocolFactory(s.devices().shared_from_this()));
    return *m_protocols;
}

ProtocolPtr FrameworkProtocolFactory::Protocol(int id) {
    m_store->sheet(); // error 91 once the sheet is closed
    // The count is an exclusive bound: ids run from 1 to TopLevelCount() - 1, and others give
    // null.
    if (id < 1 || id >= TopLevelCount())
        return nullptr;
    // All protocols are made at once, in id order, so that id - 1 is the position. Later calls
    // return the same objects, so the status of a bind is shared by everyone who holds that
    // protocol.
    if (m_protocols.isEmpty())
        for (int i = 1; i < TopLevelCount(); ++i)
            m_protocols.append(ProtocolPtr(new FrameworkProtocol(m_store, i)));
    return m_protocols[id - 1];
}

// One query in place of a PortBinding call per protocol. Protocols without a binding are absent
// from the result.
QHash<int, BindingPtr> FrameworkProtocolFactory::PortBindings(const PortPtr &port) {
    detail::SheetStore &s = m_store->sheet(); // error 91 once the sheet is closed
    QHash<int, BindingPtr> bindings;
    if (!port)
        return bindings;
    dao::Statement q = s.devices().sql(QStringLiteral(
        "SELECT ProtocolID, BindingID FROM protocolBindings WHERE ObjectTable = ?1 AND ObjectID = ?2"));
    q.bind(1, QStringLiteral("portObjects")).bind(2, port->PortID());
    while (q.step()) {
        const int protocol = int(q.int64(0));
        if (!bindings.contains(protocol)) // the first, as PortBinding finds it
            bindings.insert(protocol, BindingPtr(new FrameworkBinding(m_store, q.int64(1))));
    }
    q.reset();
    return bindings;
}

QHash<qint64, QHash<int, BindingPtr>> FrameworkProtocolFactory::DevicePortBindings(const DevicePtr &device) {
    detail::SheetStore &s = m_store->sheet(); // error 91 once the sheet is closed
    QHash<qint64, QHash<int, BindingPtr>> ports;
    if (!device)
        return ports;
    // The device's ports first, each port's bindings then through the index PortBindings
    // reads them by, in its order: no list of the ports is made, nor are rows sorted.
    dao::Statement q = s.devices().sql(QStringLiteral(
        "SELECT b.ObjectID, b.ProtocolID, b.BindingID FROM portObjects p CROSS JOIN protocolBindings b "
        "WHERE p.ChassisID = ?1 AND b.ObjectTable = 'portObjects' AND b.ObjectID = p.PortID"));
    q.bind(1, device->ID());
    while (q.step()) {
        // An entry is made only when a row comes up, so ports without bindings are missing from
        // the result, not present with an empty one.
        QHash<int, BindingPtr> &bindings = ports[q.int64(0)];
        const int protocol = int(q.int64(1));
        if (!bindings.contains(protocol)) // the first, as PortBinding finds it
            bindings.insert(protocol, BindingPtr(new FrameworkBinding(m_store, q.int64(2))));
    }
    q.reset();
    return ports;
}

// Reads the bindings of all the sheet's ports with their values in one ordered pass, sparing a
// query per port and attribute. The result is a copy that does not follow later changes; current()
// tells whether it still holds.
PortBindingSnapshot FrameworkProtocolFactory::PortBindingValues() {
    detail::SheetStore &s = m_store->sheet(); // error 91 once the sheet is closed
    PortBindingSnapshot snapshot;
    snapshot.m_store = m_store;
    // Taken before the rows are read and compared by current() later.
    snapshot.m_changes = s.changeCount();
    // In the orders PortBinding and bindingAttributeValues read them: a port's first
    // binding of a protocol, an index's first row.
    dao::Statement q = s.devices().sql(QStringLiteral(
        "SELECT b.ObjectID, b.ProtocolID, b.BindingID, v.AttributeID, v.Idx, v.Value FROM protocolBindings b "
        "LEFT JOIN bindingValues v ON v.BindingID = b.BindingID AND v.Idx > -1 "
        "WHERE b.ObjectTable = 'portObjects' ORDER BY b.ObjectID, b.BindingID, v.AttributeID, v.Idx, "
        "v.rowid"));
    std::vector<PortBindingSnapshot::Binding> *port = nullptr;
    qint64 portId = 0, lastIndex = -1;
    bool skipped = false; // a later binding of a protocol the port already has
    while (q.step()) {
        // Rows come sorted by port, so each port is one run. The pointer is fetched anew at each
        // port change and not used after another port is added to the map.
        if (!port || q.int64(0) != portId) {
            portId = q.int64(0);
            port = &snapshot.m_ports[portId];
        }
        const qint64 binding = q.int64(2);
        // A skipped binding is not appended, so back() keeps the earlier id and each row of the
        // skipped one comes through here again, with the same result. If port 12 has bindings 5
        // and 9 of one protocol, 5 is kept and all rows of 9 are passed over.
        if (port->empty() || port->back().id != binding) {
            const int protocol = int(q.int64(1));
            skipped = std::any_of(port->begin(), port->end(), [&](const PortBindingSnapshot::Binding &b) {
                return b.protocol == protocol;
            });
            if (!skipped)
                port->push_back({binding, protocol, {}});
            lastIndex = -1;
        }
        // A null attribute is the single row of a binding without values: the binding is already
        // recorded and there is nothing to add.
        if (skipped || q.isNull(3))
            continue;
        auto &values = port->back().values;
        const int attribute = int(q.int64(3));
        if (values.empty() || values.back().first != attribute) {
            values.emplace_back(attribute, QStringList());
            // Indexes start again with each attribute. Without the reset, index 0 of this
            // attribute would be dropped as a repeat when the one before ended at 0.
            lastIndex = -1;
        }
        if (q.int64(4) == lastIndex)
            continue;
        lastIndex = q.int64(4);
        values.back().second.append(q.text(5));
    }
    q.reset();
    return snapshot;
}

// An attribute without values gives an empty list, as bindingAttributeValues does.
QStringList PortBindingSnapshot::Binding::valuesOf(int attribute) const {
    for (const auto &[id, list] : values)
        if (id == attribute)
            return list;
    return {};
}

// Null when the port has no binding of the protocol. The pointer leads into the snapshot, so it
// must not outlive it.
const PortBindingSnapshot::Binding *PortBindingSnapshot::binding(qint64 portId, int protocol) const {
    const auto port = m_ports.constFind(portId);
    if (port == m_ports.cend())
        return nullptr;
    for (const Binding &b : *port)
        if (b.protocol == protocol)
            return &b;
    return nullptr;
}

bool PortBindingSnapshot::current() const {
    // A snapshot that was never filled, or whose sheet has been closed, is not current. Testing
    // isOpen first gives false where sheet() would raise error 91.
    if (!m_store || !m_store->isOpen())
        return false;
    detail::SheetStore &sheet = m_store->sheet();
    sheet.dropValuesOfARollback(); // a rollback is a change too
    return sheet.changeCount() == m_changes;
}

// Starts a walk that NextEntity continues until it gives null. The factory has one position, so a
// FirstEntity called inside a walk sends that walk back to the start; use Protocol with an id
// there.
ProtocolPtr FrameworkProtocolFactory::FirstEntity() {
    m_next = 1;
    return NextEntity();
}

ProtocolPtr FrameworkProtocolFactory::NextEntity() {
    // The position stays at the end once it gets there, so further calls go on giving null until
    // FirstEntity.
    return m_next < TopLevelCount() ? Protocol(m_next++) : nullptr;
}

} // namespace kvf
