// SheetCommands.cpp - the command methods of a drawing form and the handle resizing.
#include "design/canvas/SheetCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/CollectionCommands.h"
#include "design/canvas/DeleteCommands.h"
#include "design/canvas/FormCommands.h"
#include "design/canvas/ItemResize.h"
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cLabel.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/ToolWindows.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

namespace {
// The constructor stores the command object on its form under this property and of() reads it
// back, so the form needs no member for it.
constexpr const char *kCommandsProperty = "kvSheetCommands";
// The Alt bit of the Shift argument: a value of 5, Shift and Alt together, still has it set, since
// 5 & 4 is 4.
constexpr int kAltMask = 4;
} // namespace

// The gestures' hooks reach the form's own commands.
void CanvasNeighbours::ExpandCollection(frmChild &form) {
    // The commands are looked up on the form at each call; a form that has none ignores the hook.
    if (CollectionCommands *commands = CollectionCommands::of(form))
        commands->miCollectionExpand_Click();
}

void CanvasNeighbours::GoToOffpageSheet(frmChild &form) {
    // Index 0 asks for the window the active connector leads to.
    if (SheetCommands *commands = SheetCommands::of(form))
        commands->miOffpageGoto_Click(0);
}

void CanvasNeighbours::EditText(frmChild &form) {
    if (SheetCommands *commands = SheetCommands::of(form))
        commands->miTextEdit_Click();
}

void CanvasNeighbours::OffpageLayout(frmChild &form) {
    if (SheetCommands *commands = SheetCommands::of(form))
        commands->miOffpageLayout_Click();
}

void CanvasNeighbours::DeviceLayout(frmChild &form) {
    if (SheetCommands *commands = SheetCommands::of(form))
        commands->miDeviceLayout_Click();
}

void CanvasNeighbours::NewText(frmChild &form, vb::Single x, vb::Single y) {
    // miScreenText_Click takes no position but reads it from these two fields, so they have to be
    // set before the call.
    form.sngLastX = x;
    form.sngLastY = y;
    if (SheetCommands *commands = SheetCommands::of(form))
        commands->miScreenText_Click();
}

// The form becomes the QObject parent and deletes this object with itself, so nothing else may own
// it.
SheetCommands::SheetCommands(frmChild &form) : QObject(&form), m_form(form) {
    // Stored as a plain QObject pointer, the type of() has to ask for; another pointer type here
    // would make it find nothing.
    form.setProperty(kCommandsProperty, QVariant::fromValue<QObject *>(this));
    // One connection serves the whole control array: the slot gets the number of the handle as its
    // first argument.
    connect(form.picHandle, &controls::ControlArrayBase::MouseDown, this,
            &SheetCommands::pichandle_MouseDown);
    connect(form.picHandle, &controls::ControlArrayBase::MouseMove, this,
            &SheetCommands::pichandle_MouseMove);
    connect(form.picHandle, &controls::ControlArrayBase::MouseUp, this, &SheetCommands::pichandle_MouseUp);
    // A drag ends with either MouseUp or DragLost, and both clear booResizingItem; without this
    // one a lost drag would leave the resize going on.
    connect(form.picHandle, &controls::ControlArrayBase::DragLost, this, &SheetCommands::pichandle_DragLost);
    connect(form.imgHandle, &controls::ControlArrayBase::MouseDown, this,
            &SheetCommands::imgHandle_MouseDown);
    // The commands the command layer reaches by name.
    const FormCommand<SheetCommands> commands[] = {
        {"miFileSave_Click", &SheetCommands::miFileSave_Click},
        {"miFileSaveAs_Click", &SheetCommands::miFileSaveAs_Click},
        {"miFileClose_Click", &SheetCommands::miFileClose_Click},
        {"miTextEdit_Click", &SheetCommands::miTextEdit_Click},
        {"miScreenText_Click", &SheetCommands::miScreenText_Click},
        {"miDeviceLayout_Click", &SheetCommands::miDeviceLayout_Click},
        {"miOffpageLayout_Click", &SheetCommands::miOffpageLayout_Click},
        {"miCollectionLayout_Click", &SheetCommands::miCollectionLayout_Click},
        {"miDeviceConfigure_Click", &SheetCommands::miDeviceConfigure_Click},
        {"miDeviceQuickLook_Click", &SheetCommands::miDeviceQuickLook_Click},
        {"miCollectionQuickLook_Click", &SheetCommands::miCollectionQuickLook_Click},
        {"miViewOffpage_Click", &SheetCommands::miViewOffpage_Click},
        {"miViewSpreadsheet_Click", &SheetCommands::miViewSpreadsheet_Click},
    };
    // The strings are the names looked up at run time, so renaming a method must not change its
    // string. Both the table and the methods without an argument belong to this call; those with
    // an index go in the next one.
    addFormCommands(form, this, commands);
    // And those of a group, called with the tool's index.
    const IndexedFormCommand<SheetCommands> indexed[] = {
        {"miTextOrderChoice_Click", &SheetCommands::miTextOrderChoice_Click},
        {"miDeviceOrderChoice_Click", &SheetCommands::miDeviceOrderChoice_Click},
        {"miOffpageOrderChoice_Click", &SheetCommands::miOffpageOrderChoice_Click},
        {"miCollectionOrderChoice_Click", &SheetCommands::miCollectionOrderChoice_Click},
        {"miTextSizeChoice_Click", &SheetCommands::miTextSizeChoice_Click},
        {"miTextAlignChoice_Click", &SheetCommands::miTextAlignChoice_Click},
        {"miMarqueeSizeChoice_Click", &SheetCommands::miMarqueeSizeChoice_Click},
        {"miOffpageGoto_Click", &SheetCommands::miOffpageGoto_Click},
    };
    addIndexedFormCommands(form, this, indexed);
}

// A form without the property gives an empty QVariant, whose QObject pointer is null, and the cast
// of null is null again. Callers therefore test only the result.
SheetCommands *SheetCommands::of(const frmChild &form) {
    return dynamic_cast<SheetCommands *>(form.property(kCommandsProperty).value<QObject *>());
}

// --- file ---

void SheetCommands::miViewSpreadsheet_Click() {
    if (cSheetWindow *window = m_form.SheetWindow)
        window->SwitchState();
}

void SheetCommands::miFileSave_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    // A design whose name starts with the same ten characters as text 2530, in either case, is
    // sent to Save As. If the text is shorter than ten characters, only a name equal to the whole
    // text matches.
    if (design->strFileName().left(10).compare(kv::GetResString(2530).left(10), Qt::CaseInsensitive) == 0) {
        miFileSaveAs_Click();
        return;
    }
    kv::LogTrace(QStringLiteral("save file ") + design->strFileName());
    States &states = window->context().states();
    // The state stands for the whole save and is ended by ResetToBaseState below, so a new return
    // between the two would have to reset it as well.
    states.SetState(ST_SavingFile);
    window->context().shell().ShowStatusMessage(kv::GetResString(2531));
    design->Save();
    if (window->context().quickLook->loaded())
        window->context().quickLook->RefreshDisplay();
    states.ResetToBaseState();
}

void SheetCommands::miFileSaveAs_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    design->SaveAs();
    if (window->context().quickLook->loaded())
        window->context().quickLook->RefreshDisplay();
    window->context().states().ResetToBaseState();
}

void SheetCommands::miFileClose_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    States &states = window->context().states();
    // This has to come before Unload, or the drawing under way would not be stored.
    if (states.st_state == ST_Draw)
        states.SetState(ST_Select); // stores the shapes
    // Kept as the last statement: neither the window nor the form is used after the design has
    // been unloaded.
    design->Unload();
}

// --- the active item ---

void SheetCommands::refreshSelection(bool clearFirst) {
    // The window is not tested here; each caller has already found one. clearFirst empties the
    // selection, which is needed after an item was removed, while false keeps the items and brings
    // their display up to date.
    cSheetWindow *window = m_form.SheetWindow;
    window->intAddToSelectedItems(nullptr, clearFirst, false, true, false);
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

// The end of ScreenObjects is the front and position 1 the back. Index 0 moves the active item to
// the end, any other index to position 1. With always false an item already in place causes no
// reordering at all.
void SheetCommands::moveActiveItem(int Index, bool always) {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item || window->ScreenObjects.Count() <= 1)
        return;
    auto &order = window->ScreenObjects;
    // The shared pointer keeps the item alive between Remove and the new Add, when the collection
    // no longer holds it.
    const std::shared_ptr<cScreenObject> keep = order.Item(item->ID);
    // With three items and the active one at position 3, Index 0 finds it in place: a device stops
    // here, while a text is taken out and put back at position 3. Index 1 would compare it with
    // the item at position 1 and move it.
    const bool inPlace = Index == 0 ? order.Item(order.Count()) == keep : order.Item(1) == keep;
    if (inPlace && !always)
        return;
    // The item goes back under the same ID, so lookups by that key still find it after the move.
    order.Remove(item->ID);
    if (Index == 0)
        order.Add(keep, item->ID);
    else
        order.AddBefore(keep, 1, item->ID);
    window->Reorder(false);
}

void SheetCommands::miTextEdit_Click() {
    // The text existed before, so emptying it counts as a deletion by the user.
    editActiveText(false);
}

void SheetCommands::editActiveText(bool made) {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    auto *text = item ? dynamic_cast<cLabel *>(item->objActual()) : nullptr;
    if (!text)
        return;
    // The caption is read straight after this call, so the code relies on TxtEdit returning only
    // when the editor is done.
    window->context().model.dialogs.TxtEdit(*item);
    bool removed = false;
    if (text->Caption().isEmpty()) {
        // The user's text goes as Delete takes it, so that Undo brings it back; a text
        // made just now and closed empty holds nothing to keep.
        DeleteCommands *deleter = made ? nullptr : DeleteCommands::of(m_form);
        if (deleter) {
            deleter->miTextDelete_Click();
        } else {
            // The record is reached through the text, which belongs to the item, so it is deleted
            // before RemoveObject. Neither text nor item may be used after that.
            if (const auto record = text->KFWDevice())
                record->Delete();
            window->RemoveObject(item, true);
        }
        // Makes refreshSelection clear the selection, so that it does not keep the item that has
        // just gone.
        removed = true;
    } else {
        if (controls::Label *label = text->labelControl()) {
            // Off first, so that the next line is a change even for a label that already sizes
            // itself.
            label->setAutoSize(false);
            label->setAutoSize(true); // fits the new text
        }
        // Comes after the fitting, so the text is saved with its new size in place.
        text->Save();
    }
    refreshSelection(removed);
    window->context().states().ResetToBaseState();
}

void SheetCommands::miScreenText_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    std::shared_ptr<cScreenObject> text = window->NewLabel();
    text->setZoomFactor(window->zoomFactor());
    text->Move({m_form.sngLastX, m_form.sngLastY});
    // editActiveText works on the active item and takes none as an argument, so the new text must
    // be made active first.
    window->setObjActiveItem(text.get());
    // With true, a text closed empty is removed together with its record and does not go through
    // the delete command.
    editActiveText(true);
}

void SheetCommands::miDeviceLayout_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item)
        return;
    kv::LogTrace(QStringLiteral("hey... i just set the mousepointer to 11"));
    const LayoutAnswer answer = window->context().model.dialogs.Layout(*item);
    // A cancelled dialog leaves ratio and labels alone; the reorder and the state reset below run
    // in both cases.
    if (answer.booReturn) {
        if (answer.originalAspect) {
            // The ratio goes first, so the labels are laid out on the item in its final shape.
            item->ResetAspectRatio();
            refreshSelection(false);
        }
        // Font size changes are let through only while the labels are rebuilt from the dialog's
        // answer, and are shut off again right after.
        item->FontSizeChangeEnabled = true;
        if (window->context().model.labels)
            window->context().model.labels->SerializeLabels(*item, answer.strResults);
        item->FontSizeChangeEnabled = false;
    }
    window->Reorder(false);
    window->context().states().ResetToBaseState();
}

void SheetCommands::miDeviceConfigure_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item)
        return;
    // The editor hands back the item to go on with, which may be null, so the earlier pointer is
    // replaced and not used again.
    item = window->editItem(*item);
    // An error raised in here is passed over so that the state reset below still runs. Both steps
    // share one block: if the labels fail, the active item is not set either.
    vb::ResumeNext([&] {
        if (item && window->context().model.labels)
            window->context().model.labels->SerializeLabels(*item, item->SerialString());
        window->setObjActiveItem(item);
    });
    window->context().states().ResetToBaseState();
}

// Both pop-up commands bring the window up first: until it is loaded, the quick look the
// sheets reach does nothing.
void SheetCommands::miDeviceQuickLook_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    if (window->context().showQuickLook)
        window->context().showQuickLook();
    // Taken only after showQuickLook has run, so the reference is to the look that is in place by
    // then.
    QuickLook &look = *window->context().quickLook;
    look.setSheetWindow(window);
    look.setActiveDevice(window->objActiveItem());
}

void SheetCommands::miCollectionQuickLook_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    if (window->context().showQuickLook)
        window->context().showQuickLook();
    window->context().quickLook->setSheetWindow(window);
    // The item is not handed to the quick look directly, as miDeviceQuickLook_Click does. Setting
    // the active item to itself runs the setter again, now that the look has this window.
    window->setObjActiveItem(window->objActiveItem());
}

void SheetCommands::miTextOrderChoice_Click(int Index) {
    // With a single item on the sheet nothing is moved, but the text is still saved below.
    moveActiveItem(Index, true);
    if (cScreenObject *item = m_form.SheetWindow ? m_form.SheetWindow->objActiveItem() : nullptr)
        item->objActual()->Save();
}

void SheetCommands::miDeviceOrderChoice_Click(int Index) {
    moveActiveItem(Index, false);
}

void SheetCommands::miTextSizeChoice_Click(int Index) {
    cScreenObject *item = m_form.SheetWindow ? m_form.SheetWindow->objActiveItem() : nullptr;
    if (!item)
        return;
    // The two factors do not cancel out: a width of 100 made smaller is 75, and made larger again
    // 93.75.
    item->Resize(Index == 0 ? 0.75f : 1.25f);
    item->objActual()->Save();
    refreshSelection(false);
}

void SheetCommands::miTextAlignChoice_Click(int Index) {
    cScreenObject *item = m_form.SheetWindow ? m_form.SheetWindow->objActiveItem() : nullptr;
    auto *text = item ? dynamic_cast<cLabel *>(item->objActual()) : nullptr;
    if (!text)
        return;
    // The index is used directly as the alignment value, so the order of the menu entries must
    // match 0 left, 1 right, 2 centre.
    text->setAlignment(vb::Integer(Index));
    text->Save();
}

void SheetCommands::miMarqueeSizeChoice_Click(int Index) {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    States &states = window->context().states();
    states.SetState(ST_Resizing);
    // These factors do cancel out: 120 becomes 90 and then 120 again. For any other index the
    // factor is 0, which means no resizing; the refresh and the state reset still run.
    const vb::Single factor = Index == 0 ? 0.75f : Index == 1 ? 1.3333334f : 0;
    if (factor != 0)
        for (cScreenObject *item : window->SelectedItems.values())
            item->Resize(factor);
    refreshSelection(false);
    states.ResetToBaseState();
}

void SheetCommands::miOffpageGoto_Click(int Index) {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    // Stays null for an unknown index, an active item that is no connector or a connector without
    // a sheet window, and then nothing is shown.
    cSheetWindow *target = nullptr;
    if (Index == 0) {
        cScreenObject *item = window->objActiveItem();
        const auto *offpage = item ? dynamic_cast<const cOffpage *>(item->objActual()) : nullptr;
        target = offpage ? dynamic_cast<cSheetWindow *>(offpage->AssociatedSheet) : nullptr;
    } else if (Index == 1) {
        // Only the raw pointer is kept, so this relies on the design holding its top sheet until
        // Show is called.
        target = window->DesignSheet() ? window->DesignSheet()->TopSheet().get() : nullptr;
    } else if (Index == 2) {
        target = window->ParentWindow();
    }
    if (target)
        target->Show();
}

// --- handle resizing ---

void SheetCommands::imgHandle_MouseDown(int, int, int, vb::Single, vb::Single) {
    m_form.shpSelected->ZOrder(0);
}

void SheetCommands::pichandle_MouseDown(int, int, int, vb::Single X, vb::Single Y) {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    const vb::Integer state = window ? window->context().states().st_state : 0;
    // In these states a press on a handle starts no resize. As booResizingItem then stays false,
    // the move and release handlers do nothing either.
    if (!item || state == ST_Connect || state == 106 || state == 116 || state == ST_Draw || state == 153)
        return;
    // The grab point inside the handle: a press at 30 and a move to 150 give a shift of 120,
    // wherever on the handle the press was.
    sngResizeGrabX = X;
    sngResizeGrabY = Y;
    // Each move is worked out from this rectangle and not from the previous one, so rounding does
    // not add up and dragging back restores the first size.
    m_pressed = QRectF(item->Left(), item->Top(), item->Width(), item->Height());
    m_form.shpSelected->Move(m_pressed.left(), m_pressed.top(), m_pressed.width(), m_pressed.height());
    m_form.shpSelected->setVisible(true);
    m_form.shpSelected->ZOrder(0);
    // The handles are hidden while the rectangle is dragged; MouseUp and DragLost show them again.
    if (ItemTracker *tracker = item->Tracker())
        tracker->Hide();
    booResizingItem = true;
}

void SheetCommands::pichandle_MouseMove(int Index, int, int Shift, vb::Single X, vb::Single Y) {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    const vb::Integer state = window ? window->context().states().st_state : 0;
    if (!booResizingItem || !item || state == ST_Draw || state == 153)
        return;
    // Read anew on each move, so pressing or releasing Alt during the drag switches the ratio on
    // the spot. A text never holds its ratio.
    const bool holdRatio = item->intType() != sotText && (Shift & kAltMask) == 0;
    // Hidden at the first move and not at the press, so a mere click on a handle does not make the
    // item flicker.
    item->setVisible(false);
    window->context().shell().ShowStatusMessage(kv::GetResString(holdRatio ? 2587 : 2588));
    // The remainder brings control numbers down to the eight handle positions: handle 11 acts as
    // position 3.
    const QRectF rect =
        resizedItemRect(Index % 8, m_pressed, X - sngResizeGrabX, Y - sngResizeGrabY, holdRatio);
    // Twelve pixels in twips, 180 at 15 twips per pixel. A rectangle that is refused is not drawn,
    // so the shape keeps the last allowed one, which is what MouseUp takes.
    const double floor = 12 * win::TwipsPerPixelX();
    if (resizeRectAllowed(rect, floor, QSizeF(m_form.picWorkarea->Width(), m_form.picWorkarea->Height())))
        m_form.shpSelected->Move(rect.left(), rect.top(), rect.width(), rect.height());
}

void SheetCommands::pichandle_MouseUp(int, int, int, vb::Single, vb::Single) {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    const vb::Integer state = window ? window->context().states().st_state : 0;
    if (!booResizingItem || state == ST_Draw || state == 153)
        return;
    // Cleared before the item is tested, so the resize ends even when there is no active item any
    // more.
    booResizingItem = false;
    if (!item)
        return;
    // The result is read from the shape, not from the pointer, so the limits checked during the
    // move hold for the item too.
    const controls::Shape &rect = *m_form.shpSelected;
    item->Move({rect.Left(), rect.Top(), rect.Width(), rect.Height()});
    item->setVisible(true);
    m_form.shpSelected->setVisible(false);
    // Switched on after the move, so that the label fits its caption within the new placement.
    if (item->intType() == sotText)
        if (auto *label = dynamic_cast<controls::Label *>(item->Control()))
            label->setAutoSize(true);
    // Shown only after the item has its new place and size, which the handles have to follow.
    if (ItemTracker *tracker = item->Tracker())
        tracker->Show();
    refreshSelection(false);
    window->context().shell().ShowStatusMessage(kv::GetResString(2589));
}

void SheetCommands::pichandle_DragLost(int) {
    if (!booResizingItem)
        return;
    // The item was never moved during the drag, only the shape was, so dropping the shape is
    // enough to undo the resize.
    booResizingItem = false;
    m_form.shpSelected->setVisible(false);
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item)
        return;
    // Nothing was resized: the item and its handles come back where they were, and the
    // status line no longer says a resize is going on.
    item->setVisible(true);
    if (ItemTracker *tracker = item->Tracker())
        tracker->Show();
    window->context().shell().ShowStatusMessage(QString());
}

} // namespace kvdesign
