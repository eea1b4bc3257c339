// ImportMapping.cpp - the wizard's handlers of the property grid and the device grid:
// fields dragged onto properties, device types dropped onto rows, and Delete on either.
#include "import/DeviceTypes.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"
#include "import/ProgressPump.h"

#include <algorithm>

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
    if (busy())
        return; // a drop still setting its rows lets window events run
    BusyScope busy(*this);
    const controls::GridModel &grid = m_deviceGrid.grid();
    const int first = std::max(grid.selectionTop(), 1);
    ProgressPump progress(m_ui, std::max(grid.selectionBottom() - first + 1, 0));
    int done = 0;
    if (m_deviceGrid.Grid2_DragDrop(chassisId, *m_deviceTypes, [&] { progress.step(done++); }))
        view.NextButton.enabled = true;
}

void ImportWizard::Grid2_KeyDown(int keyCode, int shift) {
    if (busy())
        return;
    m_deviceGrid.Grid2_KeyDown(keyCode, shift, *m_deviceTypes);
}

void ImportWizard::Grid2_MarkAll() {
    if (!busy())
        m_deviceGrid.markAllRows();
}

void ImportWizard::Grid2_MarkToLast() {
    if (!busy())
        m_deviceGrid.markToLastRow();
}

} // namespace kvimport
