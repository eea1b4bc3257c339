// SheetRecords.h - the kinds of objects a design sheet holds: devices, media, combined
// devices (aggregates), collection records (one per sheet window) and the rows of
// foreign tables (child media, offpage icons, free pictures, drawing objects). Each is
// a FrameworkRecord with its named properties, back reference and deletion states;
// the members a kind adds are listed with it.
#pragma once

#include "platform/framework/DeviceParts.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/framework/PortLists.h"
#include "platform/framework/PortMap.h"
#include "platform/framework/SheetData.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace kvf {

// A device. Its catalogue and asset fields are columns of the sheet's chassisObjects
// table, named as in the device database (plus LabelTop, SerialNumber, WallJack,
// Applications, VendorForPurchase, InternalReqNum, PurchaseOrderNum, CostCenter,
// AssetTag, UserField1..UserField10), so that programs reading sheet and palette files
// with plain SQL see the same values as the device's members.
class FrameworkDevice : public FrameworkRecord {
public:
    // A chassisObjects field by name (without regard to case); Null reads as an invalid
    // QVariant. Error 5 names a field the table does not have; ChassisID, ExtraData
    // and Deleted are the framework's and cannot be written here.
    QVariant Field(const QString &column) const;
    // The same for a name spelled as the table spells it, found without folding it: the
    // members of a device read their fields so, by the hundred thousand.
    QVariant Field(QLatin1String column) const;
    void SetField(const QString &column, const QVariant &value);
    // Reads every field of the device in one statement, for a caller about to ask for
    // many of them (the export): each is then kept until the working copy changes or
    // another device's field is read.
    void readFieldsAhead() const;
    // Every field name of the device table, in table order.
    static QStringList fieldNames();

    // The device's members by name (DeviceMembers.cpp): the catalogue and identity texts
    // (deviceIdentifier, NickName, partNumber, Manufacturer, DeviceName, Description,
    // BelongsTo, slotsDescription, embeddedLinks, CardsInstalled, Tag, ...). Error 438
    // names a member a device does not have.
    QVariant Member(const QString &name) const;
    void SetMember(const QString &name, const QVariant &value);
    QString deviceIdentifier() const { return Member(QStringLiteral("deviceIdentifier")).toString(); }
    QString partNumber() const { return Member(QStringLiteral("partNumber")).toString(); }
    QString Manufacturer() const { return Member(QStringLiteral("Manufacturer")).toString(); }
    QString DeviceName() const { return Member(QStringLiteral("DeviceName")).toString(); }
    bool BlackBox() const { return Member(QStringLiteral("BlackBox")).toBool(); }
    int DisplayIcon() const { return Member(QStringLiteral("DisplayIcon")).toInt(); }
    // The field groups, and UData(0..9).
    DeviceFieldGroup AssetStatic() const { return DeviceFieldGroup(this, 0); }
    DeviceFieldGroup AssetDynamic() const { return DeviceFieldGroup(this, 1); }
    DeviceFieldGroup SysMgmt() const { return DeviceFieldGroup(this, 2); }
    DeviceFieldGroup SheetData() const { return DeviceFieldGroup(this, 3); }
    DeviceFieldGroup UData() const { return DeviceFieldGroup(this, 4); }
    // Whether the installed connection rules can validate the networks of this device;
    // False while no rules are installed.
    bool IsAMC() const;

    // Ports (DevicePorts.cpp). All lists count from 0. AnyPort order: the chassis's own
    // ports, then the ports of the cards in slot order (GetAllPortCount of them), then
    // the grey ports; GetCountOfEveryPort counts them all. So grey port g is
    // AnyPort(GetAllPortCount() + g).
    int GetAllPortCount() const;
    int GetCountOfEveryPort() const;
    int GetChassisPortCount() const; // embedded ports
    int EmbeddedPortCount() const { return GetChassisPortCount(); }
    int WhiteboardPortCount() const { return GreyPortCount(); }
    int GreyPortCount() const;
    // Connected ports among the ordinary ones, and the free ones.
    int UsedPortCount() const;
    int AvailablePortCount() const { return GetAllPortCount() - UsedPortCount(); }
    // Error 9 outside 0..GetCountOfEveryPort-1.
    PortPtr AnyPort(int index) const;
    PortPtr Ports(int index) const; // the embedded ports
    PortPtr GreyPort(int index) const;
    // As the sheet has it, which a file may have put anywhere a whole number reaches.
    qint64 FirstPortNumber() const;
    int FirstSlotNumber() const;
    int GetAllSlotCount() const;
    SlotPtr Slots(int index) const;
    // Whether the rows of the device's ports and slots are in memory, and letting go of
    // them again: a walk over a whole design (the export) reads each device's once and
    // would keep them all. Port and slot objects held elsewhere stay what they are.
    bool partsRead() const;
    void forgetParts() const;
    // A new grey port at the end (kind 2 when newUnconfigured, else 1); returns its
    // place among the grey ports, so that it is AnyPort(that + GetAllPortCount()).
    int AddGreyPort(bool newUnconfigured);
    // Removes the port at AnyPort index; error 9 outside the list, 5 for a connected port.
    void RemovePort(int index);
    // Moves the media of the grey ports onto free ordinary ports that the rules allow,
    // removing each grey port so mapped. The list holds the media moved; its stop flag
    // is set when a grey port with media found no place.
    struct GreyPortMapping {
        QList<MediaPtr> media;
        bool stop = false;
        int Count() const { return int(media.size()); }
    };
    GreyPortMapping MapGreyPorts(bool inAggregate);
    // Moves this device's media to newDevice, port for port (the same AnyPort index when
    // its kind matches, else the first free port of the same physical protocol, else a
    // new grey port). 0 on success; 1 when newDevice is of another sheet or is this
    // device, and then nothing moves.
    // Uplift(nullptr) upgrades the device to its row in the device database (by
    // manufacturer tag and part number): its ports and slots are made anew from the
    // row's texts, keeping the cards the device had where the slots still take them, and
    // its grey ports. What an old port holds (media, texts, protocol bindings) goes to the
    // new port that is as many ports of the same physical protocol from the first, else
    // to the first of that protocol with a free end; a media that fits nowhere gets a new
    // grey port. The old port map's media are put in the new port map the same way, and
    // what fits nowhere is left out of it.
    // 2 when the database has no such device, 3 when its row's texts cannot be used;
    // then nothing changes (DeviceUpgrade.cpp).
    int Uplift(const DevicePtr &newDevice);
    // The number of ports the device had by its own description texts before the
    // upgrade (its ordinary ports once it has any), and the two maps of Uplift(nullptr).
    int Ver2PortCount() const;
    std::shared_ptr<FrameworkPortMap> OldPortMap() const;
    std::shared_ptr<FrameworkPortMap> NewPortMap() const;
    // A black box is a device the database does not describe: it always keeps one free
    // port of no particular kind at the end of its ordinary ports, and gains another
    // when that one is taken. DropBBConnection gives back a free port it gained, keeping
    // the last.
    void DropBBConnection();
    // Opens the device's editor (ObjectEditors.h): true when the user kept the changes;
    // error 438 in a program without one.
    bool ObjectEdit(const QString &caption);
    // Devices the program keeps off the sheet windows, and the number of the object in
    // the older file it was converted from.
    bool NotOnScreen() const { return GetProperty(QStringLiteral("NotOnScreen")) == QLatin1String("1"); }
    void setNotOnScreen(bool v) {
        SetProperty(QStringLiteral("NotOnScreen"), v ? QStringLiteral("1") : QString());
    }
    void SetDesignObjectListID(qint64 id) {
        SetProperty(QStringLiteral("DesignObjectListID"), QString::number(id));
    }
    // The combined device this device is a member of, else nullptr.
    std::shared_ptr<FrameworkAggregate> InAggregate() const;

    // The connection rules asked of this device's free ports (PortLists.cpp).
    // GetValidEndList: the ports here that can join the port of source whose PortID is
    // sourcePort (or, when source has none with that ID, its AnyPort index sourcePort;
    // error 5 when neither). GetFirstValidPort: 1 and portNumber set to the AnyPort index
    // of the first port here that can end the connection from source's port portNumber
    // (read as for GetValidEndList), else 0. ReturnErrorString: the rules message of the
    // last of these three asked of this object.
    FrameworkPortList GetValidStartList(int mediaType, int mediaSubtype) const;
    FrameworkPortList GetValidEndList(const std::shared_ptr<FrameworkRecord> &source, qint64 sourcePort,
                                      int mediaType, int mediaSubtype) const;
    int GetFirstValidPort(const std::shared_ptr<FrameworkRecord> &source, qint64 &portNumber, int mediaType,
                          int mediaSubtype) const;
    QString ReturnErrorString() const;
    // The media the free ports take, merged (a medium taken directly by one port counts
    // as direct); the format of FrameworkPort::GetMediaCompatibilityDescriptor.
    QByteArray GetMediaCompatibilityDescriptor() const;

private:
    friend class detail::SheetStore;
    friend class DeviceFieldGroup;
    friend class DeviceFieldWrites;
    friend class KFWDevices;
    using FrameworkRecord::FrameworkRecord;
    friend class FrameworkPort;
    int upgradeToCatalogue();
    void keepBlackBoxSparePort();
};

// A media between two ports.
class FrameworkMedia : public FrameworkRecord {
public:
    // The restorable deletion of a media (the first Delete); a deleted or destroyed media
    // is left as it is.
    void Destroy();

    // Its ends (MediaMembers.cpp). Setting a connector also sets its device; a port of
    // another sheet is refused (error 5).
    DevicePtr Device1() const;
    DevicePtr Device2() const;
    PortPtr Connector1() const;
    PortPtr Connector2() const;
    void setConnector1(const PortPtr &port);
    void setConnector2(const PortPtr &port);
    // Makes this media the join of two ports: its ends, its type and subtype, and each
    // port taking it, all or nothing (on an error both ports stay free and the media
    // keeps no end). The rules are the caller's to ask. Error 5 when a port is joined to
    // itself, has no free end or lies on another sheet.
    void JoinPorts(const PortPtr &port1, const PortPtr &port2, int mediaType, int mediaSubtype);
    // The end opposite port (nullptr when port is at neither end), and the same by device.
    PortPtr GetOtherPort(const PortPtr &port) const;
    DevicePtr GetOtherDevice(const DevicePtr &device) const;

    // Type and subtype index into the media catalogue.
    int MediaTypeIndex() const;
    int MediaSubtypeIndex() const;
    void setMediaTypeIndex(int type);
    void setMediaSubtypeIndex(int subtype);
    QString MediaTypeString() const;     // the subtype's short name
    QString MediaLongTypeString() const; // the subtype's long name
    // Changes type and subtype when both ends' ConnectionAssert allow it; False (and no
    // change) otherwise.
    bool ChangeMediaType(int type, int subtype);
    // Lets the user choose among the types both ends allow (ObjectEditors.h); true when
    // the type changed.
    bool ChangeMediaType();
    // Realized: both ends on ordinary ports (a checked connection).
    bool MediaIsRealized() const;
    QString GetPhysicalProtocol() const;
    QString GetLogicalProtocol() const;

    double MediaSpeed() const;
    void setMediaSpeed(double speed);
    // The length in its units (MediaUnits: 0 feet, 1 metres).
    double MediaLength() const;
    int MediaUnits() const;
    void SetMediaLength(double length, int units);
    void setMediaLength(double length) { SetMediaLength(length, MediaUnits()); }
    void setMediaUnits(int units);
    // The length converted to units, with one decimal and its unit ("12.5 ft", "3.8 m").
    QString GetMediaLengthString(int units) const;
    bool UseScaleForLength() const;
    void setUseScaleForLength(bool value);

    // Caption, Notes, CircuitIDInternal, CircuitIDExternal, LEC, IEC, Carriers.
    QString Text(const QString &member) const;
    void setText(const QString &member, const QString &value);
    QString Caption() const { return Text(QStringLiteral("Caption")); }
    void setCaption(const QString &v) { setText(QStringLiteral("Caption"), v); }
    QString CircutIDInternal() const { return Text(QStringLiteral("CircuitIDInternal")); }
    void setCircutIDInternal(const QString &v) { setText(QStringLiteral("CircuitIDInternal"), v); }
    QString CircutIDExternal() const { return Text(QStringLiteral("CircuitIDExternal")); }
    void setCircutIDExternal(const QString &v) { setText(QStringLiteral("CircuitIDExternal"), v); }

    // Opens the media's editor (ObjectEditors.h), as ObjectEdit of a device.
    bool EditMedia(const QString &caption = QString());
    bool ObjectEdit(const QString &caption) { return EditMedia(caption); }
    // Every change above is written as it is made; Update is there for callers that
    // close an edit with it, and writes nothing more.
    void Update() const { store(); }
    // As for devices.
    bool NotOnScreen() const { return GetProperty(QStringLiteral("NotOnScreen")) == QLatin1String("1"); }
    void setNotOnScreen(bool v) {
        SetProperty(QStringLiteral("NotOnScreen"), v ? QStringLiteral("1") : QString());
    }
    void SetDesignObjectListID(qint64 id) {
        SetProperty(QStringLiteral("DesignObjectListID"), QString::number(id));
    }

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
    void setConnector(int end, const PortPtr &port);
};

// A combined device.
class FrameworkAggregate : public FrameworkRecord {
public:
    // The restorable deletion of the combined device, as Destroy of a media.
    void Destroy();

    // Its members (AggregateMembers.cpp): list 1 the member devices, list 4 its media,
    // in the order they were added (error 5 for another list).
    FrameworkObjectList Objects(int list) const;
    // The member devices (list 1), in the order they were added.
    QList<DevicePtr> MemberDevices() const;
    // Adds a device or media of this sheet (error 5 otherwise; a device already in
    // another combined device is refused with error 5); adding twice changes nothing.
    void AddObject(const std::shared_ptr<FrameworkRecord> &object);
    void RemoveObject(const std::shared_ptr<FrameworkRecord> &object);
    bool ObjectInCollection(const std::shared_ptr<FrameworkRecord> &object) const;
    // The identifier (the "nickname" of the combined device), a named property.
    QString deviceIdentifier() const { return GetProperty(QStringLiteral("deviceIdentifier")); }
    void setDeviceIdentifier(const QString &v) { SetProperty(QStringLiteral("deviceIdentifier"), v); }
    // Ports over all member devices in member order (each member's every port, grey
    // ones included); counts as a device's.
    int GetAllPortCount() const;
    int GetCountOfEveryPort() const;
    int UsedPortCount() const;
    int AvailablePortCount() const { return GetAllPortCount() - UsedPortCount(); }
    int GetAllSlotCount() const;
    int EmbeddedPortCount() const;
    int WhiteboardPortCount() const;
    PortPtr AnyPort(int index) const; // error 9 outside 0..GetCountOfEveryPort-1
    PortPtr Ports(int index) const { return AnyPort(index); }

    // The connection rules asked of the free ports of its members, as of a device's
    // (FrameworkDevice); PortListEntry says how an entry names a member's port.
    FrameworkPortList GetValidStartList(int mediaType, int mediaSubtype) const;
    FrameworkPortList GetValidEndList(const std::shared_ptr<FrameworkRecord> &source, qint64 sourcePort,
                                      int mediaType, int mediaSubtype) const;
    int GetFirstValidPort(const std::shared_ptr<FrameworkRecord> &source, qint64 &portNumber, int mediaType,
                          int mediaSubtype) const;
    QString ReturnErrorString() const;
    QByteArray GetMediaCompatibilityDescriptor() const;

    // What the screen layer keeps on a combined device (ScreenLayerMembers.cpp): its
    // picture index in the sheet's picture table (0 when none is kept), the black-box
    // flag, and its sheet data.
    int DisplayIcon() const;
    void setDisplayIcon(int index);
    bool BlackBox() const;
    void setBlackBox(bool blackBox);
    RecordSheetData SheetData();

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

// One sheet window: the top sheet has key 1, every collection its own record.
class CollectionRecord : public FrameworkRecord {
public:
    // The window that shows this record, for the program's own use; not kept in the
    // file, and cleared when that object is destroyed.
    QObject *AssociatedForm() const { return m_form.data(); }
    void setAssociatedForm(QObject *form) { m_form = form; }

    // Keeps the bytes of the file at path with the record under name (names compare
    // without regard to case); an empty path removes the stored file. Errors: 53 when
    // the file cannot be read.
    void StoreFile(const QString &name, const QString &path);
    // Writes the stored file to a new temporary file and returns its path; the caller
    // deletes it. Error 53 when nothing is stored under name.
    QString ExtractFile(const QString &name) const;
    bool hasStoredFile(const QString &name) const;

    // The devices and media of the window (AggregateMembers.cpp), in the order added.
    void AddDevice(const std::shared_ptr<FrameworkRecord> &deviceOrAggregate);
    void AddMedia(const MediaPtr &media);
    void RemoveObject(const std::shared_ptr<FrameworkRecord> &object);
    int DeviceCount() const;
    std::shared_ptr<FrameworkRecord> Devices(int index) const; // error 9 outside
    int MediaCount() const;
    MediaPtr Media(int index) const;

    // The map location of the collection's icon, and its sheet data (ScreenLayerMembers.cpp).
    QString MapLocation() const;
    void setMapLocation(const QString &location);
    RecordSheetData SheetData();

private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
    QPointer<QObject> m_form;
};

// A row of a foreign table.
class FrameworkForeignObject : public FrameworkRecord {
private:
    friend class detail::SheetStore;
    using FrameworkRecord::FrameworkRecord;
};

using DevicePtr = std::shared_ptr<FrameworkDevice>;
using MediaPtr = std::shared_ptr<FrameworkMedia>;
using AggregatePtr = std::shared_ptr<FrameworkAggregate>;
using CollectionRecordPtr = std::shared_ptr<CollectionRecord>;
using ForeignObjectPtr = std::shared_ptr<FrameworkForeignObject>;

} // namespace kvf
