// DeviceMembers.cpp - a device's members by name and its field groups, and the making
// of devices: from a device database row, and as a copy.
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/DeviceMemberColumns.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/PartsPlan.h"
#include "platform/framework/PictureTable.h"
#include "platform/framework/SheetRecords.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SheetStore.h"

namespace kvf {

using detail::PortRow;
using detail::SlotRow;

namespace {

// A member: a field of the device table, or (column nullptr) a named property.
struct MemberField {
    // The name callers use; it is compared after folding, so its case here does not matter.
    const char *member;
    // Where the value lives. It can differ from the member's name, and two members may share one
    // column, as WallJack and UserLocation do.
    const char *column;
};

// Searched before the groups when a member is looked up on the device itself. Description, for
// example, is stored in DeviceDescriptor, while Tag has no column and is kept as a property.
const MemberField kDeviceMembers[] = {
    {"deviceIdentifier", "LabelTop"},
    {"NickName", "Nickname"},
    {"partNumber", "PartNumber"},
    {"Manufacturer", "Manufacturer"},
    {"ManufacturerTag", "ManufacturerTag"},
    {"DeviceName", "DeviceName"},
    {"DeviceCategory", "DeviceCategory"},
    {"Description", "DeviceDescriptor"},
    {"BelongsTo", "OwnedBy"},
    {"slotsDescription", "SlotsDescription"},
    {"CardsInstalled", "CardsInstalled"},
    {"embeddedLinks", "EmbeddedLinks"},
    {"FirstPortNumber", "FirstPortNumber"},
    {"FirstSlotNumber", "FirstSlotNumber"},
    {"BlackBox", "BlackBox"},
    {"DisplayIcon", "DisplayIcon"},
    {"PictureFrontName", "FrontPanelPicture"},
    {"AlternateManufacturerTag", "AlternateManufacturer"},
    {"AlternatePartNumber", "AlternatePartNumber"},
    {"RemedyCode", "RemedyCode"},
    {"AllowedComponents", "AllowedComponents"},
    {"InstalledComponents", "InstalledComponents"},
    {"ProtocolOverride", "ProtocolOverride"},
    {"SizeOnScreen", "SizeOnScreen"},
    {"Tag", nullptr},
    {"AlternateIdentifier", nullptr},
    {"CardPortAddress", nullptr},
    {"EmbeddedLinkConfig", nullptr},
    {"InheritanceOverrides", nullptr},
    {"DaughterCardConfig", nullptr},
    {"DaughterCardBus", nullptr},
    {"GreyPortDef", nullptr},
};

const MemberField kAssetStatic[] = {
    {"SuggestedAccessories", "SuggestedAccessories"},
    {"DateRevision", "Record_Date"},
    {"Height", "Height"},
    {"Width", "Width"},
    {"Depth", "Depth"},
    {"Weight", "Weight"},
    {"SpecNotes", "SpecNotes"},
    {"EnvironmentNotes", "EnvironmentNotes"},
    {"PowerSupplies", "PowerSupplies"},
    {"PowerBusDescription", nullptr},
    {"Receptacle", "Receptacle"},
    {"ACPowerInput", "ACPowerInput"},
    {"DCPowerInput", "DCPowerInput"},
    {"RedundantPS", "RedundantPS"},
    {"PowerLoadSharing", "PowerLoadSharing"},
    {"BatteryBackup", "BatteryBackup"},
    {"HotSwapPower", "HotSwapPower"},
    {"HotSwapComponents", "HotSwapComponents"},
    {"RAMax", "RAMax"},
    {"MaxAltitude", "MaxAltitude"},
    {"MinOpTemp", "MinOpTemp"},
    {"MaxOpTemp", "MaxOpTemp"},
    {"MaxOpHumidity", "MaxOpHumidity"},
    {"BtuConsumption", "BtuConsumption"},
    {"FlashEprom", "FlashEprom"},
    {"LocalConsoleManagement", "LocalConsoleManagement"},
};
// The members without a column, the purchase and warranty dates among them, are stored as property
// texts, so a date written there reads back as a text.
const MemberField kAssetDynamic[] = {
    {"RAMInstalled", "RAMInstalled"},
    {"PeripheralNotes", nullptr},
    {"OperatingSystem", "OperatingSystem"},
    {"Applications", "Applications"},
    {"SerialNumber", "SerialNumber"},
    {"PlacePurchased", "VendorForPurchase"},
    {"Price", "PurchasePrice"},
    {"Processor", "Processor"},
    {"ProcessorClock", "ProcessorClock"},
    {"DiskType", "DiskType"},
    {"DiskSize", "DiskSize"},
    {"TelnetAccess", "TelnetAccess"},
    {"Firmware", "Firmware"},
    {"InternalReqNum", "InternalReqNum"},
    {"PurchaseOrderNum", "PurchaseOrderNum"},
    {"DatePurchased", nullptr},
    {"InstallationDate", nullptr},
    {"WarrantyStartDate", nullptr},
    {"WarrantyDuration", nullptr},
    {"AssetTag", "AssetTag"},
    {"CostCenter", "CostCenter"},
    {"WallJack", "WallJack"},
};
// SystemDescription and sysDescription are two entries for one stored property: propertyName leads
// both to the same name.
const MemberField kSysMgmt[] = {
    {"SystemOID", "SystemOID"},  {"SystemDescription", nullptr}, {"sysDescription", nullptr},
    {"SystemLocation", nullptr}, {"SystemContact", nullptr},     {"SystemServices", nullptr},
};
// A device's location as its user gives it is the wall jack field of the device table:
// what the import writes as the asset's WallJack, what a file search on Location reads,
// and what the spreadsheet, Find and the export show as UserLocation.
const MemberField kSheetData[] = {
    {"CollectionName", nullptr}, {"MapLocation", nullptr}, {"UserLocation", "WallJack"}};
// The names are the indexes that DeviceFieldGroup::value(int) turns into text. They count from 0
// and the columns from 1, so UData(0) is UserField1 and UData(9) is UserField10.
const MemberField kUData[] = {
    {"0", "UserField1"}, {"1", "UserField2"}, {"2", "UserField3"}, {"3", "UserField4"}, {"4", "UserField5"},
    {"5", "UserField6"}, {"6", "UserField7"}, {"7", "UserField8"}, {"8", "UserField9"}, {"9", "UserField10"},
};

// A named view of one of the tables above; it owns nothing, and the static tables outlive it.
struct Group {
    const char *name;
    std::span<const MemberField> members;
};
// A DeviceFieldGroup keeps its group as a position in this table, so a changed order would make
// existing positions name other groups. The order also decides which group Member and SetMember
// search first.
const Group kGroups[] = {{"AssetStatic", kAssetStatic},
                         {"AssetDynamic", kAssetDynamic},
                         {"SysMgmt", kSysMgmt},
                         {"SheetData", kSheetData},
                         {"UData", kUData}};

// The result points into a static table and stays valid; it is nullptr when no entry matches,
// which each caller turns into its own error or an empty answer.
const MemberField *findMember(std::span<const MemberField> members, const QString &name) {
    for (const MemberField &m : members)
        if (detail::sameFoldedName(name, QLatin1String(m.member)))
            return &m;
    return nullptr;
}

// The property that holds a member without a column. sysDescription is the other
// name of SystemDescription.
QString propertyName(const MemberField &m) {
    return detail::foldName(QLatin1String(m.member)) == QLatin1String("sysdescription")
               ? QStringLiteral("SystemDescription")
               : QLatin1String(m.member);
}

// Sheets saved before the user's location had its field kept it as a named property.
const QString kFormerUserLocation = QStringLiteral("UserLocation");

// Tests the column, not the member's name, so WallJack of AssetDynamic and UserLocation of
// SheetData get the same treatment of the former property.
bool isWallJack(const MemberField &m) {
    return m.column && qstrcmp(m.column, "WallJack") == 0;
}

// A member without a column comes from its property. For the wall jack column the field wins when
// it holds text; when it is empty, a location kept in the former property is given instead,
// without moving it to the field.
QVariant readMember(const FrameworkDevice &d, const MemberField &m) {
    if (!m.column)
        return d.GetProperty(propertyName(m));
    QVariant value = d.Field(QLatin1String(m.column));
    if (isWallJack(m) && value.toString().isEmpty()) {
        const QString former = d.GetProperty(kFormerUserLocation);
        if (!former.isEmpty())
            return former;
    }
    return value;
}

// A property takes the value as text, while a column gets the Variant as it is.
void writeMember(FrameworkDevice &d, const MemberField &m, const QVariant &value) {
    if (!m.column)
        return d.SetProperty(propertyName(m), value.toString());
    d.SetField(QLatin1String(m.column), value);
    // Without this, a user who empties the location would see the former one again, since
    // readMember falls back to the property when the field is empty. The field is written first,
    // so an error raised there leaves the former location in place.
    if (isWallJack(m) && !d.GetProperty(kFormerUserLocation).isEmpty())
        d.SetProperty(kFormerUserLocation, QString()); // the field holds it from now on
}

} // namespace

QString DeviceFieldGroup::groupName() const {
    return QLatin1String(kGroups[m_group].name);
}

// The member is looked for in this group alone, so a name that belongs to another group raises the
// error. The group holds a plain pointer to its device, which must live as long as the group is
// used.
QVariant DeviceFieldGroup::value(const QString &member) const {
    const MemberField *m = findMember(kGroups[m_group].members, member);
    if (!m)
        raiseFramework(vb::Err::NoSuchMember,
                       QStringLiteral("%1 has no member <%2>.").arg(groupName(), member));
    return readMember(*m_device, *m);
}

void DeviceFieldGroup::setValue(const QString &member, const QVariant &value) {
    const MemberField *m = findMember(kGroups[m_group].members, member);
    if (!m)
        raiseFramework(vb::Err::NoSuchMember,
                       QStringLiteral("%1 has no member <%2>.").arg(groupName(), member));
    // The group keeps its device as const, so writing has to take the const off to reach SetField
    // and SetProperty.
    writeMember(const_cast<FrameworkDevice &>(*m_device), *m, value);
}

// Looks in the device's own table, then in the groups in their order, so a caller need not know
// which group holds a name. UData is left out because its members are bare digits: "3" is no
// member of a device, only of that group.
QVariant FrameworkDevice::Member(const QString &name) const {
    if (const MemberField *m = findMember(kDeviceMembers, name))
        return readMember(*this, *m);
    for (const Group &g : kGroups)
        if (const MemberField *m = findMember(g.members, name); m && g.members.data() != kUData)
            return readMember(*this, *m);
    raiseFramework(vb::Err::NoSuchMember, QStringLiteral("A device has no member <%1>.").arg(name));
}

// Follows the search order of Member, but answers with an empty text where Member raises an error.
// Description gives DeviceDescriptor; Tag, a property, gives an empty text. For UserLocation it
// gives WallJack, and a reader of that column does not get readMember's fallback to the former
// property.
QString deviceMemberColumn(const QString &name) {
    const MemberField *m = findMember(kDeviceMembers, name);
    for (const Group &g : kGroups)
        if (!m && g.members.data() != kUData)
            m = findMember(g.members, name);
    return m && m->column ? QString(QLatin1String(m->column)) : QString();
}

// Must search in the same order as Member, or a value could be written to one place and read from
// another.
void FrameworkDevice::SetMember(const QString &name, const QVariant &value) {
    if (const MemberField *m = findMember(kDeviceMembers, name))
        return writeMember(*this, *m, value);
    for (const Group &g : kGroups)
        if (const MemberField *m = findMember(g.members, name); m && g.members.data() != kUData)
            return writeMember(*this, *m, value);
    raiseFramework(vb::Err::NoSuchMember, QStringLiteral("A device has no member <%1>.").arg(name));
}

// Devices from database rows, and copies.

DevicePtr KFWDevices::CreateFromRowId(qint64 rowId) {
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    // The row is read and its parts are planned before Create below, so a row id the database
    // lacks raises its error before a device is added to the sheet.
    const QVariantMap row = catalogue->device(rowId);
    const detail::PartsPlan plan =
        detail::planParts(detail::describeRow(row), row.value(QStringLiteral("EmbeddedLinks")).toString(),
                          row.value(QStringLiteral("SlotsDescription")).toString(),
                          row.value(QStringLiteral("CardsInstalled")).toString(),
                          detail::wholeOr(row.value(QStringLiteral("FirstSlotNumber")), 1),
                          detail::wholeOr(row.value(QStringLiteral("FirstPortNumber")), 1));
    // The catalogue's fields that the sheet's device table holds, in one statement.
    QHash<QString, QVariant> byName; // the row's fields by folded name
    // Folding the names on both sides lets a column match when the two databases write it in
    // different case.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        byName.insert(detail::foldName(it.key()), it.value());
    QStringList columns;
    QVariantList values;
    for (const detail::DeviceColumn &c : detail::deviceColumns()) {
        const QString name = QLatin1String(c.name);
        // ChassisID is the new device's own key in the sheet, and the catalogue's value would
        // replace it. ExtraData and Deleted also keep what Create gave them.
        if (name == QLatin1String("ChassisID") || name == QLatin1String("ExtraData") ||
            name == QLatin1String("Deleted"))
            continue;
        // A sheet column that the catalogue row lacks is not named in the UPDATE and keeps its
        // value from Create.
        if (const auto it = byName.constFind(detail::foldName(name)); it != byName.constEnd()) {
            columns.append(name);
            values.append(*it);
        }
    }
    // Keeps the row id the device was made from, which the loop above leaves out as ChassisID.
    columns.append(QStringLiteral("TemplateChassisID"));
    values.append(rowId);
    const DevicePtr device = Create();
    detail::DeviceStore &s = store().devices();
    // Parameter 1 is the device's id in the WHERE clause, so the values start at 2: columns[0] is
    // set from ?2 and columns[1] from ?3. The binding below uses the same shift, and both lists
    // must stay in step.
    QStringList sets;
    for (qsizetype i = 0; i < columns.size(); ++i)
        sets.append(QStringLiteral("\"%1\" = ?%2").arg(columns[i]).arg(i + 2));
    dao::Statement q = s.sql(QStringLiteral("UPDATE chassisObjects SET %1 WHERE ChassisID = ?1")
                                 .arg(sets.join(QStringLiteral(", "))));
    q.bind(1, device->ID());
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bind(int(i + 2), detail::storedValue(values[i]));
    q.run();
    // Makes the slots and ports from the plan worked out above, now that the device has an id and
    // its fields are stored.
    detail::buildFromPlan(s, device->ID(), plan);
    return device;
}

// Relies on findDevice giving 0 for no match; any other value is taken as a row id and read again
// in full by CreateFromRowId.
DevicePtr KFWDevices::CreateFromPartNumber(const QString &manufacturerTag, const QString &partNumber) {
    const qint64 row = DeviceCatalogue::current()->findDevice(manufacturerTag, partNumber);
    if (!row)
        raiseFramework(
            vb::Err::InvalidCall,
            QStringLiteral("The device database has no device %1 %2.").arg(manufacturerTag, partNumber));
    return CreateFromRowId(row);
}

// The source may belong to another sheet. No picture map is passed, so the copy of such a device
// names no picture.
DevicePtr KFWDevices::CopyDevice(const DevicePtr &source) {
    return copyInto(store(), source);
}

// Copies in a fixed order: the record, its fields, its properties, then slots and last ports,
// because ports refer to the new slot keys. The fields, the properties and the lists of part keys
// are read from the source before the new record is made.
DevicePtr KFWDevices::copyInto(detail::SheetStore &target, const DevicePtr &source,
                               QHash<int, int> *pictureRows) {
    if (!source)
        raiseFramework(vb::Err::ObjectNotSet, QStringLiteral("No device was given to copy."));
    detail::SheetStore &from = source->store();
    detail::DeviceStore &fromParts = from.devices();
    const QList<qint64> ports = fromParts.portsOf(source->ID());
    const QList<qint64> slotKeys = fromParts.slotsOf(source->ID());
    const QHash<QString, QString> properties = from.readAllProperties(source->table(), source->ID()).toHash();
    QVariantList values;
    const QStringList names = FrameworkDevice::fieldNames();
    for (const QString &name : names)
        values.append(source->Field(name));
    // Its picture's index names a row of the source sheet's picture table, which another
    // sheet lacks: the row comes along, or the copy names none until it is given a picture.
    const qsizetype icon = names.indexOf(QStringLiteral("DisplayIcon"));
    // Within one sheet the index stays as it is, since both devices name the same table row.
    // Across sheets, an index above 0 is replaced by the one copyPictureRow gives, or by 0 when
    // the caller passed no map.
    if (&from != &target && icon >= 0 && values[icon].toLongLong() > 0)
        values[icon] =
            pictureRows ? detail::copyPictureRow(from, target, values[icon].toInt(), *pictureRows) : 0;

    const DevicePtr device =
        std::static_pointer_cast<FrameworkDevice>(target.createRecord(target.table(RecordKind::Device)));
    // The copy keeps its own key and its own ExtraData and Deleted values. A field without a valid
    // value is not written, so it stays as createRecord left it.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] != QLatin1String("ChassisID") && names[i] != QLatin1String("ExtraData") &&
            names[i] != QLatin1String("Deleted") && values[i].isValid())
            device->SetField(names[i], values[i]);
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        device->SetProperty(it.key(), it.value());
    detail::DeviceStore &s = target.devices();
    // Source slot keys to the copy's keys. If slots 7 (parent 0) and 9 (parent 7) become 21 and
    // 22, the parent of 22 is looked up as 21.
    QHash<qint64, qint64> slotMap;
    for (qint64 id : slotKeys) { // parents come before their daughter-card slots
        SlotRow r = fromParts.slot(id);
        r.device = device->ID();
        // A key not in the map gives 0, so a slot without a parent stays without one. A daughter
        // slot handled before its parent would get 0 too, which is why the order of the list
        // matters.
        r.parent = slotMap.value(r.parent);
        slotMap.insert(id, s.addSlot(r));
    }
    for (qint64 id : ports) {
        PortRow r = fromParts.port(id);
        r.device = device->ID();
        // Moves the port to the copied slot by the same map; a port with slot 0 keeps 0.
        r.slot = slotMap.value(r.slot);
        // The media end on the source's ports, so the copied ports start unconnected at both ends.
        r.media = r.media2 = 0;
        const qint64 copy = s.addPort(r);
        // The texts are set through the new port's object, which needs the key that addPort
        // returned.
        for (auto it = r.texts.constBegin(); it != r.texts.constEnd(); ++it)
            s.portObject(copy)->setText(it.key(), it.value());
    }
    return device;
}

// Goes through the combined devices that have this device in their list 1, the device list, and
// gives the first one that is still live. Owners without a live record are passed over, and
// nullptr means the device is in no live one.
AggregatePtr FrameworkDevice::InAggregate() const {
    detail::SheetStore &sheet = store();
    for (qint64 owner : sheet.devices().ownersOf(QLatin1String(detail::kAggregateTable), 1, ID()))
        if (RecordPtr r = sheet.liveRecord(sheet.table(RecordKind::Aggregate), owner))
            return std::static_pointer_cast<FrameworkAggregate>(r);
    return nullptr;
}

} // namespace kvf
