// SheetOleDrags.h - a drawing form's drag and drop with its other windows and with other
// programs. As a source it offers the selected items to the other sheet windows of the
// program (a move within a design, a copy to another design) and, for a single item,
// its picture or a free text's caption to other programs. As a target it takes those
// item drags, dropped text (a new free text), picture files and pictures (a new free
// picture, or an item's new picture) and network transfer records (a protocol binding).
//
// Effects are Qt's drop actions: none, copy, move. Points are single-precision twips of
// the drawing area (picWorkarea_*) or of the item's picture (imgDevice_*). The program's
// own drags of its other windows are SheetDrops'.
#pragma once

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QList>
#include <QObject>
#include <memory>

class QDropEvent;
class QImage;
class QMimeData;

namespace kvdesign {

class CanvasContext;
class OleDragData;
class ShellServices;
class States;
class cScreenObject;
class cSheetWindow;
class frmChild;

class SheetOleDrags : public QObject {
public:
    // The states of a drag over a control.
    enum DragOverState { vbEnter = 0, vbLeave = 1, vbOver = 2 };

    SheetOleDrags(frmChild &form, CanvasContext &canvas);

    // The drags of a form (nullptr for a form without).
    static SheetOleDrags *of(const frmChild &form);

    // Drags the selection off the window (the item gestures call it once the offsets are
    // recorded): the data of picWorkarea_OLEStartDrag go to the program's drag, and the
    // effect the drop chose completes it.
    void StartDrag();
    // The program's drag (CanvasContext::runDrag): Qt's, with the items' drag pointer.
    static Qt::DropAction runProgramDrag(frmChild &form, std::unique_ptr<QMimeData> data,
                                         Qt::DropActions allowed);

    // The event procedures.
    void picWorkarea_OLEStartDrag(QMimeData &Data, Qt::DropActions &AllowedEffects);
    Qt::DropAction picWorkarea_OLEDragOver(const QMimeData &Data, Qt::DropActions AllowedEffects,
                                           vb::Single X, vb::Single Y, int State);
    Qt::DropAction picWorkarea_OLEDragDrop(const QMimeData &Data, Qt::DropActions AllowedEffects,
                                           vb::Single X, vb::Single Y);
    void picWorkarea_OLECompleteDrag(Qt::DropAction Effect);
    Qt::DropAction imgDevice_OLEDragOver(int Index, const QMimeData &Data, Qt::DropActions AllowedEffects,
                                         vb::Single X, vb::Single Y, int State);
    Qt::DropAction imgDevice_OLEDragDrop(int Index, const QMimeData &Data, Qt::DropActions AllowedEffects,
                                         vb::Single X, vb::Single Y);
    void imgDevice_OLECompleteDrag(int Index, Qt::DropAction Effect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The drag-over of a dragged picture on the area or an item: refused while the
    // remembered answer is No, a copy while a copy is allowed.
    Qt::DropAction picWorkarea_OKDrop(Qt::DropActions allowed);
    Qt::DropAction imgDevice_OKDrop(Qt::DropActions allowed);
    Qt::DropAction pictureDragOver(vb::Integer remembered, int text, Qt::DropActions allowed);
    // A new free picture at the point when the user wants one; copy when it was made.
    Qt::DropAction picWorkarea_OLENewPicture(Qt::DropAction effect, const QImage &picture, vb::Single X,
                                             vb::Single Y);

    // The drag-over and the drop of the view's events at a pixel: on the item picture
    // under it, else on the drawing area; none on the grey ground around the sheet.
    Qt::DropAction dragOverAt(const QMimeData &data, Qt::DropActions allowed, QPointF pixel, int state);
    Qt::DropAction dropAt(const QMimeData &data, Qt::DropActions allowed, QPointF pixel);
    // The picture of the item array under a pixel of the view, and the point on it.
    int itemPictureAt(QPointF pixel, QPointF &local) const;
    bool overDrawingArea(QPointF pixel) const;

    // The parts of the drag-over on the area: an item drag, and a file.
    Qt::DropAction dragOverItems(const OleDragData &data, Qt::DropActions allowed);
    Qt::DropAction dragOverFiles(const OleDragData &data, Qt::DropActions allowed, bool onItem);
    // The parts of the drop on the area.
    Qt::DropAction dropOneItem(vb::Single X, vb::Single Y);
    Qt::DropAction dropSeveralItems(vb::Single X, vb::Single Y);
    Qt::DropAction dropText(const QString &text, vb::Single X, vb::Single Y);
    Qt::DropAction dropFiles(const OleDragData &data, vb::Single X, vb::Single Y);
    Qt::DropAction dropPicture(const OleDragData &data, vb::Single X, vb::Single Y);
    // The parts of the drop on an item.
    Qt::DropAction dropNetwork(cScreenObject &target, const QMimeData &data);
    Qt::DropAction dropPictureOnItem(cScreenObject &target, const OleDragData &data);

    // Items dropped back on their own form: they stay, shown again, with the text.
    Qt::DropAction notMovedHere(int text);
    // A copy of a source item's free picture here, scaled from its zoom to this form's.
    cScreenObject *copyFreePicture(cScreenObject &source);
    // What the drag state says of a drag of items: its source window, and whether it is
    // this window or one of this design.
    cSheetWindow *sourceWindow() const;
    bool fromThisForm() const;
    bool fromThisDesign() const;
    // The drag's data are the program's own item drag on this form's data.
    OleDragData readData(const QMimeData &data) const;

    void updateArranger();
    void status(int text);
    // A dropped picture refused: the log says what and why (after `dropped`, which says
    // where it came from), the status text shows text and why in words.
    void refused(int text, const QString &dropped, const vb::VbError &error);

    cSheetWindow *window() const;
    ShellServices &shell() const;
    States &states() const;

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
