// ImportMapping.cpp - the wizard's handlers of the property grid and the device grid:
// fields dragged onto properties, device types dropped onto rows, and Delete on either.
#include "import/DeviceTypes.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"

#include <QElapsedTimer>

namespace kvimport {

namespace {

// How often window events run while a device type is set on many rows.
constexpr qint64 kDropEventIntervalMs = 40;

} // namespace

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
    // Window events run before the first row and then every few hundredths of a second:
    // the window stays alive without repainting the grid once for each of thousands of rows.
    QElapsedTimer sinceEvents;
    const auto letEventsRun = [&] {
        if (sinceEvents.isValid() && sinceEvents.elapsed() < kDropEventIntervalMs)
            return;
        m_ui.processEvents();
        sinceEvents.start();
    };
    if (m_deviceGrid.Grid2_DragDrop(chassisId, *m_deviceTypes, letEventsRun))
        view.NextButton.enabled = true;
}

void ImportWizard::Grid2_KeyDown(int keyCode, int shift) {
    if (busy())
        return;
    m_deviceGrid.Grid2_KeyDown(keyCode, shift, *m_deviceTypes);
}

} // namespace kvimport
