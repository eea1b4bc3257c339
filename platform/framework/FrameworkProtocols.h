// FrameworkProtocols.h - the network protocols of a design sheet (IP, IPX, DECnet,
// AppleTalk) and their bindings to devices, combined devices, ports and collection
// records. A binding holds attribute values (addresses, masks, ranges, a network group
// name) and is kept in the sheet file; a sheet's factory hands out its protocols by id.
//
// Addresses that arrive from outside (a dropped network transfer record) are checked
// before a binding is made: an IP range must be two IPv4 addresses with low <= high
// and a contiguous mask; every text is at most kMaxAddressText characters.
//
// Protocols and bindings belong to their sheet: once it closes (or its object is gone)
// they raise error 91, as ports do.
#pragma once

#include "platform/framework/SheetRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace kvf {

namespace detail {
class DeviceStore;
class SheetStore;
} // namespace detail

// Status of the last binding request (the Long values callers test: >= 0 is success).
enum BindingStatus : qint32 {
    bindOk = 0,
    bindReplaced = 0x40001,                // the object was bound already; the binding was updated
    bindRangeIgnored = 0x40002,            // bound; the protocol keeps no address range
    bindNotBindable = qint32(0x80020001u), // the object cannot take this protocol
    bindBadAddress = qint32(0x80040040u),  // the address range or mask was refused
};

inline constexpr int kMaxAddressText = 64;

// Protocol ids: 1 IP, 2 IPX, 3 DECnet, 4 AppleTalk.
enum ProtocolId : int { protocolIP = 1, protocolIPX = 2, protocolDECnet = 3, protocolAppleTalk = 4 };

class FrameworkBinding {
public:
    qint64 BindingID() const { return m_id; }
    int ProtocolID() const;
    std::shared_ptr<FrameworkRecord> BoundObject() const; // a device, aggregate or collection record
    PortPtr BoundPort() const;
    // Attribute values by attribute id (GetProtParamAttributeID); an attribute may hold
    // several values, walked from index -1: the next index, -1 at the end.
    int nextBindingAttributeIndex(int attribute, int previous) const;
    QString bindingAttributeValue(int attribute, int index) const;
    // Every value of the attribute in that walk's order, read at once.
    QStringList bindingAttributeValues(int attribute) const;
    // Adds a value (checked as the attribute's kind of address; error 380 when refused).
    void addAttributeValue(int attribute, const QString &value);
    QString NetworkGroupName() const;
    void setNetworkGroupName(const QString &name);
    void RemoveBinding();

private:
    friend class FrameworkProtocol;
    friend class FrameworkProtocolFactory;
    FrameworkBinding(std::shared_ptr<detail::DeviceStore> store, qint64 id)
        : m_store(std::move(store)), m_id(id) {}
    detail::SheetStore &store() const;
    // The sheet's part store outlives the sheet and says when the sheet is closed.
    std::shared_ptr<detail::DeviceStore> m_store;
    qint64 m_id;
};
using BindingPtr = std::shared_ptr<FrameworkBinding>;

class FrameworkProtocol {
public:
    int GetID() const { return m_id; }
    QString Name() const;
    QString ShortName() const;
    // The result of the last bind request (BindingStatus).
    qint32 Status() const { return m_status; }
    // Parameter names and their attribute ids, j from 0; an empty name ends the list.
    QString GetProtParamName(int j) const;
    int GetProtParamAttributeID(int j) const;

    BindingPtr BindDevice(const std::shared_ptr<FrameworkRecord> &deviceOrAggregate);
    BindingPtr BindCollection(const CollectionRecordPtr &collection);
    // With an address range from outside: nullptr and Status bindBadAddress when refused.
    BindingPtr BindDeviceRange(const std::shared_ptr<FrameworkRecord> &deviceOrAggregate, const QString &low,
                               const QString &high, const QString &constraint);
    BindingPtr BindCollectionRange(const CollectionRecordPtr &collection, const QString &low,
                                   const QString &high, const QString &constraint);
    // Ports: bindable when ordinary and of a sheet; the binding of a port, or nullptr.
    bool IsBindable(const PortPtr &port) const;
    bool IsBound(const PortPtr &port) const { return PortBinding(port) != nullptr; }
    BindingPtr PortBinding(const PortPtr &port) const;
    BindingPtr GetPortBinding(const PortPtr &port) const { return PortBinding(port); }
    BindingPtr CreateNewBinding(const PortPtr &port);
    // The binding of a device, aggregate or collection record, or nullptr.
    BindingPtr BindingOf(const std::shared_ptr<FrameworkRecord> &object) const;

private:
    friend class FrameworkProtocolFactory;
    FrameworkProtocol(std::shared_ptr<detail::DeviceStore> store, int id)
        : m_store(std::move(store)), m_id(id) {}
    detail::SheetStore &store() const;
    BindingPtr bind(const QString &table, qint64 key, bool range, const QString &low, const QString &high,
                    const QString &constraint);
    std::shared_ptr<detail::DeviceStore> m_store;
    int m_id;
    qint32 m_status = bindOk;
};
using ProtocolPtr = std::shared_ptr<FrameworkProtocol>;

// Every port binding of a sheet with its values, read at once: what PortBinding and
// bindingAttributeValues give for each port, for a walk over thousands of ports. It holds
// the sheet as it was when read; current() tells whether the sheet has been edited since.
class PortBindingSnapshot {
public:
    struct Binding {
        qint64 id = 0;
        int protocol = 0;
        // Values by attribute id, in attribute order.
        std::vector<std::pair<int, QStringList>> values;
        QStringList valuesOf(int attribute) const;
    };
    // The port's binding of the protocol, the one PortBinding finds; nullptr when none.
    const Binding *binding(qint64 portId, int protocol) const;
    // False once the sheet has taken an edit or closed.
    bool current() const;

private:
    friend class FrameworkProtocolFactory;
    std::shared_ptr<detail::DeviceStore> m_store;
    quint64 m_changes = 0;
    QHash<qint64, std::vector<Binding>> m_ports; // by port id
};

class FrameworkProtocolFactory {
public:
    // One more than the highest protocol id: ids 1 to TopLevelCount - 1 are listed.
    int TopLevelCount() const { return 5; }
    // nullptr for an unknown id.
    ProtocolPtr Protocol(int id);
    // The protocols in id order: first, then next; nullptr at the end.
    ProtocolPtr FirstEntity();
    ProtocolPtr NextEntity();
    // The bindings of a port by protocol id, read at once: what PortBinding of each
    // protocol gives, for a walk over every port.
    QHash<int, BindingPtr> PortBindings(const PortPtr &port);
    // PortBindings of every port of a device, by port id, in one query; ports without a
    // binding are left out.
    QHash<qint64, QHash<int, BindingPtr>> DevicePortBindings(const DevicePtr &device);
    // Every port's bindings and their values in one query.
    PortBindingSnapshot PortBindingValues();

private:
    friend class FrameworkDesignSheet;
    explicit FrameworkProtocolFactory(std::shared_ptr<detail::DeviceStore> store)
        : m_store(std::move(store)) {}
    std::shared_ptr<detail::DeviceStore> m_store;
    QList<ProtocolPtr> m_protocols;
    int m_next = 1;
};

// Reads outside input: an IPv4 address in dotted decimal (four numbers 0..255, nothing
// else), and whether mask is a contiguous IPv4 mask. nullopt when refused.
std::optional<quint32> parseIPv4(const QString &text);
bool isContiguousMask(quint32 mask);

} // namespace kvf
