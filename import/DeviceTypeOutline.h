// DeviceTypeOutline.h - the device types of the device database in the outline
// `ImportOutline` of the wizard's last screen: manufacturers at the top, their devices
// below, each device carrying its ChassisID; pressing a device begins its drag onto the
// device grid.
#pragma once

#include "import/DeviceTypes.h"

#include <QString>

namespace controls {
class Outline;
}

namespace kvimport {

struct WizardView;

class DeviceTypeOutline : public DeviceTypes {
public:
    // databasePath: the device database, read only while the outline is filled.
    DeviceTypeOutline(controls::Outline &outline, WizardView &view, QString databasePath);

    // Empties the outline and fills it from the device database's chassisObjects.
    void RefreshImportOutline() override;
    // Device types are not yet written into grid rows: every lookup finds nothing.
    bool ReadDeviceDefinition(qint32, int) override { return false; }
    void ClearGrid2RowValues(int) override {}

    // The outline's events.
    void ImportOutline_DblClick();
    void ImportOutline_Expand(int ListIndex);
    void ImportOutline_MouseDown();

private:
    void fillOutline();

    controls::Outline &m_outline;
    WizardView &m_view;
    QString m_databasePath;
};

} // namespace kvimport
