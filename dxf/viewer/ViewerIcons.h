// ViewerIcons.h - the pictures of the viewer's toolbar (keyed like its buttons) and
// the magnifier mouse pointer of the zoom box, drawn here so that the program needs
// no picture files.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

namespace kvdxf {

// The image of a toolbar button: "Open", "Resize", "MagNormal", "MagPlus", "MagMinus".
QIcon toolbarImage(const QString &key);
// The viewer's icon (its window, the layer dialog and the About box): a drawing sheet
// with a line and an arc.
QIcon viewerIcon();
// The magnifier pointer; its hot spot is the centre of the lens.
QCursor magnifierCursor();

} // namespace kvdxf
