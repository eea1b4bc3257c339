// DeviceColumns.h - the 59 columns of the device grid Grid2, by which every part of the
// wizard names a device value: the column's title, what fills it (a mapped source field,
// the device type's catalogue record, or both), and the test an imported value passes.
#pragma once

namespace kvimport {

constexpr int kDeviceColumns = 59;
constexpr int kMarkColumn = 0; // "*" on a row that has a device type
constexpr int kXColumn = 1, kYColumn = 2;

enum class ColumnKind { Mark, Position, Catalogue, Property, Blank };
// When a device type's record writes the column: always, or only while no source field
// is mapped to it.
enum class CatalogueFill { Never, Always, Unmapped };
// How a catalogue value turns into cell text.
enum class CatalogueValue { Text, Date, YesNoAsIs, YesNoWords };
enum class ValueCheck { None, Number, Date };

struct DeviceColumn {
    int title; // text number; 0 for the mark column's empty heading
    ColumnKind kind;
    const char *catalogueField; // field of chassisObjects, nullptr for none
    CatalogueFill fill;
    CatalogueValue value;
    ValueCheck check;
};

// Columns 0 to 58; the mark column for any other number.
const DeviceColumn &deviceColumn(int column);

} // namespace kvimport
