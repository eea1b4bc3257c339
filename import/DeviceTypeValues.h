// DeviceTypeValues.h - a device type's record of the device database written into rows of
// the device grid: the mark, the row's ChassisID and the values of the catalogue columns
// and of the property columns no source field feeds (DeviceColumns.h); and those values
// taken out of a row again.
#pragma once

#include "import/DeviceColumns.h"
#include "platform/dao/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace controls {
class GridModel;
}

namespace kvimport {

class PropertyMapping;

// A field's value as cell text; empty for a Null value.
QString makeStr(const QVariant &foo);
// A field's value as a date. The null QDateTime is the zero date, which stands for a
// missing date: a Null value, day 0 of the date numbering, and a value that is no date.
QDateTime makeDate(const QVariant &foo);

// The cell texts of one device type's record, by device-grid column; empty for a column
// without a catalogue field and for a field the device database does not hold.
struct CatalogueRecord {
    std::array<QString, kDeviceColumns> texts;
};

class DeviceTypeValues {
public:
    // databasePath: the device database, opened read-only for each drop.
    DeviceTypeValues(controls::GridModel &grid, const PropertyMapping &mapping, QString databasePath);
    ~DeviceTypeValues();
    DeviceTypeValues(const DeviceTypeValues &) = delete;
    DeviceTypeValues &operator=(const DeviceTypeValues &) = delete;

    // Looks up the device type whose ChassisID is RowNumberInOutline; when exactly one
    // record has it, fills grid row RowNumberInGrid from it and returns true. Otherwise,
    // also when the device database cannot be read, the row stays as it was.
    bool ReadDeviceDefinition(qint32 RowNumberInOutline, int RowNumberInGrid);
    // Unmarks the row and empties every column no source field feeds; the ChassisID stays.
    void ClearGrid2RowValues(int row);

    // Between these two, every lookup goes through one connection that the first opens,
    // and a ChassisID is read once: a drop onto many rows reads the database once.
    void beginLookups();
    void endLookups();

private:
    std::optional<CatalogueRecord> lookUp(qint32 chassisId);
    std::optional<CatalogueRecord> readRecord(dao::Database &db, qint32 chassisId);
    void SetImportDeviceValues(int RowNumberGrid, qint32 ChassisID, const CatalogueRecord &rstChassis);

    controls::GridModel &m_grid;
    const PropertyMapping &m_mapping;
    QString m_databasePath;
    int m_lookups = 0;  // nesting of beginLookups
    dao::Database m_db; // open within lookups
    std::optional<std::pair<qint32, std::optional<CatalogueRecord>>> m_lastRead;
};

} // namespace kvimport
