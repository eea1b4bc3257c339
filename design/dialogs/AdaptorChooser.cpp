// AdaptorChooser.cpp - the adaptor devices of the device database in use.
#include "design/dialogs/AdaptorChooser.h"

#include "design/dialogs/RemedyDevices.h"
#include "design/dialogs/frmRemedy.h"
#include "design/model/ItemActual.h"
#include "foundation/Settings.h"

namespace kvdesign {

// Lists the devices that suit a remedy code, from the database path in the settings at the time of
// the call, and runs the dialog in which one is chosen to get its port.
AdaptorChooser::AdaptorChooser() = default;

AdaptorChooser::~AdaptorChooser() = default;

QList<ConnOptionsEntry> AdaptorChooser::devicesFor(int remedyCode) {
    return ParseRemedyDevicesToListbox(QString::number(remedyCode), kv::settings().strDeviceDatabasePath);
}

kvf::PortPtr AdaptorChooser::objGetRemedyPort(qint64 rowId, cScreenObject *item,
                                              const kvf::PortPtr &remotePort, vb::Long media, QWidget *over) {
    if (!item)
        return nullptr;
    frmRemedy dialog(over);
    dialog.setModalRunner(m_runModal);
    const kvf::PortPtr port = dialog.objGetRemedyPort(rowId, *item, remotePort, media);
    // The dialog ends with this call, so its retired surrogate is held on here. A run without one
    // keeps the earlier.
    if (std::shared_ptr<ItemActual> retired = dialog.logic().retiredSurrogate())
        m_retired = std::move(retired);
    return port;
}

} // namespace kvdesign
