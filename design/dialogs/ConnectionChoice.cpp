// ConnectionChoice.cpp - when the port-choice dialog is shown, and what it answers.
#include "design/dialogs/ConnectionChoice.h"

#include "design/dialogs/frmConnOptions.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"

namespace kvdesign {

namespace {
// Both start and end ask for the ports and the alternative media. Adaptor devices (ListAdaptors)
// are left out of this first listing.
constexpr int kListAndEvaluate = ConnOptionsLogic::ListPorts | ConnOptionsLogic::EvaluateAlternatives;
}

ConnectionChoice::ConnectionChoice(ModelContext &model, RemedyChooser &remedies)
    : m_model(model), m_remedies(remedies) {}

ConnectionChoice::~ConnectionChoice() = default;

// Builds the dialog on first use and keeps it until UnloadConnOptions, so a DisplayEnd that
// follows a DisplayStart works on the same form and logic.
frmConnOptions &ConnectionChoice::load() {
    if (!m_form)
        m_form = std::make_unique<frmConnOptions>(m_model, m_remedies, m_model.shell.mainWindow());
    return *m_form;
}

void ConnectionChoice::UnloadConnOptions() {
    // Saved before the reset because SelectedMedia falls back to m_lastMedia once no form is
    // loaded: type 2 with subtype 5 stays readable as 2005. With no form loaded, the earlier value
    // is kept.
    if (m_form)
        m_lastMedia = m_form->logic().SelectedMedia();
    m_form.reset();
}

vb::Long ConnectionChoice::SelectedMedia() const {
    return m_form ? m_form->logic().SelectedMedia() : m_lastMedia;
}

void ConnectionChoice::showModal(frmConnOptions &form) {
    // The form outlives a single showing, so the answers of the previous one are cleared;
    // otherwise answer() could take a stale accept or remedy port for the new choice.
    form.booAccepted = form.booWhiteboard = false;
    form.objRemedyPort = nullptr;
    form.showState();
    QWidget *main = m_model.shell.mainWindow();
    if (m_runModal)
        m_runModal(form);
    else
        form.exec();
    if (main)
        main->activateWindow();
}

// The order decides: whiteboard mode yields a new port even without an accept, and only then does
// a dialog closed without accepting yield nullptr.
kvf::PortPtr ConnectionChoice::answer(frmConnOptions &form, bool askAgain) {
    ConnOptionsLogic &logic = form.logic();
    if (form.booWhiteboard || m_model.shell.whiteboardMode())
        return logic.NextGreyPort();
    if (!form.booAccepted)
        return nullptr;
    // An adaptor port may exist without a selected entry, so only the lack of both is refused.
    if (logic.optionsIndex < 0 && form.objRemedyPort == nullptr) {
        kv::LogMessage(QStringLiteral("should not have been able to click 'accept' with no entry selected."));
        return nullptr;
    }
    if (logic.booShowingAdaptors) {
        kv::LogTrace(QStringLiteral("returning a port on an auto-instantiated remedy device..."));
        return form.objRemedyPort;
    }
    return logic.portOfEntry(logic.optionsIndex, askAgain);
}

// A nullptr result means either that the user chose nothing or that NeverShow found no preselected
// first entry. The begin call must come before FreshenDisplay, which lists for the device set
// there.
kvf::PortPtr ConnectionChoice::DisplayStart(ItemActual &dvc, vb::Integer intMedType,
                                            vb::Integer intMedSubType, bool NeverShow) {
    frmConnOptions &form = load();
    ConnOptionsLogic &logic = form.logic();
    logic.beginStart(dvc, intMedType, intMedSubType);
    if (m_model.shell.whiteboardMode())
        return logic.NextGreyPort();
    logic.FreshenDisplay(kListAndEvaluate);
    if (NeverShow || (logic.optionsIndex == 0 && kv::settings().booAcceptDefaults))
        return logic.optionsIndex == 0 ? logic.portOfEntry(0, true) : nullptr;
    showModal(form);
    return answer(form, true); // the list is asked again: its ports may have changed
}

kvf::PortPtr ConnectionChoice::DisplayEnd(ItemActual &dvcTarget, const kvf::PortPtr &dvcSourcePort,
                                          vb::Integer intMedType, vb::Integer intMedSubType) {
    frmConnOptions &form = load();
    ConnOptionsLogic &logic = form.logic();
    logic.beginEnd(dvcTarget, dvcSourcePort, intMedType, intMedSubType);
    if (m_model.shell.whiteboardMode())
        return logic.NextGreyPort();
    logic.FreshenDisplay(kListAndEvaluate);
    if (logic.optionsIndex == 0 && kv::settings().booAcceptDefaults)
        return logic.portOfEntry(0, false);
    // Tested after the defaults, so a group connection still takes a preselected first port when
    // defaults are accepted, but gets nullptr instead of a dialog per target.
    if (m_model.states.st_state == ST_GroupConnect)
        return nullptr;
    showModal(form);
    return answer(form, false);
}

} // namespace kvdesign
