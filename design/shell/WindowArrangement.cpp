// WindowArrangement.cpp - cascade from Qt, the two tilings and the icon row by hand
// (Qt's own tiling is a grid).
#include "design/shell/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kvdesign {

namespace {
// Lays out the child windows inside the viewport of the MDI area, with one helper for both tilings
// and one for the icon row, chosen by ArrangeChildWindows. Both helpers take the windows in
// creation order, so repeating an arrangement does not shuffle them when another window is active.
void tileInStrips(QMdiArea &area, bool horizontal) {
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        QRect strip;
        if (horizontal) {
            // Each edge is computed from the full height, so rounding leaves no gap: 100 pixels
            // for three windows gives edges 0, 33, 66 and 100.
            const int top = space.height() * i / count, bottom = space.height() * (i + 1) / count;
            strip = QRect(0, top, space.width(), bottom - top);
        } else {
            const int left = space.width() * i / count, right = space.width() * (i + 1) / count;
            strip = QRect(left, 0, right - left, space.height());
        }
        window->setGeometry(strip);
    }
}

void arrangeIcons(QMdiArea &area) {
    const QRect space = area.viewport()->rect();
    int x = 0, y = space.height();
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // A new row starts above when the next icon would cross the right edge; the x > 0 test
        // keeps an icon wider than the viewport from leaving an empty row.
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}
} // namespace

void ArrangeChildWindows(QMdiArea &area, Arrangement how) {
    switch (how) {
    case Arrangement::Cascade:
        area.cascadeSubWindows();
        break;
    case Arrangement::TileHorizontally:
        tileInStrips(area, true);
        break;
    case Arrangement::TileVertically:
        tileInStrips(area, false);
        break;
    case Arrangement::ArrangeIcons:
        arrangeIcons(area);
        break;
    }
}

} // namespace kvdesign
