// DesignLookups.cpp - the items that show framework devices, the offpage connectors no
// media needs any more, and the indexed records of media segments and offpage connectors.
#include "design/model/cMediaSegment.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "platform/vb/KeyFolding.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QSet>

namespace kvdesign {

namespace {

// Whether item shows target: its own framework object, or a combined device holding it.
bool itemShowsRecord(const cScreenObject &item, const std::shared_ptr<kvf::FrameworkRecord> &target) {
    const vb::Long kind = item.intType();
    if (kind != sotDevice && kind != sotCollection && kind != sotAggie)
        return false;
    const std::shared_ptr<ItemActual> actual = item.objActualPtr();
    if (!actual)
        return false;
    if (actual->frameworkRecord() == target)
        return true;
    if (kind == sotAggie)
        if (const auto *aggie = dynamic_cast<const cSurrogateAggie *>(actual.get());
            aggie && aggie->KFWDevice())
            return aggie->KFWDevice()->ObjectInCollection(target);
    return false;
}

} // namespace

cScreenObject *cDesignSheet::GetScreenObject(const std::shared_ptr<kvf::FrameworkRecord> &target) {
    if (!target)
        return nullptr;
    // The back reference names the item, unless the item was made again since. Item IDs
    // repeat across windows, so every window is asked before any is searched item by item.
    // Keys are found without regard to case. Each window's lookup folds the key again;
    // folded once here, it has nothing left to change, and folding it copies nothing.
    const QString back = vb::foldedKey(target->ExtraData());
    if (m_firstItemsIndexed)
        if (cScreenObject *first = indexedItem(*target, back))
            return first;
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        if (const auto fast = window->ScreenObjects.Find(back);
            fast && (*fast)->intType() != sotCollection && itemShowsRecord(**fast, target))
            return fast->get();
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows) {
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects) {
            if (!itemShowsRecord(*item, target))
                continue;
            try {
                target->setExtraData(item->ID);
            } catch (const vb::VbError &e) {
                kv::LogMessage(QStringLiteral("OBJECT: unable to set backwards reference -- %1: %2")
                                   .arg(e.number())
                                   .arg(e.description()));
            }
            return item.get();
        }
    }
    kv::LogMessage(QStringLiteral("GetScreenObject returned object not found"));
    return nullptr;
}

void cDesignSheet::indexFirstItems() {
    m_firstItems.clear();
    m_firstItemsIndexed = false;
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects) {
            if (item->intType() == sotAggie) {
                m_firstItems.clear();
                return;
            }
            if (item->intType() != sotDevice)
                continue;
            const std::shared_ptr<ItemActual> actual = item->objActualPtr();
            const std::shared_ptr<kvf::FrameworkRecord> record = actual ? actual->frameworkRecord() : nullptr;
            if (record && !m_firstItems.contains(record.get()))
                m_firstItems.insert(record.get(), FirstItem{item, window.get()});
        }
    m_firstItemsIndexed = true;
}

// Without combined devices only a device's own items show it, and the window that the
// first of them lies on is the first window whose item under the back reference can: the
// answer of asking every window, when that item is the one under the back reference.
cScreenObject *cDesignSheet::indexedItem(const kvf::FrameworkRecord &target, const QString &back) const {
    const auto it = m_firstItems.constFind(&target);
    if (it == m_firstItems.constEnd())
        return nullptr;
    const std::shared_ptr<cScreenObject> first = it->item.lock();
    if (!first || back.isEmpty())
        return nullptr;
    const auto keyed = it->window->ScreenObjects.Find(back);
    return keyed && keyed->get() == first.get() ? first.get() : nullptr;
}

void cDesignSheet::clear_offpage_icons() {
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows) {
        // Only offpage connectors go: a window without any needs no walk of its media,
        // which every new connection would otherwise pay for again.
        QHash<const controls::Control *, const cScreenObject *> connectors;
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            if (item->intType() == sotOffpage)
                connectors.insert(item->Control(), item.get());
        if (connectors.isEmpty())
            continue;
        // A media needs the connector it is set to end at, also while a wired view draws it
        // to the wiring domain it leaves through.
        QSet<const cScreenObject *> needed;
        for (const std::shared_ptr<SheetSegment> &entry : window->Medias)
            if (const auto *segment = dynamic_cast<const cMediaSegment *>(entry.get()))
                if (const cScreenObject *connector = connectors.value(segment->storedTerminus2()))
                    needed.insert(connector);
        if (needed.size() == connectors.size())
            continue; // each one has its media
        const QList<std::shared_ptr<cScreenObject>> items = window->ScreenObjects.values();
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            const std::shared_ptr<cScreenObject> &item = *it;
            if (item->intType() != sotOffpage || needed.contains(item.get()))
                continue;
            const auto *offpage = dynamic_cast<const cOffpage *>(item->objActualPtr().get());
            const kvf::ForeignObjectPtr record = offpage ? offpage->KFWDevice() : nullptr;
            if (window->booCheckSelected(item.get()))
                window->intRemoveFromSelectedItems(item.get());
            window->ScreenObjects.Remove(item->ID);
            vb::ResumeNext([&] { item->Clear(false, true); });
            if (record)
                vb::ResumeNext([&] { record->Delete(); });
        }
    }
}

ForeignRecordIndex &cDesignSheet::childMediaRecords() {
    if (!m_childMediaIndex)
        m_childMediaIndex = std::make_unique<ForeignRecordIndex>(KFWKiddies, QStringLiteral("CollectionKey"),
                                                                 QStringLiteral("MediaID"));
    return *m_childMediaIndex;
}

ForeignRecordIndex &cDesignSheet::offpageRecords() {
    if (!m_offpageIndex)
        m_offpageIndex = std::make_unique<ForeignRecordIndex>(KFWOffies, QStringLiteral("CollectionKey"),
                                                              QStringLiteral("AssociatedSheetKey"));
    return *m_offpageIndex;
}

} // namespace kvdesign
