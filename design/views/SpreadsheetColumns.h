// SpreadsheetColumns.h - the columns of the spreadsheet view's three grids: devices,
// media and the fixed columns of the ports, each with its title text and how its cells
// behave. The row builders and the headers both read these tables, so a column's title
// and its value always come from the same line.
#pragma once

#include <span>

namespace kvdesign {

// How the cells of a device or media column take input: only ReadOnly changes what the
// grid does (no input box, the lock shown, nothing written back); the others are
// edited as text and converted by field when written back.
enum ColumnKind : int {
    ColumnReadOnly = -1,
    ColumnText = 0,
    ColumnDate = 2,
    ColumnPrice = 3,
    ColumnYesNo = 4,
};

// How a device column's value is read from the item's surrogate.
enum class DeviceValue {
    RowNumber,
    Text,      // the member as the surrogate gives it
    Date,      // the member through CleanDate
    YesNo,     // the member through SayX
    UserField, // user field n of the framework device (1 to 10)
};

struct DeviceColumn {
    int title;          // text number; 0 for the user fields, whose titles the design names
    const char *member; // the surrogate's property
    DeviceValue value;
    int kind;
    bool centred;
    int userField = 0; // 1 to 10 for the user-field columns
};

// How a media column's value is read from the segment's framework media.
enum class MediaValue {
    RowNumber,
    Type,
    Caption,
    Speed,
    CalculateLength,
    Length,
    CircuitInternal,
    CircuitExternal,
    LocalCarrier,
    InterCarrier,
    EndDevice,     // manufacturer tag and product name of the device at an end
    EndIdentifier, // its identifier
    EndLocation,   // its user location and map location
};

struct MediaColumn {
    int title;
    MediaValue value;
    int end; // 1 or 2 for the end-device columns
    int kind;
    bool centred;
};

struct PortColumn {
    int title;
    bool centred;
};

constexpr int kDeviceColumnCount = 58;
constexpr int kMediaColumnCount = 16;
constexpr int kFixedPortColumnCount = 7;

std::span<const DeviceColumn> deviceColumns();
std::span<const MediaColumn> mediaColumns();
std::span<const PortColumn> fixedPortColumns();

} // namespace kvdesign
