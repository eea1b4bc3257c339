// SurrogateProperties.h - the flat set of device properties that the device and
// combined-device surrogates offer by name: where each lives on a framework device, its
// type, which of them may be written, and the neutral value a get gives while no
// framework object is attached.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

namespace kvf {
class FrameworkDevice;
}

namespace kvdesign {

class ModelContext;

enum class PropertyType {
    Text,
    Boolean,
    Long,
    Double,
    Date,
    NumberText, // a number kept as a Double: a let stores the number at the start of the
                // text (Val), a get gives the number as text
};

// Where a device keeps the property.
enum class PropertyGroup { Device, AssetStatic, AssetDynamic, SysMgmt, SheetData, Composed };

// The value of a get while no framework object is attached.
enum class Neutral {
    NotAvailable, // text 2988
    Empty,
    False,
    Zero,
    Now, // the current date and time
};

enum PropertyFlags : unsigned {
    DeviceGet = 1,
    DeviceLet = 2,
    OnAggregate = 4,     // a combined device keeps it itself, not its primary device
    AggregateLet = 8,    // a combined device lets it be written
    RefreshesLabels = 16 // a let refreshes the item's labels
};

struct SurrogateProperty {
    const char *name; // as callers use it, compared without regard to case
    PropertyType type;
    PropertyGroup group;
    const char *member;   // the framework device's member (or the group's)
    const char *fallback; // the member read instead while this one is empty
    Neutral neutral;
    unsigned flags;
    bool has(PropertyFlags flag) const { return (flags & flag) != 0; }
};

std::span<const SurrogateProperty> surrogateProperties();
const SurrogateProperty *findSurrogateProperty(const QString &name);

// A member of a group as the framework stores it (no conversion, no fallback), and the
// write of such a value: what an editor reads before a change to put it back.
QVariant storedMember(const kvf::FrameworkDevice &device, PropertyGroup group, const QString &member);
void setStoredMember(kvf::FrameworkDevice &device, PropertyGroup group, const QString &member,
                     const QVariant &value);

// The neutral value of a property.
QVariant neutralValue(const SurrogateProperty &property, const ModelContext &context);
// A property read from a device, of the property's type (composed texts included).
QVariant readDeviceProperty(const SurrogateProperty &property, const kvf::FrameworkDevice &device);
// Writes value, converted to the property's type by the language's rules (numbers of a
// NumberText through Val; error 13 for what does not convert, 6 for what overflows).
void writeDeviceProperty(const SurrogateProperty &property, kvf::FrameworkDevice &device,
                         const QVariant &value);
// The value converted as a let converts it, without writing it.
QVariant letValue(const SurrogateProperty &property, const QVariant &value);
// The value a write of a framework device's own member takes: converted as a let of the
// surrogate property stored there converts it when that is a date, a number or a
// Boolean (error 13 for what does not convert), so that no text lands in such a field;
// any other member's value as given. group: the member's field group, or nullopt for a
// member reached on the device itself (Device, then every group, as the device finds it).
QVariant storedLetValue(std::optional<PropertyGroup> group, const QString &member, const QVariant &value);

} // namespace kvdesign
