/*
 * Ties grid columns to the fields they are written to and turns a cell's text into a value to
 * write, a cell to skip or one to refuse. The table covers the columns that DeviceColumns marks as
 * Property; positions and catalogue values are not in it. A caller walks writtenProperties and
 * passes each entry with its cell's text to propertyValue, which keeps no state.
 */
#include "import/DeviceProperties.h"

#include "foundation/PathText.h"
#include "import/ValueText.h"
#include "platform/vb/Conversions.h"

#include <cmath>

namespace kvimport {

namespace {

using Owner = PropertyOwner;
using Kind = PropertyValueKind;

// The first number is the grid column, and entries do not run in column order, so an entry's index
// says nothing about its column. The ten user fields share the name UData and are told apart by
// the last number, 0 to 9 for columns 49 to 58.
constexpr std::array<DeviceProperty, kWrittenProperties> kProperties = {{
    {6, Owner::Asset, "SerialNumber", Kind::Text, 0, 0},
    {7, Owner::Device, "deviceIdentifier", Kind::Text, 0, 0},
    {9, Owner::Asset, "WallJack", Kind::Text, 0, 0},
    {21, Owner::Asset, "DatePurchased", Kind::Date, 1126, 0},
    {23, Owner::Asset, "Price", Kind::Price, 1127, 0},
    {24, Owner::Asset, "PlacePurchased", Kind::Text, 0, 0},
    {16, Owner::Asset, "Applications", Kind::Text, 0, 0},
    {18, Owner::Asset, "OperatingSystem", Kind::Text, 0, 0},
    {19, Owner::Asset, "InternalReqNum", Kind::Text, 0, 0},
    {20, Owner::Asset, "PurchaseOrderNum", Kind::Text, 0, 0},
    {17, Owner::Asset, "Firmware", Kind::Text, 0, 0},
    {27, Owner::Device, "BelongsTo", Kind::Text, 0, 0},
    {22, Owner::Asset, "InstallationDate", Kind::Date, 1128, 0},
    {25, Owner::Asset, "AssetTag", Kind::Text, 0, 0},
    {26, Owner::Asset, "CostCenter", Kind::Text, 0, 0},
    {28, Owner::Asset, "WarrantyStartDate", Kind::Date, 1129, 0},
    {29, Owner::Asset, "WarrantyDuration", Kind::LeadingNumber, 0, 0},
    {30, Owner::Asset, "Processor", Kind::Text, 0, 0},
    {31, Owner::Asset, "ProcessorClock", Kind::Text, 0, 0},
    {33, Owner::Asset, "RAMInstalled", Kind::Text, 0, 0},
    {34, Owner::Asset, "DiskType", Kind::Text, 0, 0},
    {35, Owner::Asset, "DiskSize", Kind::Text, 0, 0},
    {49, Owner::UserField, "UData", Kind::Text, 0, 0},
    {50, Owner::UserField, "UData", Kind::Text, 0, 1},
    {51, Owner::UserField, "UData", Kind::Text, 0, 2},
    {52, Owner::UserField, "UData", Kind::Text, 0, 3},
    {53, Owner::UserField, "UData", Kind::Text, 0, 4},
    {54, Owner::UserField, "UData", Kind::Text, 0, 5},
    {55, Owner::UserField, "UData", Kind::Text, 0, 6},
    {56, Owner::UserField, "UData", Kind::Text, 0, 7},
    {57, Owner::UserField, "UData", Kind::Text, 0, 8},
    {58, Owner::UserField, "UData", Kind::Text, 0, 9},
}};

// The largest amount a currency value holds.
constexpr double kCurrencyLimit = 922337203685477.5807;

// A currency amount keeps four decimals, rounded as the runtime rounds.
double currency(double amount) {
    // A tie goes to the even digit: 1.03125 becomes 10312.5, rounds to 10312 and gives 1.0312,
    // while 1.09375 gives 1.0938.
    return vb::RoundHalfEven(amount * 10000.0) / 10000.0;
}

} // namespace

const std::array<DeviceProperty, kWrittenProperties> &writtenProperties() {
    return kProperties;
}

CellValue propertyValue(const DeviceProperty &property, const QString &cell) {
    switch (property.kind) {
    case PropertyValueKind::Text:
        // An empty cell is still a Write here, with empty text, whereas an empty date or price is
        // skipped.
        return {CellValue::Write, cell};
    case PropertyValueKind::LeadingNumber:
        // This kind never refuses: whatever number JValue returns for the cell is written.
        return {CellValue::Write, double(kv::JValue(cell))};
    case PropertyValueKind::Date:
        if (cell.isEmpty())
            return {CellValue::Skip, {}};
        if (const auto when = dateFromText(cell))
            return {CellValue::Write, *when};
        return {CellValue::Refuse, {}};
    case PropertyValueKind::Price:
        if (cell.isEmpty())
            return {CellValue::Skip, {}};
        // The limit is tested on the size of the amount, so it holds for negative ones too, and
        // before rounding. Text that is no number and an amount beyond the limit both end in
        // Refuse.
        if (const auto amount = numberFromText(cell); amount && std::abs(*amount) <= kCurrencyLimit)
            return {CellValue::Write, currency(*amount)};
        return {CellValue::Refuse, {}};
    }
    return {CellValue::Skip, {}};
}

} // namespace kvimport
