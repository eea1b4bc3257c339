// ImportMapping.cpp - the wizard's handlers of the property grid and the device grid:
// fields dragged onto properties, device types dropped onto rows, and Delete on either.
#include "import/DeviceTypes.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"

namespace kvimport {

void ImportWizard::Grid1_DragOver(int y, const RowTops &top) {
    m_mapping.Grid1_DragOver(y, top);
}

void ImportWizard::Grid1_DragDrop() {
    const int field = view.List2.listIndex;
    if (listShowsTables || field < 0 || field >= view.List2.items.size())
        return;
    if (m_mapping.Grid1_DragDrop(field, view.List2.items[field]))
        view.NextButton.enabled = view.Command2.enabled = true;
}

void ImportWizard::Grid1_KeyDown(int keyCode, int shift) {
    if (m_mapping.Grid1_KeyDown(keyCode, shift, view.List2.items))
        view.NextButton.enabled = view.Command2.enabled = m_mapping.anyFieldUsed();
}

void ImportWizard::Grid2_DragOver(int y, const RowTops &top) {
    m_deviceGrid.Grid2_DragOver(y, top);
}

void ImportWizard::Grid2_DragDrop(qint32 chassisId) {
    BusyScope busy(*this);
    if (m_deviceGrid.Grid2_DragDrop(chassisId, *m_deviceTypes, [this] { m_ui.processEvents(); }))
        view.NextButton.enabled = true;
}

void ImportWizard::Grid2_KeyDown(int keyCode, int shift) {
    m_deviceGrid.Grid2_KeyDown(keyCode, shift, *m_deviceTypes);
}

} // namespace kvimport
