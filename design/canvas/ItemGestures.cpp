// ItemGestures.cpp - the mouse on item pictures and labels: what reaches the item
// gesture from each control, selection with and without Shift, the press that prepares
// a move, the release menus and the double-clicks (moves: ItemMove.cpp).
#include "design/canvas/CanvasContext.h"
#include "design/canvas/ConnectGestures.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>

namespace kvdesign {

namespace {

// How a label's Tag names its owner: "m" a media label, "L" a free text, "i" an item's.
enum class LabelTag { Media, FreeText, Item, Other };

// Only the first letter counts, in either case. For an item's label the whole tag is also the
// item's key in ScreenObjects, which labelOwner relies on.
LabelTag ownerOf(const controls::Label &label) {
    const QString tag = label.Tag();
    if (tag.startsWith(QLatin1Char('m'), Qt::CaseInsensitive))
        return LabelTag::Media;
    if (tag.startsWith(QLatin1Char('l'), Qt::CaseInsensitive))
        return LabelTag::FreeText;
    if (tag.startsWith(QLatin1Char('i'), Qt::CaseInsensitive))
        return LabelTag::Item;
    return LabelTag::Other;
}

// The states in which presses, moves and releases on items are dropped by most handlers here. The
// right-button menus are not held back by it.
bool ignoredState(vb::Integer state) {
    return state == ST_Draw || state == ST_Validation;
}

} // namespace

// --- from the controls ---

void SheetGestures::imgDevice_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    // KV_TRACE has to stand before the try block, because the handler uses the kvTrace object it
    // provides.
    KV_TRACE(u"MDICHILD", u"+imgDevice_MouseDown");
    try {
        if (state() == ST_Text || ignoredState(state()))
            return;
        ScreenObject_MouseDown(*(*m_form.imgDevice)[Index], Button, Shift, X, Y);
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::imgDevice_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_MouseMove");
    try {
        const vb::Integer s = state();
        // While a connection is being drawn, the move goes straight to the connect gesture, with
        // the picture and coordinates counted from its corner.
        if (s == ST_GroupConnect || s == ST_LineDrawMode || s == ST_ConnectOffpage) {
            m_connect->MouseMove((*m_form.imgDevice)[Index], Button, Shift, X, Y);
            return;
        }
        if (ignoredState(s))
            return;
        controls::Image &picture = *(*m_form.imgDevice)[Index];
        cScreenObject *item = itemOfControl(&picture);
        const bool active = item && item == window()->objActiveItem();
        // Moves over a picture that is not the active item count as moves over the drawing area.
        // So do those of a left-button drag already under way, even on the active picture.
        // Coordinates are shifted to match: X 45 on a picture at 600 becomes 645.
        if (!active || (Button == controls::vbLeftButton && s == ST_MovingBox))
            picWorkarea_MouseMove(Button, Shift, X + vb::Single(picture.Left()),
                                  Y + vb::Single(picture.Top()));
        else
            ScreenObject_MouseMove(picture, Button, Shift, X, Y);
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::imgDevice_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_MouseUp");
    try {
        controls::Image &picture = *(*m_form.imgDevice)[Index];
        if (!ignoredState(state()))
            ScreenObject_MouseUp(picture, Button, Shift, X, Y);
        // The menus come after the gesture has ended, so that they open on the state the release
        // leaves behind. They are also reached in the ignored states.
        itemMenus(picture, Button, X, Y, false);
        shell().RefreshMenuState();
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::lblLocked_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+lblLocked_MouseDown");
    try {
        controls::Label &label = *(*m_form.lblLocked)[Index];
        const LabelTag owner = ownerOf(label);
        if (ignoredState(state()) || owner == LabelTag::Media)
            return;
        // A free text is an item of its own and its label is its control, so the label is passed
        // on unchanged. In the text state a press opens the text for editing instead of selecting
        // it.
        if (owner == LabelTag::FreeText) {
            if (state() == ST_Text) {
                window()->setObjActiveItem(labelOwner(label));
                m_canvas.neighbours->EditText(m_form);
            } else {
                ScreenObject_MouseDown(label, Button, Shift, X, Y);
            }
            return;
        }
        // A label whose tag names no known owner yields no item here and is logged as type 0.
        cScreenObject *item = owner == LabelTag::Item ? labelOwner(label) : nullptr;
        if (!item || !item->Control()) {
            kv::LogMessage(
                QStringLiteral("object type %1 not yet supported.").arg(item ? item->intType() : 0));
            return;
        }
        controls::Control &control = *item->Control();
        // A press on an item's label is handed on as a press on the item's picture. With the label
        // at 1000, X 50 and the picture at 700, the picture receives 350. The result can be
        // negative or exceed the picture's size, as labels often lie outside it.
        ScreenObject_MouseDown(control, Button, Shift, vb::Single(label.Left() + X - control.Left()),
                               vb::Single(label.Top() + Y - control.Top()));
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::lblLocked_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+lblLocked_MouseMove");
    try {
        controls::Label &label = *(*m_form.lblLocked)[Index];
        const LabelTag owner = ownerOf(label);
        // Tested before the owner, so that a connection line keeps following the pointer across
        // media labels too.
        if (state() == ST_LineDrawMode) {
            picWorkarea_MouseMove(Button, Shift, X + vb::Single(label.Left()), Y + vb::Single(label.Top()));
            return;
        }
        if (ignoredState(state()) || owner == LabelTag::Media)
            return;
        if (owner == LabelTag::FreeText) {
            ScreenObject_MouseMove(label, Button, Shift, X, Y);
            return;
        }
        // Unlike the press, this takes any remaining tag: labelOwner falls back to the item that
        // has the label as its control.
        cScreenObject *item = labelOwner(label);
        if (item && item->Control()) {
            controls::Control &control = *item->Control();
            ScreenObject_MouseMove(control, Button, Shift, vb::Single(label.Left() + X - control.Left()),
                                   vb::Single(label.Top() + Y - control.Top()));
        }
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::lblLocked_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+lblLocked_MouseUp");
    try {
        controls::Label &label = *(*m_form.lblLocked)[Index];
        const LabelTag owner = ownerOf(label);
        if (owner == LabelTag::Media)
            return;
        if (!ignoredState(state()) && state() != ST_Text) {
            // A free text has no separate picture, so it leaves this empty and the release goes to
            // the label itself.
            cScreenObject *item = owner == LabelTag::Item ? labelOwner(label) : nullptr;
            if (item && item->Control()) {
                controls::Control &control = *item->Control();
                ScreenObject_MouseUp(control, Button, Shift, vb::Single(label.Left() + X - control.Left()),
                                     vb::Single(label.Top() + Y - control.Top()));
            } else {
                ScreenObject_MouseUp(label, Button, Shift, X, Y);
            }
        }
        // The label flag makes the menu act on the active item, which the press on the label has
        // set.
        itemMenus(label, Button, X, Y, true);
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

cScreenObject *SheetGestures::labelOwner(const controls::Label &label) const {
    cSheetWindow &w = *window();
    const QString key = label.Tag();
    // The key is checked first because a tag can name an item this window does not hold. Such a
    // label is then looked up by control, which may give nullptr.
    if (ownerOf(label) == LabelTag::Item && w.ScreenObjects.Contains(key))
        return w.ScreenObjects.Item(key).get();
    return itemOfControl(&label);
}

// --- the item gesture ---

void SheetGestures::ScreenObject_MouseDown(controls::Control &control, int Button, int Shift, vb::Single X,
                                           vb::Single Y) {
    // Sorts out the states that own the mouse first, then selects the item, and finally arms a
    // move. No move starts here: the press only records where the item was grabbed, and
    // ScreenObject_MouseMove decides whether it was a click or a drag.
    const vb::Integer s = state();
    if (isConnectState(s)) {
        m_connect->MouseDown(&control, Button, Shift, X, Y);
        return;
    }
    if (s == ST_Draw) {
        picWorkarea_MouseDown(Button, Shift, X + vb::Single(control.Left()), Y + vb::Single(control.Top()));
        return;
    }
    if (s == ST_Validation) {
        kv::LogMessage(QStringLiteral("cannot leave validation while results window is loaded."));
        return;
    }
    activate();
    cSheetWindow &w = *window();
    cScreenObject *item = itemOfControl(&control);
    if (!item)
        return;
    // Shift toggles the item in the selection. An item taken out is not made active, and neither
    // case prepares a drag outline.
    if (Shift & controls::vbShiftMask) {
        if (w.booCheckSelected(item)) {
            w.intRemoveFromSelectedItems(item);
        } else {
            w.intAddToSelectedItems(item, false);
            w.setObjActiveItem(item);
        }
        updateArranger(false);
    } else {
        // This applies to any button, so a right press also makes its item active before the
        // release opens the menu.
        w.setObjActiveItem(item);
        updateArranger(false);
        if (Button == controls::vbLeftButton)
            prepareDragOutline(*item, Button);
    }
    const qsizetype count = w.SelectedItems.Count();
    if (count > 1)
        kv::LogTrace(QStringLiteral("%1!").arg(count));
    showSelectionCount();
    // Any modifier key held at the press keeps the move from being armed. A press with Ctrl, say,
    // has still prepared the outline above, and the default case of ScreenObject_MouseUp clears
    // it.
    if (Button == controls::vbLeftButton && Shift == 0) {
        // The grab point is kept twice: counted from the control's corner, and on the drawing
        // area. The second is what the drag limit is measured against.
        sngGrabX = X;
        sngGrabY = Y;
        m_grabAreaX = X + vb::Single(control.Left());
        m_grabAreaY = Y + vb::Single(control.Top());
        setState(ST_MovingBoxStart);
    }
}

void SheetGestures::ScreenObject_MouseMove(controls::Control &control, int Button, int Shift, vb::Single X,
                                           vb::Single Y) {
    switch (state()) {
    case ST_Connect:
    case ST_LineDrawMode:
    case ST_Draw:
    case ST_Validation:
        picWorkarea_MouseMove(Button, Shift, X + vb::Single(control.Left()), Y + vb::Single(control.Top()));
        break;
    case ST_MovingBoxStart: {
        // A hand that trembles during a click must not move the item, so the pointer has to travel
        // more than three pixels along one axis. At 15 twips per pixel the limit is 45 twips: 45
        // is still a click, 46 is a drag.
        const vb::Single limit = 3 * vb::Single(win::TwipsPerPixelX());
        const vb::Single areaX = X + vb::Single(control.Left()), areaY = Y + vb::Single(control.Top());
        if (std::abs(areaX - m_grabAreaX) <= limit && std::abs(areaY - m_grabAreaY) <= limit)
            break;
        // Alt is read when the limit is passed, not at the press, where it would have prevented
        // the armed state altogether.
        if (Shift & controls::vbAltMask) {
            vb::ResumeNext([&] { startDragOff(areaX, areaY); });
            break;
        }
        // This event only begins the move. Later ones arrive in the ST_MovingBox state and go to
        // moveStep.
        startMove();
        break;
    }
    case ST_MovingBox:
        moveStep(control, X, Y);
        break;
    default:
        break;
    }
}

void SheetGestures::ScreenObject_MouseUp(controls::Control &control, int Button, int Shift, vb::Single X,
                                         vb::Single Y) {
    switch (state()) {
    case ST_LineDrawMode:
    case ST_ConnectOffpage:
        return; // the connection goes on
    // The button came up before the limit was passed, so this was a plain click: the outline
    // prepared at the press is taken away and the media are shown again.
    case ST_MovingBoxStart:
        removeDragOutline();
        showAllMedia();
        break;
    case ST_MovingBox:
        // When endMove returns true, the reset to the base state below is skipped.
        if (endMove())
            return;
        break;
    case ST_Draw:
        picWorkarea_MouseUp(Button, Shift, X + vb::Single(control.Left()), Y + vb::Single(control.Top()));
        return;
    case ST_Validation:
        kv::LogMessage(QStringLiteral("cannot leave validation while results window is loaded."));
        return;
    default:
        // Lines can be left from a press that prepared an outline without arming a move, so they
        // are cleared in the other states as well.
        if (!m_dragLines.isEmpty()) {
            showAllMedia();
            removeDragOutline();
        }
        break;
    }
    states().ResetToBaseState();
}

// --- menus and double-clicks ---

bool SheetGestures::menuOfKind(vb::Long kind, PopupMenu &menu) {
    // The menu is written only when the result is true. The caller passes an unset variable and
    // must not use it after false.
    switch (kind) {
    case sotDevice:
    case sotAggie:
        menu = PopupMenu::mnuDevice;
        return true;
    case sotCollection:
        menu = PopupMenu::mnuCollection;
        return true;
    case sotOffpage:
        menu = PopupMenu::mnuOffpage;
        return true;
    case sotText:
        menu = PopupMenu::mnuText;
        return true;
    default:
        return false;
    }
}

void SheetGestures::itemMenus(controls::Control &control, int Button, vb::Single X, vb::Single Y,
                              bool onLabel) {
    if (Button != controls::vbRightButton)
        return;
    cSheetWindow &w = *window();
    shell().RefreshMenuState();
    // With several items selected, the menu is for the selection as a whole. From a picture, the
    // last pointer position becomes the centre of the selection: edges at 1000 and 3000 give 2000.
    // From a label the position stays as it was.
    if (w.SelectedItems.Count() > 1) {
        if (!onLabel) {
            m_form.sngLastX = (w.sngSelLeft + w.sngSelRight) / 2;
            m_form.sngLastY = (w.sngSelTop + w.sngSelBottom) / 2;
        }
        shell().Popup(PopupMenu::mnuMarquee, &m_form, -1, 0);
        return;
    }
    // A label relies on the item made active at its press, while a picture looks up its own item
    // and makes it active here.
    cScreenObject *item = onLabel ? w.objActiveItem() : itemOfControl(&control);
    if (!onLabel && item)
        w.setObjActiveItem(item);
    if (!item)
        return;
    PopupMenu menu;
    // Pictures have no menu and show a status text instead. They are handled before menuOfKind,
    // which would turn them away silently.
    if (item->intType() == sotPicture) {
        shell().ShowStatusMessage(kv::GetResString(2488));
        return;
    }
    if (!menuOfKind(item->intType(), menu))
        return;
    // At the pointer when the release is on the control, else at the control's centre.
    if (X >= 0 && Y >= 0 && X <= control.Width() && Y <= control.Height()) {
        shell().Popup(menu, &m_form, -1, 0);
    } else {
        // The release can lie outside the control, for instance after a drag. The centre is worked
        // out on the drawing area and then converted by formTwips, as the menu is placed relative
        // to the form.
        const QPointF at = formTwips(vb::Single(kv::AdjustedCenterX(control.Left(), control.Width())),
                                     vb::Single(kv::AdjustedCenterY(control.Top(), control.Height())));
        shell().Popup(menu, &m_form, float(at.x()), float(at.y()));
    }
}

void SheetGestures::imgDevice_DblClick(int Index) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_DblClick");
    try {
        cSheetWindow &w = *window();
        // A double-click opens something only in the select state and with one item selected.
        // Otherwise it just returns to the base state.
        if (state() == ST_Select && w.SelectedItems.Count() == 1) {
            cScreenObject *item = itemOfControl((*m_form.imgDevice)[Index]);
            switch (item ? item->intType() : 0) {
            case sotDevice:
            case sotAggie:
                // The item is replaced by what editItem returns, which may be nullptr. The code
                // below therefore tests it again before refreshing labels or making it active, and
                // must not go back to the item that was clicked.
                item = w.editItem(*item);
                // What the editor changed shows in the labels the item's list gives.
                if (LabelServices *labels = item ? item->context().labels : nullptr)
                    labels->SerializeLabels(*item, item->SerialString());
                break;
            case sotCollection:
                m_canvas.neighbours->ExpandCollection(m_form);
                break;
            case sotOffpage:
                m_canvas.neighbours->GoToOffpageSheet(m_form);
                break;
            default:
                break;
            }
            if (item)
                w.setObjActiveItem(item);
        }
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetGestures::lblLocked_DblClick(int Index) {
    KV_TRACE(u"MDICHILD", u"+lblLocked_DblClick");
    try {
        controls::Label &label = *(*m_form.lblLocked)[Index];
        const LabelTag owner = ownerOf(label);
        if (owner == LabelTag::Media)
            return;
        cSheetWindow &w = *window();
        // In the text state the active item is edited, whichever label was clicked, provided it is
        // a text. The label's own item is not looked up here.
        if (state() == ST_Text) {
            if (w.objActiveItem() && w.objActiveItem()->intType() == sotText)
                m_canvas.neighbours->EditText(m_form);
        } else if (state() == ST_Select) {
            // The commands act on the active item: it becomes the label's own, and a label
            // of no item here opens nothing.
            cScreenObject *item = labelOwner(label);
            if (!item)
                return;
            // Must come before the calls below: they receive only the form and find their item as
            // the active one.
            w.setObjActiveItem(item);
            // The label's tag decides for free texts, and the item's kind for the rest. Every kind
            // other than an off-page item, a collection included, goes to DeviceLayout.
            if (owner == LabelTag::FreeText)
                m_canvas.neighbours->EditText(m_form);
            else if (item->intType() == sotOffpage)
                m_canvas.neighbours->OffpageLayout(m_form);
            else
                m_canvas.neighbours->DeviceLayout(m_form);
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

} // namespace kvdesign
