// Selection.cpp - a sheet window's selection, its bounds, the active item and the active
// media segment. The selection is drawn through the items' highlight (1: the only
// selected item, with its tracker; 2: one of several) and the drawing form's selection
// rectangle shpSelected, which shows only while several items are selected.
#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace kvdesign {

// Keeps the four edges and lays the form's rectangle over them, turning right and bottom into a
// width and a height. Whether the rectangle shows is left to the callers. Without a form the edges
// are still stored.
void cSheetWindow::setSelectionBounds(vb::Single left, vb::Single top, vb::Single right, vb::Single bottom) {
    sngSelLeft = left;
    sngSelTop = top;
    sngSelRight = right;
    sngSelBottom = bottom;
    if (m_form)
        m_form->shpSelected->Move(left, top, right - left, bottom - top);
}

// The box starts at the drawing area's size, in the same zoomed twips as the items, so
// that it fits the items at every zoom.
void cSheetWindow::boundsOfSelection(vb::Single &left, vb::Single &top, vb::Single &right,
                                     vb::Single &bottom) const {
    // Left and top start at the far edge and right and bottom at 0, so the first item measured
    // replaces them. Items spanning 100 to 300 and 250 to 700 give left 100 and right 700. With
    // nothing selected the starting values are returned.
    left = m_form ? vb::Single(m_form->picWorkarea->Width()) : 0;
    top = m_form ? vb::Single(m_form->picWorkarea->Height()) : 0;
    right = 0;
    bottom = 0;
    for (cScreenObject *item : SelectedItems) {
        vb::ResumeNext([&] {
            left = std::min(left, item->Left());
            right = std::max(right, item->Left() + item->Width());
            top = std::min(top, item->Top());
            bottom = std::max(bottom, item->Top() + item->Height());
        });
    }
}

// Optionally empties the selection, adds objItem if there is one, then brings bounds, highlights
// and rectangle into line and returns the new count. A null objItem with booClearFirst just
// clears. LockUpdates also decides whether the whole selection is highlighted again and whether
// the rectangle may show.
vb::Integer cSheetWindow::intAddToSelectedItems(cScreenObject *objItem, bool booClearFirst,
                                                bool AllowOffpageSelect, bool LockUpdates, bool ReSelect) {
    bool locked = false;
    if (booClearFirst && SelectedItems.Count() > 0) {
        // Repainting is held back when several highlights are about to go. The result is
        // remembered so that the unlock at the end runs only if this call took the lock.
        if (SelectedItems.Count() > 1 && LockUpdates && m_form)
            locked = m_form->lockUpdates();
        for (cScreenObject *item : SelectedItems)
            vb::ResumeNext([&] { item->setHighlight(0); });
        SelectedItems.Clear();
        booSelectedContainsAggie = false;
    }
    if (objItem) {
        vb::ResumeNext([&] {
            // An offpage connector is let in only when the caller allows it, and an item already
            // selected is not added a second time, since its ID is the key.
            const bool refused = objItem->intType() == sotOffpage && !AllowOffpageSelect;
            if (!refused && !SelectedItems.Contains(objItem->ID))
                SelectedItems.Add(objItem, objItem->ID);
            if (!booSelectedContainsAggie)
                booSelectedContainsAggie = objItem->intType() == sotAggie;
        });
    }
    const qsizetype count = SelectedItems.Count();
    if (count > 0 && m_form) {
        const controls::Shape &shape = *m_form->shpSelected;
        const vb::Single w = vb::Single(m_form->picWorkarea->Width());
        const vb::Single h = vb::Single(m_form->picWorkarea->Height());
        // Here the rectangle is the source: its present place becomes the stored bounds and the
        // items are not measured.
        if (!objItem && ReSelect) {
            sngSelLeft = vb::Single(shape.Left());
            sngSelRight = vb::Single(shape.Left() + shape.Width());
            sngSelTop = vb::Single(shape.Top());
            sngSelBottom = vb::Single(shape.Top() + shape.Height());
        } else if (!objItem) {
            vb::Single left, top, right, bottom;
            boundsOfSelection(left, top, right, bottom);
            setSelectionBounds(left, top, right, bottom);
        } else {
            vb::ResumeNext([&] {
                // The rectangle still holds the box of the earlier selection and is widened to
                // take in the new item, clipped to the drawing area. With a box from 1000 to 3000,
                // an item from 2500 to 4200 and an area 4000 wide, the result runs from 1000 to
                // 4000.
                if (count >= 2) {
                    setSelectionBounds(
                        std::min(vb::Single(shape.Left()), std::max(objItem->Left(), vb::Single(0))),
                        std::min(vb::Single(shape.Top()), std::max(objItem->Top(), vb::Single(0))),
                        std::max(vb::Single(shape.Left() + shape.Width()),
                                 std::min(w, objItem->Left() + objItem->Width())),
                        std::max(vb::Single(shape.Top() + shape.Height()),
                                 std::min(h, objItem->Top() + objItem->Height())));
                } else {
                    // The only selected item; the box is clipped to the drawing area.
                    cScreenObject *only = SelectedItems.Item(1);
                    setSelectionBounds(
                        std::max(only->Left(), vb::Single(0)), std::max(only->Top(), vb::Single(0)),
                        std::min(w, only->Left() + only->Width()), std::min(h, only->Top() + only->Height()));
                }
            });
        }
        // An item that was alone until now carries highlight 1 and has to change to 2, so the
        // whole selection is set again. Without LockUpdates only a single selected item gets its
        // highlight here.
        if (LockUpdates) {
            m_form->Arranger->Show(false);
            for (cScreenObject *item : SelectedItems)
                vb::ResumeNext([&] { item->setHighlight(count == 1 ? 1 : 2); });
        } else if (count == 1) {
            vb::ResumeNext([&] { SelectedItems.Item(1)->setHighlight(1); });
        }
    }
    if (m_form) {
        // The rectangle is drawn above every control, so it is in front whenever it shows.
        m_form->shpSelected->setVisible(LockUpdates && count > 1);
        if (locked)
            m_form->unlockUpdates();
    }
    return vb::Integer(count);
}

// Takes the item out of the selection and returns how many are left. With a null item it just
// works out the flag, highlights and bounds again.
vb::Integer cSheetWindow::intRemoveFromSelectedItems(cScreenObject *objItem) {
    if (objItem) {
        vb::ResumeNext([&] {
            objItem->setHighlight(0);
            if (SelectedItems.Contains(objItem->ID))
                SelectedItems.Remove(objItem->ID);
            // The first remaining item takes over as active. The field is set directly, so the
            // quick look, the immediate display and the menus are not updated as they are in
            // setObjActiveItem.
            if (objItem == m_activeItem)
                m_activeItem = SelectedItems.Count() > 0 ? SelectedItems.Item(1) : nullptr;
        });
    }
    // The flag is rebuilt from the remaining items, because another combined device may still be
    // selected.
    booSelectedContainsAggie = false;
    const qsizetype count = SelectedItems.Count();
    for (cScreenObject *item : SelectedItems) {
        vb::ResumeNext([&] { item->setHighlight(count == 1 ? 1 : 2); });
        if (item->intType() == sotAggie)
            booSelectedContainsAggie = true;
    }
    // A box cannot be shrunk from its old edges, so the remaining items are measured afresh.
    vb::Single left, top, right, bottom;
    boundsOfSelection(left, top, right, bottom);
    setSelectionBounds(left, top, right, bottom);
    if (m_form)
        m_form->shpSelected->setVisible(count > 1);
    return vb::Integer(count);
}

bool cSheetWindow::booCheckSelected(const cScreenObject *objItem) const {
    return objItem && SelectedItems.Contains(objItem->ID);
}

// The items stay in the selection while hidden, so a later call with false finds the same ones as
// long as the selection has not changed.
void cSheetWindow::HideSelectedItems(bool booVal) {
    for (cScreenObject *item : SelectedItems) {
        if (booVal)
            item->setColor(0);
        item->setVisible(!booVal);
    }
}

void cSheetWindow::setObjActiveItem(cScreenObject *item) {
    // An active item and an active media segment exclude each other. setActiveMedia returns early
    // on null, so the two methods do not call each other endlessly.
    if (item)
        setActiveMedia(nullptr);
    QuickLook &quickLook = *m_context.quickLook;
    if (quickLook.loaded()) {
        // This compares with the previous active item, so m_activeItem must not be assigned until
        // afterwards. The same item again is a refresh; a kind other than device, collection or
        // combined device empties the quick look.
        if (!item) {
            quickLook.setActiveDevice(nullptr);
        } else if (item == m_activeItem) {
            if (quickLook.ActiveDevice() != item)
                quickLook.setActiveDevice(item);
            quickLook.RefreshDisplay();
        } else {
            const vb::Long kind = item->intType();
            quickLook.setActiveDevice(
                kind == sotDevice || kind == sotCollection || kind == sotAggie ? item : nullptr);
        }
    }
    m_activeItem = item;
    ShellServices &shell = m_context.shell();
    if (!item) {
        intAddToSelectedItems(nullptr, true, false, false, false);
        // When setActiveMedia calls in with null, its segment is already stored and displayed;
        // without this test the display would be wiped again.
        if (!m_activeMedia)
            shell.fill_in_immediate_display(nullptr);
    } else {
        // An item that is already selected keeps the rest of the selection; another one replaces
        // it.
        if (!booCheckSelected(item))
            intAddToSelectedItems(item, true, true, false, false); // an offpage connector too
        if (item->intType() == sotDevice || item->intType() == sotAggie)
            shell.fill_in_immediate_display(item);
    }
    shell.RefreshMenuState();
}

void cSheetWindow::setActiveMedia(const std::shared_ptr<SheetSegment> &segment) {
    // At most one segment is active in a design.
    if (m_design)
        for (const std::shared_ptr<cSheetWindow> &window : m_design->SheetWindows)
            if (window.get() != this && window->m_activeMedia)
                window->setActiveMedia(nullptr);
    // The old segment loses its highlight unless the same one is being activated again.
    if (m_activeMedia && m_activeMedia != segment)
        if (DesignMedia *media = m_activeMedia->MetaMedia())
            media->Highlight(false);
    m_activeMedia = segment;
    ShellServices &shell = m_context.shell();
    if (!segment) {
        shell.fill_in_immediate_display(nullptr);
        return;
    }
    shell.fill_in_immediate_display(segment.get());
    if (DesignMedia *media = segment->MetaMedia())
        media->Highlight(true);
    setObjActiveItem(nullptr);
    shell.RefreshMenuState();
}

} // namespace kvdesign
