// CanvasContext.h - what the mouse and key handling of every drawing form shares for the
// life of the program: the sheets' context, the neighbours it hands operations to, the
// drag state the drop handlers read, the remembered answers of the drops' picture
// questions, the drawing tool and style, and the clock of the Tab throttle. The program makes one and
// attaches it, so that every drawing form made from then on gets its handlers.
#pragma once

#include "design/canvas/CanvasNeighbours.h"
#include "design/canvas/DrawingValues.h"
#include "design/canvas/DropNeighbours.h"
#include "design/canvas/FloorPlans.h"
#include "design/canvas/SheetBackground.h"
#include "platform/vb/Conversions.h"

#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace kvdesign {

class SheetContext;
class cClipboard;
class cScreenObject;
class frmChild;

class CanvasContext {
public:
    explicit CanvasContext(SheetContext &sheets);
    CanvasContext(const CanvasContext &) = delete;
    CanvasContext &operator=(const CanvasContext &) = delete;

    // Gives every drawing form made from now on its mouse and key handlers and its
    // command methods.
    void attach();

    SheetContext &sheets;
    CanvasNeighbours *neighbours; // never nullptr
    // What the drops hand on and read (never nullptr).
    DeviceReplacer *replacer;
    ProtocolBinding *protocols;
    DragSources *dragSources;
    // The mapped floor plans the background command hands on to (never nullptr).
    FloorPlans *floorPlans;
    // The sheets' background pictures and grid, given to the sheets by attach().
    CanvasBackgrounds backgrounds;
    // The program's internal clipboard (nullptr: Copy and Paste do nothing).
    cClipboard *clipboard = nullptr;

    // The drag state the drop handlers read: the form whose selection is dragged off its
    // window, and the pointer's offset from the selection rectangle's top-left corner.
    QPointer<frmChild> DragSourceForm;
    vb::Single sngDragOffsetX = 0, sngDragOffsetY = 0;
    // The data of the item drag in progress: the program's own item drags are known by
    // these very data, so that no other program's data can pose as one. The items of
    // DragSourceForm's window (by ID) that a drop made anew in another window of the
    // design: when the drag ends in a move, only these leave the source.
    QPointer<QMimeData> itemDragData;
    QStringList itemsMovedByDrop;
    // Runs a drag of the data off a form with the effects allowed, and gives the effect
    // the drop chose. The drag holds the mouse until the drop: tests give their own.
    std::function<Qt::DropAction(frmChild &, std::unique_ptr<QMimeData>, Qt::DropActions)> runDrag;

    // The remembered answers of two questions, kept until the program ends: 0 ask, 6
    // always Yes, 7 always No. intNewFreePictureAnswer: 2575, a new free picture from a
    // dropped picture; intUpdatePictureAnswer: 2308, a dropped picture on an item (the
    // device palettes ask it too).
    vb::Integer intNewFreePictureAnswer = 0;
    vb::Integer intUpdatePictureAnswer = 0;

    // The item that ends the current connection or group connection (objGroupTarget).
    cScreenObject *objGroupTarget = nullptr;

    // The drawing tool and style of new freeform shapes, and the current shape.
    DrawingValues drawing;

    // Milliseconds of a steady clock, for the Tab throttle; tests give their own.
    std::function<qint64()> clock;

private:
    CanvasNeighbours m_none;
    DeviceReplacer m_noReplacer;
    ProtocolBinding m_noProtocols;
    DragSources m_noDragSources;
    FloorPlans m_noFloorPlans;
};

} // namespace kvdesign
