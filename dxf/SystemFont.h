// SystemFont.h - the dialog font of the DXF import server's windows: the system's
// GUI font face at the size of the string table's base font size.
#pragma once

#include <QString>

class QWidget;

namespace kvdxf {

class Feedback;

// The whole number of text 11 of the string table ("8" in English, "9" in Japanese).
int BaseFontSize(Feedback &texts);

// Returns the face of the system's GUI font; with Apply, gives that face and the
// base font size to every control of Target except one named "lblLocked".
QString ApplySystemFont(QWidget *Target, bool Apply, Feedback &texts);

} // namespace kvdxf
