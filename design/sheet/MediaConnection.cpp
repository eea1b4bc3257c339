// MediaConnection.cpp - connections of a design: the framework media between two ports
// with its work-order entry, the logical media drawn on every window it passes, and
// taking all of it down again.
#include "design/model/ModelContext.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

constexpr int kUnexpectedConnectionError = 4060;

struct JoinMediaCode {
    int type, subtype;
};
JoinMediaCode splitMediaCode(vb::Long lngMed1000) {
    return {int(lngMed1000 / 1000), int(lngMed1000 % 1000)};
}

QString mediaErrorText(const vb::VbError &e) {
    return QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
}

// The steps every join takes before the framework is changed: an undo store that holds
// anything is emptied (its deletions cannot be undone across a new connection), and
// unless both ports are grey both ends must accept the join. A refusal is shown, except
// while a file loads.
bool mediaJoinAccepted(SheetContext &context, const kvf::PortPtr &port1, const kvf::PortPtr &port2,
                       JoinMediaCode code) {
    if (context.undoStore->HoldsItems())
        context.undoStore->PurgeDeletedItems();
    if (port1->isGrey() && port2->isGrey())
        return true;
    if (port1->ConnectionAssert(*port2, code.type, code.subtype) &&
        port2->ConnectionAssert(*port1, code.type, code.subtype))
        return true;
    kv::LogMessage(QStringLiteral("ConnectionAssert failed. Invalid connection has been torn down."));
    if (context.states().st_state != ST_LoadingFile)
        kv::MsgBox(kv::GetResString(kUnexpectedConnectionError), kv::vbOKOnly);
    return false;
}

// The work-order entry of a new connection; a failure is logged and changes nothing.
void logMediaJoin(SheetContext &context, kvf::KFWLog *log, const kvf::MediaPtr &media) {
    if (context.states().st_state == ST_LoadingFile || !log)
        return;
    try {
        log->Connect(media->Device1().get(), media->Device2().get(), media.get(), QString());
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Error calling workorderlog.connect. Error code %1 (&H%2): %3")
                           .arg(e.number())
                           .arg(QString::number(e.number(), 16).toUpper())
                           .arg(e.description()));
    }
}

} // namespace

std::shared_ptr<cMetaMedia> cDesignSheet::Connect(const kvf::PortPtr &Port1, const kvf::PortPtr &Port2,
                                                  vb::Integer intMedType, vb::Integer intMedTypeExtension) {
    const std::shared_ptr<cMetaMedia> meta =
        NewMedia(Port1, Port2, vb::Long(intMedType) * 1000 + intMedTypeExtension);
    if (!meta)
        return nullptr;
    cScreenObject *end1 = GetScreenObject(Port1->Device());
    cScreenObject *end2 = GetScreenObject(Port2->Device());
    cSheetWindow *common = end1 && end2 ? ExtendedMedia::shtCommonParent(*end1, *end2) : nullptr;
    if (!common) {
        // The framework media stands; the screen shows it once its ends are shown.
        kv::LogMessage(
            QStringLiteral("Connect found no window that shows both ends of media %1.").arg(meta->ID));
        return meta;
    }
    cMediaSegment *segment = common->CreateMediaSegment(*end1, *end2, *meta, *end1, *end2);
    segment->setZoomFactor(end1->zoomFactor());
    clear_offpage_icons();
    meta->CalculateLength();
    return meta;
}

std::shared_ptr<cMetaMedia> cDesignSheet::NewMedia(const kvf::PortPtr &Port1, const kvf::PortPtr &Port2,
                                                   vb::Long lngMed1000) {
    const JoinMediaCode code = splitMediaCode(lngMed1000);
    kvf::MediaPtr media;
    try {
        if (!KFWMedias)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no media set."));
        if (!Port1 || !Port2)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A connection needs a port at each end."));
        if (!mediaJoinAccepted(m_context, Port1, Port2, code))
            return nullptr;
        // One step of the framework: on any failure no media is left and both ports stay free.
        media = KFWMedias->Connect(Port1, Port2, code.type, code.subtype);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("NewMedia -- Error creating media. Code %1 Invalid connection has been torn down.")
                .arg(mediaErrorText(e)));
        return nullptr;
    }
    logMediaJoin(m_context, KFWLog, media);
    auto meta = std::make_shared<cMetaMedia>(m_context.model);
    meta->setKfwMedia(media);
    meta->ID = QString::number(media->ID());
    MetaMedias.Add(meta, meta->ID);
    return meta;
}

bool cDesignSheet::KFWConnectEm(const kvf::MediaPtr &Media, const kvf::PortPtr &Port1,
                                const kvf::PortPtr &Port2, vb::Long lngMed1000) {
    const JoinMediaCode code = splitMediaCode(lngMed1000);
    try {
        if (!Media || !Port1 || !Port2)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("A connection needs a media and two ports."));
        if (!mediaJoinAccepted(m_context, Port1, Port2, code)) {
            Media->setConnector1(nullptr);
            Media->setConnector2(nullptr);
            return false;
        }
        Media->JoinPorts(Port1, Port2, code.type, code.subtype); // whole or not at all
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("KFWConnectEm -- Error joining media. Code %1").arg(mediaErrorText(e)));
        return false;
    }
    logMediaJoin(m_context, KFWLog, Media);
    return true;
}

bool cDesignSheet::DeleteKFWMedia(const kvf::MediaPtr &Media) {
    if (!Media)
        return false;
    const auto step = [](const char *failure, const auto &work) {
        try {
            work();
            return true;
        } catch (const vb::VbError &e) {
            kv::LogMessage(QLatin1String(failure) + mediaErrorText(e));
            return false;
        }
    };
    // The ends are let go one by one: the framework holds the first until the second
    // lets go too, so a port that refuses leaves both ends connected.
    return step("Unable to log media disconnection. Error ",
                [&] {
                    if (KFWLog)
                        KFWLog->Disconnect(Media->Device1().get(), Media->Device2().get(), Media.get(),
                                           QString());
                }) &&
           step("Unable to issue port one's disconnect. Error ",
                [&] {
                    if (const kvf::PortPtr port = Media->Connector1())
                        port->DisconnectMedia(Media);
                }) &&
           step("Unable to issue port two's disconnect. Error ",
                [&] {
                    if (const kvf::PortPtr port = Media->Connector2())
                        port->DisconnectMedia(Media);
                }) &&
           step("Unable to delete framework's KVMedia object. Error ", [&] { Media->Destroy(); });
}

void cDesignSheet::DeleteMedia(std::shared_ptr<cMetaMedia> &media) {
    if (!media)
        return;
    if (!DeleteKFWMedia(media->kfwMedia())) {
        kv::LogMessage(QStringLiteral("unable to delete media..."));
        return;
    }
    if (MetaMedias.Contains(media->ID))
        MetaMedias.Remove(media->ID);
    for (const std::shared_ptr<cMediaSegment> &segment : media->ChildMedias.values()) {
        if (auto *window = dynamic_cast<cSheetWindow *>(segment->SheetWindow());
            window && window->Medias.Contains(segment->ID())) {
            // The spreadsheet's row goes while the segment still has its place in Medias;
            // a row it cannot find it logs itself.
            if (SpreadsheetView *grid = window->SpreadsheetForm();
                grid && window->ActiveState() == asSpreadSheet)
                grid->RemoveMediaRow(*segment);
            window->Medias.Remove(segment->ID());
        }
        segment->Bye();
    }
    media->ChildMedias.Clear();
    media.reset();
}

bool cDesignSheet::ConnectPorts(const kvf::PortPtr &port1, const kvf::PortPtr &port2, int mediaType,
                                int mediaSubtype) {
    return bool(Connect(port1, port2, vb::Integer(mediaType), vb::Integer(mediaSubtype)));
}

kvf::MediaPtr cDesignSheet::CreateFrameworkMedia() {
    if (!KFWMedias)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no media set."));
    return KFWMedias->Create();
}

bool cDesignSheet::QueryConnection(cScreenObject &, cScreenObject &, vb::Integer, vb::Integer) {
    return false;
}

} // namespace kvdesign
