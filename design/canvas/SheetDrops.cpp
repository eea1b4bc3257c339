// SheetDrops.cpp - drops of the program's own drags on a drawing form, the picture
// questions they ask, and the move of another window's selection onto this one.
#include "design/canvas/SheetDrops.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DropNeighbours.h"
#include "design/canvas/SheetDropParts.h"
#include "design/model/ItemActual.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"

#include <QDropEvent>
#include <QGraphicsScene>
#include <QMimeData>
#include <QSet>
#include <utility>

namespace kvdesign {

// These destructors are defined here, out of line, so that they have one home instead of a copy in
// each file that includes their header.
DeviceReplacer::~DeviceReplacer() = default;
ProtocolBinding::~ProtocolBinding() = default;
DragSources::~DragSources() = default;

namespace {

// The sources a drop tells apart.
enum class DropSource {
    DeviceDatabase, // the device database window's tree
    SuggestionList, // the suggestion wizard's results
    ProtocolTree,   // the protocol palette
    PaletteDevice,  // a device of a device palette
    // This source is known by its window alone, so that both of its lists count as one.
    PictureBrowser, // the picture browser's image or file list
    // A drop from here makes nothing: on an item it may beep first, and it ends as a log line in
    // dropFromOtherWindow.
    Unknown,
};

// Sorts a drag by the names of its window and control. Renaming one of these controls without
// changing the text here turns its drops into Unknown ones, with no error beyond a log line.
DropSource dropSourceOf(const controls::ControlDrag &drag) {
    if (drag.window == QLatin1String("frmPicChoice"))
        return DropSource::PictureBrowser;
    if (drag.control == QLatin1String("msDvcDbase"))
        return DropSource::DeviceDatabase;
    if (drag.control == QLatin1String("lstResults"))
        return DropSource::SuggestionList;
    if (drag.control == QLatin1String("cTVWProtocols"))
        return DropSource::ProtocolTree;
    // Both names are needed, because the drawing form has an imgDevice array of its own.
    if (drag.window == QLatin1String("frmPalette") && drag.control == QLatin1String("imgDevice"))
        return DropSource::PaletteDevice;
    return DropSource::Unknown;
}

// The device database row a drag carries; 0 (a row no database holds) for none.
vb::Long droppedRowId(const controls::ControlDrag &drag) {
    // The number is read as 64 bits first, so that a value too large for vb::Long is refused by
    // the range test instead of being cut down to some other row. An item of 17 gives 17; 0, -3 or
    // a text that is no number gives 0.
    bool ok = false;
    const qlonglong row = drag.item.toLongLong(&ok);
    return ok && row > 0 && row <= std::numeric_limits<vb::Long>::max() ? vb::Long(row) : 0;
}

// While drawing or validating, a drop makes and changes nothing. imgDevice_DragDrop then returns
// at once, while picWorkarea_DragDrop still takes the focus and resets the state.
bool dropIgnoredIn(vb::Integer state) {
    return state == ST_Draw || state == ST_Validation;
}

// sotAggie is the combined device; both kinds carry the part number and manufacturer tag that
// sameProduct compares.
bool isDeviceKind(vb::Long kind) {
    return kind == sotDevice || kind == sotAggie;
}

// Gives an empty text when the item has no actual object or when reading the member fails, so
// callers need no error handling of their own.
QString memberText(const cScreenObject &item, const char *name) {
    ItemActual *actual = item.objActualPtr().get();
    QString text;
    if (actual)
        vb::ResumeNext([&] { text = actual->Member(QLatin1String(name)).toString(); });
    return text;
}

// Devices and combined devices of the same product (part number and manufacturer tag,
// without regard to case).
bool sameProduct(const cScreenObject &a, const cScreenObject &b) {
    // Both members must match. Because memberText turns a failed read into an empty text, a member
    // that neither item can give counts as equal.
    return memberText(a, "partNumber").compare(memberText(b, "partNumber"), Qt::CaseInsensitive) == 0 &&
           memberText(a, "ManufacturerTag").compare(memberText(b, "ManufacturerTag"), Qt::CaseInsensitive) ==
               0;
}

} // namespace

// The form becomes the parent and so deletes this object; m_form and m_canvas are plain
// references, and the canvas context has to outlive the form.
SheetDrops::SheetDrops(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    // SheetDrops::of looks for exactly this name, so the two texts must change together.
    setObjectName(QStringLiteral("SheetDrops"));
    QWidget *viewport = form.vsViewPort1->view()->viewport();
    // Drag events of a scroll area reach its viewport and not the view itself, so both the
    // accepting and the filter belong there.
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

SheetDrops *SheetDrops::of(const frmChild &form) {
    // The class has no Q_OBJECT macro, so Qt's search cannot tell it from a plain QObject: the
    // name alone decides. No other direct child of the form may bear this name, or the cast
    // pointer would be wrong.
    return form.findChild<SheetDrops *>(QStringLiteral("SheetDrops"), Qt::FindDirectChildrenOnly);
}

cSheetWindow *SheetDrops::window() const {
    // Read from the form on each call and not kept, so a change of the form's sheet window is seen
    // at once. It can be null.
    return m_form.SheetWindow;
}

ShellServices &SheetDrops::shell() const {
    return m_canvas.sheets.shell();
}

States &SheetDrops::states() const {
    return m_canvas.sheets.states();
}

// Only the drags of this program's own controls, while they last, are taken, and only
// over the drawing area: any other data, data of an ended or another drag, and the grey
// ground around the sheet are refused.
bool SheetDrops::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool ours = controls::controlDragOf(drag->mimeData()).has_value();
        // An enter is accepted wherever it happens on the view, because Qt sends no moves after a
        // refused enter. A drag that comes in over the grey ground could then not be dropped on
        // the sheet later; the moves that follow test the position.
        if (ours && (event->type() == QEvent::DragEnter || overDrawingArea(drag->position())))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Handled either way: passed on, the graphics view would treat the drag itself and could
        // change the answer given here.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<controls::ControlDrag> drag = controls::controlDragOf(drop->mimeData());
        // Tested again for the drop itself, as the drag may have ended since the last move and the
        // pointer may be elsewhere.
        if (drag && overDrawingArea(drop->position())) {
            drop->acceptProposedAction();
            dropEvent(*drop, *drag);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool SheetDrops::overDrawingArea(const QPointF &pixel) const {
    // Two steps: view pixels to scene twips, then scene to the drawing area's own coordinates, in
    // which boundingRect is given.
    const QPointF scenePoint = m_form.vsViewPort1->view()->toTwips(pixel.toPoint());
    return m_form.picWorkarea->boundingRect().contains(m_form.picWorkarea->mapFromScene(scenePoint));
}

// Picks one receiver for the drop: an item's picture, else a wiring domain's mark, else the
// drawing area. The first match returns, so a drop is never handled twice here.
void SheetDrops::dropEvent(QDropEvent &event, const controls::ControlDrag &drag) {
    const QPointF scenePoint = m_form.vsViewPort1->view()->toTwips(event.position().toPoint());
    const QPointF area = m_form.picWorkarea->mapFromScene(scenePoint);
    // The topmost item picture under the point takes the drop.
    for (QGraphicsItem *under : m_form.picWorkarea->scene()->items(scenePoint)) {
        // The scene lists items from the top down, so the first match is the topmost. Other
        // graphics, images of other arrays, hidden pictures and pictures without an item are
        // passed over, and what lies beneath them is tried.
        auto *picture = dynamic_cast<controls::Image *>(under);
        if (!picture || picture->array() != m_form.imgDevice || !picture->isVisible() || !window() ||
            !window()->itemOfControl(picture))
            continue;
        // The handler expects the point measured from the picture's own corner and adds the
        // picture's place itself where it needs the drawing area's point.
        const QPointF local = picture->mapFromScene(scenePoint);
        imgDevice_DragDrop(picture->Index(), drag, vb::Single(local.x()), vb::Single(local.y()));
        return;
    }
    // A second pass and not a further test in the first loop: an item picture under the point wins
    // even when a mark lies above it.
    for (QGraphicsItem *under : m_form.picWorkarea->scene()->items(scenePoint)) {
        auto *mark = dynamic_cast<controls::Image *>(under);
        if (!mark || mark->array() != m_form.WirePoint || !mark->isVisible())
            continue;
        const QPointF local = mark->mapFromScene(scenePoint);
        WirePoint_DragDrop(mark->Index(), drag, vb::Single(local.x()), vb::Single(local.y()));
        return;
    }
    picWorkarea_DragDrop(drag, vb::Single(area.x()), vb::Single(area.y()));
}

// --- on the drawing area ---

void SheetDrops::picWorkarea_DragDrop(const controls::ControlDrag &Source, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_DragDrop");
    try {
        // The window is shown before anything is made, so that the new item appears on the form
        // the user dropped on. A form that is already current is left as it is.
        if (m_canvas.sheets.currentDrawingForm != &m_form && window())
            window()->Show();
        // Items moved inside their own window never become a drag of this kind: the item
        // gestures move them.
        if (!dropIgnoredIn(states().st_state))
            dropFromOtherWindow(Source, X, Y);
        m_form.setFocus();
        // This ends the ST_Working that the new... methods set. They return early when nothing
        // could be made and rely on this line to leave that state.
        states().ResetToBaseState();
        shell().RefreshMenuState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetDrops::dropFromOtherWindow(const controls::ControlDrag &Source, vb::Single X, vb::Single Y) {
    kv::LogTrace(QStringLiteral("dragged from some foreign land"));
    // The numbers passed for database and suggestion drops are the resource texts shown before and
    // after; otherwise both sources take the same path.
    switch (dropSourceOf(Source)) {
    case DropSource::PictureBrowser:
        newFreePicture(Source, X, Y);
        break;
    case DropSource::PaletteDevice:
        newDeviceFromPalette(Source, X, Y);
        break;
    case DropSource::DeviceDatabase:
        newDeviceFromRow(droppedRowId(Source), X, Y, 2592, 2593);
        break;
    case DropSource::ProtocolTree:
        // There is no item here to bind to, so the palette side is merely told of the drop;
        // bindProtocol and dropOnCollection do the binding.
        m_canvas.dragSources->protocolDropped(Source);
        break;
    case DropSource::SuggestionList:
        newDeviceFromRow(droppedRowId(Source), X, Y, 2594, 2595);
        break;
    case DropSource::Unknown:
        kv::LogTrace(QStringLiteral("nothing to make of a drag of ") + Source.window + u'.' + Source.control);
        break;
    }
}

void SheetDrops::newFreePicture(const controls::ControlDrag &Source, vb::Single X, vb::Single Y) {
    // Asked before the picture is fetched and before the state changes, so a refusal leaves no
    // trace on the sheet.
    if (askRemembered(m_canvas.intNewFreePictureAnswer, 2575) != kv::vbYes)
        return;
    const QImage picture = m_canvas.dragSources->droppedPicture(Source);
    if (picture.isNull()) {
        kv::LogMessage(QStringLiteral("the picture browser gave no picture to drop"));
        return;
    }
    states().SetState(ST_Working);
    cSheetWindow &w = *window();
    cScreenObject *item = makeFreePicture(w, picture);
    if (!item)
        return;
    // The aspect ratio is reset at zoom 1 and the sheet's zoom applied afterwards. Center follows
    // once the item has its size, since it places the middle at the point; snapping comes last
    // because it shifts the centred item.
    item->setZoomFactor(1);
    item->ResetAspectRatio();
    item->setZoomFactor(w.zoomFactor());
    item->Center(X, Y);
    if (kv::settings().snapGrid)
        KVXMDPub::SnapToGrid(*item->Control(), w.zoomFactor());
    // Shown once it is in place, so that it does not appear elsewhere first.
    item->setVisible(true);
    // An error while saving is swallowed, and the picture stays on the sheet and is still
    // selected.
    vb::ResumeNext([&] { item->objActual()->Save(); });
    w.setObjActiveItem(item);
    w.intAddToSelectedItems(item, false, false, true);
    updateArranger();
    shell().ShowStatusMessage(kv::GetResString(2576));
}

void SheetDrops::newDeviceFromPalette(const controls::ControlDrag &Source, vb::Single X, vb::Single Y) {
    states().SetState(ST_Working);
    // The palette's device serves as the pattern: NewDeviceFromPalette makes a separate item from
    // it, and the pattern itself is not placed.
    cScreenObject *device = m_canvas.dragSources->paletteDevice(Source);
    if (!device) {
        kv::LogMessage(QStringLiteral("the palette gave no device to drop"));
        return;
    }
    cScreenObject *item = window()->NewDeviceFromPalette(*device, X, Y);
    if (!item)
        return;
    takeNewItem(*item);
    updateArranger();
    shell().ShowStatusMessage(kv::GetResString(2591));
}

// When no item can be made, the method returns before the second text, so doneText appears only
// for a device that is on the sheet.
void SheetDrops::newDeviceFromRow(vb::Long rowId, vb::Single X, vb::Single Y, int startText, int doneText) {
    states().SetState(ST_Working);
    shell().ShowStatusMessage(kv::GetResString(startText));
    // Centred at the point, snapped, with the default labels.
    cScreenObject *item = window()->AddNewDeviceByRowID(rowId, X, Y);
    if (!item)
        return;
    takeNewItem(*item);
    // The labels service is optional, so it is tested before use here and in bindProtocol.
    if (m_canvas.sheets.model.labels)
        m_canvas.sheets.model.labels->RefreshLabels(*item);
    updateArranger();
    shell().ShowStatusMessage(kv::GetResString(doneText));
}

void SheetDrops::takeNewItem(cScreenObject &item) {
    cSheetWindow &w = *window();
    setMapLocation(m_form, item);
    item.setZoomFactor(w.zoomFactor());
    w.setObjActiveItem(&item);
    // The first false keeps what is already selected, so the new item joins the selection instead
    // of replacing it.
    w.intAddToSelectedItems(&item, false, false, true);
}

// To be called after a change of the selection, as the arranger does not learn of it from the
// calls made here. A form may have no arranger.
void SheetDrops::updateArranger() {
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

void SheetDrops::refreshSelection(bool clearFirst) {
    // With no item given, nothing is added: the call empties the selection when clearFirst is true
    // and otherwise refreshes it as it stands.
    window()->intAddToSelectedItems(nullptr, clearFirst, false, true);
    updateArranger();
}

void SheetDrops::WirePoint_DragDrop(int Index, const controls::ControlDrag &Source, vb::Single X,
                                    vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+WirePoint_DragDrop");
    try {
        const controls::Image *mark = (*m_form.WirePoint)[Index];
        // The point comes measured from the mark's corner. For a mark at 1200, 900 and a point of
        // 40, 30 the drawing area gets 1240, 930.
        picWorkarea_DragDrop(Source, X + vb::Single(mark->Left()), Y + vb::Single(mark->Top()));
    } catch (...) {
        kvTrace.handleError();
    }
}

// --- on an item ---

void SheetDrops::imgDevice_DragDrop(int Index, const controls::ControlDrag &Source, vb::Single X,
                                    vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+imgDevice_DragDrop");
    try {
        // Tested before anything else, so that in these states a drop on an item asks no question
        // and leaves state and focus alone.
        if (dropIgnoredIn(states().st_state))
            return;
        const controls::Image *picture = (*m_form.imgDevice)[Index];
        // A picture without an item counts as bare ground: the drop goes on to the drawing area at
        // the same spot.
        cScreenObject *target = window() ? window()->itemOfControl(picture) : nullptr;
        if (!target) {
            picWorkarea_DragDrop(Source, X + vb::Single(picture->Left()), Y + vb::Single(picture->Top()));
            return;
        }
        const bool fromBrowser = dropSourceOf(Source) == DropSource::PictureBrowser;
        switch (target->intType()) {
        case sotDevice:
            dropOnDevice(*target, Source, X, Y);
            break;
        case sotCollection:
            dropOnCollection(*target, Source, X, Y);
            break;
        case sotAggie:
            dropOnCombined(*target, Source, X, Y);
            break;
        case sotPicture:
            shell().ShowStatusMessage(kv::GetResString(2481));
            // A picture item can take nothing but another picture. Other drags beep and are
            // carried out on the drawing area at that point, so a device dropped here becomes a
            // new item over the picture.
            if (!fromBrowser) {
                beepAndDropAtPoint(*target, Source, X, Y);
                break;
            }
            UpdateItemPicture(Index, m_canvas.dragSources->droppedPicture(Source));
            target->ResetAspectRatio();
            window()->setObjActiveItem(target);
            break;
        // As for a picture, but without the status text, and the item is not made active here;
        // UpdateItemPicture does that once the question is answered with yes.
        case sotOffpage:
            if (!fromBrowser) {
                beepAndDropAtPoint(*target, Source, X, Y);
                break;
            }
            UpdateItemPicture(Index, m_canvas.dragSources->droppedPicture(Source));
            target->ResetAspectRatio();
            break;
        // Kinds without a case of their own let the drop through to the drawing area, with a log
        // line in place of the beep.
        default:
            kv::LogMessage(QStringLiteral("dropped on something i don't recognize..."));
            dropAtPoint(*target, Source, X, Y);
            break;
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetDrops::dropOnDevice(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                              vb::Single Y) {
    // The replacer is given points of the drawing area, while X and Y count from the picture's
    // corner. For an item at 3000, 1500 a point of 200, 100 becomes 3200, 1600.
    const vb::Single areaX = X + target.Left(), areaY = Y + target.Top();
    switch (dropSourceOf(Source)) {
    case DropSource::DeviceDatabase:
    case DropSource::SuggestionList:
        m_canvas.replacer->dvc_morph_choice(m_form, droppedDevice(Source), target, areaX, areaY);
        break;
    case DropSource::ProtocolTree:
        bindProtocol(target, Source, true);
        break;
    case DropSource::PaletteDevice: {
        // Fetched ahead of the choice because the device's kind decides it: a plain device goes to
        // the replacer, a combined one becomes a new item at the point.
        const DroppedDevice dropped = droppedDevice(Source);
        if (!dropped.paletteDevice)
            kv::LogMessage(QStringLiteral("the palette gave no device to drop"));
        else if (dropped.paletteDevice->intType() == sotAggie)
            dropAtPoint(target, Source, X, Y); // a combined device is never a replacement
        else
            m_canvas.replacer->dvc_morph_choice(m_form, dropped, target, areaX, areaY);
        break;
    }
    case DropSource::PictureBrowser:
        // Goes through the question about namesakes, unlike the other kinds of item, which call
        // UpdateItemPicture directly.
        UpdateDevicePicture(target.Control()->Index(), m_canvas.dragSources->droppedPicture(Source));
        window()->setObjActiveItem(&target);
        break;
    case DropSource::Unknown:
        beepAndDropAtPoint(target, Source, X, Y);
        break;
    }
}

void SheetDrops::dropOnCombined(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                                vb::Single Y) {
    const vb::Single areaX = X + target.Left(), areaY = Y + target.Top();
    switch (dropSourceOf(Source)) {
    case DropSource::PictureBrowser:
        // A combined device changes its own picture alone: its namesakes in the design are not
        // looked for on this path.
        UpdateItemPicture(target.Control()->Index(), m_canvas.dragSources->droppedPicture(Source));
        target.ResetAspectRatio();
        window()->setObjActiveItem(&target);
        break;
    case DropSource::DeviceDatabase:
        m_canvas.replacer->agg_morph_choice(m_form, droppedDevice(Source), target, areaX, areaY);
        break;
    case DropSource::ProtocolTree:
        // False leaves the selection untouched, and bindProtocol then refreshes the target's
        // labels on both of its paths.
        bindProtocol(target, Source, false);
        break;
    case DropSource::PaletteDevice: {
        const DroppedDevice dropped = droppedDevice(Source);
        if (dropped.paletteDevice && dropped.paletteDevice->intType() == sotAggie)
            dropAtPoint(target, Source, X, Y);
        else if (dropped.paletteDevice)
            m_canvas.replacer->agg_morph_choice(m_form, dropped, target, areaX, areaY);
        else
            kv::LogMessage(QStringLiteral("the palette gave no device to drop"));
        break;
    }
    // A suggestion does not replace a combined device: after the beep it becomes a new device at
    // the point, by way of newDeviceFromRow.
    case DropSource::SuggestionList:
    case DropSource::Unknown:
        beepAndDropAtPoint(target, Source, X, Y);
        break;
    }
}

void SheetDrops::dropOnCollection(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                                  vb::Single Y) {
    switch (dropSourceOf(Source)) {
    case DropSource::PictureBrowser:
        UpdateItemPicture(target.Control()->Index(), m_canvas.dragSources->droppedPicture(Source));
        target.ResetAspectRatio();
        window()->setObjActiveItem(&target);
        break;
    case DropSource::ProtocolTree: {
        m_canvas.dragSources->protocolDropped(Source);
        // The protocol goes to the contents of the collection, not to the collection item. Without
        // a window for the contents nothing is bound.
        cSheetWindow *inside = collectionWindow(target);
        if (!inside)
            break;
        QList<cScreenObject *> items;
        // Everything inside is passed, whatever its kind. The pointers are borrowed from the
        // window, which keeps owning the items, so the list must not outlive this call.
        for (const std::shared_ptr<cScreenObject> &item : inside->ScreenObjects)
            items.append(item.get());
        m_canvas.protocols->BindProtocolToSelection(items, m_canvas.dragSources->protocolSelection(Source),
                                                    false);
        break;
    }
    default:
        beepAndDropAtPoint(target, Source, X, Y);
        break;
    }
}

void SheetDrops::bindProtocol(cScreenObject &target, const controls::ControlDrag &Source,
                              bool changeSelection) {
    cSheetWindow &w = *window();
    const vb::Integer selectionId = m_canvas.dragSources->protocolSelection(Source);
    QList<cScreenObject *> selected;
    // bindsSelection both decides and fills the list: when it says yes, the selected items are
    // bound together and the selection stays as it is; when it says no, the target alone is bound.
    if (bindsSelection(w, target, selected)) {
        m_canvas.protocols->BindProtocolToSelection(selected, selectionId, false);
    } else {
        // The target becomes the active and only selected item before the binding, so that what is
        // marked on the sheet is what gets the protocol.
        if (changeSelection) {
            w.setObjActiveItem(&target);
            w.intAddToSelectedItems(&target, true, false, true);
            updateArranger();
        }
        m_canvas.dragSources->protocolDropped(Source);
        m_canvas.protocols->BindProtocolToDevice(target.objActual()->frameworkRecord(), selectionId, false);
        if (changeSelection && m_canvas.sheets.model.labels)
            m_canvas.sheets.model.labels->RefreshLabels(target);
    }
    // A combined device shows the binding in its labels, however it was bound.
    if (!changeSelection && m_canvas.sheets.model.labels)
        m_canvas.sheets.model.labels->RefreshLabels(target);
}

void SheetDrops::dropAtPoint(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                             vb::Single Y) {
    // Runs the whole drawing area handler, including its return to the base state, so callers
    // should do nothing afterwards that relies on the state before the drop.
    picWorkarea_DragDrop(Source, X + target.Left(), Y + target.Top());
}

void SheetDrops::beepAndDropAtPoint(cScreenObject &target, const controls::ControlDrag &Source, vb::Single X,
                                    vb::Single Y) {
    // The beep is a hook that may be unset; calling an empty one would throw and lose the drop.
    if (m_canvas.sheets.Beep)
        m_canvas.sheets.Beep();
    dropAtPoint(target, Source, X, Y);
}

// Fills one of two fields by source: the palette's device, which may be null, or a database row,
// where 0 means no usable row.
DroppedDevice SheetDrops::droppedDevice(const controls::ControlDrag &Source) const {
    DroppedDevice dropped;
    dropped.source = Source;
    if (dropSourceOf(Source) == DropSource::PaletteDevice)
        dropped.paletteDevice = m_canvas.dragSources->paletteDevice(Source);
    else
        dropped.rowId = droppedRowId(Source);
    return dropped;
}

// --- pictures ---

void SheetDrops::UpdateItemPicture(int Index, const QImage &picture) {
    KV_TRACE(u"MDICHILD", u"+UpdateItemPicture");
    try {
        cSheetWindow &w = *window();
        cScreenObject *item = w.itemOfControl((*m_form.imgDevice)[Index]);
        if (!item || picture.isNull()) {
            kv::LogMessage(QStringLiteral("no picture to give the item"));
        } else {
            // The window is brought up while the stored answer is still 0, so that the user sees
            // the item that the question is about.
            if (m_canvas.intUpdatePictureAnswer == 0)
                w.Show();
            if (askRemembered(m_canvas.intUpdatePictureAnswer, 2308) == kv::vbYes) {
                w.setObjActiveItem(item);
                giveItemPicture(w, *item, picture);
                item->ResetAspectRatio();
                // False keeps the selection; it is refreshed because the item's size may have
                // changed with its picture.
                refreshSelection(false);
                shell().ShowStatusMessage(kv::GetResString(2493));
            }
        }
        // Reached after a missing picture or a refusal too, so the form does not stay in a working
        // state.
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void SheetDrops::UpdateDevicePicture(int Index, const QImage &picture) {
    KV_TRACE(u"MDICHILD", u"+UpdateDevicePicture");
    try {
        cSheetWindow &w = *window();
        cScreenObject *target = w.itemOfControl((*m_form.imgDevice)[Index]);
        cDesignSheet *design = w.DesignSheet();
        if (!target || !design || picture.isNull()) {
            kv::LogMessage(QStringLiteral("no picture to give the device"));
            states().ResetToBaseState();
            return;
        }
        // The target is counted as well, so 2 means that at least one other item of the product
        // exists. A product placed once gives 1 and gets the plain question of UpdateItemPicture.
        int namesakes = 0;
        for (const std::shared_ptr<cSheetWindow> &sheet : design->SheetWindows) {
            for (const std::shared_ptr<cScreenObject> &item : sheet->ScreenObjects) {
                if (isDeviceKind(item->intType()) && sameProduct(*item, *target))
                    ++namesakes;
                // The exact count does not matter, so both loops stop at the second match and a
                // large design is not searched to its end.
                if (namesakes >= 2)
                    break;
            }
            if (namesakes >= 2)
                break;
        }
        if (namesakes < 2) {
            // UpdateItemPicture asks its own question and resets the state itself, hence the bare
            // return.
            UpdateItemPicture(Index, picture);
            return;
        }
        w.Show();
        const short choice = kv::CustomQuery(kv::GetResString(4072, {memberText(*target, "ManufacturerTag"),
                                                                     memberText(*target, "partNumber")}),
                                             3, kv::applicationTitle(), false, kv::GetResString(4073),
                                             kv::GetResString(4074), kv::GetResString(4075));
        // 1 changes this item alone, 2 changes the items of the same product on all sheets, and
        // another answer changes nothing.
        if (choice == 1) {
            giveItemPicture(w, *target, picture);
            target->ResetAspectRatio();
            refreshSelection(true);
        } else if (choice == 2) {
            for (const std::shared_ptr<cSheetWindow> &sheet : design->SheetWindows) {
                for (const std::shared_ptr<cScreenObject> &item : sheet->ScreenObjects) {
                    if (!isDeviceKind(item->intType()) || !sameProduct(*item, *target))
                        continue;
                    giveItemPicture(w, *item, picture);
                    item->ResetAspectRatio();
                }
                // Refreshed per sheet, since the changed items may lie on several. The selections
                // are kept.
                sheet->intAddToSelectedItems(nullptr, false, false, true);
                // A sheet need not have a form, nor a form an arranger.
                if (frmChild *form = sheet->DesignForm(); form && form->Arranger)
                    form->Arranger->UpdateSelect();
            }
        } else {
            kv::LogTrace(QStringLiteral("nope"));
            states().ResetToBaseState();
            return;
        }
        shell().ShowStatusMessage(kv::GetResString(2493));
        states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
    }
}

// --- the selection of another window ---

void SheetDrops::DropItems(cSheetWindow &shtFrom) {
    KV_TRACE(u"MDICHILD", u"+DropItems");
    // The items of shtFrom that have a new item here: they leave shtFrom, also after an
    // error, so that no device is ever shown twice.
    QList<cScreenObject *> moved;
    try {
        cSheetWindow &w = *window();
        shell().ShowStatusMessage(kv::GetResString(2207));
        // The selection is copied into a list first, so the loop does not depend on the collection
        // while items are handled.
        const QList<cScreenObject *> sources = shtFrom.SelectedItems.values();
        // One more than the number of items, matching the + 1 in the progress below. With three
        // items n is 4, and as each joins the emptied selection the progress reads 50, 75 and 100.
        const qsizetype n = sources.size() + 1;
        // Emptied first, so that the selection afterwards consists of the items that came over.
        w.intAddToSelectedItems(nullptr, true, false, true);
        // Going from zoom 1 to zoom 2 gives 2: an item at 1000 with a width of 500 lands at 2000
        // with a width of 1000, and so looks the same in proportion to its sheet.
        const double ratio = double(w.zoomFactor()) / double(shtFrom.zoomFactor());
        for (cScreenObject *source : sources) {
            kv::LogTrace(QStringLiteral("moving an sob with type %1 and ID %2")
                             .arg(source->intType())
                             .arg(source->ID));
            const QVariantList place{vb::Single(source->Left() * ratio), vb::Single(source->Top() * ratio),
                                     vb::Single(source->Width() * ratio),
                                     vb::Single(source->Height() * ratio)};
            cScreenObject *item = nullptr;
            switch (source->intType()) {
            case sotDevice:
            case sotText:
            case sotAggie:
                // The clone is made at the unscaled place; Move puts it at the scaled one once its
                // zoom is set.
                item = w.CloneScreenObject(*source, source->Left(), source->Top(), true);
                // Without a clone the source is not noted in moved, so it stays in its own window
                // and is not lost.
                if (!item)
                    break;
                moved.append(source);
                item->setZoomFactor(w.zoomFactor());
                item->Move(place);
                break;
            case sotPicture: {
                const std::shared_ptr<cScreenObject> picture = w.NewPicture();
                item = picture.get();
                // Noted as soon as the new item exists, before the steps that may throw, so an
                // error there still takes the source off its window.
                moved.append(source);
                // A source without a picture object passes an empty picture, which avoids
                // following a null pointer.
                giveItemPicture(w, *picture,
                                source->ItemPicture() ? source->ItemPicture()->Picture()
                                                      : pictures::ShownPicture());
                picture->setZoomFactor(w.zoomFactor());
                picture->Move(place);
                picture->setVisible(true);
                vb::ResumeNext([&] { picture->objActual()->Save(); });
                break;
            }
            // Other kinds are not moved. They stay in shtFrom, are made visible there and have
            // their connected lines redrawn.
            default:
                source->setVisible(true);
                source->Refresh_Connected_Lines();
                break;
            }
            if (item)
                w.intAddToSelectedItems(item, false, false, true);
            shell().ShowProgress(int((w.SelectedItems.Count() + 1) * 100 / n));
        }
        // The exchange empties moved before the call. If taking the items off throws halfway, the
        // handler below finds an empty list and does not touch the same, possibly deleted, items
        // again.
        takeMovedItemsOff(shtFrom, std::exchange(moved, {}));
        updateArranger();
        shell().ShowStatusMessage(kv::GetResString(2209));
        shell().ShowProgress(0);
    } catch (...) {
        kvTrace.handleError();
        // Sources that already have a new item still leave their window. A second error in this
        // step is swallowed, so the progress display is cleared regardless.
        vb::ResumeNext([&] { takeMovedItemsOff(shtFrom, moved); });
        shell().ShowProgress(0);
    }
}

} // namespace kvdesign
