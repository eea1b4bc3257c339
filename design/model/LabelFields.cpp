// LabelFields.cpp - the label fields: names, and values by owner kind.
#include "design/model/LabelFields.h"

#include "design/model/ItemParent.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign::labelfields {

namespace {

// How a device field is read from its surrogate.
enum class Read {
    Member,       // the surrogate's member of that name
    UserData,     // UserData(arg)
    FirstAddress, // FirstAddress(arg)
    PortCount,    // PortCount(arg)
    SlotCount,
    Location,    // MapLocation and UserLocation
    Unsupported, // no longer kept: empty, logged
    Empty,       // free text
    None,        // not a device field
};

// One row of the item table. The row's position is its field number, so it holds none itself.
// member is set only for Read::Member rows and arg only for UserData, FirstAddress and PortCount
// rows.
struct Field {
    const char *name; // the built-in English name (text 560 + n)
    Read read;
    const char *member = nullptr;
    vb::Integer arg = 0;
};

// Indexed by field number, so a row moved or inserted would rename and misread the fields after
// it. Row 42 stays as a placeholder for that reason. Rows 56 to 58 have names here but Read::None,
// since collections and offpages read them in their own functions below.
const Field kItemFields[] = {
    {"Device Identifier", Read::Member, "deviceIdentifier"},
    {"Product Name", Read::Member, "DeviceName"},
    {"Manufacturer Name (Long)", Read::Member, "Manufacturer"},
    {"Part Number", Read::Member, "partNumber"},
    {"Location", Read::Location},
    {"First IP Address", Read::FirstAddress, nullptr, 1},
    {"Device Category", Read::Member, "DeviceCategory"},
    {"Cost Center", Read::Member, "CostCenter"},
    {"Asset Tag", Read::Member, "AssetTag"},
    {"Serial Number", Read::Member, "SerialNumber"},
    {"Price", Read::Member, "Price"},
    {"User Field 1", Read::UserData, nullptr, 1},
    {"User Field 2", Read::UserData, nullptr, 2},
    {"User Field 3", Read::UserData, nullptr, 3},
    {"User Field 4", Read::UserData, nullptr, 4},
    {"User Field 5", Read::UserData, nullptr, 5},
    {"User Field 6", Read::UserData, nullptr, 6},
    {"User Field 7", Read::UserData, nullptr, 7},
    {"User Field 8", Read::UserData, nullptr, 8},
    {"User Field 9", Read::UserData, nullptr, 9},
    {"User Field 10", Read::UserData, nullptr, 10},
    {"Alternate Identifier", Read::Member, "AlternateIdentifier"},
    {"First IPX Address", Read::FirstAddress, nullptr, 2},
    {"Alternate Part Number", Read::Member, "AltPartNum"},
    {"Alternate Manufacturer Name", Read::Member, "AltMfgTag"},
    {"Manufacturer Name (Short)", Read::Member, "ManufacturerTag"},
    {"Total Port Count", Read::PortCount, nullptr, 6},
    {"Available Port Count", Read::PortCount, nullptr, 32},
    {"Used Port Count", Read::PortCount, nullptr, 16},
    {"Total Slot Count", Read::SlotCount},
    {"Available Slot Count", Read::Unsupported},
    {"Used Slot Count", Read::Unsupported},
    {"First MAC Address", Read::FirstAddress, nullptr, 3},
    {"First IP Subnet Mask", Read::FirstAddress, nullptr, 4},
    {"Date Purchased", Read::Member, "DatePurchased"},
    {"Weight", Read::Member, "Weight"},
    {"Firmware", Read::Member, "Firmware"},
    {"Operating System", Read::Member, "OperatingSystem"},
    {"RAM Installed", Read::Member, "RAMInstalled"},
    {"Disk Type", Read::Member, "DiskType"},
    {"Device Specifications", Read::Member, "SpecNotes"},
    {"Environmental Information", Read::Member, "EnviroDescription"},
    {nullptr, Read::None}, // 42
    {"Description", Read::Member, "Description"},
    {"User Notes", Read::Member, "UserNotes"},
    {"Width", Read::Member, "Width"},
    {"Depth", Read::Member, "Depth"},
    {"Date Installed", Read::Member, "InstallationDate"},
    {"Purchase Order Number", Read::Member, "PurchaseOrderNum"},
    {"Height", Read::Member, "Height"},
    {"RAM Maximum", Read::Member, "RAMax"},
    {"Disk Size", Read::Member, "DiskSize"},
    {"Power Information", Read::Member, "PowerDescription"},
    {"Applications", Read::Member, "Applications"},
    {"Product Short Name", Read::Member, "NickName"},
    {"Freeform Text", Read::Empty},
    {"Collection Identifier", Read::None},
    {"Collection Type", Read::None},
    {"Sheet Identifier", Read::None},
};
// Rows 0 to 58: a field number from 0 to below kFirstMedia is then a valid index. This checks the
// count, not the order.
static_assert(std::size(kItemFields) == kFirstMedia);

// Fields 59 to 67: their text numbers and built-in names.
const struct {
    // The text numbers follow no sequence, so each row carries its own, unlike the item fields
    // with their 560 + n.
    int text;
    const char *name;
} kMediaNames[] = {{3670, "Name"},
                   {3669, "Type"},
                   {3673, "Length"},
                   {3674, "Internal Circuit ID"},
                   {3675, "External Circuit ID"},
                   {3676, "Local Exchange Carrier"},
                   {2371, "Inter-Exchange Carrier"},
                   {3685, "Logical Protocol"},
                   {3684, "Physical Protocol"}};
// 67 - 59 + 1 = 9 rows, so field - kFirstMedia stays inside the table.
static_assert(std::size(kMediaNames) == kLastMedia - kFirstMedia + 1);

// Holds each of the fields 0 to 54 once, except 42. Free text and the collection, sheet and media
// fields are left out. A new device field appears in the lists only when its number is added here.
const vb::Integer kDeviceListOrder[] = {0,  21, 6,  1,  54, 3,  23, 2,  25, 24, 4,  5,  22, 32,
                                        33, 7,  8,  9,  10, 26, 27, 28, 29, 30, 31, 34, 47, 48,
                                        49, 45, 46, 35, 36, 37, 38, 50, 39, 51, 40, 41, 52, 53,
                                        43, 44, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The member as text, so that it can be compared with a table text and joined.
QString member(const ItemActual &surrogate, const char *name) {
    return vb::CStr(surrogate.Member(QLatin1String(name)));
}

// The fields a device and a combined device compute alike from their own members.
template <class Surrogate> QVariant computed(const Field &f, const Surrogate &s) {
    // deviceValue deals with the other kinds first, so the default case is reached for SlotCount
    // alone. A kind added to Read needs a case here or there, or it would read the slot count.
    switch (f.read) {
    case Read::UserData:
        return s.UserData(f.arg);
    case Read::FirstAddress:
        return s.FirstAddress(f.arg);
    case Read::PortCount:
        return s.PortCount(f.arg);
    default:
        return s.SlotCount();
    }
}

} // namespace

std::optional<QString> name(vb::Integer field) {
    // Field 5, for example, asks for text 565 with "First IP Address" as the fallback. The null
    // name of row 42 fails this test and, being below kFirstMedia, the next one too.
    if (field >= 0 && field < kFirstMedia && kItemFields[field].name)
        return kv::LoadResText(560 + field, QLatin1String(kItemFields[field].name));
    if (field >= kFirstMedia && field <= kLastMedia) {
        // Field 61 is row 2: text 3673, "Length".
        const auto &m = kMediaNames[field - kFirstMedia];
        return kv::LoadResText(m.text, QLatin1String(m.name));
    }
    return std::nullopt;
}

// Settles the special numbers first, then the kinds that every ItemActual can answer through
// Member, and last those that need the concrete surrogate class.
QVariant deviceValue(vb::Integer field, const ItemActual &surrogate) {
    // -1 gives an empty text without a log line. It has to be tested before the table lookup,
    // where it would count as an invalid index.
    if (field == -1)
        return QString();
    // Null for negative numbers and for the media fields, which have no row in this table.
    const Field *f = field >= 0 && field < kFirstMedia ? &kItemFields[field] : nullptr;
    // Tested before Read::None, because row 42 is of that kind as well and would answer the error
    // text instead of raising.
    if (field == kNoField) {
        kv::LogMessage(QStringLiteral("unexpected value for field value"));
        vb::raise(vb::Err::InvalidCall);
    }
    if (!f || f->read == Read::None) {
        kv::LogMessage(QStringLiteral("DvcFieldValue called with invalid index: ") + QString::number(field));
        return kv::GetResString(2124);
    }
    switch (f->read) {
    case Read::Member:
        return surrogate.Member(QLatin1String(f->member));
    case Read::Location: {
        const QString map = member(surrogate, "MapLocation");
        const QString user = member(surrogate, "UserLocation");
        // A map location equal to text 2625 counts as none, so only the user's location is shown.
        if (map == kv::GetResString(2625))
            return user;
        // Trimming drops the joining space when one part is empty: "Hall" and "" give "Hall".
        return (map + u' ' + user).trimmed();
    }
    case Read::Unsupported:
        kv::LogMessage(QStringLiteral("field is no longer supported... bad idea"));
        return QString();
    case Read::Empty:
        return QString();
    default:
        break;
    }
    // The computed fields are read from the concrete class, and the two surrogate classes share
    // the template rather than a call through ItemActual. The pointer casts give null for the
    // wrong class, so the next one can be tried.
    if (const auto *device = dynamic_cast<const cSurrogateDevice *>(&surrogate))
        return computed(*f, *device);
    if (const auto *aggregate = dynamic_cast<const cSurrogateAggie *>(&surrogate))
        return computed(*f, *aggregate);
    // Reached only for a computed field on another kind of item; its Member fields would have been
    // answered above.
    vb::raise(vb::Err::NoSuchMember, QStringLiteral("The item is no device."));
}

// Field numbers mean the same as in the item table, but only these few are answered. Free text is
// empty without a log line.
QVariant collectionValue(vb::Integer field, const ItemActual &surrogate) {
    switch (field) {
    // Reads the same member as field 0 does on a device; likewise 57 reads that of field 6.
    case 56:
        return surrogate.Member(QStringLiteral("deviceIdentifier"));
    case 57:
        return surrogate.Member(QStringLiteral("DeviceCategory"));
    case 4: {
        const QString map = member(surrogate, "MapLocation");
        // Unlike on a device, the user's location is not put in its place or added to it.
        return map == kv::GetResString(2625) ? QString() : map;
    }
    case kFreeText:
        return QString();
    default:
        kv::LogMessage(QStringLiteral("Collection FieldValue called with invalid index: ") +
                       QString::number(field));
        return {};
    }
}

QVariant offpageValue(vb::Integer field, const ItemActual &surrogate) {
    if (field == kSheetIdentifier) {
        // An item of another class and an offpage without an associated sheet both give an empty
        // text, with no log line.
        const auto *offpage = dynamic_cast<const cOffpage *>(&surrogate);
        return offpage && offpage->AssociatedSheet ? offpage->AssociatedSheet->Title() : QString();
    }
    if (field != kFreeText)
        kv::LogMessage(QStringLiteral("Offpage FieldValue called with invalid index: ") +
                       QString::number(field));
    return {};
}

QVariant mediaValue(vb::Integer field, const kvf::FrameworkMedia *media) {
    // The range is tested before the media, so free text on a segment without media stays
    // unlogged.
    if (field < kFirstMedia || field > kLastMedia) {
        if (field != kFreeText)
            kv::LogMessage(QStringLiteral("Media FieldValue called with invalid index: ") +
                           QString::number(field));
        return {};
    }
    if (!media) {
        kv::LogMessage(QStringLiteral("Media FieldValue: the segment has no media."));
        return {};
    }
    switch (field) {
    case 59:
        return media->Caption();
    case 60:
        return media->MediaTypeString();
    case 61:
        // The length is asked for in the units the media itself holds.
        return media->GetMediaLengthString(media->MediaUnits());
    case 62:
        return media->CircutIDInternal();
    case 63:
        return media->CircutIDExternal();
    case 64:
        return media->Text(QStringLiteral("LEC"));
    case 65:
        return media->Text(QStringLiteral("IEC"));
    // The range test above leaves only 66 and 67 for this case. Both protocols come from the port
    // at Connector1; the other end is not asked, and without that port the value is empty.
    default: {
        const kvf::PortPtr port = media->Connector1();
        if (!port)
            return QString();
        return field == 66 ? port->LogicalProtocol() : port->PhysicalProtocol();
    }
    }
}

std::span<const vb::Integer> deviceListOrder() {
    // The span points at a static array, so callers may keep it.
    return kDeviceListOrder;
}

} // namespace kvdesign::labelfields
