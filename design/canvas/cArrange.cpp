// cArrange.cpp - the arranger of a drawing form and its eight handles.
#include "design/canvas/cArrange.h"

#include "design/model/ShellServices.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Shape.h"
#include "platform/vb/ResumeNext.h"

#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

// Keeps a multiple selection, its surrounding rectangle shpSelected and eight drag handles in
// step. UpdateSelect copies the rectangle and the selected items' boxes into m_layout, whose
// records the layout and alignment calls then change; no item moves until Place writes the records
// back, refits the rectangle and calls Show. Fewer than two records means there is nothing to
// arrange, and the methods that move or show anything then do nothing or hide the handles. The
// records go stale when the selection or window changes, until UpdateSelect runs again.
constexpr int kHandles = 8;

// The sizing pointer of each handle, clockwise from the top-left corner.
constexpr Qt::CursorShape kHandlePointers[kHandles] = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
};

// Where a handle's centre lies on the box, as fractions of its width and height.
constexpr double kHandlePlaces[kHandles][2] = {
    {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5},
};

} // namespace

std::unique_ptr<cArrange> initArranger(frmChild &form) {
    const QImage enabled = form.context().shell().handlePicture(true);
    controls::ControlArray<controls::Image> &handles = *form.arrangeHandle;
    for (int i = 0; i < kHandles; ++i) {
        controls::Image *handle = i == 0 ? handles[0] : handles.Load(i);
        handle->setStretch(true);
        if (!enabled.isNull())
            handle->setPicture(enabled);
        handle->ZOrder(0);
        handle->setVisible(false);
        handle->setCursor(kHandlePointers[i]);
    }
    return std::make_unique<cArrange>(form);
}

cArrange::cArrange(frmChild &form) : m_form(form) {
    // m_window is still null here, so this only empties the layout and hides the handles.
    UpdateSelect();
}

void cArrange::setSheetWindow(cSheetWindow *window) {
    // Only the pointer changes; the records still describe the former window's selection until
    // UpdateSelect is called.
    m_window = window;
}

void cArrange::UpdateSelect() {
    m_layout.clear();
    if (!m_window || m_window->SelectedItems.Count() < 2) {
        Show(false);
        return;
    }
    const controls::Shape &box = *m_form.shpSelected;
    std::vector<ArrangeBox> items;
    items.reserve(size_t(m_window->SelectedItems.Count()));
    for (cScreenObject *item : m_window->SelectedItems)
        items.push_back({item->Left(), item->Top(), item->Width(), item->Height()});
    // The box comes from shpSelected and is not worked out from the items, so the rectangle has to
    // enclose the selection before this runs.
    m_layout.read(
        {vb::Single(box.Left()), vb::Single(box.Top()), vb::Single(box.Width()), vb::Single(box.Height())},
        items);
    Show(true);
}

void cArrange::Place() {
    if (Count() < 2 || !m_window)
        return;
    const std::vector<ArrangeRecord> &records = m_layout.records();
    size_t i = 0;
    for (cScreenObject *item : m_window->SelectedItems) {
        // Records and items are paired by position alone, so the selection must keep the order
        // UpdateSelect read it in; items beyond the last record stay where they are.
        if (i >= records.size())
            break;
        const ArrangeRecord &r = records[i++];
        // An item that raises an error on moving is passed over, so that the rest still reach
        // their places.
        vb::ResumeNext([&] { item->Move({r.left, r.top}); });
    }
    m_layout.fitBox();
    const ArrangeBox &b = m_layout.box();
    m_form.shpSelected->Move(b.left, b.top, b.width, b.height);
    Show(true);
}

void cArrange::Resize(vb::Single left, vb::Single top, vb::Single width, vb::Single height) {
    if (m_layout.Resize(left, top, width, height))
        Place();
}

void cArrange::Undo() {
    if (m_layout.Undo())
        Place();
}

void cArrange::UpdatePosition(vb::Single left, vb::Single top) {
    if (Count() < 2)
        return;
    // Only the layout's position changes here, not the items; Show then sets the handles around
    // shpSelected, which the caller must already have moved.
    m_layout.UpdatePosition(left, top);
    Show(true);
}

void cArrange::HandleMove(int index, vb::Single x, vb::Single y, bool show) {
    if (Count() < 2 || index < 0 || index >= kHandles)
        return;
    const controls::Image &handle = *(*m_form.arrangeHandle)[index];
    x += vb::Single(handle.Left());
    y += vb::Single(handle.Top());
    // The box keeps at least two handles' width and height, so opposite handles cannot cross.
    const double minWidth = 2 * handle.Width(), minHeight = 2 * handle.Height();
    controls::Shape &shape = *m_form.shpSelected;
    double left = shape.Left(), top = shape.Top();
    double right = left + shape.Width(), bottom = top + shape.Height();
    // Indexes run clockwise from the top-left: 0 to 2 move the top edge, 2 to 4 the right, 4 to 6
    // the bottom, and 6, 7 and 0 the left, so a corner moves two edges. The opposite edge stays
    // put: with right at 500 and minWidth 180, dragging the left edge to 450 stops it at 320.
    if (index <= 2)
        top = std::min<double>(y, bottom - minHeight);
    if (index >= 4 && index <= 6)
        bottom = std::max<double>(y, top + minHeight);
    if (index >= 2 && index <= 4)
        right = std::max<double>(x, left + minWidth);
    if (index == 0 || index >= 6)
        left = std::min<double>(x, right - minWidth);
    // Only the rectangle follows the drag; items and records wait for Resize.
    shape.Move(left, top, right - left, bottom - top);
    Show(show);
}

void cArrange::Show(bool bShow) {
    controls::ControlArray<controls::Image> &handles = *m_form.arrangeHandle;
    if (!bShow || Count() < 2) {
        // Handles are shown and hidden together, so the first one's state spares the loop when all
        // are hidden already.
        if (handles[0]->Visible())
            for (int i = 0; i < kHandles; ++i)
                if (handles.isLoaded(i))
                    handles[i]->setVisible(false);
        return;
    }
    const controls::Shape &box = *m_form.shpSelected;
    for (int i = 0; i < kHandles; ++i) {
        if (!handles.isLoaded(i))
            continue;
        controls::Image &handle = *handles[i];
        // The fractions place the centre on the box: left 100 and width 300 give 250 for a middle
        // handle.
        const double cx = std::round(box.Left() + box.Width() * kHandlePlaces[i][0]);
        const double cy = std::round(box.Top() + box.Height() * kHandlePlaces[i][1]);
        handle.setEnabled(true);
        handle.Move(cx - handle.Width() / 2, cy - handle.Height() / 2);
        handle.setVisible(true);
        handle.ZOrder(0);
    }
}

} // namespace kvdesign
