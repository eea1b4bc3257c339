// MediaCommands.h - the media commands of a drawing form, reached by name and acting on
// the window's active media segment: straighten, straighten all, fan out, remove a bend,
// disconnect (undoable), change the media type, edit the media, its label layout, the
// segment's own wired-view override, and the wired view of the whole window; and
// splay_media, which fans out the media between two items.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>

namespace kvdesign {

class CanvasContext;
class SheetContext;
class cMediaSegment;
class cScreenObject;
class frmChild;

class MediaCommands : public QObject {
public:
    MediaCommands(frmChild &form, CanvasContext &canvas);

    // The commands of a form (nullptr for a form without).
    static MediaCommands *of(const frmChild &form);

    void miMediaStraighten_Click();
    void miMediaStraightenAll_Click();
    void miMediaFanOut_Click();
    void miMediaRemoveJunction_Click();
    // Deletes the active media, recorded alone in the undo store so that Undo brings it
    // back.
    void miMediaDisconnect_Click();
    void miMediaChange_Click();
    void miMediaEdit_Click();
    void miMediaModifyMediaLayout_Click();
    void miMediaOverrideShowAsWired_Click();
    void miViewShowAsWired_Click();

private:
    // The window's active segment; nullptr (logged) when there is none.
    cMediaSegment *segment() const;

    frmChild &m_form;
    CanvasContext &m_canvas;
};

// Fans out the media segments that join two items of one window; the result of the last
// fan-out (-1 when it fanned, 0 when not), 0 when there was none, when either item is
// missing or when they lie on different windows.
vb::Integer splay_media(SheetContext &context, cScreenObject *item1, cScreenObject *item2);

} // namespace kvdesign
