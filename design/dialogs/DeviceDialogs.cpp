// DeviceDialogs.cpp - opening and answering the clone, collection, conversion and sheet
// size dialogs.
#include "design/dialogs/DeviceDialogs.h"

#include "design/dialogs/CombinedDeviceContents.h"
#include "design/dialogs/ErrorDisplay.h"
#include "design/dialogs/ValidationMessages.h"
#include "design/dialogs/frmAggList.h"
#include "design/dialogs/frmAggOpts.h"
#include "design/dialogs/frmChooseSize.h"
#include "design/dialogs/frmClone.h"
#include "design/dialogs/frmCollapse.h"
#include "design/dialogs/frmMultiSelect.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ErrorMessages.h"
#include "foundation/MessageBox.h"
#include "platform/controls/Image.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace kvdesign {

namespace {

// The picture sits in two unrelated places depending on the control's real type, so each cast is
// tried in turn. Any other control yields a null image.
QImage pictureOf(const controls::Control &control) {
    if (const auto *image = dynamic_cast<const controls::Image *>(&control))
        return image->Picture();
    if (const auto *box = dynamic_cast<const controls::PictureBox *>(&control))
        return box->Picture();
    return {};
}

void giveFocusToMainWindow(const SheetContext &sheets) {
    if (QWidget *main = sheets.model.shell.mainWindow())
        main->activateWindow();
}

} // namespace

DeviceDialogs::DeviceDialogs(SheetContext &sheets) : m_sheets(sheets) {}

// The QPointer does not own the modeless results window, so it is deleted here; it was given
// m_sheets and must not outlive this object.
DeviceDialogs::~DeviceDialogs() {
    UnloadErrorDisplay();
}

// Every modal dialog of this class passes through here, so a runner set with setModalRunner
// replaces the showing of them all.
void DeviceDialogs::showModal(QDialog &dialog) {
    RunModal(dialog, m_runModal);
}

// The form lives on the stack, and its answer is read after the modal run has returned but before
// the form is destroyed.
int DeviceDialogs::HowMany(controls::Control &control) {
    frmClone form(kv::DialogOwner());
    form.Form_Activate(pictureOf(control));
    showModal(form);
    giveFocusToMainWindow(m_sheets);
    return form.answer();
}

CollapseAnswer DeviceDialogs::Collapse(const QString &caption) {
    // Stays 0 when there is no current drawing, sheet window or design sheet; the dialog still
    // opens then.
    int counter = 0;
    if (const frmChild *form = m_sheets.currentDrawingForm)
        if (form->SheetWindow && form->SheetWindow->DesignSheet())
            counter = form->SheetWindow->DesignSheet()->intWindowCounter;
    frmCollapse form(counter, kv::DialogOwner());
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    showModal(form);
    CollapseAnswer answer;
    // Both the form's own flag and the dialog result must agree. The other members are filled in
    // even after a cancel, so callers must test booResult before using them.
    answer.booResult = form.booResult && form.result() == QDialog::Accepted;
    answer.name = form.Text1_0->text();
    answer.type = form.Text1_1->text();
    answer.description = form.Text1_2->toPlainText();
    answer.IconIndex = form.IconIndex;
    return answer;
}

QImage DeviceDialogs::CollapseIcon(int index) const {
    return frmCollapse::Picture(index);
}

MultiSelectAnswer DeviceDialogs::MultiSelect(const QString &caption, const QList<MultiSelectEntry> &devices) {
    frmMultiSelect form(kv::DialogOwner());
    form.Check1->setChecked(true);
    for (const MultiSelectEntry &device : devices) {
        auto *entry = new QListWidgetItem(device.text, form.List1);
        // The device id travels with the list entry, so the chosen ids are read back from the
        // entries themselves and not by position in devices.
        entry->setData(Qt::UserRole, device.deviceId);
        // Works only because the item's constructor has already put it into List1; an item outside
        // a list cannot be selected.
        entry->setSelected(device.selected);
    }
    form.List1_Click();
    form.Label1->setText(caption);
    showModal(form);
    MultiSelectAnswer answer;
    // Filled in whichever way the dialog closed. An empty chosen list is what tells the caller
    // that there is nothing to convert.
    answer.preserveDynamicProperties = form.Check1->isChecked();
    // Closed any other way than Accept, it converts nothing.
    if (form.result() == QDialog::Accepted)
        for (int i = 0; i < form.List1->count(); ++i)
            if (form.List1->item(i)->isSelected())
                answer.chosen.append(form.List1->item(i)->data(Qt::UserRole).toLongLong());
    return answer;
}

void DeviceDialogs::ChooseSize() {
    frmChooseSize form(m_sheets.model.shell, kv::DialogOwner());
    showModal(form);
}

// Offers the primary device choices for the selection and returns them with the user's name and
// row. As in Collapse, the texts are filled in after a cancel too, and only booResult tells the
// difference.
AggOptsAnswer DeviceDialogs::AggOpts(const QList<cScreenObject *> &selected) {
    // Error 3001 reaches the caller before any dialog shows.
    const AggOptsAnswer choices = PrimaryDeviceChoices(selected);
    int itemsOnSheet = 0;
    if (const frmChild *drawing = m_sheets.currentDrawingForm; drawing && drawing->SheetWindow)
        itemsOnSheet = int(drawing->SheetWindow->ScreenObjects.Count());
    frmAggOpts form(itemsOnSheet, kv::DialogOwner());
    if (!choices.Text1.isEmpty())
        form.Text1->setText(choices.Text1);
    for (const AggOptsAnswer::Entry &entry : choices.List1) {
        auto *row = new QListWidgetItem(entry.text, form.List1);
        row->setData(Qt::UserRole, entry.ItemData);
    }
    // A negative ListIndex, meaning no preference, falls back to the first row. With an empty list
    // no row becomes current, and the answer's ListIndex is -1.
    form.List1->setCurrentRow(choices.ListIndex >= 0 ? choices.ListIndex : 0);
    showModal(form);
    // Starts from the choices so that List1 goes back with the answer. The rows were added in that
    // order, so ListIndex points into it.
    AggOptsAnswer answer = choices;
    answer.booResult = form.accepted && form.result() == QDialog::Accepted;
    answer.Text1 = form.Text1->text();
    answer.ListIndex = form.List1->currentRow();
    return answer;
}

void DeviceDialogs::AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) {
    frmAggList form(m_sheets, kv::DialogOwner());
    // The form receives its own copy of the callback, so connOptionsLoaded has to be set on this
    // object before AggDevice is called.
    form.connOptionsLoaded = connOptionsLoaded;
    form.setAggregate(showUncombine, aggregate);
    showModal(form);
}

// The pointer alone is not enough: while the window is closing it still exists, but shown()
// already answers false.
bool DeviceDialogs::booValidationLoaded() const {
    return !m_errorDisplay.isNull() && ErrorDisplay::shown();
}

ErrorDisplay *DeviceDialogs::errorDisplay() const {
    return m_errorDisplay;
}

void DeviceDialogs::UnloadErrorDisplay() {
    // Deleting null does nothing, and the QPointer clears itself when the window is destroyed, so
    // repeated calls and a window already gone need no test.
    delete m_errorDisplay.data();
}

// Runs in stages: find the active item's device, collect the messages of the check, turn them into
// rows, then open the results window. Each stage that fails shows its numbered error.
void DeviceDialogs::ValidateConnections(cSheetWindow *window, int kind) {
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    auto *surrogate = item ? dynamic_cast<cSurrogateDevice *>(item->objActual()) : nullptr;
    const kvf::DevicePtr device = surrogate ? surrogate->KFWDevice() : nullptr;
    // One test covers no window, no active item, an item that is not a surrogate device and a
    // surrogate without a framework device. An open results window is left alone in this case.
    if (!device) {
        kv::ShowUserError(203);
        return;
    }
    // The old results go before the new check runs, so when a later stage returns early no results
    // window remains.
    UnloadErrorDisplay();
    const kvf::SheetPtr sheet = window->DesignSheet() ? window->DesignSheet()->sheet() : nullptr;
    // The sheet is captured by value because messages, which takes this lookup, is moved into the
    // results window and used after this function has returned. Escape M looks an id up among the
    // media, every other escape among the devices.
    ValidationMessages messages([sheet](QChar escape, qint64 id) -> std::shared_ptr<kvf::FrameworkRecord> {
        if (!sheet)
            return nullptr;
        if (escape == QLatin1Char('M'))
            return sheet->MediaSet().FindByID(id);
        return sheet->DeviceSet().FindByID(id);
    });
    // Zero means success, so the branch is entered only with an error number to show.
    if (const int error = CollectValidationMessages(device, kind, messages)) {
        kv::ShowUserError(error);
        return;
    }
    QList<ValidationRow> rows;
    if (const int error = messages.FillValidationResults(rows)) {
        kv::ShowUserError(error);
        if (error != 442) // a message short of devices still shows the rest
            return;
    }
    // The messages are moved, so they must not be used after this line; the rows had to be filled
    // before it.
    m_errorDisplay = new ErrorDisplay(m_sheets, std::move(messages), rows, m_sheets.model.shell.mainWindow());
    m_errorDisplay->show();
}

} // namespace kvdesign
