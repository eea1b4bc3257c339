// RemedyLogic.cpp - an adaptor device made, listed, joined into a combined device, or
// removed again.
#include "design/dialogs/RemedyLogic.h"

#include "design/model/ItemKind.h"
#include "design/model/ItemLabel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/modMedia.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <utility>

namespace kvdesign {

namespace {

// Drives the installation from a database row to a combined device as one sequence that
// objGetRemedyPort runs from start to end. It creates the adaptor, reserves its single valid port,
// fills the port and cable lists, takes the decision and joins the parts. The steps hand their
// results on through members such as kfwAdaptor, intReservedPort and the two target pointers, so
// their order matters. Until the join has succeeded kfwAdaptor marks an adaptor that must be
// removed again, and the failure paths after its creation go through removeAdaptor.
constexpr int kNoValidPorts = 139;
constexpr int kInvalidConfiguration = 140;
constexpr int kUnableToConnect = 3225;

// An error raised by Member passes to the caller here, unlike in targetText, which turns it into
// an empty text.
QString memberText(const kvf::FrameworkDevice &device, const char *member) {
    return device.Member(QLatin1String(member)).toString();
}

// addEntries asks this before it appends, which keeps the item data within a list unique when
// several media lead to the same port.
bool hasEntry(const QList<ConnOptionsEntry> &list, qint64 itemData) {
    for (const ConnOptionsEntry &e : list)
        if (e.itemData == itemData)
            return true;
    return false;
}

// The logical protocols of the adaptor's first two ports, for reading the log when a
// cable port cannot be found.
void traceProtocols(const kvf::FrameworkDevice &adaptor, const char *when) {
    // The second bound keeps AnyPort within range on an adaptor with fewer than two ports.
    for (int port = 0; port < 2 && port < adaptor.GetAllPortCount(); ++port) {
        const kvf::PortPtr p = adaptor.AnyPort(port);
        kv::LogTrace(QStringLiteral("%1 magic reset getvalidstartlist port %2 lp pending: %3")
                         .arg(QLatin1String(when))
                         .arg(port)
                         .arg(p->LogicalProtocolPending()));
        kv::LogTrace(QStringLiteral("%1 magic reset getvalidstartlist port %2 lp: %3")
                         .arg(QLatin1String(when))
                         .arg(port)
                         .arg(p->LogicalProtocol()));
    }
}

} // namespace

RemedyLogic::RemedyLogic() = default;

RemedyLogic::~RemedyLogic() = default;

kvf::PortPtr RemedyLogic::objGetRemedyPort(qint64 rowId, cScreenObject &item, const kvf::PortPtr &remotePort,
                                           vb::Long media, const Choice &choose) {
    objTargetItem = &item;
    ports.clear();
    // The lists and indices of an earlier call must go before any early return, or acceptEnabled()
    // could still report that call's choice.
    cables.clear();
    portIndex = cableIndex = -1;
    // process_decision reads a non-null kfwNewAggregate as one made by this attempt and destroys
    // it on failure, so one left from an earlier call must not remain.
    kfwNewAggregate = nullptr;
    const int type = modMedia::MediaTypeOf(media), subtype = modMedia::MediaSubtypeOf(media);
    // The parent need not be a sheet window; the cast then gives null and the call ends before an
    // adaptor is made.
    auto *window = dynamic_cast<cSheetWindow *>(item.Parent());
    m_design = window ? window->DesignSheet() : nullptr;
    if (!m_design || !m_design->KFWDevices) {
        kv::LogMessage(QStringLiteral("objGetRemedyPort: the device is on no design sheet."));
        return nullptr;
    }
    // createAdaptor handles its own errors and leaves kfwAdaptor null, so there is nothing to
    // remove at this point.
    if (!createAdaptor(rowId))
        return nullptr;
    try {
        takeSheetPicture();
        ItemActual *surrogate = item.objActual();
        // The casts find out whether the item shows a single device or a combined one. Later steps
        // test m_targetDevice first and otherwise use m_targetAggregate without a check, so one of
        // them must be set from here on.
        auto *device = dynamic_cast<cSurrogateDevice *>(surrogate);
        auto *aggie = dynamic_cast<cSurrogateAggie *>(surrogate);
        m_targetDevice = device ? device->KFWDevice() : nullptr;
        m_targetAggregate = aggie ? aggie->KFWDevice() : nullptr;
        if (!m_targetDevice && !m_targetAggregate)
            vb::raise(vb::Err::ObjectNotSet,
                      QStringLiteral("The item shows no device to add an adaptor to."));
        // This has to come before assertAgainst, which uses objReservedPort, and before
        // loopAllMedia, which leaves out intReservedPort.
        if (!reservePort(type, subtype)) {
            removeAdaptor();
            return nullptr;
        }
        if (remotePort)
            assertAgainst(remotePort, type, subtype);
        loopAllMedia();
        if (!listsFilled(type, subtype)) {
            removeAdaptor();
            return nullptr;
        }
        frame0 = kv::GetResString(3223, {targetText("DeviceName"), targetText("deviceIdentifier")});
        caption =
            kv::GetResString(3224, {memberText(*kfwAdaptor, "ManufacturerTag"), kfwAdaptor->DeviceName()});
        // A list with one entry is chosen in advance. With one port and three cables portIndex is
        // 0 and cableIndex stays -1, so choose is asked; with one of each it is not.
        if (ports.size() == 1)
            portIndex = 0;
        if (cables.size() == 1)
            cableIndex = 0;
        // An empty choose counts as a cancel, and so does an Accept that leaves either index at
        // -1: result stays null and the adaptor is removed below.
        kvf::PortPtr result;
        if (portIndex == 0 && cableIndex == 0)
            result = process_decision();
        else if (choose && choose(*this) && acceptEnabled())
            result = process_decision();
        if (!result) {
            removeAdaptor();
            return nullptr;
        }
        // Clearing the member also turns any later removeAdaptor() into a no-op, so the installed
        // device cannot be deleted through this object.
        kfwAdaptor = nullptr; // installed: it belongs to the combined device now
        // objActual() is asked again because the join may have replaced the surrogate fetched at
        // the start. An error while repositioning or relabelling does not undo the finished
        // installation.
        vb::ResumeNext([&] { item.objActual()->notify_position(); });
        if (item.context().labels)
            vb::ResumeNext([&] { item.context().labels->RefreshLabels(item); });
        return result;
    } catch (const vb::VbError &e) {
        // Errors rethrown by process_decision arrive here after the link has been taken down, so
        // the adaptor is the last thing to remove.
        kv::LogMessage(
            QStringLiteral("error in objGetRemedyPort. %1: %2").arg(e.number()).arg(e.description()));
        removeAdaptor();
        return nullptr;
    }
}

bool RemedyLogic::createAdaptor(qint64 rowId) {
    try {
        // The device is made in the design's own collection, so from here on every failure has to
        // take it out again through removeAdaptor.
        kfwAdaptor = m_design->KFWDevices->CreateFromRowId(rowId);
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error from CreateFromRowID with row %1 -- %2: %3")
                           .arg(rowId)
                           .arg(e.number())
                           .arg(e.description()));
        kv::LogMessage(QStringLiteral("objScreenObj.Parent.DesignSheet.KFWDevices.getcount = %1")
                           .arg(m_design->KFWDevices->GetCount()));
        kfwAdaptor = nullptr;
        return false;
    }
}

void RemedyLogic::takeSheetPicture() {
    // A missing picture only leaves the adaptor with the database's picture number.
    vb::ResumeNext([&] {
        // At this point DisplayIcon still holds the database's picture number, which serves as the
        // key. Once it is overwritten below it holds the sheet's number, so this step must run
        // only once per adaptor. For example, database picture 57 stored on the sheet with DMIndex
        // 4 leaves DisplayIcon at 4.
        const int icon = kfwAdaptor->DisplayIcon();
        PictureKey key;
        key.DBIndex = icon;
        // The sheet is searched first, and the picture is fetched from the device database and
        // added only when the sheet has none under this key.
        std::shared_ptr<cItemPicture> picture = m_design->FindPicture(key);
        if (!picture)
            picture = m_design->AddDevicePicture(
                objTargetItem->context().devicePictures.getPix(kv::settings().strDeviceDatabasePath, icon),
                key);
        if (picture)
            kfwAdaptor->SetMember(QStringLiteral("DisplayIcon"), picture->DMIndex);
    });
}

bool RemedyLogic::reservePort(int mediaType, int mediaSubtype) {
    // Asks the adaptor which of its ports can start a connection of the pending media. No usable
    // answer is reported to the user as error 139, and an answer with no port or several as error
    // 140.
    const kvf::FrameworkPortList list = kfwAdaptor->GetValidStartList(mediaType, mediaSubtype);
    if (list.Status() != kvf::PORTLIST_SUCCESS) {
        kv::LogMessage(QStringLiteral("error 139 (first case): GetValidStartList did not return "
                                      "PORTLIST_SUCCESS -- status was %1 and message was %2")
                           .arg(list.Status())
                           .arg(list.Message()));
        kv::ShowUserError(kNoValidPorts);
        return false;
    }
    // Exactly one port must qualify, because nothing here could choose between two.
    if (list.Count() != 1) {
        kv::ShowUserError(kInvalidConfiguration);
        return false;
    }
    // PortNumber is the index that AnyPort takes, and loopAllMedia and linkPortFor compare against
    // it to keep this port out of the internal link.
    intReservedPort = list.Item(0).PortNumber;
    kv::LogTrace(QStringLiteral("the reserved port on the remedy device is %1").arg(intReservedPort));
    objReservedPort = kfwAdaptor->AnyPort(intReservedPort);
    return true;
}

void RemedyLogic::assertAgainst(const kvf::PortPtr &remotePort, int mediaType, int mediaSubtype) {
    // Both directions are asked so that each port knows its partner; a refusal is only
    // logged: the pending connection is checked again when it is made.
    kv::LogTrace(QStringLiteral("b4: remoteport.logicalprotocol = ") + remotePort->LogicalProtocol());
    // The remote port is asked first, although the log calls this assert 2; assert 1 follows. The
    // protocol is traced before and after each, so the log shows what the assertion changed.
    if (remotePort->ConnectionAssert(*objReservedPort, mediaType, mediaSubtype))
        kv::LogTrace(QStringLiteral("intermediate connection assert 2 successful!"));
    else
        kv::LogMessage(QStringLiteral("failure on intermediate connection assert 2. now what?"));
    kv::LogTrace(QStringLiteral("remoteport.logicalprotocol = ") + remotePort->LogicalProtocol());
    kv::LogTrace(QStringLiteral("b4: reservedport.logicalprotocol = ") + objReservedPort->LogicalProtocol());
    if (objReservedPort->ConnectionAssert(*remotePort, mediaType, mediaSubtype))
        kv::LogTrace(QStringLiteral("intermediate connection assert 1 successful!"));
    else
        kv::LogMessage(QStringLiteral("failure on intermediate connection assert 1. now what?"));
    kv::LogTrace(QStringLiteral("reservedport.logicalprotocol = ") + objReservedPort->LogicalProtocol());
}

// Fills both lists by trying each medium that one free port of the adaptor supports against the
// target. Needs the reserved port and one of the two targets to be set.
void RemedyLogic::loopAllMedia() {
    ports.clear();
    cables.clear();
    // The first port other than the reserved one stands for the adaptor in all queries below:
    // reserved port 0 gives candidate 1, reserved port 2 gives candidate 0.
    int candidate = 0;
    for (int i = 0; i < kfwAdaptor->GetAllPortCount(); ++i)
        if (i != intReservedPort) {
            candidate = i;
            break;
        }
    const kvf::PortPtr candidatePort = kfwAdaptor->AnyPort(candidate);
    for (const kvf::MediaCompatibility &r :
         kvf::readCompatibilityDescriptor(candidatePort->GetMediaCompatibilityDescriptor()))
        for (const kvf::MediaCompatibility::Subtype &s : r.subtypes) {
            // A media the link would itself need an adaptor for is no cable for it.
            if (s.withAdaptor || !kvcomm::KVMediaStringDisplayable(r.mediaType, s.subtype))
                continue;
            // The target is asked which of its ports could be the far end of a link that starts at
            // the candidate port. A medium without a successful answer adds nothing to either
            // list.
            const kvf::FrameworkPortList list =
                m_targetDevice ? m_targetDevice->GetValidEndList(kfwAdaptor, candidatePort->PortID(),
                                                                 r.mediaType, s.subtype)
                               : m_targetAggregate->GetValidEndList(kfwAdaptor, candidatePort->PortID(),
                                                                    r.mediaType, s.subtype);
            if (list.Status() != kvf::PORTLIST_SUCCESS)
                continue;
            // Type and subtype are packed into one code, so type 2 with subtype 5 becomes 2005;
            // process_decision splits it again with MediaTypeOf and MediaSubtypeOf.
            addEntries(list, vb::Long(r.mediaType) * 1000 + s.subtype);
        }
}

// Merges the answer for one medium into the two lists. They are separate collections over all
// media and do not record which port came with which cable.
void RemedyLogic::addEntries(const kvf::FrameworkPortList &list, vb::Long cable) {
    if (!hasEntry(cables, cable))
        cables.append(
            {modMedia::GetMediaName(modMedia::MediaTypeOf(cable), modMedia::MediaSubtypeOf(cable)), cable});
    for (int k = 0; k < list.Count(); ++k) {
        const kvf::PortListEntry &e = list.Item(k);
        // The item data must be the number that targetPort later resolves: PortNumber for a single
        // device, MemberPortNumber for a combined one.
        if (m_targetDevice) {
            if (!hasEntry(ports, e.PortNumber))
                ports.append({m_targetDevice->AnyPort(e.PortNumber)->PortNumDisplayString(3), e.PortNumber});
            continue;
        }
        if (hasEntry(ports, e.MemberPortNumber))
            continue;
        // The member's identifier is put before the port number to tell apart equal port numbers
        // on different members. The cast gives null for a member that is no device, and the
        // caption then has no identifier.
        const auto member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(
            m_targetAggregate->Objects(1).Item(e.MemberIndex));
        const QString number = m_targetAggregate->Ports(e.MemberPortNumber)->PortNumDisplayString(3);
        ports.append({(member ? member->deviceIdentifier() : QString()) + u' ' + number, e.MemberPortNumber});
    }
}

// Both lists are needed for a decision, so one empty list is enough to fail. The media type and
// subtype are used only in the log text.
bool RemedyLogic::listsFilled(int mediaType, int mediaSubtype) {
    if (!ports.isEmpty() && !cables.isEmpty())
        return true;
    kv::LogMessage(
        QStringLiteral("error 139 (second case) in objGetRemedyPort... selected target device is %1 %2")
            .arg(memberText(*kfwAdaptor, "ManufacturerTag"), kfwAdaptor->partNumber()));
    kv::LogMessage(
        QStringLiteral("this target device has %1 total ports but none of them will connect to %2 %3")
            .arg(kfwAdaptor->GetAllPortCount())
            .arg(targetText("ManufacturerTag"), targetText("partNumber")));
    kv::LogMessage(QStringLiteral("the port reserved for media %1, %2 was port %3")
                       .arg(mediaType)
                       .arg(mediaSubtype)
                       .arg(intReservedPort));
    kv::LogMessage(QStringLiteral("FWIW, list1(0).listcount = %1 and list1(1).listcount = %2")
                       .arg(ports.size())
                       .arg(cables.size()));
    kv::ShowUserError(kNoValidPorts);
    return false;
}

// Serves captions and log lines, so a missing item, a missing surrogate or an unreadable member
// gives an empty text instead of ending the installation.
QString RemedyLogic::targetText(const char *member) const {
    ItemActual *surrogate = objTargetItem ? objTargetItem->objActual() : nullptr;
    if (!surrogate)
        return {};
    try {
        return surrogate->Member(QLatin1String(member)).toString();
    } catch (const vb::VbError &) {
        return {};
    }
}

// Expects the item data of a ports entry, and one of the two targets set, which objGetRemedyPort
// ensures before the lists are filled.
kvf::PortPtr RemedyLogic::targetPort(int number) const {
    // The port lists name a device's ports in AnyPort order, a combined device's by Ports.
    return m_targetDevice ? m_targetDevice->AnyPort(number) : m_targetAggregate->Ports(number);
}

// Finds the adaptor's end of the internal link by asking for its valid start ports again, this
// time for the chosen cable. The first one that is not reserved wins: ports 0 and 1 with 0
// reserved give 1, and a list holding only the reserved port gives nullptr.
kvf::PortPtr RemedyLogic::linkPortFor(int cableType, int cableSubtype) {
    traceProtocols(*kfwAdaptor, "before");
    const kvf::FrameworkPortList list = kfwAdaptor->GetValidStartList(cableType, cableSubtype);
    traceProtocols(*kfwAdaptor, "after");
    if (list.Status() == kvf::PORTLIST_SUCCESS)
        // The reserved port stays free for the pending connection.
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item(i).PortNumber != intReservedPort) {
                intLinkPort = list.Item(i).PortNumber;
                return kfwAdaptor->AnyPort(intLinkPort);
            }
    kv::LogMessage(QStringLiteral("after all that... "));
    return nullptr;
}

// Carries out the choice: it finds the link port, creates the media, takes it off the sheet and
// joins everything. nullptr means that nothing was joined, and objGetRemedyPort then removes the
// adaptor; errors from the join are passed on after the clean-up.
kvf::PortPtr RemedyLogic::process_decision() {
    // The indices are public and set by the choose callback, so their upper bounds are checked
    // here as well.
    if (!acceptEnabled() || portIndex >= ports.size() || cableIndex >= cables.size())
        return nullptr;
    const vb::Long cable = cables[cableIndex].itemData;
    objLinkPort = linkPortFor(modMedia::MediaTypeOf(cable), modMedia::MediaSubtypeOf(cable));
    if (!objLinkPort)
        return nullptr;
    // The link runs from the chosen port of the target to the free port of the adaptor. It has to
    // exist before the join, which adds it to the combined device as an object.
    const std::shared_ptr<cMetaMedia> meta =
        m_design->NewMedia(targetPort(int(ports[portIndex].itemData)), objLinkPort, cable);
    if (!meta) {
        kv::LogMessage(QStringLiteral("unable to create media connection... not sure why"));
        kv::MsgBox(kv::LoadResText(kUnableToConnect), kv::vbOKOnly);
        return nullptr;
    }
    // link holds the framework's media on its own, so it remains usable after the sheet's entry
    // for it is removed below.
    const kvf::MediaPtr link = meta->kfwMedia();
    // Internal to the combined device: drawn on no sheet, also when the design is opened again.
    link->setNotOnScreen(true);
    if (m_design->MetaMedias.Contains(meta->ID))
        m_design->MetaMedias.Remove(meta->ID);
    try {
        // From here an error can leave the parts half joined, which is why this step alone has its
        // own undo.
        joinIntoCombinedDevice(link);
    } catch (const vb::VbError &) {
        // Nothing half made stays: the link goes, and a new combined device with it.
        if (kfwNewAggregate) {
            // Only the single-device branch of the join sets kfwNewAggregate, so it tells which
            // branch to undo. The target device is taken out first and is no longer a member when
            // the combined device is destroyed.
            vb::ResumeNext([&] { kfwNewAggregate->RemoveObject(m_targetDevice); });
            vb::ResumeNext([&] { kfwNewAggregate->Destroy(); });
            kfwNewAggregate = nullptr;
        } else if (m_targetAggregate) {
            // The error may have come before either object was added. Each removal runs under its
            // own ResumeNext, so one that fails does not stop the next.
            vb::ResumeNext([&] { m_targetAggregate->RemoveObject(link); });
            vb::ResumeNext([&] { m_targetAggregate->RemoveObject(kfwAdaptor); });
        }
        // The link is deleted after it has been taken out of the combined device; the rethrow then
        // lets objGetRemedyPort log the error and remove the adaptor.
        vb::ResumeNext([&] { m_design->DeleteKFWMedia(link); });
        throw;
    }
    // The pending connection continues at the reserved port; objLinkPort is already taken by the
    // internal link.
    return objReservedPort;
}

// Extends the item's combined device, or makes a new one around its single device. In both
// branches the link is added last, when the devices at both its ends are already members.
void RemedyLogic::joinIntoCombinedDevice(const kvf::MediaPtr &link) {
    cScreenObject &item = *objTargetItem;
    const auto nameAdaptor = [this] {
        // The adaptor's category serves as its identifier. Both branches set it only after the
        // adaptor has been added to the combined device.
        kfwAdaptor->SetMember(QStringLiteral("deviceIdentifier"), memberText(*kfwAdaptor, "DeviceCategory"));
    };
    const auto traceLink = [&] {
        kv::LogTrace(QStringLiteral("AGGREGATE: adding a media with type %1").arg(link->MediaTypeIndex()));
    };
    if (item.intType() == sotAggie) {
        m_targetAggregate->AddObject(kfwAdaptor);
        nameAdaptor();
        traceLink();
        m_targetAggregate->AddObject(link);
    } else {
        // The result goes straight into the member, so that process_decision can destroy it if any
        // later step raises an error.
        kfwNewAggregate = m_design->KFWAggies->Create();
        kfwNewAggregate->AddObject(m_targetDevice);
        kfwNewAggregate->setDisplayIcon(m_targetDevice->DisplayIcon());
        kfwNewAggregate->AddObject(kfwAdaptor);
        traceLink();
        kfwNewAggregate->AddObject(link);
        // A device identified as "PC1" gives a combined device "PC1(+)", while the device keeps
        // its own identifier.
        kfwNewAggregate->setDeviceIdentifier(m_targetDevice->deviceIdentifier() + QStringLiteral("(+)"));
        kfwNewAggregate->setExtraData(item.ID);
        // The item becomes the combined device's; its device surrogate is kept alive for
        // the connection that asked.
        m_retired = item.objActualPtr();
        // The static_cast below relies on objActual() returning a cSurrogateAggie. The old
        // surrogate must therefore be cleared and the type changed before objActual() is called
        // again.
        item.setObjActual(nullptr);
        item.setIntType(sotAggie);
        nameAdaptor();
        auto *aggie = static_cast<cSurrogateAggie *>(item.objActual());
        aggie->setKFWDevice(kfwNewAggregate);
        // The original device becomes the primary one of the combination, not the adaptor.
        aggie->setPrimaryDevice(m_targetDevice);
    }
    // Records the item's ID on the adaptor in both branches. A failure here is passed over,
    // because the join is already complete.
    vb::ResumeNext([&] { kfwAdaptor->setExtraData(item.ID); });
}

void RemedyLogic::removeAdaptor() {
    if (!kfwAdaptor)
        return;
    // The member is emptied first, so a nested call returns at once, while the local pointer keeps
    // the device alive for the two steps below.
    const kvf::DevicePtr adaptor = std::exchange(kfwAdaptor, nullptr);
    // The log's record of the device goes while the device still exists, since it is found by its
    // pointer. An error there does not keep the device from being deleted.
    if (m_design && m_design->KFWLog)
        vb::ResumeNext([&] { m_design->KFWLog->DeleteDevice(adaptor.get(), QString()); });
    vb::ResumeNext([&] { adaptor->Delete(); });
}

} // namespace kvdesign
