// SpreadsheetColumns.cpp - the column tables of the spreadsheet view.
#include "design/views/SpreadsheetColumns.h"

namespace kvdesign {

namespace {

using DV = DeviceValue;
using MV = MediaValue;
// These three modes recur in the tables below; ColumnPrice and ColumnYesNo occur once each and are
// written out.
constexpr int RO = ColumnReadOnly;
constexpr int TX = ColumnText;
constexpr int DT = ColumnDate;

// Each row joins a caption number, a property key, the kind of value and the edit mode. The kind
// and the mode are separate choices: dates pair DV::Date with DT, but Price is DV::Text with
// ColumnPrice, and the DV::YesNo rows are all read-only. The ten user field rows have caption
// number 0 and no key, so only their last number, 1 to 10, tells them apart. The array length
// comes from kDeviceColumnCount: a surplus row fails to compile, while a missing one goes
// unnoticed and leaves a default entry at the end.
const DeviceColumn kDeviceColumns[kDeviceColumnCount] = {
    {2125, nullptr, DV::RowNumber, RO, true},
    {3629, "deviceIdentifier", DV::Text, TX, false},
    {3630, "DeviceName", DV::Text, RO, false},
    {2057, "Manufacturer", DV::Text, RO, false},
    {3631, "partNumber", DV::Text, RO, false},
    {2056, "SerialNumber", DV::Text, TX, false},
    {3632, "MapLocation", DV::Text, RO, true},
    {2058, "UserLocation", DV::Text, TX, true},
    {3633, "DeviceCategory", DV::Text, RO, false},
    {3634, "NickName", DV::Text, RO, false},
    {3635, "Height", DV::Text, RO, true},
    {3636, "Width", DV::Text, RO, true},
    {3637, "Depth", DV::Text, RO, true},
    {3638, "Weight", DV::Text, RO, true},
    {3639, "DatePurchased", DV::Date, DT, false},
    {3640, "InstallationDate", DV::Date, DT, false},
    {3641, "Price", DV::Text, ColumnPrice, true},
    {2062, "PlacePurchased", DV::Text, TX, false},
    {3642, "Description", DV::Text, RO, false},
    {2060, "Applications", DV::Text, TX, false},
    {2061, "OperatingSystem", DV::Text, TX, false},
    {3643, "InternalReqNum", DV::Text, TX, false},
    {3644, "PurchaseOrderNum", DV::Text, TX, false},
    {2065, "Firmware", DV::Text, TX, false},
    {3645, "BelongsTo", DV::Text, TX, false},
    {2066, "CostCenter", DV::Text, TX, false},
    {2067, "AssetTag", DV::Text, TX, false},
    {3646, "WarrantyDuration", DV::Text, TX, true},
    {3647, "WarrantyStartDate", DV::Date, DT, true},
    {3648, "Processor", DV::Text, TX, false},
    {3649, "ProcessorClock", DV::Text, TX, false},
    {3650, "RAMax", DV::Text, RO, false},
    {3651, "RAMInstalled", DV::Text, TX, false},
    {3652, "DiskType", DV::Text, TX, false},
    {3653, "DiskSize", DV::Text, TX, false},
    {3654, "HotSwapComponents", DV::YesNo, RO, true},
    {3655, "FlashEprom", DV::YesNo, RO, true},
    {3656, "LocalConsoleManagement", DV::YesNo, RO, true},
    {3657, "TelnetAccess", DV::YesNo, RO, true},
    {3658, "ACPowerInput", DV::Text, RO, true},
    {3659, "DCPowerInput", DV::Text, RO, true},
    {3660, "Receptacle", DV::Text, TX, false},
    {3661, "RedundantPS", DV::YesNo, RO, true},
    {3662, "MaxAltitude", DV::Text, RO, true},
    {3663, "MinOpTemp", DV::Text, RO, true},
    {3664, "MaxOpTemp", DV::Text, RO, true},
    {3665, "BtuConsumption", DV::Text, RO, true},
    {3666, "MaxOpHumidity", DV::Text, RO, true},
    {0, nullptr, DV::UserField, TX, false, 1},
    {0, nullptr, DV::UserField, TX, false, 2},
    {0, nullptr, DV::UserField, TX, false, 3},
    {0, nullptr, DV::UserField, TX, false, 4},
    {0, nullptr, DV::UserField, TX, false, 5},
    {0, nullptr, DV::UserField, TX, false, 6},
    {0, nullptr, DV::UserField, TX, false, 7},
    {0, nullptr, DV::UserField, TX, false, 8},
    {0, nullptr, DV::UserField, TX, false, 9},
    {0, nullptr, DV::UserField, TX, false, 10},
};

// The number after the kind is 0 for values of the medium itself and 1 or 2 for the end a value is
// taken from. Kind and end must be read together: EndIdentifier stands at index 11 for end 1 and
// at index 14 for end 2. Caption numbers cannot identify a column either, since both EndLocation
// rows use 2058. All end values are read-only here.
const MediaColumn kMediaColumns[kMediaColumnCount] = {
    {3668, MV::RowNumber, 0, RO, true},
    {3669, MV::Type, 0, RO, true},
    {3670, MV::Caption, 0, TX, false},
    {3671, MV::Speed, 0, TX, false},
    {3672, MV::CalculateLength, 0, ColumnYesNo, true},
    {3673, MV::Length, 0, TX, true},
    {3674, MV::CircuitInternal, 0, TX, true},
    {3675, MV::CircuitExternal, 0, TX, true},
    {3676, MV::LocalCarrier, 0, TX, true},
    {2371, MV::InterCarrier, 0, TX, true},
    {3677, MV::EndDevice, 1, RO, false},
    {3678, MV::EndIdentifier, 1, RO, false},
    {2058, MV::EndLocation, 1, RO, false},
    {3679, MV::EndDevice, 2, RO, false},
    {3680, MV::EndIdentifier, 2, RO, false},
    {2058, MV::EndLocation, 2, RO, false},
};

// Only the columns that every design has; those for protocols depend on the design and come from
// protocolColumns. Unlike the other two tables, a row names no value kind or edit mode, so its
// position is what identifies it.
const PortColumn kPortColumns[kFixedPortColumnCount] = {
    {3681, true}, {3682, false}, {3683, true}, {3684, false}, {3685, false}, {3686, false}, {3687, false},
};

} // namespace

// The span carries the table's own length and order, and it stays valid for the whole run because
// the array is static.
std::span<const DeviceColumn> deviceColumns() {
    return kDeviceColumns;
}

std::span<const MediaColumn> mediaColumns() {
    return kMediaColumns;
}

std::span<const PortColumn> fixedPortColumns() {
    return kPortColumns;
}

} // namespace kvdesign
