// SheetOrder.cpp - the front-to-back order of a window's items: ScreenObjects' order is
// the stacking (the first item furthest back), each item's framework object keeps its
// place as "ZIndex", and a populated window rebuilds the order from those places. The
// freeform shapes lie behind everything, stacked in ShapesCollection's order.
#include "design/model/ItemActual.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cShape.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "platform/controls/Control.h"
#include "platform/controls/Image.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/vb/VbError.h"

#include <map>

namespace kvdesign {

namespace {

vb::Long storedPlace(const cScreenObject &item) {
    const ItemActual *actual = item.objActual();
    const std::shared_ptr<kvf::FrameworkRecord> record = actual ? actual->frameworkRecord() : nullptr;
    bool ok = false;
    const qlonglong z = record ? record->GetProperty(QStringLiteral("ZIndex")).toLongLong(&ok) : 0;
    return ok && z > 0 && z <= 2147483647 ? vb::Long(z) : 0;
}

} // namespace

void cSheetWindow::storeZOrder() {
    vb::Long place = 0;
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
        ++place;
        ItemActual *actual = item->objActual();
        const std::shared_ptr<kvf::FrameworkRecord> record = actual ? actual->frameworkRecord() : nullptr;
        if (!record)
            continue;
        const QString text = QString::number(place);
        // Written only where it changed, so that an unchanged order leaves the sheet unchanged.
        if (record->GetProperty(QStringLiteral("ZIndex")) != text)
            record->SetProperty(QStringLiteral("ZIndex"), text);
    }
}

void cSheetWindow::storeShapeZOrder() {
    vb::Long place = 0;
    for (const std::shared_ptr<cShape> &shape : ShapesCollection) {
        ++place;
        const kvf::ForeignObjectPtr record = shape->kfwShape();
        const QString text = QString::number(place);
        if (record && record->GetProperty(QStringLiteral("ZIndex")) != text)
            record->SetProperty(QStringLiteral("ZIndex"), text);
    }
}

void cSheetWindow::Reorder() {
    Reorder(false);
}

void cSheetWindow::Reorder(bool Quick) {
    if (!m_form)
        return;
    if (Quick) {
        // Sent to the back from the last to the first, the shapes end behind everything
        // in their own order.
        for (qsizetype i = ShapesCollection.Count(); i >= 1; --i)
            if (controls::Control *control = ShapesCollection.Item(i)->myShape())
                control->ZOrder(1);
        return;
    }
    QWidget *area = m_form;
    const bool updates = area->updatesEnabled();
    area->setUpdatesEnabled(false);
    try {
        for (const std::shared_ptr<cShape> &shape : ShapesCollection)
            if (controls::Control *control = shape->myShape())
                control->ZOrder(0);
        // While the user draws, places are not stored: the shapes are stored as a whole when
        // the draw tool is left.
        if (m_context.states().st_state != ST_Draw)
            storeShapeZOrder();
        for (cMediaSegment *segment : mediaSegments())
            segment->ZOrder(0);
        for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
            item->ZOrder(0);
        storeZOrder();
        m_form->imgNotes->ZOrder(0);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error in Reorder routine -- %1: %2").arg(e.number()).arg(e.description()));
    }
    area->setUpdatesEnabled(updates);
}

bool cSheetWindow::restoreShapeOrder() {
    // The shapes take their stored order only when every shape has a place of its own;
    // otherwise they keep the order they were read in.
    std::map<vb::Long, std::shared_ptr<cShape>> numbered;
    for (const std::shared_ptr<cShape> &shape : ShapesCollection)
        if (shape->lngRestoreZIndex <= 0 || !numbered.emplace(shape->lngRestoreZIndex, shape).second)
            return false;
    if (numbered.empty())
        return false;
    ShapesCollection.Clear();
    for (const auto &[place, shape] : numbered) {
        try {
            ShapesCollection.Add(shape, shape->ID);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("error restoring ZDontCare Order -- %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    }
    return true;
}

void cSheetWindow::RestoreZOrder() {
    std::map<vb::Long, std::shared_ptr<cScreenObject>> numbered;
    QList<std::shared_ptr<cScreenObject>> unnumbered;
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
        vb::Long z = item->lngRestoreZIndex;
        // Offpage connectors come back with their media, not from their records: their
        // place is read from the record here.
        if (z <= 0 && item->intType() == sotOffpage)
            z = storedPlace(*item);
        if (z > 0 && numbered.emplace(z, item).second)
            continue;
        unnumbered.append(item); // no place, or a place already taken
    }
    const bool shapesRestored = restoreShapeOrder();
    if (numbered.empty()) {
        if (shapesRestored)
            Reorder(false);
        return;
    }
    ScreenObjects.Clear();
    const auto add = [this](const std::shared_ptr<cScreenObject> &item) {
        try {
            ScreenObjects.Add(item, item->ID);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("error restoring ZDontCare Order -- %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    };
    for (const auto &[place, item] : numbered)
        add(item);
    for (const std::shared_ptr<cScreenObject> &item : unnumbered)
        add(item);
    Reorder(false);
}

} // namespace kvdesign
