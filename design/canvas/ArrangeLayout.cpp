// ArrangeLayout.cpp - the layouts, alignments and resizing of a selection's records.
#include "design/canvas/ArrangeLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvdesign {

// Computes where the items of a selection go, working on copies of their rectangles. After read
// has filled the first slot, each layout, alignment, resize or move first calls savePlacement,
// which leaves the old records in one slot and works on a copy in the other, so Undo only has to
// switch slots. The layouts use assign to pair records with target points, and all but the circle
// then space the records out in the order assign returns. With fewer than two records these
// operations do nothing. The box is not kept in the slots: Undo leaves it as it is, and fitBox can
// derive it again from the records.
void ArrangeLayout::clear() {
    m_slots[0].clear();
    m_slots[1].clear();
    m_slot = 0;
    m_undoCount = 0;
    m_widest = m_tallest = 0;
}

void ArrangeLayout::read(const ArrangeBox &box, const std::vector<ArrangeBox> &items) {
    clear();
    // The old records are already cleared here, so a single item leaves Count at 0, while m_box
    // keeps its former value.
    if (items.size() < 2)
        return;
    m_box = box;
    std::vector<ArrangeRecord> &records = m_slots[0];
    records.reserve(items.size());
    for (const ArrangeBox &item : items) {
        // Records hold edges, not sizes: an item with left 100 and width 50 becomes left 100,
        // right 150.
        records.push_back({item.left, item.left + item.width, item.top, item.top + item.height, false});
        m_widest = std::max(m_widest, item.width);
        m_tallest = std::max(m_tallest, item.height);
    }
}

// With slot 0 current, its records are copied to slot 1 and slot 1 becomes current; slot 0 keeps
// the old placement. The next call copies slot 1 over slot 0, so only one step back exists. Call
// it before taking a reference from current(), which would otherwise still point at the saved
// slot.
void ArrangeLayout::savePlacement() {
    const int other = 1 - m_slot;
    m_slots[other] = m_slots[m_slot];
    m_slot = other;
    m_undoCount = 1;
}

bool ArrangeLayout::Undo() {
    if (Count() < 2 || m_undoCount == 0)
        return false;
    m_slot = 1 - m_slot;
    // There is one step back and no redo: a second Undo returns false until another change saves a
    // placement.
    m_undoCount = 0;
    return true;
}

void ArrangeLayout::clearMarks() {
    for (ArrangeRecord &r : current())
        r.placed = false;
}

// Greedy, so the order of the targets matters, and clearMarks must have run first. For a column
// with centres at 50, 10 and 30 and targets at 0, 20 and 40, the first target takes record 1
// (distance 10), the second record 2 (distance 10) and the third record 0, giving the order 1, 2,
// 0.
std::vector<int> ArrangeLayout::assign(const std::vector<std::pair<vb::Single, vb::Single>> &targets,
                                       Rule rule) {
    std::vector<ArrangeRecord> &records = current();
    std::vector<int> order;
    order.reserve(targets.size());
    for (const auto &[tx, ty] : targets) {
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int i = 0; i < int(records.size()); ++i) {
            const ArrangeRecord &r = records[size_t(i)];
            if (r.placed)
                continue;
            double d = 0;
            switch (rule) {
            case Rule::Column:
                d = std::abs(double(r.centreY()) - ty);
                break;
            case Rule::Row:
                d = std::abs(double(r.centreX()) - tx);
                break;
            case Rule::Diagonal:
                d = std::hypot(double(r.left) - tx, double(r.top) - ty);
                break;
            case Rule::Circle:
                d = std::hypot(double(r.centreX()) - tx, double(r.centreY()) - ty);
                break;
            }
            if (d < bestDistance) { // ties go to the earliest record
                bestDistance = d;
                best = i;
            }
        }
        // No unplaced record is left for this target, so none is left for the later ones either.
        if (best < 0)
            break;
        ArrangeRecord &r = records[size_t(best)];
        // The mark keeps a record that has already moved from being measured again at its new
        // position.
        r.placed = true;
        // The point moved is the one that was measured for a diagonal or circle: the top-left
        // corner for a diagonal, otherwise the centre. Columns and rows measure one coordinate but
        // move both.
        if (rule == Rule::Diagonal)
            r.shift(tx - r.left, ty - r.top);
        else
            r.shift(tx - r.centreX(), ty - r.centreY());
        order.push_back(best);
    }
    return order;
}

void ArrangeLayout::layout(eArrangeLayout which) {
    switch (which) {
    case alVertical:
        layoutVertical();
        break;
    case alHorizontal:
        layoutHorizontal();
        break;
    case alDownDiagonal:
        layoutDownDiagonal();
        break;
    case alUpDiagonal:
        layoutUpDiagonal();
        break;
    case alInCircle:
        layoutCircle();
        break;
    // alNone and unknown values change nothing and leave the saved placement alone.
    default:
        break;
    }
}

namespace {

// One direction of the drawing area: a record's low and high edge along it, and the
// box's start and size.
struct Axis {
    vb::Single ArrangeRecord::*low;
    vb::Single ArrangeRecord::*high;
    vb::Single ArrangeBox::*start;
    vb::Single ArrangeBox::*size;
};
constexpr Axis kAcross{&ArrangeRecord::left, &ArrangeRecord::right, &ArrangeBox::left, &ArrangeBox::width};
constexpr Axis kDown{&ArrangeRecord::top, &ArrangeRecord::bottom, &ArrangeBox::top, &ArrangeBox::height};

// Moves a record along an axis so that its low edge lies at to.
void moveLowTo(ArrangeRecord &r, const Axis &axis, vb::Single to) {
    const vb::Single d = to - r.*axis.low;
    r.*axis.low += d;
    r.*axis.high += d;
}

} // namespace

// A column (along kDown) or a row (along kAcross): the box grows to hold the items and
// the gaps, the items are assigned to evenly spaced targets on the line through the
// middle of the largest item, then stacked in that order from the box's start.
void ArrangeLayout::layoutLine(bool column) {
    const int n = Count();
    if (n < 2)
        return;
    savePlacement();
    const Axis &along = column ? kDown : kAcross;
    const vb::Single largest = column ? m_widest : m_tallest;
    vb::Single sum = 0, first = std::numeric_limits<vb::Single>::max();
    for (const ArrangeRecord &r : current()) {
        sum += r.*along.high - r.*along.low;
        first = std::min(first, r.*along.low);
    }
    vb::Single &size = m_box.*along.size;
    // Three items of 100 need 300 + 2 * 20 = 340, so a box of 300 grows to 340 while one of 400
    // stays. size refers into m_box, so the growth lasts.
    size = std::max(size, sum + Spacing * vb::Single(n - 1));
    clearMarks();
    // Half the largest item in from the box's edge, so that item touches the edge and the others
    // are centred on the same line: with the box at 1000 and a widest item of 200, the middle is
    // 1100.
    const vb::Single middle = (column ? m_box.left : m_box.top) + largest / 2;
    std::vector<std::pair<vb::Single, vb::Single>> targets;
    targets.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The targets start at the lowest edge among the items, not at the box's start; along the
        // line they serve only to decide the order.
        const vb::Single at = first + vb::Single(i) * size / vb::Single(n);
        targets.emplace_back(column ? middle : at, column ? at : middle);
    }
    // What lasts from these moves is the position across the line; the loop below sets the
    // position along it.
    const std::vector<int> order = assign(targets, column ? Rule::Column : Rule::Row);
    // The gaps share out what the items leave free. Three items of 100 in a box of 400 get gaps of
    // 50 and lie at 0, 150 and 300 from the start, so the last one ends at the box's far edge.
    const vb::Single gap = (size - sum) / vb::Single(n - 1);
    vb::Single next = m_box.*along.start;
    for (int i : order) {
        ArrangeRecord &r = current()[size_t(i)];
        moveLowTo(r, along, next);
        next = r.*along.high + gap;
    }
}

void ArrangeLayout::layoutVertical() {
    layoutLine(true);
}

void ArrangeLayout::layoutHorizontal() {
    layoutLine(false);
}

// A diagonal from the box's top-left corner down, or from its bottom-left corner up.
void ArrangeLayout::layoutDiagonal(bool up) {
    const int n = Count();
    if (n < 2)
        return;
    savePlacement();
    vb::Single w = 0, h = 0;
    for (const ArrangeRecord &r : current()) {
        w += r.width();
        h += r.height();
    }
    // Width and height grow separately, each to hold all items end to end with the smallest gap
    // between them.
    m_box.width = std::max(m_box.width, w + Spacing * vb::Single(n - 1));
    m_box.height = std::max(m_box.height, h + Spacing * vb::Single(n - 1));
    clearMarks();
    std::vector<std::pair<vb::Single, vb::Single>> targets;
    targets.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const vb::Single down = vb::Single(i) * m_box.height / vb::Single(n);
        targets.emplace_back(m_box.left + vb::Single(i) * m_box.width / vb::Single(n),
                             up ? m_box.top + m_box.height - down : m_box.top + down);
    }
    // Only the order is kept; the loop below places each record anew in both directions.
    const std::vector<int> order = assign(targets, Rule::Diagonal);
    const vb::Single gapX = (m_box.width - w) / vb::Single(n - 1);
    const vb::Single gapY = (m_box.height - h) / vb::Single(n - 1);
    vb::Single x = m_box.left, y = up ? m_box.top + m_box.height : m_box.top;
    for (int i : order) {
        ArrangeRecord &r = current()[size_t(i)];
        // Going up, the bottom edge is set and y continues above the record. With the box's top at
        // 0, a height of 240 and two items 100 high, gapY is 40: the first lies from 140 to 240,
        // the second from 0 to 100.
        r.shift(x - r.left, up ? y - r.bottom : y - r.top);
        x = r.right + gapX;
        y = up ? r.top - gapY : r.bottom + gapY;
    }
}

void ArrangeLayout::layoutDownDiagonal() {
    layoutDiagonal(false);
}

void ArrangeLayout::layoutUpDiagonal() {
    layoutDiagonal(true);
}

std::vector<std::pair<vb::Single, vb::Single>> ArrangeLayout::circleTargets(vb::Single cx, vb::Single cy,
                                                                            vb::Single r) const {
    constexpr double pi = 3.14159;
    const int n = Count();
    const double step = 360.0 / n;
    std::vector<std::pair<vb::Single, vb::Single>> targets;
    targets.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The angle starts at 90 degrees and y grows downwards, so the first target is at the
        // bottom; four items get bottom, left, top and right in turn. Count must not be 0 here,
        // which layoutCircle ensures.
        const double theta = (90 + i * step) * pi / 180;
        targets.emplace_back(vb::Single(cx + r * std::cos(theta)), vb::Single(cy + r * std::sin(theta)));
    }
    return targets;
}

void ArrangeLayout::layoutCircle() {
    const int n = Count();
    if (n < 2)
        return;
    savePlacement();
    vb::Single cx = m_box.left + m_box.width / 2, cy = m_box.top + m_box.height / 2;
    // The first pass puts the centres on a circle as wide as the box's longer side, only to
    // measure how far the items then stick out.
    const vb::Single r = std::max(m_box.width, m_box.height) / 2;
    clearMarks();
    assign(circleTargets(cx, cy, r), Rule::Circle);
    // How far the items stick out of the box on each side.
    vb::Single L = 0, T = 0, R = 0, B = 0;
    for (const ArrangeRecord &rec : current()) {
        L = std::max(L, m_box.left - rec.left);
        T = std::max(T, m_box.top - rec.top);
        R = std::max(R, rec.right - (m_box.left + m_box.width));
        B = std::max(B, rec.bottom - (m_box.top + m_box.height));
    }
    // Example: in a box 400 wide at 0 with overhangs of 30 left and 50 right, the radius becomes
    // 160 and the centre moves from 200 to 190. The outermost centres are then 30 and 350, so
    // those two items end at 0 and 400.
    const vb::Single r2 = m_box.width > m_box.height ? (m_box.width - L - R) / 2 : (m_box.height - T - B) / 2;
    // A smaller circle fits between the overhangs only when its centre moves by half their
    // difference: the side that sticks out further gets the room.
    cx += (L - R) / 2;
    cy += (T - B) / 2;
    // The first pass marked every record, so without this the second assign would find none to
    // place.
    clearMarks();
    // Items too large for the box would give a negative radius, which would swap opposite sides; 0
    // gathers them on the centre instead.
    assign(circleTargets(cx, cy, std::max(r2, vb::Single(0))), Rule::Circle);
}

void ArrangeLayout::alignOn(vb::Single (*edge)(const ArrangeRecord &), bool across) {
    if (Count() < 2)
        return;
    savePlacement();
    // The last record is the reference and itself moves by 0. Count is at least 2 here, so back()
    // is valid.
    const vb::Single to = edge(current().back());
    for (ArrangeRecord &r : current()) {
        const vb::Single d = to - edge(r);
        r.shift(across ? d : 0, across ? 0 : d);
    }
}

void ArrangeLayout::alignTops() {
    alignOn([](const ArrangeRecord &r) { return r.top; }, false);
}

void ArrangeLayout::alignBottoms() {
    alignOn([](const ArrangeRecord &r) { return r.bottom; }, false);
}

// Compares centres down the sheet, so the records move only up or down.
void ArrangeLayout::alignMiddles() {
    alignOn([](const ArrangeRecord &r) { return r.centreY(); }, false);
}

void ArrangeLayout::alignLefts() {
    alignOn([](const ArrangeRecord &r) { return r.left; }, true);
}

void ArrangeLayout::alignRights() {
    alignOn([](const ArrangeRecord &r) { return r.right; }, true);
}

// Compares centres across the sheet, so the records move only left or right.
void ArrangeLayout::alignCenters() {
    alignOn([](const ArrangeRecord &r) { return r.centreX(); }, true);
}

// Every record keeps its size and moves along the axis so that its low edge keeps its
// share of the box; the box takes the new start and size.
void ArrangeLayout::stretch(bool across, vb::Single start, vb::Single size) {
    vb::Single &boxStart = across ? m_box.left : m_box.top;
    vb::Single &boxSize = across ? m_box.width : m_box.height;
    // A box without extent has no shares to keep, so its records only follow the new start.
    const vb::Single factor = boxSize > 0 ? (size - boxSize) / boxSize : 0;
    for (ArrangeRecord &r : current()) {
        // Box start 100 and size 200 changed to start 50 and size 300 gives a factor of 0.5. A
        // record at 200 moves by -50 + 100 * 0.5 = 0: it was halfway along the old box and is
        // halfway along the new one.
        const vb::Single d = (start - boxStart) + ((across ? r.left : r.top) - boxStart) * factor;
        r.shift(across ? d : 0, across ? 0 : d);
    }
    // boxStart and boxSize refer into m_box, so they change only after the loop, which needs the
    // old values.
    boxStart = start;
    boxSize = size;
}

bool ArrangeLayout::Resize(vb::Single left, vb::Single top, vb::Single width, vb::Single height) {
    // Only the sizes are compared: a new left or top alone returns false. The test precedes
    // savePlacement, so a drag that changed nothing does not use up the undo step.
    if (Count() < 2 || (width == m_box.width && height == m_box.height))
        return false;
    savePlacement();
    // The limit applies only when squeezing: a width of 80 with a widest item of 120 becomes 120.
    // A direction whose size is unchanged is skipped, its new start included.
    if (width != m_box.width)
        stretch(true, left, width < m_box.width ? std::max(width, m_widest) : width);
    if (height != m_box.height)
        stretch(false, top, height < m_box.height ? std::max(height, m_tallest) : height);
    return true;
}

void ArrangeLayout::UpdatePosition(vb::Single left, vb::Single top) {
    if (Count() < 2)
        return;
    savePlacement();
    // The shift is measured from the old box, so m_box moves only after the loop.
    for (ArrangeRecord &r : current())
        r.shift(left - m_box.left, top - m_box.top);
    m_box.left = left;
    m_box.top = top;
}

void ArrangeLayout::fitBox() {
    // Without records the extremes below would stay at their starting values, so the old box is
    // kept.
    if (current().empty())
        return;
    vb::Single left = std::numeric_limits<vb::Single>::max(), top = left;
    // lowest() is the most negative value; min() is the smallest positive one and would fail for
    // records at negative coordinates.
    vb::Single right = std::numeric_limits<vb::Single>::lowest(), bottom = right;
    for (const ArrangeRecord &r : current()) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    m_box = {left, top, right - left, bottom - top};
}

} // namespace kvdesign
