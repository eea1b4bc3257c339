// ArrangeLayout.h - the geometry under the arranger of a selection: a copy of the
// selected items' rectangles and of the box around them, the layouts (column, row, the
// two diagonals, circle), the alignments on the last selected item, the stretch and
// squeeze of the box, and one earlier placement to go back to. Nothing here touches an
// item; the arranger moves the items to the records afterwards.
//
// Values are single-precision twips of the drawing area, as the items keep them.
#pragma once

#include "platform/vb/Conversions.h"

#include <array>
#include <vector>

namespace kvdesign {

enum eArrangeLayout : vb::Integer {
    alNone = -1,
    alVertical = 0,
    alHorizontal = 1,
    alDownDiagonal = 2,
    alUpDiagonal = 3,
    alInCircle = 4,
};

// Where one selected item is to go.
struct ArrangeRecord {
    vb::Single left = 0, right = 0, top = 0, bottom = 0;
    bool placed = false; // taken by a target of the layout now being assigned
    vb::Single width() const { return right - left; }
    vb::Single height() const { return bottom - top; }
    vb::Single centreX() const { return (left + right) / 2; }
    vb::Single centreY() const { return (top + bottom) / 2; }
    void shift(vb::Single dx, vb::Single dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

struct ArrangeBox {
    vb::Single left = 0, top = 0, width = 0, height = 0;
};

class ArrangeLayout {
public:
    // The smallest gap between neighbours of a column, row or diagonal.
    static constexpr vb::Single Spacing = 20;

    // Takes the items (left, top, width, height in selection order) and the box; fewer
    // than two items leave nothing to arrange. The earlier placement is forgotten.
    void read(const ArrangeBox &box, const std::vector<ArrangeBox> &items);
    void clear();

    int Count() const { return int(current().size()); }
    bool CanUndo() const { return m_undoCount > 0; }
    const std::vector<ArrangeRecord> &records() const { return current(); }
    const ArrangeBox &box() const { return m_box; }
    void setBox(const ArrangeBox &box) { m_box = box; }
    vb::Single widest() const { return m_widest; }
    vb::Single tallest() const { return m_tallest; }

    void layout(eArrangeLayout which);
    void layoutVertical();
    void layoutHorizontal();
    void layoutDownDiagonal();
    void layoutUpDiagonal();
    void layoutCircle();

    void alignTops();
    void alignBottoms();
    void alignCenters();
    void alignLefts();
    void alignRights();
    void alignMiddles();

    // Stretches or squeezes the records to a new box (never narrower than the widest
    // item nor lower than the tallest); false when there was nothing to change.
    bool Resize(vb::Single left, vb::Single top, vb::Single width, vb::Single height);
    // The items were dragged together so that the box now starts at left, top.
    void UpdatePosition(vb::Single left, vb::Single top);
    // Back to the placement before the last change; false when there is none.
    bool Undo();
    // The box becomes the bounding box of the records.
    void fitBox();

private:
    enum class Rule { Column, Row, Diagonal, Circle };
    std::vector<ArrangeRecord> &current() { return m_slots[m_slot]; }
    const std::vector<ArrangeRecord> &current() const { return m_slots[m_slot]; }
    // Copies the current placement to the other slot and works on it from now on.
    void savePlacement();
    void clearMarks();
    // Gives each target, in order, the nearest record not yet placed, and moves that
    // record's reference point onto it; returns the records in the order they were taken.
    std::vector<int> assign(const std::vector<std::pair<vb::Single, vb::Single>> &targets, Rule rule);
    std::vector<std::pair<vb::Single, vb::Single>> circleTargets(vb::Single cx, vb::Single cy,
                                                                 vb::Single r) const;
    void layoutLine(bool column);
    void layoutDiagonal(bool up);
    // Moves every record so that its edge lies on the last record's, across or down.
    void alignOn(vb::Single (*edge)(const ArrangeRecord &), bool across);
    void stretch(bool across, vb::Single start, vb::Single size);

    std::array<std::vector<ArrangeRecord>, 2> m_slots;
    int m_slot = 0;
    int m_undoCount = 0;
    ArrangeBox m_box;
    vb::Single m_widest = 0, m_tallest = 0;
};

} // namespace kvdesign
