// cArrange.h - the arranger of a drawing form: the eight arrange handles around a
// selection of two or more items, and the layouts, alignments and stretching of that
// selection, worked out on the records of ArrangeLayout and then applied to the items in
// one step. One earlier placement can be undone.
#pragma once

#include "design/canvas/ArrangeLayout.h"
#include "design/sheet/SheetNeighbours.h"

#include <QPointer>
#include <memory>

namespace kvdesign {

class frmChild;

class cArrange : public Arranger {
public:
    // Reads the form's (empty) selection; the handles are loaded by initArranger.
    explicit cArrange(frmChild &form);

    void setSheetWindow(cSheetWindow *window) override;
    cSheetWindow *SheetWindow() const { return m_window; }
    bool CanUndo() const override { return m_layout.CanUndo(); }
    vb::Integer Count() const { return vb::Integer(m_layout.Count()); }

    void layoutVertical() { arrange(alVertical); }
    void layoutHorizontal() { arrange(alHorizontal); }
    void layoutDownDiagonal() { arrange(alDownDiagonal); }
    void layoutUpDiagonal() { arrange(alUpDiagonal); }
    void layoutCircle() { arrange(alInCircle); }
    void arrange(eArrangeLayout which) { m_layout.layout(which); }

    void alignTops() { m_layout.alignTops(); }
    void alignBottoms() { m_layout.alignBottoms(); }
    void alignCenters() { m_layout.alignCenters(); }
    void alignLefts() { m_layout.alignLefts(); }
    void alignRights() { m_layout.alignRights(); }
    void alignMiddles() { m_layout.alignMiddles(); }

    // Moves the items to their records and fits the box and handles around them.
    void Place();
    void Resize(vb::Single left, vb::Single top, vb::Single width, vb::Single height);
    void Undo() override;
    // Follows a dragged handle (x, y relative to the handle) with the selection rectangle.
    void HandleMove(int index, vb::Single x, vb::Single y, bool show = false);
    void Show(bool bShow) override;
    void UpdatePosition(vb::Single left, vb::Single top) override;
    void UpdateSelect() override;

    const ArrangeLayout &layout() const { return m_layout; }

private:
    frmChild &m_form;
    cSheetWindow *m_window = nullptr;
    ArrangeLayout m_layout;
};

// frmChild.initArranger: loads handles 1 to 7 beside the template 0, each with the
// enabled-handle picture and the sizing pointer of its place, hidden, and makes the
// form's arranger.
std::unique_ptr<cArrange> initArranger(frmChild &form);

} // namespace kvdesign
