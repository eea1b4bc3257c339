// LogoPicture.h - the picture that a "&L" header or footer part prints: the file the logo
// settings name, or the main window's icon when there is none to read ("none", a missing
// file, no picture that can be read such as EMF, an empty or oversized one).
#pragma once

#include <QImage>
#include <QString>

namespace kvdesign {

// The picture of the file; the main icon when it cannot be loaded.
QImage LoadLogoPicture(const QString &fileName);
// The design application's icon at the size of a window icon, 32 x 32 pixels.
QImage MainIconPicture();

} // namespace kvdesign
