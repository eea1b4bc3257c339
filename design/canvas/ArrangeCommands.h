// ArrangeCommands.h - what a drawing form does with its arranger: the Arrange and Align
// commands of the selection's menu, the drags of the eight arrange handles, and whether
// the last arrangement can be undone (read by name by the menus).
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>

namespace kvdesign {

class cArrange;
class frmChild;

class ArrangeCommands : public QObject {
public:
    explicit ArrangeCommands(frmChild &form);

    // The commands of a form (nullptr for a form without).
    static ArrangeCommands *of(const frmChild &form);

    bool ArrangeCanUndo() const;
    // 0 column, 1 row, 2 down the diagonal, 3 up the diagonal, 4 circle.
    void miMarqueeArrange_Click(int Index);
    // 0 tops, 1 centres, 2 bottoms, 3 lefts, 4 middles, 5 rights.
    void miMarqueeAlign_Click(int Index);

    // X, Y relative to the handle.
    void arrangeHandle_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void arrangeHandle_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void arrangeHandle_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    // A drag whose release never came (a modal box took the mouse): nothing is resized.
    void arrangeHandle_DragLost(int Index);

private:
    cArrange *arranger() const;
    // The selection refreshed without changing it, and the handles around it.
    void refreshSelection();

    frmChild &m_form;
};

} // namespace kvdesign
