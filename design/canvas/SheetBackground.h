// SheetBackground.h - the background picture of a sheet window and the grid dots that
// share its drawing area: a picture file painted under the items at the window's zoom
// and kept inside the sheet file, and the dots of the program's grid over it.
#pragma once

#include "design/sheet/SheetNeighbours.h"
#include "platform/vb/Conversions.h"

#include <QString>

namespace kvdesign {

class cSheetWindow;
class frmChild;

// LoadSheetBackground: paints the picture file (decoded by its content) as the
// background of the window's drawing area, which takes the picture's size at the zoom,
// and stores it on the window's collection record; True on success. A picture that
// cannot be read (KV166) or is too small for the items already on the sheet (4069) is
// reported and leaves the window, its background and its record as they were.
bool LoadSheetBackground(cSheetWindow &window, const QString &fileName);

// The grid step in pixels of the screen: zoom x "Grid Size", halves to the even number,
// never below 1.
int GridStep(vb::Single zoom, int gridSize);

// DrawScreenGrid: on draws the grid dots over the drawing area's background; off clears
// the area to white with its background picture, when the form has one.
void DrawScreenGrid(frmChild &form, bool on);

// The sheets' background neighbour as the canvas fills it.
class CanvasBackgrounds : public SheetBackgrounds {
public:
    bool LoadSheetBackground(cSheetWindow &window, const QString &path) override;
    void DrawScreenGrid(frmChild &form, bool on) override;
    void reload_mapped_groundview(cSheetWindow &window) override;
};

} // namespace kvdesign
