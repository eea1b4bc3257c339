// KeyCodes.cpp - Qt keys to the language's key codes and shift bits.
#include "platform/controls/KeyCodes.h"

#include "platform/controls/Control.h"

#include <QKeyEvent>

namespace controls {

// Maps a Qt key event to two independent numbers, keeping no state: vbKeyCode gives the key, using
// offsets for letters, digits and function keys and a switch for the rest, while vbShiftOf gives
// the modifiers held with it.
int vbKeyCode(const QKeyEvent &event) {
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    // The keypad flag alone separates the two digit rows: 5 gives 96 + 5 = 101 on the keypad and
    // 48 + 5 = 53 elsewhere.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    // Relies on Qt numbering F1 to F16 consecutively, so F16 gives 112 + 15 = 127.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Tab:
    // Shares Tab's code, so only the shift bit from vbShiftOf tells the two apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    default:
        return 0;
    }
}

int vbShiftOf(const QKeyEvent &event) {
    int shift = shiftOf(event.modifiers());
    // OR leaves the bit unchanged when the modifiers already set it.
    if (event.key() == Qt::Key_Backtab)
        shift |= vbShiftMask;
    return shift;
}

} // namespace controls
