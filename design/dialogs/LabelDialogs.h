// LabelDialogs.h - the label layout dialogs and the free text editor as the items, sheets
// and canvas call them: each dialog is loaded on first use and kept, shown modally over
// the main window, and answers what its caller reads afterwards.
#pragma once

#include "design/dialogs/ModalRunner.h"
#include "design/model/ObjectDialogs.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace kvdesign {

class SheetContext;
class cPropertyName;
class frmLayout;
class frmMediaLayout;
class frmTxtEdit;

class LabelDialogs {
public:
    LabelDialogs(cPropertyName &catalogue, SheetContext &sheets);
    ~LabelDialogs();

    LayoutAnswer Layout(cScreenObject &item);
    MediaLayoutAnswer MediaLayout(cMediaSegment &segment);
    void TxtEdit(cScreenObject &item);

    // Unloads the kept dialogs, saving their places (at shut-down).
    void unload();
    // The kept dialogs, loaded on first use.
    frmLayout &layoutForm();
    frmMediaLayout &mediaLayoutForm();

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

private:
    void showModal(QDialog &dialog);

    cPropertyName &m_catalogue;
    SheetContext &m_sheets;
    std::unique_ptr<frmLayout> m_layout;
    std::unique_ptr<frmMediaLayout> m_mediaLayout;
    ModalRunner m_runModal;
};

} // namespace kvdesign
