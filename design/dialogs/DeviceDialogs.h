// DeviceDialogs.h - the dialogs the drawing commands open over the selection or the
// active device (clone, collection, conversion choice, sheet size, combined devices) as
// the items, sheets
// and canvas call them: each is shown modally over the main window and answers what its
// caller reads afterwards.
#pragma once

#include "design/dialogs/ModalRunner.h"
#include "design/model/ObjectDialogs.h"

#include <QDialog>
#include <QPointer>
#include <functional>

namespace kvdesign {

class ErrorDisplay;
class SheetContext;
class cSheetWindow;

class DeviceDialogs {
public:
    explicit DeviceDialogs(SheetContext &sheets);
    ~DeviceDialogs();

    int HowMany(controls::Control &control);
    CollapseAnswer Collapse(const QString &caption);
    QImage CollapseIcon(int index) const;
    MultiSelectAnswer MultiSelect(const QString &caption, const QList<MultiSelectEntry> &devices);
    void ChooseSize();
    AggOptsAnswer AggOpts(const QList<cScreenObject *> &selected);
    void AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate);

    // The connection check of kind around the window's active device, its results shown
    // in the modeless results window; the program's numbered error instead when the check
    // cannot run or has nothing to show.
    void ValidateConnections(cSheetWindow *window, int kind);
    // False already while the closing window resets the interaction state, which may
    // leave validation only once the window is gone.
    bool booValidationLoaded() const;
    void UnloadErrorDisplay();
    ErrorDisplay *errorDisplay() const;

    // Whether the connection dialog is loaded; the contents dialog of a combined device
    // offers no internal connection meanwhile.
    std::function<bool()> connOptionsLoaded;

    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

private:
    void showModal(QDialog &dialog);

    SheetContext &m_sheets;
    ModalRunner m_runModal;
    QPointer<ErrorDisplay> m_errorDisplay;
};

} // namespace kvdesign
