// DeviceTypeOutline.h - the device types of the device database in the outline
// `ImportOutline` of the wizard's last screen: manufacturers at the top, their devices
// below, each device carrying its ChassisID; pressing a device begins its drag onto the
// device grid. Its device types are written into grid rows by DeviceTypeValues.
#pragma once

#include "import/DeviceTypes.h"

#include <QString>

namespace controls {
class Outline;
}

namespace kvimport {

class DeviceTypeValues;
struct WizardView;

class DeviceTypeOutline : public DeviceTypes {
public:
    // databasePath: the device database, read only while the outline is filled; values:
    // what writes a dropped device type into grid rows (none: every lookup finds nothing).
    DeviceTypeOutline(controls::Outline &outline, WizardView &view, QString databasePath,
                      DeviceTypeValues *values = nullptr);

    // Empties the outline and fills it from the device database's chassisObjects.
    void RefreshImportOutline() override;
    bool ReadDeviceDefinition(qint32 RowNumberInOutline, int RowNumberInGrid) override;
    void ClearGrid2RowValues(int row) override;
    void beginLookups() override;
    void endLookups() override;

    // The outline's events.
    void ImportOutline_DblClick();
    void ImportOutline_Expand(int ListIndex);
    void ImportOutline_MouseDown();

private:
    void fillOutline();

    controls::Outline &m_outline;
    WizardView &m_view;
    QString m_databasePath;
    DeviceTypeValues *m_values;
};

} // namespace kvimport
