// SheetCommands.h - the command methods of a drawing form that the command layer calls by
// name: the file commands (save, save as, close), the stacking and size commands of the
// active item and the selection, the text alignment, the go-to commands of an offpage
// connector, and the resizing of the active item by its tracker handles.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>
#include <QRectF>

namespace kvdesign {

class cScreenObject;
class frmChild;

class SheetCommands : public QObject {
public:
    explicit SheetCommands(frmChild &form);

    // The commands of a form (nullptr for a form without).
    static SheetCommands *of(const frmChild &form);

    // --- file ---
    void miFileSave_Click();
    void miFileSaveAs_Click();
    void miFileClose_Click();

    // --- the active item ---
    // The free-text editor over the active free text: an emptied text is removed with its
    // record (into the undo store, unless miScreenText_Click made it just now), another
    // fits its new text and saves itself. miScreenText_Click makes a new free text at the
    // last pointer position first.
    void miTextEdit_Click();
    void miScreenText_Click();
    // The label layout dialog over the active item; on OK its ratio (when asked) and labels.
    void miDeviceLayout_Click();
    void miOffpageLayout_Click() { miDeviceLayout_Click(); }
    void miCollectionLayout_Click() { miDeviceLayout_Click(); }
    // The active item's own editor, then its labels rebuilt.
    void miDeviceConfigure_Click();
    // The quick look over this window and the active item.
    void miDeviceQuickLook_Click();
    void miCollectionQuickLook_Click();
    // 0 brings it to the front, 1 sends it to the back (a free text is always moved and
    // saved; another item already in that place is left).
    void miTextOrderChoice_Click(int Index);
    void miDeviceOrderChoice_Click(int Index);
    void miOffpageOrderChoice_Click(int Index) { miDeviceOrderChoice_Click(Index); }
    void miCollectionOrderChoice_Click(int Index) { miDeviceOrderChoice_Click(Index); }
    // 0 smaller (0.75), 1 larger (1.25).
    void miTextSizeChoice_Click(int Index);
    // 0 left, 1 right, 2 centre.
    void miTextAlignChoice_Click(int Index);
    // 0 smaller (0.75), 1 larger (4/3): every selected item.
    void miMarqueeSizeChoice_Click(int Index);
    // 0 the window the active connector leads to, 1 the top sheet, 2 the parent window.
    void miOffpageGoto_Click(int Index);
    void miViewOffpage_Click() {}
    // The window's other view: its spreadsheet.
    void miViewSpreadsheet_Click();

    // --- the tracker handles (Index: the handle's control number; X, Y in the handle) ---
    // A press on a media handle brings the selection rectangle to the front.
    void imgHandle_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void pichandle_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void pichandle_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void pichandle_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    // The drag ended without its release (a modal box or another grab took the mouse).
    void pichandle_DragLost(int Index);
    bool booResizingItem = false;

private:
    void moveActiveItem(int Index, bool always);
    // The editor over the active free text; made: a new text that has no user data yet.
    void editActiveText(bool made);
    void refreshSelection(bool clearFirst);

    frmChild &m_form;
    vb::Single sngResizeGrabX = 0, sngResizeGrabY = 0;
    QRectF m_pressed; // the active item at the press
};

} // namespace kvdesign
