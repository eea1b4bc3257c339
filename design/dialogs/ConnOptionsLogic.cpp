// ConnOptionsLogic.cpp - the port lists, outcomes and alternative media of the port-choice
// dialog.
#include "design/dialogs/ConnOptionsLogic.h"

#include "design/model/ItemActual.h"
#include "design/model/KVXMDPub.h"
#include "design/model/States.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/modMedia.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/common/Media.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

RemedyChooser::~RemedyChooser() = default;

namespace {

// The blank in prefixes such as "E0 " is part of the test: it keeps a longer code like "E01" from
// matching. "W" is passed without one and so accepts every message that begins with that letter.
bool messageStarts(const QString &message, const char *start) {
    return message.startsWith(QLatin1String(start), Qt::CaseInsensitive);
}

QString descriptionsOf(const kvf::PortListEntry &e, bool threeAtOnce) {
    if (threeAtOnce)
        return kv::GetResString(2166, {e.Description1, e.Description2, e.Description3});
    return kv::GetResString(2164, {kv::GetResString(2164, {e.Description1, e.Description2}), e.Description3});
}

} // namespace

ConnOptionsLogic::ConnOptionsLogic(States &states, RemedyChooser &remedies)
    : m_states(states), m_remedies(remedies) {}

// Sets up the start of a connection and clears what an earlier use left behind. Only one of
// m_device and m_aggregate can be set, and later methods choose their framework calls by which one
// it is; with neither, the port list comes out empty. The surrogate is kept as a plain pointer, so
// it must outlive its use here.
void ConnOptionsLogic::beginStart(ItemActual &dvc, vb::Integer mediaType, vb::Integer mediaSubtype) {
    intMode = -1;
    m_surrogate = &dvc;
    const auto *device = dynamic_cast<const cSurrogateDevice *>(&dvc);
    const auto *aggie = dynamic_cast<const cSurrogateAggie *>(&dvc);
    m_device = device ? device->KFWDevice() : nullptr;
    m_aggregate = aggie ? aggie->KFWDevice() : nullptr;
    m_sourcePort = nullptr;
    intMedType = mediaType;
    intMedSubType = mediaSubtype;
}

void ConnOptionsLogic::beginEnd(ItemActual &dvcTarget, const kvf::PortPtr &dvcSourcePort,
                                vb::Integer mediaType, vb::Integer mediaSubtype) {
    // Has to come first: beginStart sets the mode to -1 and clears the source port, which the next
    // two lines then fill for the end of a connection.
    beginStart(dvcTarget, mediaType, mediaSubtype);
    intMode = 1;
    m_sourcePort = dvcSourcePort;
}

QString ConnOptionsLogic::mediaShortName() const {
    return modMedia::GetMediaShortName(intMedType, intMedSubType);
}

// Asks the framework anew at each call, for the media type chosen at that moment; both
// freshenStart and portOfEntry rely on it.
kvf::FrameworkPortList ConnOptionsLogic::askStartList() const {
    if (m_device)
        return m_device->GetValidStartList(intMedType, intMedSubType);
    if (m_aggregate)
        return m_aggregate->GetValidStartList(intMedType, intMedSubType);
    return {};
}

// Mode -1 is the start of a connection and any other value its end. The flags say what to list,
// and a warning that names a remedy can add ListAdaptors to them on the way.
void ConnOptionsLogic::FreshenDisplay(int flags) {
    if (intMode == -1)
        freshenStart(flags);
    else
        freshenEnd(flags);
}

// The number is cut, not rounded, so "12.7" gives 12. Text that is no number, and a number that
// cuts to 0, both fall back to one of the two general help topics.
void ConnOptionsLogic::setHelpContext(bool success) {
    bool ok = false;
    const double number = KVXMDPub::parse_errorContext(message).toDouble(&ok);
    lngHelpContext = ok ? int(std::trunc(number)) : 0;
    if (lngHelpContext == 0)
        lngHelpContext = success ? kHelpWithoutNumberSuccess : kHelpWithoutNumber;
}

void ConnOptionsLogic::freshenStart(int flags) {
    groupStartLayout = m_states.st_state == ST_GroupConnectStarting;
    if (!groupStartLayout) {
        // The state is remembered so that it can be put back once the display is filled. A group
        // start keeps its own state throughout, since the layout is chosen by it.
        m_savedState = m_states.st_state;
        m_states.SetState(ST_Working);
    }
    showAlternatives = !groupStartLayout;
    // Without a media name the dialog keeps its own title, not one that breaks off.
    const QString media = mediaShortName();
    caption = media.trimmed().isEmpty() ? kv::GetResString(2191) : kv::GetResString(2153, {media});
    // A framework error here reaches the caller, as the start of a connection expects.
    const kvf::FrameworkPortList list = askStartList();
    message = list.Message();
    kv::LogTrace(
        QStringLiteral("GetValidStartList returned Error %1 and Status %2").arg(message).arg(list.Status()));
    const QString description = KVXMDPub::ParseErrorDescription(message);
    label1 = description;
    QString remedyCode;
    // The order of these branches matters: a success status wins whatever the message says, and
    // the port count is looked at only when no known prefix matched.
    if (list.Status() == kvf::PORTLIST_SUCCESS || messageStarts(message, "E0 ")) {
        kv::LogTrace(QStringLiteral("freshenstartdisplay E0"));
        frame4 = kv::GetResString(2154);
        label1 = kv::GetResString(2155, {description});
    } else if (messageStarts(message, "E501 ")) {
        kv::LogTrace(QStringLiteral("freshenstartdisplay E501"));
        frame4 = kv::GetResString(2156);
        label1 = kv::GetResString(2157, {description});
    } else if (messageStarts(message, "W")) {
        kv::LogTrace(QStringLiteral("freshenstartdisplay W for warning"));
        // A group start does not look for a remedy, so a warning there leaves the flags alone and
        // the ports can still be listed.
        if (!groupStartLayout) {
            remedyCode = KVXMDPub::ParseRemedyCode(message);
            if (vb::Val(remedyCode) != 0) {
                frame4 = kv::GetResString(2158);
                // Added to the flags the caller passed, and tested before ListPorts below, so a
                // remedy shows adaptors even when ports were asked for.
                flags |= ListAdaptors;
            }
        }
    } else if (list.Count() != 0) {
        kv::LogTrace(QStringLiteral("freshenstartdisplay NONE OF THE ABOVE"));
        frame4 = kv::GetResString(2160, {message});
    } else {
        kv::LogTrace(QStringLiteral("freshenstartdisplay portcount = 0"));
        frame4 = kv::GetResString(2156);
        label1 = kv::GetResString(2159);
    }
    setHelpContext(list.Status() == kvf::PORTLIST_SUCCESS);
    if (groupStartLayout)
        frame1 = kv::GetResString(2841);
    else if (m_device)
        frame1 = kv::GetResString(2161, {m_device->Member(QStringLiteral("ManufacturerTag")).toString(),
                                         m_device->DeviceName(), m_device->deviceIdentifier()});
    else if (m_surrogate)
        frame1 = kv::GetResString(2162, {m_surrogate->Member(QStringLiteral("ManufacturerTag")).toString(),
                                         m_surrogate->Member(QStringLiteral("DeviceName")).toString(),
                                         m_surrogate->Member(QStringLiteral("deviceIdentifier")).toString()});
    if ((flags & ListAdaptors) && !groupStartLayout) {
        listAdaptors(remedyCode);
    } else if (flags & ListPorts) {
        listPorts(list);
        const kv::ProgramSettings &settings = kv::settings();
        // Other media are worked out only along with a port list, and only if the setting allows
        // it. They are skipped when a port is preselected and defaults are accepted, since the
        // user then has no choice to make.
        if (!groupStartLayout && (flags & EvaluateAlternatives) &&
            (optionsIndex < 0 || !settings.booAcceptDefaults) && settings.booEvaluateAlternativeMedia)
            loopAltMedia();
    }
    // Restores the state only if it is still the working one; a state set by something else in the
    // meantime is left in force.
    if (m_states.st_state == ST_Working)
        m_states.SetState(m_savedState);
}

void ConnOptionsLogic::freshenEnd(int flags) {
    const bool completingGroup = m_states.st_state == ST_GroupCompletionInProgress;
    if (!completingGroup) {
        m_savedState = m_states.st_state;
        m_states.SetState(ST_Working);
    }
    groupStartLayout = false;
    showAlternatives = false;
    caption = kv::GetResString(2170, {mediaShortName()});
    kvf::FrameworkPortList list;
    // Unlike at the start of a connection, a VbError is logged here and the display goes on with
    // the list as it was constructed. Other exceptions still reach the caller.
    try {
        const kvf::DevicePtr source = m_sourcePort ? m_sourcePort->Device() : nullptr;
        // Without a source port the framework is asked with a null device and port number 0.
        const qint64 portId = m_sourcePort ? m_sourcePort->PortID() : 0;
        if (m_device)
            list = m_device->GetValidEndList(source, portId, intMedType, intMedSubType);
        else if (m_aggregate)
            list = m_aggregate->GetValidEndList(source, portId, intMedType, intMedSubType);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("GetValidEndList returned error code %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
    message = list.Message();
    const QString description = KVXMDPub::ParseErrorDescription(message);
    label1 = description;
    QString remedyCode;
    // The status of the list is not consulted for an end; the message prefix decides first, then
    // the number of ports.
    if (messageStarts(message, "E0 ")) {
        frame4 = kv::GetResString(2171);
        label1 = kv::GetResString(2155, {description});
    } else if (messageStarts(message, "E501 ")) {
        frame4 = kv::GetResString(2156);
        label1 = kv::GetResString(2172, {description});
    } else if (messageStarts(message, "W")) {
        remedyCode = KVXMDPub::ParseRemedyCode(message);
        if (vb::Val(remedyCode) != 0) {
            frame4 = kv::GetResString(2158);
            flags |= ListAdaptors;
        } else {
            // A warning without a remedy number is shown as it stands, and the listing stays with
            // the flags the caller gave.
            frame4 = kv::GetResString(3545, {message});
        }
    } else if (list.Count() != 0) {
        frame4 = kv::GetResString(2160, {message});
    } else {
        frame4 = kv::GetResString(2156);
        label1 = kv::GetResString(2173);
    }
    setHelpContext(true);
    if (m_device)
        frame1 = m_device->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' +
                 m_device->DeviceName() + QStringLiteral(" -- ") + m_device->deviceIdentifier();
    else if (m_surrogate)
        frame1 = kv::GetResString(2162, {m_surrogate->Member(QStringLiteral("ManufacturerTag")).toString(),
                                         m_surrogate->Member(QStringLiteral("DeviceName")).toString(),
                                         m_surrogate->Member(QStringLiteral("deviceIdentifier")).toString()});
    // Must be set before the lists are filled, because listPorts turns it off again when it leaves
    // out a port of the source device.
    configureEnabled = true;
    if (flags & ListAdaptors)
        listAdaptors(remedyCode);
    else if (flags & ListPorts)
        listPorts(list);
    if (m_states.st_state == ST_Working)
        m_states.SetState(m_savedState);
}

// Fills the options with one row per usable port, keeping in itemData the number that portOfEntry
// later turns back into a port. Choice and acceptance are reset first, so an empty list leaves
// nothing chosen and cannot be accepted.
void ConnOptionsLogic::listPorts(const kvf::FrameworkPortList &list) {
    options.clear();
    booShowingAdaptors = false;
    acceptEnabled = false;
    optionsIndex = -1;
    const kvf::DevicePtr sourceDevice = m_sourcePort ? m_sourcePort->Device() : nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        const kvf::PortListEntry &e = list.Item(i);
        if (m_device) {
            const QString number = m_device->AnyPort(e.PortNumber)->PortNumDisplayString(3);
            options.append({kv::GetResString(2165, {number, descriptionsOf(e, false)}), e.PortNumber});
        } else if (m_aggregate) {
            const kvf::PortPtr port = m_aggregate->Ports(e.MemberPortNumber);
            // Keeps a connection from ending on the device it starts from, which can be a member
            // of this same aggregate. It applies in end mode only: in start mode every entry gets
            // a row, and portOfEntry depends on that when it uses the row as an index into the
            // start list.
            if (intMode == 1 && sourceDevice && port && port->Device() == sourceDevice) {
                kv::LogTrace(QStringLiteral("stopper: not listing a port on the original source device!"));
                configureEnabled = false;
                continue;
            }
            const auto member =
                std::dynamic_pointer_cast<kvf::FrameworkDevice>(m_aggregate->Objects(1).Item(e.MemberIndex));
            options.append({kv::GetResString(2161, {member ? member->deviceIdentifier() : QString(),
                                                    port ? port->PortNumDisplayString(3) : QString(),
                                                    descriptionsOf(e, true)}),
                            e.MemberPortNumber});
        }
    }
    // The first port is preselected, so the dialog can be accepted without a click; freshenStart
    // also reads this index to decide whether alternatives are needed.
    if (!options.isEmpty()) {
        optionsIndex = 0;
        acceptEnabled = true;
    }
}

// Shows remedy devices in the same options list that otherwise holds ports. booShowingAdaptors
// marks the difference, so that portOfEntry does not take a device's itemData for a port number.
// Nothing is preselected and acceptance stays off.
void ConnOptionsLogic::listAdaptors(const QString &remedyCode) {
    options.clear();
    optionsIndex = -1;
    booShowingAdaptors = true;
    acceptEnabled = false;
    // Val reads the leading number and gives 0 when there is none; the chooser is not asked for
    // code 0.
    const int code = int(vb::Val(remedyCode));
    if (code != 0)
        options = m_remedies.devicesFor(code);
    if (!options.isEmpty()) {
        kv::LogTrace(QStringLiteral("found %1 potential remedies.").arg(options.size()));
        return;
    }
    // A single row with itemData -1 tells the user that nothing was found, so the list is not left
    // blank. The log then separates an unusable code from one without devices.
    options.append({kv::GetResString(2163), -1});
    kv::LogMessage(code != 0 ? QStringLiteral("no devices for remedy code %1").arg(remedyCode)
                             : QStringLiteral("bad remedy code %1").arg(remedyCode));
}

void ConnOptionsLogic::loopAltMedia() {
    media.clear();
    mediaIndex = -1;
    QByteArray descriptor;
    if (m_device)
        descriptor = m_device->GetMediaCompatibilityDescriptor();
    else if (m_aggregate)
        descriptor = m_aggregate->GetMediaCompatibilityDescriptor();
    else {
        kv::LogMessage(QStringLiteral("well then what WAS it? -- invalid object type in loopAltMedia"));
        return;
    }
    // Read within its bytes: a record that claims more subtypes than it holds ends the list.
    for (const kvf::MediaCompatibility &r : kvf::readCompatibilityDescriptor(descriptor))
        for (const kvf::MediaCompatibility::Subtype &s : r.subtypes) {
            if (!kvcomm::KVMediaStringDisplayable(r.mediaType, s.subtype))
                continue;
            // Type and subtype are packed into one number, for example type 2 and subtype 15 into
            // 2015, and lstMedia_Click takes them apart again. Subtypes have to stay below 1000
            // for this to be unambiguous.
            const vb::Long code = vb::Long(r.mediaType) * 1000 + s.subtype;
            const bool current = code == SelectedMedia();
            const QString name = modMedia::GetMediaName(vb::Integer(r.mediaType), vb::Integer(s.subtype));
            // The need for an adaptor takes precedence over being current, so the current medium
            // can carry the adaptor text; it is still the row that mediaIndex marks.
            const int text = s.withAdaptor ? 2169 : current ? 2168 : 2167;
            media.append({kv::GetResString(text, {name}), code});
            if (current)
                mediaIndex = int(media.size()) - 1;
        }
}

// A row outside the list is ignored, and the medium already in use only moves the marked row. Any
// other row changes the media type first and then refreshes, because the port queries read the
// type from these fields.
void ConnOptionsLogic::lstMedia_Click(int row) {
    if (row < 0 || row >= media.size())
        return;
    const vb::Long code = media[row].itemData;
    mediaIndex = row;
    if (code == SelectedMedia())
        return;
    intMedType = modMedia::MediaTypeOf(code);
    intMedSubType = modMedia::MediaSubtypeOf(code);
    // "Change media to" and "Current media" start alike; an adaptor entry does not.
    const QString changeText = kv::GetResString(2167);
    // The kind of row is recognised by the first letter of its text, so translations of these
    // resource strings must keep the change text and the adaptor text starting with different
    // letters; otherwise an adaptor row would list ports.
    if (!media[row].text.isEmpty() && !changeText.isEmpty() &&
        media[row].text.left(1).compare(changeText.left(1), Qt::CaseInsensitive) == 0) {
        kv::LogTrace(QStringLiteral("this is a change-media request"));
        // EvaluateAlternatives is not passed, so the media list is not rebuilt and the clicked row
        // keeps its place.
        FreshenDisplay(ListPorts);
    } else {
        FreshenDisplay(ListAdaptors);
    }
}

// Without ask, the number stored when the list was filled is used. With ask, the start list is
// fetched again and the row serves as its index, so the answer follows the framework's present
// state.
kvf::PortPtr ConnOptionsLogic::portOfEntry(int row, bool ask) const {
    if (row < 0 || row >= options.size() || booShowingAdaptors)
        return nullptr;
    int number = int(options[row].itemData);
    if (ask) {
        const kvf::FrameworkPortList list = askStartList();
        // The new list may be shorter than the one on display; a row beyond its end then yields no
        // port.
        if (row >= list.Count())
            return nullptr;
        number = m_device ? list.Item(row).PortNumber : list.Item(row).MemberPortNumber;
    }
    if (m_device)
        return m_device->AnyPort(number);
    return m_aggregate ? m_aggregate->Ports(number) : nullptr;
}

kvf::PortPtr ConnOptionsLogic::NextGreyPort() const {
    // Goes through the surrogate, not the framework object, since that is where NextGreyPort is
    // called. Before any begin call has set a surrogate, or for one of another kind, there is no
    // such port.
    if (auto *device = dynamic_cast<cSurrogateDevice *>(m_surrogate))
        return device->NextGreyPort();
    if (auto *aggie = dynamic_cast<cSurrogateAggie *>(m_surrogate))
        return aggie->NextGreyPort();
    return nullptr;
}

} // namespace kvdesign
