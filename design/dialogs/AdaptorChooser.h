// AdaptorChooser.h - the adaptor devices offered by the connection dialog: those of the
// device database in use, installed through the adaptor dialog (frmRemedy).
#pragma once

#include "design/dialogs/ConnOptionsLogic.h"
#include "design/dialogs/ModalRunner.h"

#include <memory>

namespace kvdesign {

class ItemActual;

class AdaptorChooser : public RemedyChooser {
public:
    AdaptorChooser();
    ~AdaptorChooser() override;

    QList<ConnOptionsEntry> devicesFor(int remedyCode) override;
    kvf::PortPtr objGetRemedyPort(qint64 rowId, cScreenObject *item, const kvf::PortPtr &remotePort,
                                  vb::Long media, QWidget *over) override;

    // How the adaptor dialog is shown modally: exec() unless a test drives it.
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

private:
    ModalRunner m_runModal;
    // The surrogate an item had before its adaptor made it a combined device, kept while
    // the connection that asked may still use it.
    std::shared_ptr<ItemActual> m_retired;
};

} // namespace kvdesign
