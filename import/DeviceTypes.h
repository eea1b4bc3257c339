// DeviceTypes.h - what the device grid asks of the device types from the device
// database: the outline they are dragged from, a type's values written into a grid row,
// and those values taken out again. NoDeviceTypes stands in while no outline is built.
#pragma once

#include <QtGlobal>

namespace kvimport {

class DeviceTypes {
public:
    virtual ~DeviceTypes() = default;
    // Fills the outline of manufacturers and their device types.
    virtual void RefreshImportOutline() = 0;
    // Looks up the device type by its ChassisID and, when exactly one record is found,
    // marks grid row RowNumberInGrid and fills its catalogue values; false otherwise.
    virtual bool ReadDeviceDefinition(qint32 RowNumberInOutline, int RowNumberInGrid) = 0;
    // Takes a device type's values out of one grid row again.
    virtual void ClearGrid2RowValues(int row) = 0;
    // The lookups of one drop run between these two, so that they can share what they read.
    virtual void beginLookups() {}
    virtual void endLookups() {}
};

// Lookups from here to the end of the scope.
class LookupScope {
public:
    explicit LookupScope(DeviceTypes &types) : m_types(types) { m_types.beginLookups(); }
    ~LookupScope() { m_types.endLookups(); }
    LookupScope(const LookupScope &) = delete;
    LookupScope &operator=(const LookupScope &) = delete;

private:
    DeviceTypes &m_types;
};

// No outline and no device types: every lookup finds nothing.
class NoDeviceTypes : public DeviceTypes {
public:
    void RefreshImportOutline() override {}
    bool ReadDeviceDefinition(qint32, int) override { return false; }
    void ClearGrid2RowValues(int) override {}
};

} // namespace kvimport
