// SheetDrops.h - drags of the program's own windows dropped on a drawing form: a device
// from the device database tree, a device palette or the suggestion list, a protocol
// from the protocol palette, a picture from the picture browser. Dropped on the empty
// drawing area they make an item at the point; dropped on an item they replace the
// device, bind the protocol or change the item's picture. DropItems moves the selection
// of another window of the same design onto this one.
//
// Points are single-precision twips of the drawing area (picWorkarea_DragDrop) or of
// the item's picture (imgDevice_DragDrop).
#pragma once

#include "platform/controls/ControlDrag.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QObject>

class QDropEvent;
class QImage;

namespace kvdesign {

class CanvasContext;
struct DroppedDevice;
class ShellServices;
class States;
class cScreenObject;
class cSheetWindow;
class frmChild;

class SheetDrops : public QObject {
public:
    SheetDrops(frmChild &form, CanvasContext &canvas);

    // The drops of a form (nullptr for a form without).
    static SheetDrops *of(const frmChild &form);

    // The event procedures: Source is the drag of another control of the program.
    void picWorkarea_DragDrop(const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    void imgDevice_DragDrop(int Index, const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    // A drop on a wiring domain's mark is a drop on the drawing area under it.
    void WirePoint_DragDrop(int Index, const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    // Moves the selection of shtFrom, another window of the same design, onto this one,
    // scaled from its zoom to this one's, and takes the items off shtFrom.
    void DropItems(cSheetWindow &shtFrom);
    // A dropped picture for an item (after the question 2308), and for a device or
    // combined device with the choice of its namesakes in the design (question 4072).
    void UpdateItemPicture(int Index, const QImage &picture);
    void UpdateDevicePicture(int Index, const QImage &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a point of the view (pixels) lies on the drawing area.
    bool overDrawingArea(const QPointF &pixel) const;
    // A drop of the view: on the item picture under the point, else on the drawing area.
    void dropEvent(QDropEvent &event, const controls::ControlDrag &drag);
    // The parts of picWorkarea_DragDrop, by source.
    void dropFromOtherWindow(const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    void newFreePicture(const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    void newDeviceFromPalette(const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    // A device made from a device database row at the point, with the texts before and
    // after; the sheet stays as it was when the database cannot make it.
    void newDeviceFromRow(vb::Long rowId, vb::Single X, vb::Single Y, int startText, int doneText);
    // The new item placed: its floor-plan location, zoom, and the active item added to
    // the selection.
    void takeNewItem(cScreenObject &item);
    // The parts of imgDevice_DragDrop, by the kind of the item.
    void dropOnDevice(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    void dropOnCombined(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                        vb::Single Y);
    void dropOnCollection(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                          vb::Single Y);
    // A protocol dropped on a device or combined device; changeSelection: a target that is
    // not part of a selection of several becomes the only selected item.
    void bindProtocol(cScreenObject &target, const controls::ControlDrag &Source, bool changeSelection);
    // The same drop on the drawing area, at the point of the item's picture.
    void dropAtPoint(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X, vb::Single Y);
    void beepAndDropAtPoint(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                            vb::Single Y);
    DroppedDevice droppedDevice(const controls::ControlDrag &Source) const;
    void refreshSelection(bool clearFirst);
    void updateArranger();

    cSheetWindow *window() const;
    ShellServices &shell() const;
    States &states() const;

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
