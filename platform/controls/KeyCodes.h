// KeyCodes.h - a Qt key event as the forms' key handlers number it: the key code of the
// language (F6 is 117) and its shift bits (ShiftKeys).
#pragma once

class QKeyEvent;

namespace controls {

// The key code of a key as the language numbers them; 0 for a key it has none for.
int vbKeyCode(const QKeyEvent &event);
// The shift bits of a key event; Shift+Tab arrives as Backtab, with or without Shift.
int vbShiftOf(const QKeyEvent &event);

} // namespace controls
