/*
 * Fixed tables pair caption numbers with the names to test, and the accessors return spans over
 * these constexpr arrays, so nothing is copied and a span stays valid for the whole run. The sheet
 * file table has a second duty: SheetCriteriaSearch looks a field up in it, ignoring case, before
 * quoting it into SQL, so an entry added there also admits that column to the query. The blank
 * test is independent of the tables.
 */
#include "design/views/SearchCriteria.h"

namespace kvdesign {

namespace {

// Entries 3 onwards are common to both device tables except for the names the two
// searches use for the same field.
constexpr SearchCriterion sheetFileTable[] = {
    {2053, "LabelTop"},          {2054, "Nickname"},       {2055, "PartNumber"},
    {2056, "SerialNumber"},      {2057, "Manufacturer"},   {2058, "WallJack"},
    {2059, "DeviceCategory"},    {2060, "Applications"},   {2061, "OperatingSystem"},
    {2062, "VendorForPurchase"}, {2063, "InternalReqNum"}, {2064, "PurchaseOrderNum"},
    {2065, "Firmware"},          {2066, "CostCenter"},     {2067, "AssetTag"},
    {2068, "UserField1"},        {2069, "UserField2"},     {2070, "UserField3"},
    {2071, "UserField4"},        {2072, "UserField5"},     {2073, "UserField6"},
    {2074, "UserField7"},        {2075, "UserField8"},     {2076, "UserField9"},
    {2077, "UserField10"},
};

// Equal caption numbers do not mean equal keys: 2058 goes with WallJack in the sheet file table
// and with Location here.
constexpr SearchCriterion loadedDeviceTable[] = {
    {3453, "Identifier"},      {3454, "NickName"},   {3455, "PartNumber"},     {2056, "SerialNumber"},
    {2057, "Manufacturer"},    {2058, "Location"},   {2059, "Category"},       {2060, "Applications"},
    {2061, "OperatingSystem"}, {2062, "Vendor"},     {2063, "InternalReqNum"}, {2064, "PurchaseOrderNum"},
    {2065, "Firmware"},        {2066, "CostCenter"}, {2067, "AssetTag"},       {2068, "UserField1"},
    {2069, "UserField2"},      {2070, "UserField3"}, {2071, "UserField4"},     {2072, "UserField5"},
    {2073, "UserField6"},      {2074, "UserField7"}, {2075, "UserField8"},     {2076, "UserField9"},
    {2077, "UserField10"},
};

constexpr SearchCriterion loadedMediaTable[] = {
    {2369, "Name"},
    {2370, "CircuitID"},
    {2371, "IEC"},
    {2372, "LEC"},
};

} // namespace

std::span<const SearchCriterion> sheetFileCriteria() {
    return sheetFileTable;
}

std::span<const SearchCriterion> loadedDeviceCriteria() {
    return loadedDeviceTable;
}

std::span<const SearchCriterion> loadedMediaCriteria() {
    return loadedMediaTable;
}

// Only the plain space counts as a blank: an empty text gives false, a lone tab gives true.
bool holdsMoreThanBlanks(const QString &value) {
    for (QChar c : value)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

} // namespace kvdesign
