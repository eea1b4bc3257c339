// Fonts.h - this program's font routines: its windows take the face of the system's
// default GUI font at load, keeping their designed sizes.
#pragma once

#include <QString>

class QWidget;

namespace kvsplash::Fonts {

// Face name of the system's default GUI font (at most 79 characters, as the name buffer
// held). When `apply` is true, the form and each of its controls except one named
// "lblLocked" (any case) take that face; sizes and weights stay.
QString ApplySystemFont(QWidget *form, bool apply);

// The dialog-font service every window calls at load; in this program it forwards to
// ApplySystemFont.
QString ApplyDialogFont(QWidget *form, bool apply);

} // namespace kvsplash::Fonts
