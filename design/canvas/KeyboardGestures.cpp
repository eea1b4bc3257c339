// KeyboardGestures.cpp - the keys of a drawing form: F6 to the helper windows, Tab and
// Shift+Tab through the items and media (at most one step per 100 ms), Escape, the
// arrows, the keypad's resizing, Page Up and Down for the stacking order, the context
// menus and the clipboard keys. Every other key is offered to the menu bar first.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/ItemKind.h"
#include "design/model/ShellServices.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/ScreenPointer.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

namespace {

// The values are Windows virtual-key codes. 107 and 109 are the plus and minus of the keypad,
// which have codes of their own, apart from the same signs on the main row.
enum Key : int {
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyF6 = 117,
    vbKeyF10 = 121,
};

// Measured from the last step that was taken, so a Tab key held down moves on at most about ten
// times a second, whatever the keyboard's repeat rate.
constexpr qint64 kTabInterval = 100; // ms

// A clipboard command of the form, by its name; a form made without them does nothing.
void runClipboardCommand(frmChild &form, const char *name) {
    const QString command = QLatin1String(name);
    if (form.hasCommand(command))
        form.CallCommand(command);
}

// True when at least one bit of mask is set. Other modifiers held at the same time are not looked
// at, so the order of the tests decides for combinations.
bool has(int shift, int mask) {
    return (shift & mask) != 0;
}

} // namespace

// The key passes through stages, and each stage that handles it returns: F6 and Tab, the menu bar,
// Escape, the active media segment, Shift+Insert, and last the keys that need an active item.
// Moving a stage changes who gets a key that two of them know, such as Alt+Return or the keypad's
// plus.
void SheetGestures::Form_KeyDown(int KeyCode, int Shift) {
    KV_TRACE(u"MDICHILD", u"+Form_KeyDown");
    try {
        cSheetWindow *w = window();
        if (KeyCode == vbKeyF6) {
            shell().focusOnNext(&m_form);
            return;
        }
        // Tab with Ctrl or Alt, or on a sheet without items, is not taken here and goes on to the
        // menu bar.
        if (KeyCode == vbKeyTab && !has(Shift, controls::vbCtrlMask) && !has(Shift, controls::vbAltMask) &&
            w && w->ScreenObjects.Count() > 0) {
            const qint64 now = m_canvas.clock();
            // A negative m_tabStarted skips the test. After a step at 1000 ms a press at 1060 is
            // dropped and one at 1100 is taken. A dropped press leaves m_tabStarted as it is;
            // otherwise steady repeats would push the next step off for as long as the key is
            // held.
            if (m_tabStarted >= 0 && now - m_tabStarted < kTabInterval)
                return; // held down: one step per interval
            if (has(Shift, controls::vbShiftMask))
                NextMedia();
            else
                NextDevice();
            m_tabStarted = now;
            return;
        }
        shell().MenuBarKeyDown(KeyCode, Shift);
        // Once the menu bar has the focus the key belongs to it and must not move or resize items
        // as well. The code below relies on w being set.
        if (shell().menuBarHasFocus() || !w)
            return;
        // Comes before the tests for active media and an active item, so Escape also clears a
        // selection when neither exists.
        if (KeyCode == vbKeyEscape) {
            w->setActiveMedia(nullptr);
            w->intAddToSelectedItems(nullptr, true, false, true);
            updateArranger(false);
            w->setObjActiveItem(nullptr);
            shell().ShowStatusMessage(QString());
            return;
        }
        // The cast gives null both without active media and for media of another class. A key the
        // segment does not take, including plus and minus while OKToDrag is false, goes on to the
        // item keys below.
        if (auto *segment = dynamic_cast<cMediaSegment *>(w->ActiveMedia())) {
            if ((KeyCode == vbKeyReturn && has(Shift, controls::vbAltMask)) ||
                (KeyCode == vbKeyF10 && has(Shift, controls::vbShiftMask))) {
                shell().Popup(PopupMenu::mnuMedia, &m_form, -1, 0);
                return;
            }
            if (KeyCode == vbKeySubtract && segment->OKToDrag()) {
                segment->Straighten();
                return;
            }
            if (KeyCode == vbKeyAdd && segment->OKToDrag()) {
                segment->Splay();
                return;
            }
        }
        // Pasting needs no active item, so it is tested before the return below; copy and cut sit
        // in the switch, behind that return.
        if (KeyCode == vbKeyInsert && has(Shift, controls::vbShiftMask)) {
            runClipboardCommand(m_form, "Paste");
            return;
        }
        // The branches of the switch count on an active item: Page Up and Down read its ID, and
        // keyMenu dereferences it without a test of its own.
        cScreenObject *active = w->objActiveItem();
        if (!active)
            return;
        const qsizetype selected = w->SelectedItems.Count();
        // Ten pixels in twips, or one with Ctrl for fine placing: at 15 twips per pixel that is
        // 150 or 15.
        const vb::Single step =
            vb::Single(win::TwipsPerPixelX()) * (has(Shift, controls::vbCtrlMask) ? 1 : 10);
        switch (KeyCode) {
        case vbKeyReturn:
            if (has(Shift, controls::vbAltMask))
                keyMenu();
            else
                resizeSelection(0, 3620);
            break;
        case vbKeyPageUp:
        case vbKeyPageDown: {
            // Positions are 1-based, and the stacking order is the order of the collection: Page
            // Up puts the item last, Page Down first. Nothing happens unless exactly one item is
            // selected, there is another to pass, and the item is not already at that end.
            const qsizetype count = w->ScreenObjects.Count();
            const bool up = KeyCode == vbKeyPageUp;
            if (selected != 1 || count < 2 || w->ScreenObjects.Item(up ? count : 1).get() == active)
                break;
            // The shared pointer keeps the item alive between Remove and the new Add, while the
            // collection no longer holds it. It goes back under the same ID, so lookups by ID
            // still find it.
            const std::shared_ptr<cScreenObject> item = w->ScreenObjects.Item(active->ID);
            w->ScreenObjects.Remove(active->ID);
            if (up)
                w->ScreenObjects.Add(item, item->ID);
            else
                w->ScreenObjects.AddBefore(item, 1, item->ID);
            w->Reorder();
            break;
        }
        case vbKeyLeft:
            BulkMove(-step, 0);
            break;
        case vbKeyUp:
            BulkMove(0, -step);
            break;
        case vbKeyRight:
            BulkMove(step, 0);
            break;
        case vbKeyDown:
            BulkMove(0, step);
            break;
        case vbKeyInsert:
            if (has(Shift, controls::vbCtrlMask))
                runClipboardCommand(m_form, "miEditCopy_Click");
            break;
        case vbKeyDelete:
            if (has(Shift, controls::vbShiftMask))
                runClipboardCommand(m_form, "miEditCut_Click");
            break;
        // The two factors nearly cancel: 1.333 * 0.75 = 0.99975, so plus followed by minus comes
        // back to almost the same scale, not exactly.
        case vbKeyAdd:
            resizeSelection(1.333f, 2470);
            break;
        case vbKeySubtract:
            resizeSelection(0.75f, 2471);
            break;
        case vbKeyF10:
            if (has(Shift, controls::vbShiftMask))
                keyMenu();
            break;
        default:
            break;
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetGestures::Form_KeyUp(int KeyCode, int Shift) {
    KV_TRACE(u"MDICHILD", u"+Form_KeyUp");
    try {
        shell().RefreshMenuState();
        shell().MenuBarKeyUp(KeyCode, Shift);
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetGestures::picWorkarea_KeyUp(int, int) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_KeyUp");
    try {
        shell().RefreshMenuState();
    } catch (...) {
        kvTrace.handleError();
    }
}

// Steps intNextDevice through the 1-based positions of the items and makes the item found there
// active. window() must not be null, which Form_KeyDown has checked.
void SheetGestures::NextDevice() {
    cSheetWindow &w = *window();
    const vb::Integer count = vb::Integer(w.ScreenObjects.Count());
    if (count == 0) {
        intNextDevice = 0;
        return;
    }
    // With three items the positions run 1, 2, 3, 1. The >= also brings the position back to 1
    // when items were deleted since the last step and it now lies past the end.
    intNextDevice = count == 1 || intNextDevice >= count ? vb::Integer(1) : vb::Integer(intNextDevice + 1);
    w.intAddToSelectedItems(nullptr, true, false, true);
    updateArranger(false);
    w.setObjActiveItem(w.ScreenObjects.Item(intNextDevice).get());
    shell().ShowStatusMessage(kv::GetResString(2473));
}

void SheetGestures::NextMedia() {
    cSheetWindow &w = *window();
    const vb::Integer count = vb::Integer(w.Medias.Count());
    // Form_KeyDown has only made sure that there are items, so a sheet without media does get
    // here. The position goes back to 0 and the next step starts at 1.
    if (count == 0) {
        intNextMedia = 0;
        return;
    }
    intNextMedia = count == 1 || intNextMedia >= count ? vb::Integer(1) : vb::Integer(intNextMedia + 1);
    w.intAddToSelectedItems(nullptr, true, false, true);
    updateArranger(false);
    w.setActiveMedia(w.Medias.Item(intNextMedia));
    shell().ShowStatusMessage(kv::GetResString(2472));
}

// Every selected item resized about its centre (0: back to its default size), drawn once.
void SheetGestures::resizeSelection(vb::Single factor, int statusText) {
    cSheetWindow &w = *window();
    kv::WaitPointer hourglass;
    // Only a lock taken by this call is released below; when lockUpdates returns false the unlock
    // is left out.
    const bool locked = m_form.lockUpdates();
    for (cScreenObject *item : w.SelectedItems)
        item->Resize(factor);
    // Runs after the loop, when all the items have their new sizes, and before the unlock, so that
    // the selection and the items are drawn together.
    w.intAddToSelectedItems(nullptr, false, false, true);
    updateArranger(false);
    if (locked)
        m_form.unlockUpdates();
    shell().ShowStatusMessage(kv::GetResString(statusText));
}

// Turns a point of the work area into twips of the form: through the scene to pixels of the view,
// which brings in its scrolling and zoom, then to pixels of the form, then to twips. A form pixel
// of 40 at 15 twips per pixel gives 600.
QPointF SheetGestures::formTwips(vb::Single X, vb::Single Y) const {
    controls::TwipsView *view = m_form.vsViewPort1->view();
    const QPoint inView = view->mapFromScene(m_form.picWorkarea->mapToScene(QPointF(X, Y)));
    // mapFromScene answers in coordinates of the viewport, not of the view's frame, so the mapping
    // has to start from viewport(). The form must be one of its parent widgets.
    const QPoint inForm = view->viewport()->mapTo(&m_form, inView);
    return {double(vb::CLng(inForm.x() * win::TwipsPerPixelX())),
            double(vb::CLng(inForm.y() * win::TwipsPerPixelY()))};
}

// The context menu of the active item, or of the selection, opened from the keyboard.
void SheetGestures::keyMenu() {
    cSheetWindow &w = *window();
    if (w.SelectedItems.Count() > 1) {
        // The middle of the selection's bounds: edges at 300 and 900 give 600.
        const QPointF at = formTwips(w.sngSelLeft + (w.sngSelRight - w.sngSelLeft) / 2,
                                     w.sngSelTop + (w.sngSelBottom - w.sngSelTop) / 2);
        shell().Popup(PopupMenu::mnuMarquee, &m_form, float(at.x()), float(at.y()));
        return;
    }
    cScreenObject &item = *w.objActiveItem();
    PopupMenu menu;
    // menu has no value until menuOfKind returns true, so it must not be read on this path; a kind
    // without a menu opens nothing.
    if (!menuOfKind(item.intType(), menu)) {
        kv::LogTrace(QStringLiteral("oops..."));
        return;
    }
    const QPointF at = formTwips(item.CenterX(), item.CenterY());
    shell().Popup(menu, &m_form, float(at.x()), float(at.y()));
}

} // namespace kvdesign
