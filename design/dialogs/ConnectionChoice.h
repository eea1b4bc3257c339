// ConnectionChoice.h - the port choices of a connection as the items ask them
// (frmConnOptions.DisplayStart, DisplayEnd, SelectedMedia and its unloading): whiteboard
// mode gives a new unconfigured port, a caller that asks for no dialog or the "Accept
// Defaults" option takes the first listed port, and otherwise the dialog is shown.
#pragma once

#include "design/dialogs/ConnOptionsLogic.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kvdesign {

class ModelContext;
class frmConnOptions;

class ConnectionChoice {
public:
    ConnectionChoice(ModelContext &model, RemedyChooser &remedies);
    ~ConnectionChoice();

    kvf::PortPtr DisplayStart(ItemActual &dvc, vb::Integer intMedType, vb::Integer intMedSubType,
                              bool NeverShow);
    kvf::PortPtr DisplayEnd(ItemActual &dvcTarget, const kvf::PortPtr &dvcSourcePort, vb::Integer intMedType,
                            vb::Integer intMedSubType);
    vb::Long SelectedMedia() const;
    // Unloads the dialog; the next use starts from a fresh one.
    void UnloadConnOptions();
    // The dialog while it is loaded (booConnOptionsLoaded), else nullptr.
    frmConnOptions *form() const { return m_form.get(); }

    // How the dialog is shown modally: exec() unless a test drives it instead.
    using ModalRunner = std::function<void(frmConnOptions &)>;
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

private:
    frmConnOptions &load();
    void showModal(frmConnOptions &form);
    // After the dialog closed: the port its buttons chose.
    kvf::PortPtr answer(frmConnOptions &form, bool askAgain);

    ModelContext &m_model;
    RemedyChooser &m_remedies;
    std::unique_ptr<frmConnOptions> m_form;
    vb::Long m_lastMedia = 0;
    ModalRunner m_runModal;
};

} // namespace kvdesign
