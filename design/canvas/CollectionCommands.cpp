// CollectionCommands.cpp - collections and combined devices from the drawing form.
#include "design/canvas/CollectionCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/FormCommands.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Shape.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

constexpr const char *kCollectionCommandsProperty = "kvCollectionCommands";
// frmAggOpts raises this when no devices are selected.
constexpr int kNoDevicesSelected = 3001;

// Text, error number and description make one message, so that the log holds the same words the
// user saw.
void showLoggedError(int text, const vb::VbError &e) {
    const QString message = kv::GetResString(text, {e.number(), e.description()});
    kv::LogMessage(message);
    kv::MsgBox(message);
}

} // namespace

// Gives nullptr when the dialog is cancelled or no collection window comes about, so callers must
// test the answer. The base state is restored in each of these cases. The item's zoom is left to
// the caller.
cScreenObject *NewCollectionFromDialog(cSheetWindow &window, const QString &caption) {
    SheetContext &context = window.context();
    const CollapseAnswer answer = context.model.dialogs.Collapse(caption);
    cScreenObject *item = nullptr;
    if (answer.booResult) {
        cSheetWindow *w = window.newCollectionWindow(answer.name, answer.type, answer.description,
                                                     vb::Integer(answer.IconIndex));
        item = w ? w->AssociatedScreenObject : nullptr;
        // The active item changes only when a new item exists; a cancelled dialog leaves the old
        // one active.
        if (item)
            window.setObjActiveItem(item);
    }
    context.states().ResetToBaseState();
    return item;
}

// The form owns this object as its QObject parent, and the property leads back to it. Commands
// that take an index are registered in a table of their own, because their methods have another
// signature.
CollectionCommands::CollectionCommands(frmChild &form) : QObject(&form), m_form(form) {
    form.setProperty(kCollectionCommandsProperty, QVariant::fromValue<QObject *>(this));
    const FormCommand<CollectionCommands> commands[] = {
        {"miFileNewCollection_Click", &CollectionCommands::miFileNewCollection_Click},
        {"miCollectionExpand_Click", &CollectionCommands::miCollectionExpand_Click},
        {"miCollectionDelete_Click", &CollectionCommands::miCollectionDelete_Click},
        {"miFileImportSheet_Click", &CollectionCommands::miFileImportSheet_Click},
        {"miCollectionExportAsSheet_Click", &CollectionCommands::miCollectionExportAsSheet_Click},
    };
    addFormCommands(form, this, commands);
    const IndexedFormCommand<CollectionCommands> indexed[] = {
        {"miMarqueeCreateCollection_Click", &CollectionCommands::miMarqueeCreateCollection_Click},
    };
    addIndexedFormCommands(form, this, indexed);
}

// Gives nullptr for a form on which these commands were never set up.
CollectionCommands *CollectionCommands::of(const frmChild &form) {
    return dynamic_cast<CollectionCommands *>(form.property(kCollectionCommandsProperty).value<QObject *>());
}

// Puts the last pointer point at the middle of the selection rectangle, in whole twips: left 1200
// and width 600 give 1500.
void CollectionCommands::pointAtSelection() {
    const controls::Shape &box = *m_form.shpSelected;
    m_form.sngLastX = vb::Single(vb::CLng(box.Left() + box.Width() / 2));
    m_form.sngLastY = vb::Single(vb::CLng(box.Top() + box.Height() / 2));
}

void CollectionCommands::pointInView() {
    // A point of exactly (0, 0) counts as not set; any other, even (0, 300), is kept as the user's
    // last pointer position.
    if (m_form.sngLastX != 0 || m_form.sngLastY != 0)
        return;
    const controls::TwipsView *view = m_form.vsViewPort1->view();
    // Mapping the viewport to the scene takes scrolling and scaling into account, so this is the
    // middle of what the user sees and not of the whole sheet.
    const QPointF middle = view->mapToScene(view->viewport()->rect()).boundingRect().center();
    m_form.sngLastX = vb::Single(vb::CLng(middle.x()));
    m_form.sngLastY = vb::Single(vb::CLng(middle.y()));
}

void CollectionCommands::miFileNewCollection_Click() {
    KV_TRACE(u"MDICHILD", u"+miFileNewCollection_Click");
    try {
        cSheetWindow *window = m_form.SheetWindow;
        if (!window)
            return;
        // The point is set before the dialog: with a selection it is always moved to its middle,
        // without one an earlier pointer position is kept.
        if (window->SelectedItems.Count() > 0)
            pointAtSelection();
        else
            pointInView();
        // The dialog function does not set a zoom, so the new item gets that of the form here.
        if (cScreenObject *item = NewCollectionFromDialog(*window, kv::GetResString(2528)))
            item->setZoomFactor(m_form.sngZoomFactor());
    } catch (...) {
        kvTrace.handleError();
    }
}

// Needs a sheet window, which miMarqueeCreateCollection_Click has checked. It leaves the state as
// it is, and errors other than an empty selection go on to that caller, which shows them and
// resets the state.
void CollectionCommands::combineSelection() {
    cSheetWindow &window = *m_form.SheetWindow;
    SheetContext &context = window.context();
    ShellServices &shell = context.shell();
    AggOptsAnswer answer;
    try {
        answer = context.model.dialogs.AggOpts(window.SelectedItems.values());
    } catch (const vb::VbError &e) {
        // Having no devices selected is a user's slip and not a failure: a beep, if one is set,
        // and a status text take the place of the error box.
        if (e.number() != kNoDevicesSelected)
            throw;
        if (context.Beep)
            context.Beep();
        shell.ShowStatusMessage(kv::GetResString(2536));
        return;
    }
    // A cancelled dialog leaves before the state and the lock are touched, so there is nothing to
    // undo.
    if (!answer.booResult) {
        shell.ShowStatusMessage(kv::GetResString(2539));
        return;
    }
    context.states().SetState(ST_CollapseInProgress);
    shell.ShowStatusMessage(kv::GetResString(2537));
    // The answer tells whether there is a lock for this method to release; when it is false,
    // neither path below unlocks.
    const bool locked = m_form.lockUpdates();
    try {
        window.CreateAggieFromSelected(answer);
    } catch (...) {
        // Unlocks before the error goes on, since otherwise the form would stay locked behind the
        // error box.
        if (locked)
            m_form.unlockUpdates();
        throw;
    }
    if (locked)
        m_form.unlockUpdates();
    // Read again after the combination, because the active item may be another one now, or none.
    if (cScreenObject *item = window.objActiveItem())
        item->setZoomFactor(m_form.sngZoomFactor());
    shell.ShowStatusMessage(kv::GetResString(2538));
}

// Index 0 makes a collection from the dialog, 1 a combined device; any other value only resets the
// state and refreshes the selection display.
void CollectionCommands::miMarqueeCreateCollection_Click(int Index) {
    KV_TRACE(u"MDICHILD", u"+miMarqueeCreateCollection_Click");
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    try {
        if (Index == 0) {
            pointAtSelection();
            if (cScreenObject *item = NewCollectionFromDialog(*window, kv::GetResString(2535)))
                item->setZoomFactor(m_form.sngZoomFactor());
        } else if (Index == 1) {
            combineSelection();
        }
    } catch (const vb::VbError &e) {
        showLoggedError(2540, e);
    }
    // Stands after the error handling, so that a combination that failed does not leave the form
    // in ST_CollapseInProgress.
    window->context().states().ResetToBaseState();
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

void CollectionCommands::miCollectionExpand_Click() {
    KV_TRACE(u"MDICHILD", u"+miCollectionExpand_Click");
    try {
        cSheetWindow *window = m_form.SheetWindow;
        cScreenObject *item = window ? window->objActiveItem() : nullptr;
        cSheetWindow *collection = item ? sheetWindowOfCollection(*item) : nullptr;
        // No window, no active item and an item that is no collection all end in the same error,
        // so the user gets one message for the three.
        if (!collection)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The active item is no collection."));
        collection->Show();
    } catch (const vb::VbError &e) {
        showLoggedError(2501, e);
    }
}

void CollectionCommands::miCollectionDelete_Click() {
    KV_TRACE(u"MDICHILD", u"+miCollectionDelete_Click");
    try {
        cSheetWindow *window = m_form.SheetWindow;
        cScreenObject *item = window ? window->objActiveItem() : nullptr;
        auto *surrogate = item ? dynamic_cast<cSurrogateColl *>(item->objActual()) : nullptr;
        States &states = m_form.context().states();
        // Without a collection as the active item, or in the draw or validation state, the command
        // does nothing and shows no message.
        if (!surrogate || states.st_state == ST_Draw || states.st_state == ST_Validation)
            return;
        ShellServices &shell = m_form.context().shell();
        const QString question = kv::GetResString(2498, {surrogate->deviceIdentifier()});
        // Asked before anything is changed, so that a No only needs its status text.
        if (kv::MsgBox(question, kv::vbYesNo | kv::vbQuestion) != kv::vbYes) {
            shell.ShowStatusMessage(kv::GetResString(2500));
            return;
        }
        // The surrogate comes from the item, so the collection is deleted while the item is still
        // in the window; the item is removed after it.
        window->DeleteCollection(*surrogate);
        window->RemoveObject(item, true);
        window->intAddToSelectedItems(nullptr, true, false, true);
        // Clears the active item, which would otherwise still point to the removed one.
        window->setObjActiveItem(nullptr);
        if (m_form.Arranger)
            m_form.Arranger->UpdateSelect();
        shell.ShowStatusMessage(kv::GetResString(2499));
    } catch (...) {
        kvTrace.handleError();
    }
}

void CollectionCommands::miFileImportSheet_Click() {
    KV_TRACE(u"MDICHILD", u"+miFileImportSheet_Click");
    try {
        if (!m_form.SheetWindow)
            return;
        // Gives the import a point in view when there is no pointer position yet.
        pointInView();
        m_form.SheetWindow->Import();
    } catch (...) {
        kvTrace.handleError();
    }
}

void CollectionCommands::miCollectionExportAsSheet_Click() {
    KV_TRACE(u"MDICHILD", u"+miCollectionExportAsSheet_Click");
    cSheetWindow *window = m_form.SheetWindow;
    try {
        cScreenObject *item = window ? window->objActiveItem() : nullptr;
        cSheetWindow *collection = item ? sheetWindowOfCollection(*item) : nullptr;
        // No collection and an export that answers false both end in the log line below; the user
        // sees no box for either.
        if (collection && collection->Export())
            kv::LogTrace(QStringLiteral("good..."));
        else
            kv::LogMessage(QStringLiteral("unable to export... why the heck not?"));
    } catch (...) {
        kvTrace.handleError();
    }
    // Runs after a handled error too. The window is tested again because the command may have been
    // called without one.
    if (window)
        window->context().states().ResetToBaseState();
}

} // namespace kvdesign
