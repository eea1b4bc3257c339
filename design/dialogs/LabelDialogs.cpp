// LabelDialogs.cpp - loading, showing and answering the label and free text dialogs.
#include "design/dialogs/LabelDialogs.h"

#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/dialogs/frmLayout.h"
#include "design/dialogs/frmMediaLayout.h"
#include "design/dialogs/frmTxtEdit.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/MessageBox.h"

#include <QCheckBox>
#include <QGuiApplication>

namespace kvdesign {

// Runs the label dialogs for callers that pass an item or segment and want an answer back. The two
// layout dialogs are made on first use, kept, and given their subject for the length of one modal
// run; the results are then copied from the form. The free text dialog is made anew for each call.
// All of them go through showModal, so one runner can drive them.
LabelDialogs::LabelDialogs(cPropertyName &catalogue, SheetContext &sheets)
    : m_catalogue(catalogue), m_sheets(sheets) {}

LabelDialogs::~LabelDialogs() {
    unload();
}

// The dialogs are unloaded while they still exist and then destroyed, which ends any reference
// handed out by layoutForm or mediaLayoutForm. A second call, such as the destructor's, finds null
// pointers and does nothing.
void LabelDialogs::unload() {
    if (m_layout)
        m_layout->unloadQuietly();
    if (m_mediaLayout)
        m_mediaLayout->unloadQuietly();
    m_layout.reset();
    m_mediaLayout.reset();
}

void LabelDialogs::showModal(QDialog &dialog) {
    RunModal(dialog, m_runModal);
}

frmLayout &LabelDialogs::layoutForm() {
    if (!m_layout) {
        m_layout = std::make_unique<frmLayout>(m_catalogue, kv::MainWindowOwner());
        m_layout->Form_Load();
        // Walks the sheets at the time of the call, so items opened after the form was loaded are
        // visited too.
        m_layout->forEachOpenItem = [this](const std::function<void(cScreenObject &)> &visit) {
            for (const auto &design : m_sheets.DesignSheets)
                for (const auto &window : design->SheetWindows)
                    for (const auto &item : window->ScreenObjects)
                        visit(*item);
        };
        // An empty answer means the question was not confirmed, which differs from any value of
        // Apply.
        m_layout->askDefaultOptions = [this](int intType) -> std::optional<int> {
            // A fresh question each time, so its first box starts checked again.
            frmDefaultLayoutOptions options(intType, kv::DialogOwner());
            showModal(options);
            if (!options.Result)
                return std::nullopt;
            return options.Apply;
        };
    }
    return *m_layout;
}

frmMediaLayout &LabelDialogs::mediaLayoutForm() {
    if (!m_mediaLayout) {
        m_mediaLayout = std::make_unique<frmMediaLayout>(m_catalogue, kv::MainWindowOwner());
        m_mediaLayout->Form_Load();
        m_mediaLayout->showStatusMessage = [this](const QString &text) {
            m_sheets.model.shell.ShowStatusMessage(text);
        };
    }
    return *m_mediaLayout;
}

LayoutAnswer LabelDialogs::Layout(cScreenObject &item) {
    frmLayout &form = layoutForm();
    // Qt stacks override cursors, so this one needs its own restore after the dialog closes.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    form.setActiveDevice(&item);
    showModal(form);
    QGuiApplication::restoreOverrideCursor();
    // The form outlives this call, so it must let go of the item, which it does not own. The
    // results are read afterwards and have to survive this.
    form.setActiveDevice(nullptr);
    LayoutAnswer answer;
    answer.booReturn = form.booReturn;
    answer.originalAspect = form.originalAspect();
    answer.strResults = form.strResults;
    return answer;
}

MediaLayoutAnswer LabelDialogs::MediaLayout(cMediaSegment &segment) {
    frmMediaLayout &form = mediaLayoutForm();
    form.setActiveMedia(&segment);
    showModal(form);
    form.setActiveMedia(nullptr);
    MediaLayoutAnswer answer;
    answer.booReturn = form.booReturn;
    answer.strResults = form.strResults;
    return answer;
}

// Nothing is read back, as the form works on the item it is given.
void LabelDialogs::TxtEdit(cScreenObject &item) {
    frmTxtEdit form(kv::DialogOwner());
    form.setActiveDevice(&item);
    showModal(form);
}

} // namespace kvdesign
