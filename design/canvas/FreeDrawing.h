// FreeDrawing.h - stores the freeform shapes of every open design when the draw tool is
// left: each window's stacking is applied, then every shape writes what changed.
#pragma once

namespace kvdesign {

class SheetContext;

namespace FreeDrawing {

void SaveAllShapes(SheetContext &sheets);

} // namespace FreeDrawing

} // namespace kvdesign
