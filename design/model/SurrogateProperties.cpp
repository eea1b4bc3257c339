// SurrogateProperties.cpp - the device property table of the surrogates and the
// conversions between its types and what the framework stores.
#include "design/model/SurrogateProperties.h"

#include "design/model/DeviceDescriptions.h"
#include "design/model/ModelContext.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <string>

namespace kvdesign {

namespace {

using T = PropertyType;
using G = PropertyGroup;
using N = Neutral;

// Short names that keep the table rows on one line. GL is 1 | 2 = 3, a property with both get and
// let; a row with L alone can be written but offers no get. readDeviceProperty and
// writeDeviceProperty do not test these flags, so a caller has to check them with has() first.
constexpr unsigned GL = DeviceGet | DeviceLet;
constexpr unsigned L = DeviceLet;
constexpr unsigned G_ = DeviceGet;

// In the order of the device surrogate's members. AG: a combined device keeps it itself;
// AL: a combined device lets it be written.
constexpr unsigned AG = OnAggregate;
constexpr unsigned AL = AggregateLet;

// Name and member are separate columns because they can differ: UserNotes is kept as Tag, and
// SysMgmtSystemOID as SystemOID in its group. Order matters where a search stops at the first
// match, as in findSurrogateProperty and storedLetValue. The two Composed rows have no stored
// member behind them, so they carry G_ alone.
constexpr SurrogateProperty kProperties[] = {
    {"ManufacturerTag", T::Text, G::Device, "ManufacturerTag", nullptr, N::NotAvailable, GL},
    {"Manufacturer", T::Text, G::Device, "Manufacturer", nullptr, N::NotAvailable, GL},
    {"partNumber", T::Text, G::Device, "partNumber", nullptr, N::NotAvailable, GL},
    {"BlackBox", T::Boolean, G::Device, "BlackBox", nullptr, N::False, GL},
    {"slotsDescription", T::Text, G::Device, "slotsDescription", nullptr, N::Empty, L},
    {"embeddedLinks", T::Text, G::Device, "embeddedLinks", nullptr, N::Empty, L},
    {"EmbeddedLinkConfig", T::Text, G::Device, "EmbeddedLinkConfig", nullptr, N::Empty, L},
    {"CardsInstalled", T::Text, G::Device, "CardsInstalled", nullptr, N::Empty, L},
    {"DaughterCardBus", T::Text, G::Device, "DaughterCardBus", nullptr, N::Empty, L},
    {"DaughterCardConfig", T::Text, G::Device, "DaughterCardConfig", nullptr, N::Empty, L},
    {"GreyPortDef", T::Text, G::Device, "GreyPortDef", nullptr, N::Empty, L},
    {"CardPortAddress", T::Text, G::Device, "CardPortAddress", nullptr, N::Empty, L},
    {"InheritanceOverrides", T::Text, G::Device, "InheritanceOverrides", nullptr, N::Empty, L},
    {"FirstPortNumber", T::Long, G::Device, "FirstPortNumber", nullptr, N::Zero, L},
    {"FirstSlotNumber", T::Long, G::Device, "FirstSlotNumber", nullptr, N::Zero, L},
    {"SuggestedAccessories", T::Text, G::AssetStatic, "SuggestedAccessories", nullptr, N::Empty, GL},
    {"AltMfgTag", T::Text, G::Device, "AlternateManufacturerTag", "ManufacturerTag", N::Empty, GL},
    {"AltPartNum", T::Text, G::Device, "AlternatePartNumber", "partNumber", N::Empty, GL},
    {"NickName", T::Text, G::Device, "NickName", nullptr, N::NotAvailable, GL},
    {"DeviceName", T::Text, G::Device, "DeviceName", nullptr, N::NotAvailable, GL},
    {"DeviceCategory", T::Text, G::Device, "DeviceCategory", nullptr, N::NotAvailable, GL},
    {"Description", T::Text, G::Device, "Description", nullptr, N::NotAvailable, GL},
    {"deviceIdentifier", T::Text, G::Device, "deviceIdentifier", nullptr, N::NotAvailable,
     GL | AG | AL | RefreshesLabels},
    {"AlternateIdentifier", T::Text, G::Device, "AlternateIdentifier", nullptr, N::NotAvailable, GL | AL},
    {"UserNotes", T::Text, G::Device, "Tag", nullptr, N::NotAvailable, GL},
    {"PictureFrontName", T::Text, G::Device, "PictureFrontName", nullptr, N::Empty, GL},
    {"MapLocation", T::Text, G::SheetData, "MapLocation", nullptr, N::Empty, GL | AG | AL},
    {"BelongsTo", T::Text, G::Device, "BelongsTo", nullptr, N::Empty, GL},
    {"DateRevision", T::Date, G::AssetStatic, "DateRevision", nullptr, N::Now, GL},
    {"Height", T::Text, G::AssetStatic, "Height", nullptr, N::Empty, GL},
    {"Width", T::Text, G::AssetStatic, "Width", nullptr, N::Empty, GL},
    {"Depth", T::Text, G::AssetStatic, "Depth", nullptr, N::Empty, GL},
    {"Weight", T::Text, G::AssetStatic, "Weight", nullptr, N::Empty, GL},
    {"SpecNotes", T::Text, G::AssetStatic, "SpecNotes", nullptr, N::Empty, GL},
    {"PowerDescription", T::Text, G::Composed, "PowerDescription", nullptr, N::Empty, G_},
    {"PowerSupplies", T::Text, G::AssetStatic, "PowerSupplies", nullptr, N::Empty, GL | AL},
    {"PowerBusDescription", T::Text, G::AssetStatic, "PowerBusDescription", nullptr, N::Empty, GL | AL},
    {"Receptacle", T::Text, G::AssetStatic, "Receptacle", nullptr, N::Empty, GL | AL},
    {"ACPowerInput", T::NumberText, G::AssetStatic, "ACPowerInput", nullptr, N::Empty, GL | AL},
    {"DCPowerInput", T::NumberText, G::AssetStatic, "DCPowerInput", nullptr, N::Empty, GL | AL},
    {"RedundantPS", T::Boolean, G::AssetStatic, "RedundantPS", nullptr, N::False, GL | AL},
    {"PowerLoadSharing", T::Boolean, G::AssetStatic, "PowerLoadSharing", nullptr, N::False, GL | AL},
    {"BatteryBackup", T::Boolean, G::AssetStatic, "BatteryBackup", nullptr, N::False, GL | AL},
    {"HotSwapPower", T::Boolean, G::AssetStatic, "HotSwapPower", nullptr, N::False, GL | AL},
    {"HotSwapComponents", T::Boolean, G::AssetStatic, "HotSwapComponents", nullptr, N::False, GL | AL},
    {"RAMax", T::NumberText, G::AssetStatic, "RAMax", nullptr, N::Empty, GL},
    {"RAMInstalled", T::NumberText, G::AssetDynamic, "RAMInstalled", nullptr, N::Empty, GL},
    {"EnviroDescription", T::Text, G::Composed, "EnviroDescription", nullptr, N::Empty, G_},
    {"MaxAltitude", T::NumberText, G::AssetStatic, "MaxAltitude", nullptr, N::Empty, GL | AL},
    {"MinOpTemp", T::NumberText, G::AssetStatic, "MinOpTemp", nullptr, N::Empty, GL | AL},
    {"MaxOpTemp", T::NumberText, G::AssetStatic, "MaxOpTemp", nullptr, N::Empty, GL | AL},
    {"MaxOpHumidity", T::NumberText, G::AssetStatic, "MaxOpHumidity", nullptr, N::Empty, GL | AL},
    {"BtuConsumption", T::NumberText, G::AssetStatic, "BtuConsumption", nullptr, N::Empty, GL | AL},
    {"FlashEprom", T::Boolean, G::AssetStatic, "FlashEprom", nullptr, N::False, GL},
    {"LocalConsoleManagement", T::Boolean, G::AssetStatic, "LocalConsoleManagement", nullptr, N::False, GL},
    {"PeripheralNotes", T::Text, G::AssetDynamic, "PeripheralNotes", nullptr, N::Empty, GL},
    {"OperatingSystem", T::Text, G::AssetDynamic, "OperatingSystem", nullptr, N::Empty, GL},
    {"Applications", T::Text, G::AssetDynamic, "Applications", nullptr, N::Empty, GL | AL},
    {"SerialNumber", T::Text, G::AssetDynamic, "SerialNumber", nullptr, N::Empty, GL | AL},
    {"PlacePurchased", T::Text, G::AssetDynamic, "PlacePurchased", nullptr, N::Empty, GL},
    {"Price", T::Double, G::AssetDynamic, "Price", nullptr, N::Zero, GL | AL},
    {"UserLocation", T::Text, G::SheetData, "UserLocation", nullptr, N::Empty, GL | AG | AL},
    {"Processor", T::Text, G::AssetDynamic, "Processor", nullptr, N::Empty, GL | AL},
    {"ProcessorClock", T::NumberText, G::AssetDynamic, "ProcessorClock", nullptr, N::Empty, GL | AL},
    {"DiskType", T::Text, G::AssetDynamic, "DiskType", nullptr, N::Empty, GL | AL},
    {"DiskSize", T::NumberText, G::AssetDynamic, "DiskSize", nullptr, N::Empty, GL | AL},
    {"TelnetAccess", T::Boolean, G::AssetDynamic, "TelnetAccess", nullptr, N::False, GL},
    {"Firmware", T::Text, G::AssetDynamic, "Firmware", nullptr, N::Empty, GL},
    {"InternalReqNum", T::Text, G::AssetDynamic, "InternalReqNum", nullptr, N::Empty, GL},
    {"PurchaseOrderNum", T::Text, G::AssetDynamic, "PurchaseOrderNum", nullptr, N::Empty, GL},
    {"DatePurchased", T::Date, G::AssetDynamic, "DatePurchased", nullptr, N::Now, GL},
    {"InstallationDate", T::Date, G::AssetDynamic, "InstallationDate", nullptr, N::Now, GL},
    {"WarrantyStartDate", T::Date, G::AssetDynamic, "WarrantyStartDate", nullptr, N::Now, GL},
    {"WarrantyDuration", T::Long, G::AssetDynamic, "WarrantyDuration", nullptr, N::Zero, GL},
    {"AssetTag", T::Text, G::AssetDynamic, "AssetTag", nullptr, N::Empty, GL | AL},
    {"CostCenter", T::Text, G::AssetDynamic, "CostCenter", nullptr, N::Empty, GL | AL},
    {"SysMgmtSystemOID", T::Text, G::SysMgmt, "SystemOID", nullptr, N::Empty, GL},
    {"SysMgmtSystemDescription", T::Text, G::SysMgmt, "SystemDescription", nullptr, N::Empty, GL},
    {"SysMgmtSystemLocation", T::Text, G::SysMgmt, "SystemLocation", nullptr, N::Empty, GL},
    {"SysMgmtSystemContact", T::Text, G::SysMgmt, "SystemContact", nullptr, N::Empty, GL},
    {"SysMgmtSystemServices", T::Text, G::SysMgmt, "SystemServices", nullptr, N::Empty, GL},
};

// A stored date: an OLE day number, or a text that holds one or an ISO date.
QDateTime storedDate(const QVariant &stored) {
    // A real date is returned as it is, before the number and text readings below are tried on it.
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    bool ok = false;
    // The number is tried before the ISO form: "36526.5" reads as noon on 1 January 2000, while
    // "2000-01-01" is no number and goes on to the ISO parse. The finite test keeps a text such as
    // "inf" or "nan", which also converts to a double, away from FromOleDate.
    const double day = stored.toDouble(&ok);
    if (ok && std::isfinite(day))
        return vb::FromOleDate(day);
    const QDateTime iso = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
    // A read does not raise for an unreadable date: an empty, missing or malformed value becomes
    // day 0, which is 30 December 1899. letValue is stricter and raises for what it cannot read.
    return iso.isValid() ? iso : vb::FromOleDate(0);
}

// What a stored value reads as, of the property's type. Values the framework never
// stored read as 0, False and "" as the framework's own members would give them; a named
// property never written reads as an empty text.
QVariant fromStored(PropertyType type, const QVariant &stored) {
    // An invalid variant, a null and an empty text count alike as never stored, so the number and
    // Boolean conversions below do not get to see them.
    const bool unset = !stored.isValid() || stored.isNull() ||
                       (stored.typeId() == QMetaType::QString && stored.toString().isEmpty());
    switch (type) {
    case T::Text:
        return unset ? QString() : vb::CStr(stored);
    case T::Boolean:
        return unset ? false : vb::CBool(stored);
    case T::Long:
        // The zero is typed as vb::Long so that an unset value comes back as the same type as a
        // converted one.
        return unset ? vb::Long(0) : vb::CLng(stored);
    case T::Double:
        return unset ? 0.0 : vb::CDbl(stored);
    case T::Date:
        // Dates pass by the unset test, since storedDate has its own answer for a value that is
        // missing.
        return storedDate(stored);
    case T::NumberText:
        // The store holds a double, but callers get text. An unset value gives the text of 0.0, so
        // it cannot be told from a stored zero here.
        return vb::NumberText(unset ? 0.0 : vb::CDbl(stored));
    }
    return {};
}

} // namespace

QVariant storedMember(const kvf::FrameworkDevice &device, PropertyGroup group, const QString &member) {
    // Device members are read on the device itself, the others from the list of their group, so
    // the same member name may stand in two groups without clashing.
    switch (group) {
    case G::Device:
        return device.Member(member);
    case G::AssetStatic:
        return device.AssetStatic().value(member);
    case G::AssetDynamic:
        return device.AssetDynamic().value(member);
    case G::SysMgmt:
        return device.SysMgmt().value(member);
    case G::SheetData:
        return device.SheetData().value(member);
    // Composed texts are worked out on each read and have no store. Asking for one gives an
    // invalid variant here, while setStoredMember raises.
    case G::Composed:
        break;
    }
    return {};
}

void setStoredMember(kvf::FrameworkDevice &device, PropertyGroup group, const QString &member,
                     const QVariant &value) {
    // Each case with a store returns straight from its write, so the raise after the switch is met
    // only by Composed. A new group needs a case here and in storedMember.
    switch (group) {
    case G::Device:
        return device.SetMember(member, value);
    case G::AssetStatic:
        return device.AssetStatic().setValue(member, value);
    case G::AssetDynamic:
        return device.AssetDynamic().setValue(member, value);
    case G::SysMgmt:
        return device.SysMgmt().setValue(member, value);
    case G::SheetData:
        return device.SheetData().setValue(member, value);
    case G::Composed:
        break;
    }
    vb::raise(vb::Err::NoSuchMember);
}

// The table is constant and lives as long as the program, so the span and the pointers into it
// stay valid.
std::span<const SurrogateProperty> surrogateProperties() {
    return kProperties;
}

// Gives the row itself, or null for an unknown name, which callers have to test. The name is the
// surrogate's, not the framework member's: "UserNotes" is found, "Tag" is not.
const SurrogateProperty *findSurrogateProperty(const QString &name) {
    // Names equal without regard to case are as long: the others are passed over without
    // a comparison, for a label reads its fields by name for every device drawn.
    static constexpr auto lengths = [] {
        // Filled at compile time in table order, so lengths[i] belongs to kProperties[i]. Its size
        // follows the table, and a new row needs no change here.
        std::array<qsizetype, std::size(kProperties)> lengths{};
        for (size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = qsizetype(std::char_traits<char>::length(kProperties[i].name));
        return lengths;
    }();
    // For "height", 6 characters long, "ManufacturerTag" is passed over on length alone, "Height"
    // compares equal, and the loop ends before it reaches "Weight".
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] == name.size() &&
            name.compare(QLatin1StringView(kProperties[i].name, lengths[i]), Qt::CaseInsensitive) == 0)
            return &kProperties[i];
    return nullptr;
}

QVariant neutralValue(const SurrogateProperty &property, const ModelContext &context) {
    switch (property.neutral) {
    case N::NotAvailable:
        return context.strNotAvailable;
    case N::Empty:
        return QString();
    case N::False:
        return false;
    case N::Zero:
        // The zero takes the type a real read would give: a double for Price, a vb::Long for a row
        // such as WarrantyDuration.
        return property.type == T::Double ? QVariant(0.0) : QVariant(vb::Long(0));
    case N::Now:
        // Taken at the time of the call, so two gets in a row may give different values.
        return QDateTime::currentDateTime();
    }
    return {};
}

QVariant readDeviceProperty(const SurrogateProperty &property, const kvf::FrameworkDevice &device) {
    // Composed rows leave here, before the member lookup, which would find nothing for them.
    if (property.group == G::Composed) {
        // Gives the description functions the stored AssetStatic value for a member name, with no
        // conversion. It holds the device by reference and is used only within this call.
        const auto assetStatic = [&device](const char *member) {
            return device.AssetStatic().value(QLatin1String(member));
        };
        // Only PowerDescription is tested by name, and any other Composed row is answered with
        // EnviroDescription. A third composed text needs its own branch here.
        return QLatin1String(property.name) == QLatin1String("PowerDescription")
                   ? PowerDescription(assetStatic)
                   : EnviroDescription(assetStatic);
    }
    QVariant value =
        fromStored(property.type, storedMember(device, property.group, QLatin1String(property.member)));
    // The emptiness test is made on the converted value. An AltPartNum with nothing in
    // AlternatePartNumber therefore reads as the device's partNumber. The fallback is looked up in
    // the property's own group, and only for reading: a write goes to member alone.
    if (property.fallback && value.toString().isEmpty())
        value =
            fromStored(property.type, storedMember(device, property.group, QLatin1String(property.fallback)));
    return value;
}

QVariant letValue(const SurrogateProperty &property, const QVariant &value) {
    switch (property.type) {
    case T::Text:
        return vb::CStr(value);
    case T::Boolean:
        return vb::CBool(value);
    case T::Long:
        return vb::CLng(value);
    case T::Double: {
        // Infinity and NaN are refused here as an overflow, so a non-finite number cannot reach
        // the store through a let.
        const double d = vb::CDbl(value);
        if (!std::isfinite(d))
            vb::raise(vb::Err::Overflow);
        return d;
    }
    case T::Date: {
        // Starts out invalid and stays so when no branch fits or a parse fails, which lets the one
        // test below reject these cases together. A text is read as ISO only: the number 36526 is
        // taken as a day number, but the text "36526" is a type mismatch.
        QDateTime when;
        if (value.typeId() == QMetaType::QDateTime)
            when = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            when = value.toDate().startOfDay();
        else if (value.typeId() == QMetaType::QString)
            when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        else if (vb::IsNumeric(value) && std::isfinite(vb::CDbl(value)))
            when = vb::FromOleDate(vb::CDbl(value));
        if (!when.isValid())
            vb::raise(vb::Err::TypeMismatch);
        return when;
    }
    // The value becomes text first because Val reads only a leading number: "40.5 V" is stored as
    // the double 40.5, and fromStored turns that into text again on a get.
    case T::NumberText:
        return vb::Val(vb::CStr(value)); // "40.5" is 40.5, "abc" 0, "1e999" an overflow
    }
    return {};
}

void writeDeviceProperty(const SurrogateProperty &property, kvf::FrameworkDevice &device,
                         const QVariant &value) {
    // Refused before the conversion, so a composed property gives this error whatever the value
    // is.
    if (property.group == G::Composed)
        vb::raise(vb::Err::NoSuchMember);
    // letValue runs before the store is touched, so a value that does not convert raises and
    // leaves the device as it was.
    setStoredMember(device, property.group, QLatin1String(property.member), letValue(property, value));
}

QVariant storedLetValue(std::optional<PropertyGroup> group, const QString &member, const QVariant &value) {
    // Searches by framework member, not by surrogate name, so findSurrogateProperty would not do:
    // "SystemOID" has to match the row named SysMgmtSystemOID.
    for (const SurrogateProperty &p : kProperties) {
        // Without a group the group test drops out, and the first row in table order with that
        // member decides. Composed rows are skipped because nothing is stored under their names.
        if (p.group == G::Composed || (group && p.group != *group) ||
            member.compare(QLatin1String(p.member), Qt::CaseInsensitive) != 0)
            continue;
        // The search ends at this row, and the value goes back unconverted; for a NumberText
        // member this means that Val is not applied here.
        if (p.type == T::Text || p.type == T::NumberText)
            break;
        // Boolean, Long, Double and Date are left: "abc" for DatePurchased raises a type mismatch
        // here, before the caller has anything to write.
        return letValue(p, value);
    }
    // Reached by a member that has no row as well as by the break above; neither case raises.
    return value;
}

} // namespace kvdesign
