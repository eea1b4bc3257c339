// SheetOleItemDrops.cpp - items dragged from a sheet window of the program and dropped on
// another: within a design they move (devices and combined devices keep their framework
// object), to another design they are copied (new framework objects). The source lets
// the moved items go when its drag ends (picWorkarea_OLECompleteDrag).
#include "design/canvas/CanvasContext.h"
#include "design/canvas/FrozenForm.h"
#include "design/canvas/SheetDropParts.h"
#include "design/canvas/SheetOleDrags.h"
#include "design/model/ItemActual.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/vb/ResumeNext.h"

namespace kvdesign {

namespace {

// Both drops use this to pick the way an item is made: these three kinds go through
// CloneScreenObject, a free picture goes through copyFreePicture, and other kinds give no item and
// are left out of the drop.
bool clonedByKind(vb::Long kind) {
    return kind == sotDevice || kind == sotText || kind == sotAggie;
}

} // namespace

// The result has its size but not yet its place: it keeps the left and top that makeFreePicture
// gave it, and the calling drop positions it afterwards. A source without an item picture passes
// on an empty one; nullptr comes back when no picture could be made.
cScreenObject *SheetOleDrags::copyFreePicture(cScreenObject &source) {
    cSheetWindow &w = *window();
    cScreenObject *item =
        makeFreePicture(w, source.ItemPicture() ? source.ItemPicture()->Picture() : pictures::ShownPicture());
    if (!item)
        return nullptr;
    // With the source at zoom 100 and this window at 50 the ratio is 0.5, so a picture 2000 twips
    // wide arrives 1000 wide. The casts keep the division from being done in integers.
    const double ratio = double(w.zoomFactor()) / double(source.zoomFactor());
    item->Move(
        {item->Left(), item->Top(), vb::Single(source.Width() * ratio), vb::Single(source.Height() * ratio)});
    item->setVisible(true);
    vb::ResumeNext([&] { item->objActual()->Save(); });
    return item;
}

// Returning no action while adding nothing to itemsMovedByDrop is what tells the drag that its
// items stayed where they were.
Qt::DropAction SheetOleDrags::notMovedHere(int text) {
    status(text);
    cSheetWindow &w = *window();
    w.HideSelectedItems(false);
    w.intAddToSelectedItems(nullptr, false, false, true);
    updateArranger();
    return Qt::IgnoreAction;
}

// Needs a drag whose source window is known, as that window is dereferenced without a test. The
// test for the own form comes first, so the loop below works between two different forms.
Qt::DropAction SheetOleDrags::dropOneItem(vb::Single X, vb::Single Y) {
    if (fromThisForm())
        return notMovedHere(2565);
    cSheetWindow &w = *window();
    cSheetWindow &from = *sourceWindow();
    const bool move = fromThisDesign();
    // A move starts with no effect and becomes a move once an item has landed, so a drop where
    // none could be made reports none. A copy between designs reports copy from the start.
    Qt::DropAction effect = Qt::IgnoreAction;
    if (!move) {
        status(2567);
        effect = Qt::CopyAction;
    }
    for (cScreenObject *source : from.SelectedItems.values()) {
        const vb::Long kind = source->intType();
        if (move || kind == sotDevice || kind == sotAggie)
            kv::LogTrace(QStringLiteral("%1 an entry with type %2 and ID %3")
                             .arg(move ? QStringLiteral("moving") : QStringLiteral("copying"))
                             .arg(kind)
                             .arg(source->ID));
        cScreenObject *item = nullptr;
        if (clonedByKind(kind)) {
            item = w.CloneScreenObject(*source, X, Y, move);
            // A copied text is the one cloned item whose zoom is not set here; a moved text gets
            // this window's zoom like the devices.
            if (item && (move || kind != sotText))
                item->setZoomFactor(w.zoomFactor());
            if (item && kind != sotText)
                setMapLocation(m_form, *item);
        } else if (kind == sotPicture) {
            item = copyFreePicture(*source);
            // Centring has to follow copyFreePicture, because the scaled size decides where the
            // corner goes.
            if (item)
                item->Center(X, Y);
        } else if (move) {
            // The item stays null, so the source's ID is not recorded as moved and the effect is
            // not changed by it.
            kv::LogMessage(QStringLiteral("type %1 cannot be moved by OLE drag").arg(kind));
            status(2565);
        } else {
            shell().ShowStatusMessage(QString());
        }
        if (!item)
            continue;
        w.setObjActiveItem(item);
        if (move) {
            // Recorded only after the item exists here: the source gives up what is in this list,
            // so an ID entered for a failed item would lose it from both windows.
            m_canvas.itemsMovedByDrop.append(source->ID);
            effect = Qt::MoveAction;
            status(2566);
        }
    }
    updateArranger();
    return effect;
}

Qt::DropAction SheetOleDrags::dropSeveralItems(vb::Single X, vb::Single Y) {
    if (fromThisForm()) {
        // The answer is kept before the state is reset, so that the items are shown again and the
        // text is set first.
        const Qt::DropAction none = notMovedHere(2568);
        states().ResetToBaseState();
        return none;
    }
    cSheetWindow &w = *window();
    cSheetWindow &from = *sourceWindow();
    const bool move = fromThisDesign();
    status(move ? 2207 : 2569);
    const QList<cScreenObject *> sources = from.SelectedItems.values();
    // The extra step makes the bar start above zero and keeps the divisor from being zero for an
    // empty selection. With four items n is 5: it starts at 20, and with one item selected here it
    // shows 40, with all four 100.
    const qsizetype n = sources.size() + 1;
    // The progress below counts this window's selection, so its figures fit only while that holds
    // nothing but the dropped items.
    w.intAddToSelectedItems(nullptr, true, false, true);
    updateArranger();
    shell().ShowProgress(int(100 / n));
    // The items keep their places in the selection around the pointer, scaled from the
    // source's zoom to this form's: each lands with its top-left corner where it was
    // against the selection rectangle.
    const double ratio = double(w.zoomFactor()) / double(from.zoomFactor());
    // The rectangle is the source form's, since the items' positions are in that form's twips;
    // without a form the window's recorded corner stands in.
    const controls::Shape *rectangle = from.DesignForm() ? from.DesignForm()->shpSelected : nullptr;
    const double selLeft = rectangle ? rectangle->Left() : from.sngSelLeft;
    const double selTop = rectangle ? rectangle->Top() : from.sngSelTop;
    {
        const FrozenForm frozen(m_form);
        for (cScreenObject *source : sources) {
            // The drag offset is in the source's twips too, so it is subtracted before scaling,
            // and the drop point is added after. An item at 3000 in a selection starting at 2000,
            // with offset 400, ratio 0.5 and X 5000, lands at (3000 - 2000 - 400) * 0.5 + 5000 =
            // 5300.
            const vb::Single left =
                vb::Single((source->Left() - selLeft - m_canvas.sngDragOffsetX) * ratio + X);
            const vb::Single top = vb::Single((source->Top() - selTop - m_canvas.sngDragOffsetY) * ratio + Y);
            const vb::Long kind = source->intType();
            cScreenObject *item = nullptr;
            if (clonedByKind(kind)) {
                item = w.CloneScreenObject(*source, left, top, move);
                if (item && move)
                    item->setZoomFactor(w.zoomFactor());
            } else if (kind == sotPicture) {
                item = copyFreePicture(*source);
            }
            if (!item)
                continue;
            // A free picture has no drop position until this line; clones were already given the
            // same point.
            item->Move({left, top});
            if (move)
                m_canvas.itemsMovedByDrop.append(source->ID);
            w.intAddToSelectedItems(item, false, false, true);
            updateArranger();
            shell().ShowProgress(int((w.SelectedItems.Count() + 1) * 100 / n));
        }
    }
    updateArranger();
    status(move ? 2209 : 2570);
    shell().ShowProgress(0);
    // The effect tells only which way the drag went; which items landed is told by
    // itemsMovedByDrop.
    return move ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace kvdesign
