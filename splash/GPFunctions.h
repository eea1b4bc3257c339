// GPFunctions.h - the general window service the splash server takes from the shared
// foundation: moving a window into the topmost band.
#pragma once

class QWidget;

namespace kvsplash::GPFunctions {

// Moves the form's window into the topmost band (onTop true) or out of it, keeping its
// place and size, and activates it. A window system that refuses is not reported.
void SetTopMost(QWidget *form, bool onTop);

} // namespace kvsplash::GPFunctions
