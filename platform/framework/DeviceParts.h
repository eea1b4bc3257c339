// DeviceParts.h - what hangs on a device: its ports (embedded, on cards, grey), its
// slots with the cards fitted, the groups of catalogue and asset fields it offers as
// sub-objects (AssetStatic, AssetDynamic, SysMgmt, SheetData, UData), and the ordered
// member lists of combined devices and collection records.
//
// Ports and slots belong to their device's sheet like records do: one object per stored
// row, the same object on every look-up, error 91 after the sheet closes. Lists count
// from 0.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace kvf {

class FrameworkAggregate;
class FrameworkDevice;
class FrameworkMedia;
class FrameworkRecord;
class FrameworkSlot;
namespace detail {
class DeviceStore;
}

using DevicePtr = std::shared_ptr<FrameworkDevice>;
using MediaPtr = std::shared_ptr<FrameworkMedia>;

// PortKind values.
enum PortKindValue : int {
    portOrdinary = 0,
    portGrey = 1,    // a whiteboard port: a connection not yet checked against the device
    portNewGrey = 2, // a whiteboard port made for a connection, not yet configured
};

class FrameworkPort {
public:
    qint64 PortID() const { return m_id; }
    bool sameSheetAs(const FrameworkPort &other) const { return m_store == other.m_store; }
    DevicePtr Device() const;
    int PortKind() const;
    bool isGrey() const { return PortKind() != portOrdinary; }
    // Its place in the device's AnyPort order (from 0).
    int PortIndex() const;
    bool EmbeddedPort() const;
    // The slot of a card's port, else nullptr.
    std::shared_ptr<FrameworkSlot> Slot() const;
    // The port's number: on the chassis from the device's FirstPortNumber, on a card
    // from the card's first port number, grey ports from 1.
    int PortNumberOnSlot() const;
    // 1: the number alone ("3"); 2: with its group label ("Ports 1-12 3"); 3: where it
    // is, for lists and labels: "3" on the chassis, "2/3" for port 3 of slot 2, "W1"
    // for grey port 1.
    QString PortNumDisplayString(int format) const;
    QString GroupLabel() const;

    QString PhysicalProtocol() const;
    QString LogicalProtocol() const;
    QString LogicalProtocolPending() const;
    QString ConnectorType() const;
    void setPhysicalProtocol(const QString &value);
    void setLogicalProtocol(const QString &value);
    void setLogicalProtocolPending(const QString &value);
    void setConnectorType(const QString &value);
    bool HasTConnector() const;
    void setHasTConnector(bool value);
    bool IsPortMultipersonality() const;
    void setIsPortMultipersonality(bool value);

    // The text members of a port: Notes, IP, IPX, DECnet, Netbios, Mac, SubnetMask, DLCI,
    // X25Address, AppleTalk, BehaviorCurrent (the personality a multi-personality port
    // works in) (names without regard to case; error 438 for another name).
    QString Text(const QString &member) const;
    void setText(const QString &member, const QString &value);
    // Whether any text member holds a text: a walk over every member of many ports skips
    // those that hold none, as most do.
    bool HoldsText() const;
    QString IP() const { return Text(QStringLiteral("IP")); }
    QString Mac() const { return Text(QStringLiteral("Mac")); }

    // The media at the port's first end and, with a T connector, at its second.
    MediaPtr Media() const;
    MediaPtr MediaObject() const { return Media(); }
    MediaPtr MediaObject2() const;
    MediaPtr GreyMedia() const { return isGrey() ? Media() : nullptr; }
    // Puts media at the port's free end (the first, else with a T connector the second).
    // Error 5 when the port has no free end or the media does not end on this port.
    void setMedia(const MediaPtr &media);
    void setGreyMedia(const MediaPtr &media) { setMedia(media); }
    bool IsConnected() const;
    bool IsPortUsed() const { return IsConnected(); }
    // Whether setMedia would find a free end here.
    bool hasFreeEnd() const;

    // Whether this port may be joined to other by a media of type and subtype: the
    // connection rules decide (every join is allowed while no rules are installed); a
    // port is never joined to itself, nor to a port of another sheet.
    bool ConnectionAssert(const FrameworkPort &other, int mediaType, int mediaSubtype) const;
    // The media this port takes, as the rules describe it (ConnectionRules.h); only the
    // 4 header bytes while no rules are installed.
    QByteArray GetMediaCompatibilityDescriptor() const;

    // Releases media from this port. The two ends of a media let go together: the first
    // end's call is held until the second end's call, which releases both in one step;
    // when that fails both ends stay connected. A media whose other end holds no port
    // is released at once. Error 5 when media is not at this port.
    void DisconnectMedia(const MediaPtr &media);

private:
    friend class detail::DeviceStore;
    FrameworkPort(std::shared_ptr<detail::DeviceStore> store, qint64 id)
        : m_store(std::move(store)), m_id(id) {}
    detail::DeviceStore &store() const;

    std::shared_ptr<detail::DeviceStore> m_store;
    qint64 m_id;
};
using PortPtr = std::shared_ptr<FrameworkPort>;

class FrameworkSlot {
public:
    qint64 SlotID() const { return m_id; }
    // Its place among the device's slots (from 0).
    int SlotIndex() const;
    // 1: the slot number (from the device's FirstSlotNumber).
    QString SlotNumDisplayString(int format) const;
    QString BusName() const;
    // The card fitted: its CardName, empty when the slot is free.
    QString CardName() const;
    QString ManufacturerTag() const;
    QString partNumber() const;
    double Price() const;
    bool hasCard() const { return !CardName().isEmpty(); }
    int NumOfOwnedPorts() const;
    PortPtr PortsOwned(int index) const; // error 9 outside 0..NumOfOwnedPorts-1
    int NumOfDCSlots() const;
    std::shared_ptr<FrameworkSlot> DCSlots(int index) const;

private:
    friend class detail::DeviceStore;
    FrameworkSlot(std::shared_ptr<detail::DeviceStore> store, qint64 id)
        : m_store(std::move(store)), m_id(id) {}
    detail::DeviceStore &store() const;

    std::shared_ptr<detail::DeviceStore> m_store;
    qint64 m_id;
};
using SlotPtr = std::shared_ptr<FrameworkSlot>;

// One of a device's field groups (AssetStatic, AssetDynamic, SysMgmt, SheetData, UData).
// Members are read and written by name (without regard to case); error 438 names a
// member the group does not have. Values are Variants: numbers and Yes/No fields as
// stored in the device table, the rest as texts.
class DeviceFieldGroup {
public:
    QVariant value(const QString &member) const;
    void setValue(const QString &member, const QVariant &value);
    // UData(0..9).
    QVariant value(int index) const { return value(QString::number(index)); }
    void setValue(int index, const QVariant &v) { setValue(QString::number(index), v); }
    QString groupName() const;

private:
    friend class FrameworkDevice;
    DeviceFieldGroup(const FrameworkDevice *device, int group) : m_device(device), m_group(group) {}
    const FrameworkDevice *m_device;
    int m_group;
};

// An ordered list of a combined device or collection record: list 1 its devices, list 4
// its media. A snapshot: it does not follow later changes.
class FrameworkObjectList {
public:
    FrameworkObjectList() = default;
    explicit FrameworkObjectList(QList<std::shared_ptr<FrameworkRecord>> items) : m_items(std::move(items)) {}
    int ObjectCount() const { return int(m_items.size()); }
    int Count() const { return ObjectCount(); }
    // Items count from 0; error 9 outside.
    std::shared_ptr<FrameworkRecord> Item(int index) const;

private:
    QList<std::shared_ptr<FrameworkRecord>> m_items;
};

} // namespace kvf
