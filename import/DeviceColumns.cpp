/*
 * Holds one constant table that is indexed directly by column number, so an entry's place in the
 * list is its column and moving one renumbers all that follow. The fill goes with the kind:
 * Catalogue entries are written always, Property entries that have a catalogue field only while
 * unmapped, and the rest never. Title numbers do not run with the columns; column 12 has 1083 and
 * column 13 has 1080. The last entry with a value check is column 35, a bound that
 * DeviceGrid::CheckDeviceValue repeats as a number, so a check added further down needs that bound
 * raised too.
 */
#include "import/DeviceColumns.h"

namespace kvimport {

namespace {

using K = ColumnKind;
using F = CatalogueFill;
using V = CatalogueValue;
using C = ValueCheck;

// The property row that fills each property column is the property grid's (PropertyMapping).
constexpr DeviceColumn kColumns[kDeviceColumns] = {
    {0, K::Mark, nullptr, F::Never, V::Text, C::None},
    {1072, K::Position, nullptr, F::Never, V::Text, C::Number},
    {1073, K::Position, nullptr, F::Never, V::Text, C::Number},
    {1074, K::Catalogue, "DeviceName", F::Always, V::Text, C::None},
    {1075, K::Catalogue, "Manufacturer", F::Always, V::Text, C::None},
    {1076, K::Catalogue, "partNumber", F::Always, V::Text, C::None},
    {1047, K::Property, "SerialNumber", F::Unmapped, V::Text, C::None},
    {1048, K::Property, nullptr, F::Never, V::Text, C::None},
    {1077, K::Blank, nullptr, F::Never, V::Text, C::None},
    {1049, K::Property, "WallJack", F::Unmapped, V::Text, C::None},
    {1078, K::Catalogue, "DeviceCategory", F::Always, V::Text, C::None},
    {1079, K::Catalogue, "NickName", F::Always, V::Text, C::None},
    {1083, K::Catalogue, "DeviceDescriptor", F::Always, V::Text, C::None},
    {1080, K::Catalogue, "Height", F::Always, V::Text, C::None},
    {1081, K::Catalogue, "Width", F::Always, V::Text, C::None},
    {1082, K::Catalogue, "Depth", F::Always, V::Text, C::None},
    {1053, K::Property, "Applications", F::Unmapped, V::Text, C::None},
    {1057, K::Property, "Firmware", F::Unmapped, V::Text, C::None},
    {1054, K::Property, "OperatingSystem", F::Unmapped, V::Text, C::None},
    {1055, K::Property, "InternalReqNum", F::Unmapped, V::Text, C::None},
    {1056, K::Property, "PurchaseOrderNum", F::Unmapped, V::Text, C::None},
    {1050, K::Property, "DatePurchased", F::Unmapped, V::Date, C::Date},
    {1059, K::Property, "InstallationDate", F::Unmapped, V::Date, C::Date},
    {1051, K::Property, "PurchasePrice", F::Unmapped, V::Text, C::Number},
    {1052, K::Property, "VendorForPurchase", F::Unmapped, V::Text, C::None},
    {1060, K::Property, "AssetTag", F::Unmapped, V::Text, C::None},
    {1061, K::Property, "CostCenter", F::Unmapped, V::Text, C::None},
    {1058, K::Property, "OwnedBy", F::Unmapped, V::Text, C::None},
    {1062, K::Property, "WarrantyStartDate", F::Unmapped, V::Date, C::Date},
    {1063, K::Property, "WarrantyDuration", F::Unmapped, V::Text, C::Number},
    {1064, K::Property, "Processor", F::Unmapped, V::Text, C::None},
    {1065, K::Property, "ProcessorClock", F::Unmapped, V::Text, C::Number},
    {1084, K::Catalogue, "RAMax", F::Always, V::Text, C::None},
    {1066, K::Property, "RAMInstalled", F::Unmapped, V::Text, C::Number},
    {1067, K::Property, "DiskType", F::Unmapped, V::Text, C::None},
    {1068, K::Property, "DiskSize", F::Unmapped, V::Text, C::Number},
    {1085, K::Catalogue, "HotSwapComponents", F::Always, V::YesNoAsIs, C::None},
    {1086, K::Catalogue, "FlashEprom", F::Always, V::YesNoAsIs, C::None},
    {1087, K::Catalogue, "LocalConsoleManagement", F::Always, V::YesNoAsIs, C::None},
    {1088, K::Catalogue, "TelnetAccess", F::Always, V::YesNoAsIs, C::None},
    {1089, K::Catalogue, "ACPowerInput", F::Always, V::Text, C::None},
    {1090, K::Catalogue, "DCPowerInput", F::Always, V::Text, C::None},
    {1091, K::Catalogue, "Receptacle", F::Always, V::Text, C::None},
    {1092, K::Catalogue, "RedundantPS", F::Always, V::YesNoWords, C::None},
    {1093, K::Catalogue, "MaxAltitude", F::Always, V::Text, C::None},
    {1094, K::Catalogue, "MinOpTemp", F::Always, V::Text, C::None},
    {1095, K::Catalogue, "MaxOpTemp", F::Always, V::Text, C::None},
    {1096, K::Catalogue, "BtuConsumption", F::Always, V::Text, C::None},
    {1097, K::Catalogue, "MaxOpHumidity", F::Always, V::Text, C::None},
    {1098, K::Property, "UserField1", F::Unmapped, V::Text, C::None},
    {1099, K::Property, "UserField2", F::Unmapped, V::Text, C::None},
    {1100, K::Property, "UserField3", F::Unmapped, V::Text, C::None},
    {1101, K::Property, "UserField4", F::Unmapped, V::Text, C::None},
    {1102, K::Property, "UserField5", F::Unmapped, V::Text, C::None},
    {1103, K::Property, "UserField6", F::Unmapped, V::Text, C::None},
    {1104, K::Property, "UserField7", F::Unmapped, V::Text, C::None},
    {1105, K::Property, "UserField8", F::Unmapped, V::Text, C::None},
    {1106, K::Property, "UserField9", F::Unmapped, V::Text, C::None},
    {1107, K::Property, "UserField10", F::Unmapped, V::Text, C::None},
};

} // namespace

// The reference points into the constant table, so it stays valid for the whole run and may be
// kept. For example, column 21 gives title 1050, the field DatePurchased and the Date check. If
// kDeviceColumns is raised without a new entry, the array is filled up with zeroed ones, which
// read as kind Mark with title 0 and no field, and the compiler does not object; the count and the
// list have to change together.
const DeviceColumn &deviceColumn(int column) {
    // The range is tested before the table is indexed, so -1 or 59 never reads outside it. Both
    // give entry 0 instead, which has no catalogue field, is never filled and checks nothing, so a
    // caller needs no null test but also gets no sign that its number was wrong.
    return column >= 0 && column < kDeviceColumns ? kColumns[column] : kColumns[kMarkColumn];
}

} // namespace kvimport
