// ControlDrag.h - dragging from one of the program's own controls (the device database
// tree, a palette, the suggestion list...) to another window of the program. The drag
// carries one private MIME type naming the source window and control; what is dragged
// stays in a record inside the process, so a drop can trust only drags it started.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class QMimeData;

namespace controls {

inline const QString controlDragMimeType = QStringLiteral("application/x-kavolent-control-drag");

struct ControlDrag {
    QString window;  // the source form's name, "frmDvcDatabase"
    QString control; // the source control's name, "msDvcDbase"
    QVariant item;   // what is dragged: a row number, a device, a file...
};

// The data for a new drag; the record of it replaces any earlier one.
QMimeData *startControlDrag(const ControlDrag &drag);
// The record of the drag these data belong to; nothing for other data, for data from
// another process, and once the drag has ended.
std::optional<ControlDrag> controlDragOf(const QMimeData *data);
void endControlDrag();

} // namespace controls
