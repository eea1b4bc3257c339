// WirePointEvents.h - the marks of a floor plan's wiring domains on a drawing form: a
// left click says in the status line what kind of frame the mark is and logs its tie
// cables; other buttons say that domains are changed in the floor-plan editor only.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>

namespace kvdesign {

class CanvasContext;
class frmChild;

class WirePointEvents : public QObject {
public:
    WirePointEvents(frmChild &form, CanvasContext &canvas);

    // The handlers of a form (nullptr for a form without).
    static WirePointEvents *of(const frmChild &form);

    // Index: the wire point number of the mark.
    void WirePoint_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void WirePoint_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);

private:
    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
