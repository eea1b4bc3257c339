// ClipboardCommands.h - Copy, Cut and Paste of a drawing form through the program's
// internal clipboard.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>

namespace kvdesign {

class CanvasContext;
class cClipboard;
struct cClipItem;
class cScreenObject;
class cSheetWindow;
class frmChild;
class WholeAction;

class ClipboardCommands : public QObject {
public:
    ClipboardCommands(frmChild &form, CanvasContext &canvas);

    // The commands of a form (nullptr for a form without).
    static ClipboardCommands *of(const frmChild &form);

    void miEditCopy_Click();
    void miEditCut_Click();
    // Pastes at the centre of the visible part of the drawing area.
    void miEditPaste_Click();
    // Pastes at the last pointer point; a group that would pass the sheet's right or
    // bottom edge is shifted back, at most to 0. Whole or taken back: a picture that cannot
    // be stored is told in a box of its own, any other error by the error handler.
    void Paste();

private:
    // The clip items, one after another, as one action.
    void pasteAll(cSheetWindow &window, cClipboard &clipboard);
    // The new item of one clip item at (x, y), or nullptr for a kind that is not pasted.
    // Each item pasted is noted in the paste's action, which a picture not stored takes back.
    cScreenObject *pasteItem(const cClipItem &clip, vb::Single x, vb::Single y, vb::Single zoom,
                             WholeAction &action);
    cScreenObject *pasteDevice(const cClipItem &clip, WholeAction &action);

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
