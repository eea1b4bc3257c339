// DeletedItems.cpp - recording deletions, destroying them for good, and bringing them
// back in two passes.
#include "design/canvas/DeletedItems.h"

#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

bool isType(const cDeletedItem &record, const char *type) {
    return record.strType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// A device, combined device, free text or free picture back on its window.
cScreenObject *restoreItem(const cDeletedItem &record) {
    cDesignSheet &design = *record.DesignSheet;
    if (isType(record, "Device"))
        return design.read_device(std::dynamic_pointer_cast<kvf::FrameworkDevice>(record.ObjectToSave));
    if (isType(record, "Aggie"))
        return design.read_aggie(std::dynamic_pointer_cast<kvf::FrameworkAggregate>(record.ObjectToSave));
    const auto foreign = std::dynamic_pointer_cast<kvf::FrameworkForeignObject>(record.ObjectToSave);
    if (isType(record, "Text"))
        return design.read_text(foreign);
    if (isType(record, "Picture"))
        return design.read_freepic(foreign);
    return nullptr;
}

QString refusalOf(const cDeletedItem &record) {
    if (isType(record, "Text"))
        return QStringLiteral("foreign object for text doesn't support undelete...");
    if (isType(record, "Picture"))
        return QStringLiteral("foreign object for free pictures doesn't support undelete...");
    if (isType(record, "Aggie"))
        return QStringLiteral("error undeleting aggregate... ");
    return QStringLiteral("error undeleting device... ");
}

// A media back between the ports it joined, and its segments drawn. The ports let go of
// it when it was deleted, so it takes them up again; when either is taken meanwhile the
// media stays deleted.
void restoreMedia(const cDeletedItem &record) {
    const auto media = std::dynamic_pointer_cast<kvf::FrameworkMedia>(record.ObjectToSave);
    if (!media)
        return;
    media->Undelete();
    if (record.MediaPort1 && record.MediaPort2) {
        try {
            media->JoinPorts(record.MediaPort1, record.MediaPort2, media->MediaTypeIndex(),
                             media->MediaSubtypeIndex());
        } catch (const vb::VbError &) {
            media->Delete();
            throw;
        }
    }
    record.DesignSheet->read_media(media);
}

} // namespace

void DeletedItems::AddDeletedItem(const std::shared_ptr<kvf::FrameworkRecord> &object, const QString &type,
                                  cDesignSheet *design) {
    cDeletedItem record;
    record.strType = type;
    record.ObjectToSave = object;
    record.DesignSheet = design;
    if (isType(record, "Media"))
        if (const auto media = std::dynamic_pointer_cast<kvf::FrameworkMedia>(object)) {
            record.MediaPort1 = media->Connector1();
            record.MediaPort2 = media->Connector2();
        }
    m_items.append(record);
    kv::LogTrace(QStringLiteral("deleted something... undelete key is <%1>").arg(type));
}

void DeletedItems::PurgeDeletedItems() {
    const QList<cDeletedItem> doomed = std::exchange(m_items, {});
    for (const cDeletedItem &record : doomed) {
        // A record still live is one whose deletion failed: it is still in use.
        if (!record.ObjectToSave || !record.ObjectToSave->isDeleted())
            continue;
        try {
            record.ObjectToSave->Delete();
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("PurgeDeletedItems -- %1: %2").arg(e.number()).arg(e.description()));
        }
    }
}

void DeletedItems::Undelete(frmChild &form) {
    const QList<cDeletedItem> records = std::exchange(m_items, {});
    kv::LogTrace(QStringLiteral("there are %1 deleted items").arg(records.size()));
    for (const cDeletedItem &record : records) {
        // A live record was never deleted (its deletion failed): it is still shown.
        if (!record.DesignSheet || !record.ObjectToSave || !record.ObjectToSave->isDeleted() ||
            isType(record, "Media"))
            continue;
        try {
            record.ObjectToSave->Undelete();
        } catch (const vb::VbError &e) {
            kv::LogMessage(refusalOf(record) + QStringLiteral("%1 %2").arg(e.number()).arg(e.description()));
            // A combined device is shown again all the same, and the user told.
            if (!isType(record, "Aggie"))
                continue;
            kv::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.description()));
        }
        try {
            if (cScreenObject *item = restoreItem(record))
                item->setZoomFactor(form.sngZoomFactor());
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("undelete -- %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    for (const cDeletedItem &record : records) {
        if (!record.DesignSheet || !record.ObjectToSave || !record.ObjectToSave->isDeleted() ||
            !isType(record, "Media"))
            continue;
        try {
            restoreMedia(record);
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("error undeleting media... %1 %2").arg(e.number()).arg(e.description()));
        }
    }
}

} // namespace kvdesign
