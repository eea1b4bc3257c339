// WindowArrangement.h - the arrangements of the main window's child windows.
#pragma once

class QMdiArea;

namespace kvdesign {

enum class Arrangement { Cascade = 0, TileHorizontally = 1, TileVertically = 2, ArrangeIcons = 3 };

// Cascade stacks the windows from the top left; tiling horizontally puts them one above
// another across the whole width, vertically side by side over the whole height
// (minimised windows stay as they are); arranging icons lines the minimised windows up
// along the bottom edge.
void ArrangeChildWindows(QMdiArea &area, Arrangement how);

} // namespace kvdesign
