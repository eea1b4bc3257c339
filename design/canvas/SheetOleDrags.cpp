// SheetOleDrags.cpp - starting a drag of the selection, the drag-over and drop of other
// programs' data on the drawing area and on items, and the end of a drag at its source.
// The drops of items dragged from the program's sheet windows: SheetOleItemDrops.cpp.
#include "design/canvas/SheetOleDrags.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/OleDragData.h"
#include "design/canvas/SheetDropParts.h"
#include "design/canvas/SheetDrops.h"
#include "design/model/ItemActual.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ClipboardFormats.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QDrag>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QMimeData>
#include <QPixmap>

namespace kvdesign {

namespace {

// The area's and the items' handlers, for both drag-over and drop, ask this first, so a form in
// one of these two states shows no effect while the pointer hovers and makes nothing when the
// button is let go.
bool oleDropIgnoredIn(vb::Integer state) {
    return state == ST_Draw || state == ST_Validation;
}

// These kinds match the cases of dropNetwork. A kind added here alone would show the copy effect
// and then bind nothing when dropped.
bool takesNetworks(vb::Long kind) {
    return kind == sotDevice || kind == sotAggie || kind == sotCollection;
}

// The picture an item offers other programs: its picture at the size it is shown (the
// picture keeps at least those pixels).
QImage offeredPicture(cScreenObject &item) {
    // An item without a picture object yields a null image, which the caller leaves out of the
    // drag data.
    const QImage picture = item.ItemPicture() ? item.ItemPicture()->Picture().image() : QImage();
    // The casts cut off fractions: with 15 twips to a pixel, an item 1000 twips wide is offered 66
    // pixels wide.
    const QSize shown(int(item.Width() / win::TwipsPerPixelX()), int(item.Height() / win::TwipsPerPixelY()));
    // An item narrower or lower than one pixel gives an empty size, to which nothing can be
    // scaled, so its picture then goes out at its own size.
    if (picture.isNull() || shown.isEmpty())
        return picture;
    return pictures::ScaledInOwnColours(picture, shown);
}

} // namespace

// The form is the QObject parent: it deletes this object, and of() finds it among the form's
// children.
SheetOleDrags::SheetOleDrags(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    // This name is the key of() searches for, so the two strings must stay the same.
    setObjectName(QStringLiteral("SheetOleDrags"));
    QWidget *viewport = form.vsViewPort1->view()->viewport();
    viewport->setAcceptDrops(true);
    // Drag events reach the view's viewport widget, not the controls in the scene. The filter sees
    // them before the widget does and works out for itself which control lies under the pointer.
    viewport->installEventFilter(this);
}

// Gives nullptr for a form that has no such child, so callers must check the result.
SheetOleDrags *SheetOleDrags::of(const frmChild &form) {
    return form.findChild<SheetOleDrags *>(QStringLiteral("SheetOleDrags"), Qt::FindDirectChildrenOnly);
}

cSheetWindow *SheetOleDrags::window() const {
    return m_form.SheetWindow;
}

ShellServices &SheetOleDrags::shell() const {
    return m_canvas.sheets.shell();
}

States &SheetOleDrags::states() const {
    return m_canvas.sheets.states();
}

void SheetOleDrags::status(int text) {
    shell().ShowStatusMessage(kv::GetResString(text));
}

// One error gives two texts: the log line names what was dropped, and the status line shows the
// message numbered by text with the reason added.
void SheetOleDrags::refused(int text, const QString &dropped, const vb::VbError &error) {
    kv::LogMessage(QStringLiteral("%1 cannot be shown: %2").arg(dropped, kv::RefusalLogText(error)));
    shell().ShowStatusMessage(kv::RefusedPictureMessage(text, error));
}

void SheetOleDrags::updateArranger() {
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

// The record of the program's own item drag is handed on only while its source form still has a
// sheet window. Otherwise nullptr goes along, so nothing is matched against a drag whose source
// has closed.
OleDragData SheetOleDrags::readData(const QMimeData &data) const {
    const bool sourceOpen = m_canvas.DragSourceForm && m_canvas.DragSourceForm->SheetWindow;
    return OleDragData(data, sourceOpen ? m_canvas.itemDragData.data() : nullptr);
}

// nullptr both when no source form is recorded and when that form has lost its window.
cSheetWindow *SheetOleDrags::sourceWindow() const {
    return m_canvas.DragSourceForm ? m_canvas.DragSourceForm->SheetWindow : nullptr;
}

bool SheetOleDrags::fromThisForm() const {
    return m_canvas.DragSourceForm == &m_form;
}

// Two windows may show different sheets of one design; comparing DesignSheet() finds that out. If
// either window is missing the answer is false, and dragOverItems then offers a copy.
bool SheetOleDrags::fromThisDesign() const {
    const cSheetWindow *from = sourceWindow();
    return from && window() && from->DesignSheet() == window()->DesignSheet();
}

// --- the view's events ---

// Drags of the program's own windows pass on to SheetDrops; every other drag is taken
// here, over the drawing area and its items only.
bool SheetOleDrags::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Returning false lets the event travel on to other filters and the view; returning true,
        // as below, ends it here.
        if (!drag->mimeData() || controls::controlDragOf(drag->mimeData()))
            return false;
        const bool enter = event->type() == QEvent::DragEnter;
        const Qt::DropAction effect = dragOverAt(*drag->mimeData(), drag->possibleActions(), drag->position(),
                                                 enter ? vbEnter : vbOver);
        // The action is set before accept(), which keeps it. acceptProposedAction() would put the
        // source's proposed action in its place.
        drag->setDropAction(effect);
        // An entered drag is taken whatever its effect here, so that its moves follow.
        if (enter || effect != Qt::IgnoreAction)
            drag->accept();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave: {
        // A leave event carries neither data nor a position, so an empty record and the point 0, 0
        // go along. The handler returns on vbLeave before it reads either.
        const QMimeData nothing;
        picWorkarea_OLEDragOver(nothing, {}, 0, 0, vbLeave);
        return false;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData() || controls::controlDragOf(drop->mimeData()))
            return false;
        // The effect set on the event below is what the source's drag returns. For a drag of this
        // program it reaches picWorkarea_OLECompleteDrag, where a move takes items off the source
        // sheet.
        const Qt::DropAction effect = dropAt(*drop->mimeData(), drop->possibleActions(), drop->position());
        if (effect != Qt::IgnoreAction) {
            drop->setDropAction(effect);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The pixel becomes a scene point in twips and then a point in the area's own coordinates, which
// is what boundingRect() is expressed in.
bool SheetOleDrags::overDrawingArea(QPointF pixel) const {
    const QPointF scenePoint = m_form.vsViewPort1->view()->toTwips(pixel.toPoint());
    return m_form.picWorkarea->boundingRect().contains(m_form.picWorkarea->mapFromScene(scenePoint));
}

// Returns the control index of the picture under the pointer, or -1. The local point is written
// only on a hit, so it must not be used after -1.
int SheetOleDrags::itemPictureAt(QPointF pixel, QPointF &local) const {
    const QPointF scenePoint = m_form.vsViewPort1->view()->toTwips(pixel.toPoint());
    // The scene lists items from the topmost down, so of two overlapping pictures the upper one is
    // taken.
    for (QGraphicsItem *under : m_form.picWorkarea->scene()->items(scenePoint)) {
        auto *picture = dynamic_cast<controls::Image *>(under);
        // Labels, overlay lines and images of other control arrays are passed over, as are hidden
        // pictures and pictures that no item of the window owns. The search then goes on to what
        // lies beneath.
        if (!picture || picture->array() != m_form.imgDevice || !picture->isVisible() || !window() ||
            !window()->itemOfControl(picture))
            continue;
        local = picture->mapFromScene(scenePoint);
        return picture->Index();
    }
    return -1;
}

Qt::DropAction SheetOleDrags::dragOverAt(const QMimeData &data, Qt::DropActions allowed, QPointF pixel,
                                         int state) {
    QPointF local;
    // Item pictures are asked before the area because they lie on it. Index 0 is a valid picture,
    // hence the test against 0 and not for a non-zero value.
    if (const int index = itemPictureAt(pixel, local); index >= 0)
        return imgDevice_OLEDragOver(index, data, allowed, vb::Single(local.x()), vb::Single(local.y()),
                                     state);
    if (!overDrawingArea(pixel))
        return Qt::IgnoreAction;
    const QPointF area =
        m_form.picWorkarea->mapFromScene(m_form.vsViewPort1->view()->toTwips(pixel.toPoint()));
    return picWorkarea_OLEDragOver(data, allowed, vb::Single(area.x()), vb::Single(area.y()), state);
}

Qt::DropAction SheetOleDrags::dropAt(const QMimeData &data, Qt::DropActions allowed, QPointF pixel) {
    QPointF local;
    // The target is found in the same order as in dragOverAt, so the drop lands on the control
    // whose effect was last shown.
    if (const int index = itemPictureAt(pixel, local); index >= 0)
        return imgDevice_OLEDragDrop(index, data, allowed, vb::Single(local.x()), vb::Single(local.y()));
    if (!overDrawingArea(pixel))
        return Qt::IgnoreAction;
    const QPointF area =
        m_form.picWorkarea->mapFromScene(m_form.vsViewPort1->view()->toTwips(pixel.toPoint()));
    return picWorkarea_OLEDragDrop(data, allowed, vb::Single(area.x()), vb::Single(area.y()));
}

// --- the source ---

void SheetOleDrags::StartDrag() {
    // One drag runs in three steps: the start handler fills the data and the allowed effects,
    // runDrag returns once the drag is over, and the complete handler tidies up the source with
    // the effect that came back.
    auto data = std::make_unique<QMimeData>();
    Qt::DropActions allowed;
    picWorkarea_OLEStartDrag(*data, allowed);
    // No effect is allowed when nothing was selected or the start failed. There is then nothing to
    // complete either.
    if (!allowed)
        return;
    // The list must be empty before the drag runs, for the complete handler takes every selected
    // item whose ID is in it off the sheet.
    m_canvas.itemsMovedByDrop.clear();
    Qt::DropAction effect = Qt::IgnoreAction;
    try {
        // If this throws, effect stays at ignore and the complete handler still runs, so no item
        // is taken off and the state is still reset.
        effect = m_canvas.runDrag(m_form, std::move(data), allowed);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in OLE drag: %1: %2").arg(e.number()).arg(e.description()));
    }
    picWorkarea_OLECompleteDrag(effect);
}

// exec() runs its own event loop and returns only after the drop or the cancelling of the drag, so
// handlers of this and other forms run while this call is still open.
Qt::DropAction SheetOleDrags::runProgramDrag(frmChild &form, std::unique_ptr<QMimeData> data,
                                             Qt::DropActions allowed) {
    auto *drag = new QDrag(form.vsViewPort1->view()->viewport());
    // The format is looked up before release() below, which leaves the data pointer null.
    const bool several = data->hasFormat(kv::ClipboardFormatMimeType(kv::intCFMultiDevice));
    drag->setPixmap(QPixmap::fromImage(frmExtraResources::imgDragCursor(several ? 2 : 1)));
    drag->setHotSpot(QPoint(0, 0)); // the arrow's tip
    // The QDrag takes ownership of the data here.
    drag->setMimeData(data.release());
    // Move is the default action, proposed when no modifier key asks for another.
    return drag->exec(allowed, Qt::MoveAction);
}

void SheetOleDrags::picWorkarea_OLEStartDrag(QMimeData &Data, Qt::DropActions &AllowedEffects) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_OLEStartDrag");
    // The effects are cleared first and granted only near the end, so an early return or an error
    // leaves none and StartDrag stops.
    AllowedEffects = {};
    try {
        kv::LogTrace(QStringLiteral("in picWorkarea_OLEStartDrag"));
        m_form.picWorkarea->update();
        cSheetWindow &w = *window();
        kv::RegisterClipboardFormats();
        const qsizetype count = w.SelectedItems.Count();
        if (count == 0) {
            kv::LogMessage(QStringLiteral("error in OLEStartDrag... no devices selected"));
            return;
        }
        if (count == 1) {
            // The format holds no bytes; its presence alone marks a drag of one item, as the other
            // format below marks a drag of several.
            Data.setData(kv::ClipboardFormatMimeType(kv::intCFSingleDevice), QByteArray());
            // The active item goes first, otherwise the one selected item; the collection counts
            // from 1.
            cScreenObject *item = w.objActiveItem() ? w.objActiveItem() : w.SelectedItems.Item(1);
            switch (item->intType()) {
            case sotDevice:
            case sotCollection:
            case sotAggie:
            case sotPicture:
                // The image and text are extras for programs that do not know the item formats.
                // Without a picture the drag still goes ahead with its marker alone.
                if (const QImage picture = offeredPicture(*item); !picture.isNull())
                    Data.setImageData(picture);
                break;
            case sotText:
                if (const auto *text = dynamic_cast<const cLabel *>(item->objActual()))
                    Data.setText(text->Caption());
                break;
            default:
                break;
            }
        } else {
            Data.setData(kv::ClipboardFormatMimeType(kv::intCFMultiDevice), QByteArray());
        }
        AllowedEffects = Qt::CopyAction | Qt::MoveAction;
        // From here on drag-over and drop can tell their own items by this form: fromThisForm,
        // sourceWindow and readData all rest on it.
        m_canvas.DragSourceForm = &m_form;
        // The address stays valid when StartDrag passes the data on, since moving a unique_ptr
        // moves ownership and not the object.
        m_canvas.itemDragData = &Data;
    } catch (...) {
        AllowedEffects = {};
        kvTrace.handleError();
    }
}

void SheetOleDrags::picWorkarea_OLECompleteDrag(Qt::DropAction Effect) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_OLECompleteDrag");
    try {
        cSheetWindow &w = *window();
        if (Effect == Qt::MoveAction) {
            // Only the items a drop of this program made anew leave: nothing is lost to a
            // drop that made nothing, nor to another program that took the data.
            QList<cScreenObject *> moved;
            // The leaving items are gathered first and taken off together after the loop, so the
            // selection is not changed while it is walked.
            for (cScreenObject *item : w.SelectedItems.values()) {
                // With items 4, 5 and 6 selected and a drop that noted 4 and 6, those two leave
                // and 5 stays. Item 5 is logged only if its type is none of the four named below.
                if (m_canvas.itemsMovedByDrop.contains(item->ID))
                    moved.append(item);
                else if (item->intType() != sotDevice && item->intType() != sotAggie &&
                         item->intType() != sotText && item->intType() != sotPicture)
                    kv::LogMessage(QStringLiteral("type %1 cannot be moved!").arg(item->intType()));
            }
            takeMovedItemsOff(w, moved);
        } else {
            // After a copy, a refused drop or a failed drag no item leaves the sheet.
            w.intAddToSelectedItems(nullptr, false, false, true, true);
            updateArranger();
        }
        // Left filled, the list would make a later drop that fails report a move, since
        // picWorkarea_OLEDragDrop looks at it after an error.
        m_canvas.itemsMovedByDrop.clear();
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetOleDrags::imgDevice_OLECompleteDrag(int, Qt::DropAction) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_OLECompleteDrag");
}

// --- over the drawing area ---

Qt::DropAction SheetOleDrags::picWorkarea_OLEDragOver(const QMimeData &Data, Qt::DropActions AllowedEffects,
                                                      vb::Single, vb::Single, int State) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_OLEDragOver");
    try {
        if (oleDropIgnoredIn(states().st_state))
            return Qt::IgnoreAction;
        // Leaving puts another message in the place of the last hint. It is handled before the
        // data is read, because a leave comes with an empty record.
        if (State == vbLeave) {
            status(2126);
            return Qt::IgnoreAction;
        }
        const OleDragData data = readData(Data);
        // The first kind that matches decides, as one record often holds several formats. A single
        // dragged device also carries an image and a dragged label its text, so item formats must
        // be tested first.
        if (data.hasSingleItem() || data.hasSeveralItems())
            return dragOverItems(data, AllowedEffects);
        if (data.hasNetwork()) {
            status(3821);
            // Its text is what a drop on the area makes of it: a free text.
            return data.hasText() ? Qt::CopyAction : Qt::IgnoreAction;
        }
        if (data.hasFiles())
            return dragOverFiles(data, AllowedEffects, false);
        if (data.hasText()) {
            // Text makes a free text, never a picture: the pictures' remembered No does not
            // refuse it.
            const bool copy = AllowedEffects.testFlag(Qt::CopyAction);
            // Where the source allows no copy, an empty text wipes the hint of an earlier move.
            shell().ShowStatusMessage(copy ? kv::GetResString(2571) : QString());
            return copy ? Qt::CopyAction : Qt::IgnoreAction;
        }
        if (data.hasDrawing() || data.hasBitmap())
            return picWorkarea_OKDrop(AllowedEffects);
        status(2492);
        return Qt::IgnoreAction;
    } catch (...) {
        kvTrace.handleError();
        return Qt::IgnoreAction;
    }
}

Qt::DropAction SheetOleDrags::dragOverItems(const OleDragData &data, Qt::DropActions) {
    // The caller has found at least one of the two item formats, so a record that is not single
    // holds several.
    const bool several = !data.hasSingleItem();
    // Moves on one form and between sheets of one design have the same effect but different
    // messages, so the form is asked first.
    if (fromThisForm()) {
        status(several ? 2581 : 2578);
        return Qt::MoveAction;
    }
    // Several items move within a design and are copied across designs, as one item is.
    if (fromThisDesign()) {
        status(several ? 2582 : 2579);
        return Qt::MoveAction;
    }
    status(several ? 2583 : 2580);
    return Qt::CopyAction;
}

// Callers must have checked hasFiles(), because constFirst() needs a list that is not empty.
Qt::DropAction SheetOleDrags::dragOverFiles(const OleDragData &data, Qt::DropActions allowed, bool onItem) {
    if (data.files().size() > 1) {
        status(onItem ? 2494 : 2584);
        return Qt::IgnoreAction;
    }
    // Only the file's name is judged while the pointer hovers. The file is first opened on the
    // drop, which can therefore still refuse what was accepted here.
    if (OleDragData::isPictureFileName(data.files().constFirst()))
        return onItem ? imgDevice_OKDrop(allowed) : picWorkarea_OKDrop(allowed);
    status(onItem ? 2495 : 2585);
    return Qt::IgnoreAction;
}

// The answers for new free pictures and for changed item pictures are remembered apart, so a No to
// one does not refuse the other.
Qt::DropAction SheetOleDrags::picWorkarea_OKDrop(Qt::DropActions allowed) {
    return pictureDragOver(m_canvas.intNewFreePictureAnswer, 2586, allowed);
}

Qt::DropAction SheetOleDrags::imgDevice_OKDrop(Qt::DropActions allowed) {
    return pictureDragOver(m_canvas.intUpdatePictureAnswer, 2496, allowed);
}

// A remembered No refuses the picture while it still hovers. Every other value, 0 included, offers
// a copy if the source allows one.
Qt::DropAction SheetOleDrags::pictureDragOver(vb::Integer remembered, int text, Qt::DropActions allowed) {
    if (remembered == kv::vbNo) {
        status(2126);
        return Qt::IgnoreAction;
    }
    if (allowed.testFlag(Qt::CopyAction)) {
        status(text);
        return Qt::CopyAction;
    }
    shell().ShowStatusMessage(QString());
    return Qt::IgnoreAction;
}

// --- over an item ---

Qt::DropAction SheetOleDrags::imgDevice_OLEDragOver(int Index, const QMimeData &Data,
                                                    Qt::DropActions AllowedEffects, vb::Single X,
                                                    vb::Single Y, int State) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_OLEDragOver");
    try {
        if (oleDropIgnoredIn(states().st_state))
            return Qt::IgnoreAction;
        const controls::Image *picture = (*m_form.imgDevice)[Index];
        // The point is relative to the picture, while the area's handler expects area coordinates:
        // 120 twips into a picture whose Left is 3000 is 3120 in the area. Items and plain text
        // dragged over a picture are passed on with this point.
        const vb::Single areaX = X + vb::Single(picture->Left()), areaY = Y + vb::Single(picture->Top());
        cScreenObject *target = window() ? window()->itemOfControl(picture) : nullptr;
        const OleDragData data = readData(Data);
        // A network record holds its range as text too, and files may come with their
        // paths as text: they are a network and files first.
        if (!target || State == vbLeave || data.hasSingleItem() || data.hasSeveralItems() ||
            (data.hasText() && !data.hasNetwork() && !data.hasFiles()))
            return picWorkarea_OLEDragOver(Data, AllowedEffects, areaX, areaY, State);
        // A network over a kind that takes none, such as a free text, keeps this value and leaves
        // the status line as it was.
        Qt::DropAction effect = Qt::IgnoreAction;
        if (data.hasNetwork()) {
            if (takesNetworks(target->intType())) {
                status(3820);
                effect = Qt::CopyAction;
            }
        } else if (data.hasFiles()) {
            kv::LogTrace(QStringLiteral("OLE-dragging a list of files"));
            effect = dragOverFiles(data, AllowedEffects, true);
        } else if (data.hasDrawing() || data.hasBitmap()) {
            effect = imgDevice_OKDrop(AllowedEffects);
        } else {
            status(2492);
            kv::LogTrace(QStringLiteral("so what is it?"));
        }
        states().ResetToBaseState();
        return effect;
    } catch (...) {
        kvTrace.handleError();
        return Qt::IgnoreAction;
    }
}

// --- dropped on the drawing area ---

Qt::DropAction SheetOleDrags::picWorkarea_OLEDragDrop(const QMimeData &Data, Qt::DropActions, vb::Single X,
                                                      vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_OLEDragDrop");
    Qt::DropAction effect = Qt::IgnoreAction;
    try {
        if (!oleDropIgnoredIn(states().st_state)) {
            // The working state lasts while the drop makes its items; the reset further down ends
            // it.
            states().SetState(ST_Working);
            const OleDragData data = readData(Data);
            if (data.hasSingleItem()) {
                effect = dropOneItem(X, Y);
            } else if (data.hasSeveralItems()) {
                effect = dropSeveralItems(X, Y);
            } else if (data.hasFiles()) {
                // Before text: file managers offer the paths as text too.
                effect = dropFiles(data, X, Y);
            } else if (data.hasText()) {
                // Networks have no branch of their own here: a network record that carries text
                // arrives as that text, which is the copy effect the drag-over showed for it.
                effect = dropText(data.text(), X, Y);
            } else if (data.hasDrawing() || data.hasBitmap()) {
                effect = dropPicture(data, X, Y);
            } else {
                status(2574);
                kv::LogTrace(QStringLiteral("so what is it?"));
            }
        }
        // A drop can land on a form that is not the current drawing form; its window is then
        // shown.
        if (m_canvas.sheets.currentDrawingForm != &m_form && window())
            window()->Show();
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
        // Items already made here by a move must still leave their source.
        effect = m_canvas.itemsMovedByDrop.isEmpty() ? Qt::IgnoreAction : Qt::MoveAction;
    }
    return effect;
}

Qt::DropAction SheetOleDrags::dropText(const QString &text, vb::Single X, vb::Single Y) {
    status(2571);
    cSheetWindow &w = *window();
    // The local shared pointer keeps the new item alive while it is set up; the active item is
    // given a plain pointer.
    const std::shared_ptr<cScreenObject> item = w.NewLabel();
    item->setZoomFactor(w.zoomFactor());
    item->Move({X, Y});
    w.setObjActiveItem(item.get());
    if (auto *label = dynamic_cast<cLabel *>(item->objActual())) {
        label->setCaption(text);
        if (controls::Label *control = label->labelControl()) {
            control->setAutoSize(false);
            control->setAutoSize(true); // fits the dropped text
        }
    }
    // The item is shown once its place, caption and size are set, and is saved after that.
    item->setVisible(true);
    item->objActual()->Save();
    w.intAddToSelectedItems(nullptr, false, false, true);
    updateArranger();
    // Reporting a copy tells the source program to keep its own text.
    return Qt::CopyAction;
}

Qt::DropAction SheetOleDrags::dropFiles(const OleDragData &data, vb::Single X, vb::Single Y) {
    // Several files are refused as a whole; the first is not picked out.
    if (data.files().size() > 1) {
        status(2572);
        return Qt::IgnoreAction;
    }
    const QString &file = data.files().constFirst();
    if (!OleDragData::isPictureFileName(file)) {
        status(2573);
        return Qt::IgnoreAction;
    }
    QImage picture;
    try {
        // A picture's file name does not prove its content. A load error is caught here so that
        // the user is told the reason for the refusal and the general error handler is not
        // involved.
        picture = pictures::LoadPicture(file);
    } catch (const vb::VbError &e) {
        refused(2573, QStringLiteral("dropped file"), e);
        return Qt::IgnoreAction;
    }
    return picWorkarea_OLENewPicture(Qt::CopyAction, picture, X, Y);
}

Qt::DropAction SheetOleDrags::dropPicture(const OleDragData &data, vb::Single X, vb::Single Y) {
    QImage picture;
    try {
        picture = data.picture();
    } catch (const vb::VbError &e) {
        refused(2573, QStringLiteral("dropped picture"), e);
        return Qt::IgnoreAction;
    }
    return picWorkarea_OLENewPicture(Qt::CopyAction, picture, X, Y);
}

Qt::DropAction SheetOleDrags::picWorkarea_OLENewPicture(Qt::DropAction, const QImage &picture, vb::Single X,
                                                        vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_OLENewPicture");
    // The result becomes a copy only after the picture is made and placed, so an error before that
    // point reports nothing taken.
    Qt::DropAction result = Qt::IgnoreAction;
    try {
        cSheetWindow &w = *window();
        if (m_canvas.intNewFreePictureAnswer == 0)
            w.Show();
        cScreenObject *item = nullptr;
        // Any answer but Yes leaves item null, as does a picture that could not be made. Both end
        // with the same message and no effect.
        if (askRemembered(m_canvas.intNewFreePictureAnswer, 2575) == kv::vbYes)
            item = makeFreePicture(w, picture);
        if (item) {
            item->ResetAspectRatio();
            // The drop point becomes the middle of the picture.
            item->Center(X, Y);
            item->setVisible(true);
            // A failed save does not undo the drop: the picture stays on the sheet and the copy is
            // still reported.
            vb::ResumeNext([&] { item->objActual()->Save(); });
            status(2576);
            result = Qt::CopyAction;
        } else {
            status(2577);
        }
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
    return result;
}

// --- dropped on an item ---

Qt::DropAction SheetOleDrags::imgDevice_OLEDragDrop(int Index, const QMimeData &Data,
                                                    Qt::DropActions AllowedEffects, vb::Single X,
                                                    vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_OLEDragDrop");
    Qt::DropAction effect = Qt::IgnoreAction;
    try {
        if (!oleDropIgnoredIn(states().st_state)) {
            const controls::Image *picture = (*m_form.imgDevice)[Index];
            const vb::Single areaX = X + vb::Single(picture->Left()), areaY = Y + vb::Single(picture->Top());
            cScreenObject *target = window() ? window()->itemOfControl(picture) : nullptr;
            const OleDragData data = readData(Data);
            // This is the same test as in imgDevice_OLEDragOver and has to change with it, or a
            // drop would do something other than the effect shown.
            if (!target || data.hasSingleItem() || data.hasSeveralItems() ||
                (data.hasText() && !data.hasNetwork() && !data.hasFiles())) {
                effect = picWorkarea_OLEDragDrop(Data, AllowedEffects, areaX, areaY);
            } else if (data.hasNetwork()) {
                effect = dropNetwork(*target, Data);
            } else if (data.hasFiles() || data.hasDrawing() || data.hasBitmap()) {
                effect = dropPictureOnItem(*target, data);
            } else {
                status(2492);
                kv::LogTrace(QStringLiteral("so what is it?"));
            }
            states().ResetToBaseState();
        }
    } catch (...) {
        kvTrace.handleError();
    }
    // The menus are refreshed after every drop on an item, including one that was ignored or
    // failed.
    shell().RefreshMenuState();
    return effect;
}

Qt::DropAction SheetOleDrags::dropNetwork(cScreenObject &target, const QMimeData &data) {
    states().SetState(ST_Working);
    // The record must be kept before anything is bound, because the binding calls below are given
    // only their targets and not the dropped data.
    m_canvas.protocols->KeepDroppedNetwork(&data);
    cSheetWindow &w = *window();
    switch (target.intType()) {
    case sotDevice:
    case sotAggie: {
        // A drag from another program can leave this one in the background, so the main window is
        // brought forward before the binding.
        if (QWidget *main = shell().mainWindow()) {
            main->raise();
            main->activateWindow();
        }
        QList<cScreenObject *> selection;
        // The answer chooses between binding the list in selection and binding the target alone.
        // In the second case the target's labels are refreshed here as well.
        if (bindsSelection(w, target, selection)) {
            m_canvas.protocols->BindProtocolToSelection(selection, -1, true);
        } else {
            m_canvas.protocols->BindProtocolToDevice(target.objActual()->frameworkRecord(), -1, true);
            if (m_canvas.sheets.model.labels)
                m_canvas.sheets.model.labels->RefreshLabels(target);
        }
        return Qt::CopyAction;
    }
    // A network dropped on a collection goes to the items of its inner window, not to the icon.
    // With no such window nothing is bound and no effect is reported.
    case sotCollection: {
        cSheetWindow *inside = collectionWindow(target);
        if (!inside)
            return Qt::IgnoreAction;
        QList<cScreenObject *> items;
        for (const std::shared_ptr<cScreenObject> &item : inside->ScreenObjects)
            items.append(item.get());
        // The list holds plain pointers; the inner window's ScreenObjects keeps the items alive
        // during the call.
        m_canvas.protocols->BindProtocolToSelection(items, -1, true);
        return Qt::CopyAction;
    }
    default:
        kv::LogTrace(QStringLiteral(
            "DFmtKVXferNet OLE exchange type accepted over something not a device or collection!"));
        return Qt::IgnoreAction;
    }
}

Qt::DropAction SheetOleDrags::dropPictureOnItem(cScreenObject &target, const OleDragData &data) {
    if (data.hasFiles() && data.files().size() > 1) {
        status(2494);
        return Qt::IgnoreAction;
    }
    if (data.hasFiles() && !OleDragData::isPictureFileName(data.files().constFirst())) {
        status(2491);
        return Qt::IgnoreAction;
    }
    QImage picture;
    try {
        // A dropped file goes before picture data when the record offers both, and an error from
        // either source ends in the same refusal.
        picture = data.hasFiles() ? pictures::LoadPicture(data.files().constFirst()) : data.picture();
    } catch (const vb::VbError &e) {
        refused(2491, QStringLiteral("picture dropped on an item"), e);
        return Qt::IgnoreAction;
    }
    SheetDrops *drops = SheetDrops::of(m_form);
    if (!drops)
        return Qt::IgnoreAction;
    // SheetDrops addresses an item by the index of its picture control, the same number the drop
    // arrived with.
    const int index = target.Control()->Index();
    if (target.intType() == sotDevice || target.intType() == sotAggie)
        drops->UpdateDevicePicture(index, picture);
    else
        drops->UpdateItemPicture(index, picture);
    return Qt::CopyAction;
}

} // namespace kvdesign
