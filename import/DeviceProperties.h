// DeviceProperties.h - the 32 device-grid columns that Finish Import copies into each new
// framework device, in the order they are written, and the value a cell gives its property.
#pragma once

#include <QString>
#include <QVariant>
#include <array>

namespace kvimport {

// Where a property lives: on the framework device, on its AssetDynamic part, or as one
// of its ten user fields UData(0) to UData(9).
enum class PropertyOwner { Device, Asset, UserField };
// How a cell's text becomes the value written.
enum class PropertyValueKind {
    Text,          // the text as it stands, an empty one included
    Date,          // a date; an empty cell writes nothing, any other text is refused
    Price,         // a currency amount; an empty cell writes nothing, any other text is refused
    LeadingNumber, // the text's leading number, 0 when there is none
};

struct DeviceProperty {
    int column; // of the device grid
    PropertyOwner owner;
    const char *member; // the member written; for a user field "UData"
    PropertyValueKind kind;
    int refusalText; // for a date or price: the text naming a refused cell, %1 the cell
    int userField;   // for a user field: 0 to 9
};

constexpr int kWrittenProperties = 32;
const std::array<DeviceProperty, kWrittenProperties> &writtenProperties();

// The value a cell gives its property.
struct CellValue {
    enum Outcome { Write, Skip, Refuse } outcome = Write;
    QVariant value; // for Write: a text, a date (QDateTime) or a number (double)
};
CellValue propertyValue(const DeviceProperty &property, const QString &cell);

} // namespace kvimport
