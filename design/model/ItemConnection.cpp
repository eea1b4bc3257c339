// ItemConnection.cpp - the item side of a connection: the start port chosen on a device
// or combined device, candidate end items tested (and coloured) while the pointer seeks
// one, the end port chosen and the connection asked of the design, and the matching
// port of another combined device for group connections.
#include "design/model/ItemParent.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Carries a connection from its start item to its end item. StartConnection stores the chosen port
// and media code on the start item, TestEndConnection and TestGroupConnection try candidate items,
// and CompleteConnection, called on the end item, reads what the start item stored, picks the end
// port and joins the two. CongruentPort maps a port of one combined device to its counterpart on
// another. The connection dialogs and the state in the model context are shared by these steps,
// and that state decides whether the dialog stays loaded between the members of a group.
constexpr vb::Long kCanEndColour = 0xFF00;    // green
// The low byte of a VB colour is red, so 0xFFFF is red plus green.
constexpr vb::Long kCannotEndColour = 0xFFFF; // yellow
constexpr int kNoPortsText = 2210;

// StartConnection, both tests and CompleteConnection turn other kinds away here, before asking
// their actual object for anything; CongruentPort is narrower and accepts combined devices alone.
bool takesPartInConnections(vb::Long kind) {
    return kind == sotDevice || kind == sotAggie;
}

// TestEndConn of both surrogates over their framework object (device or aggregate).
template <class Framework>
bool testEndOnFramework(const Framework *framework, cScreenObject *item, const QString &identifier,
                        const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool SetError) {
    // No attached framework object or no start port means the test fails quietly, leaving the
    // tooltip as it was.
    if (!framework || !objStartPort)
        return false;
    const kvf::DevicePtr startDevice = objStartPort->Device();
    qint64 portNumber = objStartPort->PortID();
    // Stays 0 if GetFirstValidPort raises, so a VB error is logged and then counts as no valid
    // port.
    int r = 0;
    try {
        // The media code is type x 1000 + subtype: 3012 is passed as type 3 and subtype 12.
        r = framework->GetFirstValidPort(startDevice, portNumber, int(lngMed1000 / 1000),
                                         int(lngMed1000 % 1000));
    } catch (const vb::VbError &e) {
        // The number is logged in decimal and hexadecimal, so 438 reads "438 (&H1B6)".
        kv::LogMessage(QStringLiteral("GetFirstValidPort returned error %1 (&H%2): %3")
                           .arg(e.number())
                           .arg(QString::number(e.number(), 16).toUpper())
                           .arg(e.description()));
    }
    QString message;
    // An error while fetching the explanation must not spoil the test result; the message then
    // stays empty and the tip falls back to the resource text.
    vb::ResumeNext([&] { message = framework->ReturnErrorString(); });
    if (r != 1)
        kv::LogTrace(identifier + QStringLiteral(" gave ReturnErrorString <") + message + u'>');
    // The tip says why, also for a port that can end it.
    if (SetError && item)
        item->setToolTipText(message.isEmpty() ? kv::GetResString(kNoPortsText)
                                               : KVXMDPub::ParseErrorDescription(message));
    // Exactly 1 means a valid port was found; another value, even a nonzero one, is a failure.
    return r == 1;
}

// TestEndConn belongs to the two surrogates and not to ItemActual, hence the casts. A null actual
// fails both casts and gives false. SetError is passed as true, so a test through here can change
// the item's tooltip.
bool testEndOnItem(ItemActual *actual, const kvf::PortPtr &objStartPort, vb::Long lngMed1000) {
    if (auto *device = dynamic_cast<cSurrogateDevice *>(actual))
        return device->TestEndConn(objStartPort, lngMed1000, true);
    if (auto *aggie = dynamic_cast<cSurrogateAggie *>(actual))
        return aggie->TestEndConn(objStartPort, lngMed1000, true);
    return false;
}

} // namespace

bool cSurrogateDevice::TestEndConn(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool SetError) {
    QString identifier;
    // The identifier is used just for the trace line, so failing to read it must not stop the
    // test.
    vb::ResumeNext([&] { identifier = Member(QStringLiteral("deviceIdentifier")).toString(); });
    return testEndOnFramework(m_device.get(), objScreenObject, identifier, objStartPort, lngMed1000,
                              SetError);
}

bool cSurrogateAggie::TestEndConn(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool SetError) {
    QString identifier;
    vb::ResumeNext([&] { identifier = Member(QStringLiteral("deviceIdentifier")).toString(); });
    return testEndOnFramework(m_aggregate.get(), objScreenObject, identifier, objStartPort, lngMed1000,
                              SetError);
}

bool cScreenObject::StartConnection(vb::Integer iMedType, vb::Integer iMedSubType) {
    if (!takesPartInConnections(m_type)) {
        kv::LogMessage(QStringLiteral("StartConnection called on invalid object type: %1").arg(m_type));
        return false;
    }
    // Checked before the dialog is asked for a port, so an item without a framework object returns
    // with no dialog to unload.
    ItemActual *surrogate = objActual();
    if (!surrogate || !surrogate->frameworkRecord())
        return false;
    ObjectDialogs &dialogs = m_context.dialogs;
    const kvf::PortPtr port = dialogs.DisplayStart(*surrogate, iMedType, iMedSubType, false);
    if (port) {
        // The port and media stay on this item for CompleteConnection, which receives it as
        // objSrc. When no port was chosen, the earlier values are left in place.
        objActivePort = port;
        ActiveMedia = dialogs.SelectedMedia(); // the user may have chosen another media
        // Holds the port just when its kind is portNewGrey; a port of another kind clears whatever
        // was pending.
        m_context.states.objPendingPort = port->PortKind() == kvf::portNewGrey ? port : nullptr;
    }
    // A group start keeps the dialog for its other members.
    if (m_type == sotAggie || m_context.states.st_state != ST_GroupConnectStarting)
        dialogs.UnloadConnOptions();
    return bool(port);
}

bool cScreenObject::TestEndConnection(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool Colorize) {
    if (!takesPartInConnections(m_type))
        return false;
    // A null start port is allowed: the test returns false, and with Colorize the item still turns
    // yellow.
    const bool r = testEndOnItem(m_actual.get(), objStartPort, lngMed1000);
    if (Colorize)
        setColor(r ? kCanEndColour : kCannotEndColour);
    return r;
}

// Asks for a start port on objStartDevice for this media, then runs the ordinary end test on this
// item. The port is used for the test alone and is not stored as the start item's active port.
bool cScreenObject::TestGroupConnection(cScreenObject &objStartDevice, vb::Long lngMed1000, bool Colorize) {
    if (!takesPartInConnections(m_type))
        return false;
    kvf::PortPtr startPort;
    if (ItemActual *start = objStartDevice.objActualPtr().get())
        startPort = m_context.dialogs.DisplayStart(*start, vb::Integer(lngMed1000 / 1000),
                                                   vb::Integer(lngMed1000 % 1000), true);
    // Without a start port the test fails: nothing could be joined.
    return TestEndConnection(startPort, lngMed1000, Colorize);
}

// Runs on the end item, with objSrc as the start item. Returns true only if a connection was made.
bool cScreenObject::CompleteConnection(cScreenObject &objSrc) {
    if (!takesPartInConnections(m_type)) {
        kv::LogMessage(QStringLiteral("wha?"));
        return false;
    }
    ObjectDialogs &dialogs = m_context.dialogs;
    const vb::Long m = objSrc.ActiveMedia;
    const vb::Integer type = vb::Integer(m / 1000), subtype = vb::Integer(m % 1000);
    // The start item may have no port yet; one is then picked for its ActiveMedia and kept on it,
    // and without one nothing can be joined.
    if (!objSrc.objActivePort) {
        if (ItemActual *start = objSrc.objActualPtr().get())
            objSrc.objActivePort = dialogs.DisplayStart(*start, type, subtype, true);
        if (!objSrc.objActivePort)
            return false;
    }
    ItemActual *surrogate = m_actual.get();
    if (!surrogate || !surrogate->frameworkRecord())
        return false;
    const kvf::PortPtr startPort = objSrc.objActivePort;
    const kvf::PortPtr endPort = dialogs.DisplayEnd(*surrogate, startPort, type, subtype);
    // Stored even when null, so a declined end port also clears this item's earlier one.
    objActivePort = endPort;
    bool made = false;
    // Null for an item without a parent or in a window without connection services, such as a
    // palette; the result is then false.
    ItemConnections *design = m_parent ? m_parent->Connections() : nullptr;
    if (endPort && design) {
        const auto *aggie = dynamic_cast<const cSurrogateAggie *>(surrogate);
        const kvf::AggregatePtr aggregate = aggie ? aggie->KFWDevice() : nullptr;
        // Both ends must belong to this item's own aggregate. If the start device lies outside it,
        // the design makes an ordinary connection through ConnectPorts.
        if (aggregate && aggregate->ObjectInCollection(startPort->Device()) &&
            aggregate->ObjectInCollection(endPort->Device())) {
            // Inside one combined device: the media belongs to it, and no segment is drawn.
            const kvf::MediaPtr media = design->CreateFrameworkMedia();
            // Takes the whole media code, whereas ConnectPorts below takes type and subtype apart.
            if (design->KFWConnectEm(media, startPort, endPort, m)) {
                aggregate->AddObject(media);
                made = true;
            } else {
                // The media was created before the join was tried, so a failed join has to delete
                // it again. An error in that deletion is ignored and the method still returns
                // false.
                vb::ResumeNext([&] { media->Delete(); });
            }
        } else {
            made = design->ConnectPorts(startPort, endPort, type, subtype);
        }
    }
    // During a group completion the dialog stays loaded for the members still to be connected.
    if (m_context.states.st_state != ST_GroupCompletionInProgress)
        dialogs.UnloadConnOptions();
    return made;
}

// Finds the port of this combined device that corresponds to OtherPort on another one, by position
// alone: if OtherPort has index 4 on the device at place 2 of its aggregate, the result is port 4
// of the device at place 2 here. The two aggregates must therefore list their members in the same
// order. Returns nullptr, after logging, when there is no match.
kvf::PortPtr cScreenObject::CongruentPort(const kvf::PortPtr &OtherPort) {
    if (m_type != sotAggie) {
        kv::LogMessage(QStringLiteral("CongruentPort called on a screenobject which is not an aggregate!"));
        return nullptr;
    }
    ItemConnections *design = m_parent ? m_parent->Connections() : nullptr;
    const kvf::DevicePtr otherDevice = OtherPort ? OtherPort->Device() : nullptr;
    // Leads from the port's device to the item that shows it, whose aggregate serves as the model.
    cScreenObject *model = design && otherDevice ? design->GetScreenObject(otherDevice) : nullptr;
    const auto *modelAggie =
        model ? dynamic_cast<const cSurrogateAggie *>(model->objActualPtr().get()) : nullptr;
    const auto *mine = dynamic_cast<const cSurrogateAggie *>(m_actual.get());
    if (!modelAggie || !modelAggie->KFWDevice() || !mine || !mine->KFWDevice()) {
        kv::LogMessage(
            QStringLiteral("CongruentPort called with a model port which is not on an aggregate!"));
        return nullptr;
    }
    const kvf::FrameworkObjectList models = modelAggie->KFWDevice()->Objects(1);
    const kvf::FrameworkObjectList members = mine->KFWDevice()->Objects(1);
    // Stops at the shorter list, so aggregates of different sizes do not cause a read past the
    // end.
    for (int i = 0; i < models.ObjectCount() && i < members.ObjectCount(); ++i)
        if (models.Item(i) == otherDevice) {
            // The same place on the member at the same place in this combined device.
            const auto member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(i));
            // The member here may be something other than a device or have fewer ports than the
            // model's; neither gives a match.
            if (member && OtherPort->PortIndex() < member->GetCountOfEveryPort())
                return member->AnyPort(OtherPort->PortIndex());
        }
    kv::LogMessage(QStringLiteral("after all that, could not find a congruent port"));
    return nullptr;
}

} // namespace kvdesign
