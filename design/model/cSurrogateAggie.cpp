// cSurrogateAggie.cpp - the combined-device surrogate.
#include "design/model/cSurrogateAggie.h"

#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ScreenFields.h"
#include "design/model/ShellServices.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

#include <QWidget>
#include <cmath>

namespace kvdesign {

namespace {

// Makes a framework aggregate answer by name like a single device. Identifier, locations, picture
// and collection come from the aggregate, while other named properties, the user fields and new
// grey ports go to the stored primary device. Getters such as DisplayIcon() and SlotCount() give a
// fallback value while nothing is attached, whereas code that goes through aggregate() or
// primary() raises error 91. A position reported before the aggregate arrives is remembered, and
// setKFWDevice() writes it. Only PrimaryDevice() searches for a primary device; the other methods
// use the one already stored.
const QString kPrimaryDevice = QStringLiteral("PrimaryDevice");

// The device number the field names: NaN when it names none that can be (a number too
// large for any device), 0 when it holds no number.
double namedDevice(const QString &field) {
    // Val can raise an error on a number it cannot hold, and a mere lookup must not fail for that.
    // NaN is unequal to 0 and to every device number, so PrimaryDevice() still searches, matches
    // no member and falls back to the first one.
    try {
        return vb::Val(field);
    } catch (const vb::VbError &) {
        return std::nan("");
    }
}

} // namespace

cSurrogateAggie::cSurrogateAggie(ModelContext &context) : m_context(context) {}

kvf::FrameworkAggregate &cSurrogateAggie::aggregate() const {
    if (!m_aggregate)
        vb::raise(vb::Err::ObjectNotSet,
                  QStringLiteral("The combined-device item has no framework aggregate."));
    return *m_aggregate;
}

// Gives only the device already stored. It does not search as PrimaryDevice() does, so it raises
// even when the aggregate has members that could serve.
kvf::FrameworkDevice &cSurrogateAggie::primary() const {
    if (!m_primary)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The combined device has no primary device."));
    return *m_primary;
}

void cSurrogateAggie::setKFWDevice(const kvf::AggregatePtr &aggregate) {
    m_aggregate = aggregate;
    // The aggregate is tested first, so attaching nullptr leaves a remembered position waiting for
    // the next attach.
    if (m_aggregate && takePendingPosition())
        notify_position();
}

kvf::DevicePtr cSurrogateAggie::PrimaryDevice() {
    // Once a device is stored, the field is not read again; the search below runs only while none
    // is.
    if (m_primary)
        return m_primary;
    kv::LogTrace(QStringLiteral("no primary device defined... see if i can find one"));
    if (!m_aggregate)
        return nullptr;
    const double id = namedDevice(m_aggregate->GetProperty(kPrimaryDevice));
    const QList<kvf::DevicePtr> members = m_aggregate->MemberDevices();
    // With members 7 and 9, a field of "9" picks device 9, while "12" passes through the loop
    // without a match and ends at device 7. A field without a number gives 0 and skips the loop;
    // the result is the same but the log tells the two cases apart.
    if (id != 0) {
        for (const kvf::DevicePtr &device : members)
            if (double(device->ID()) == id) {
                m_primary = device;
                return m_primary;
            }
        kv::LogMessage(QStringLiteral(
            "framework was wrong about the primary device in here... assigning one at random"));
    } else {
        kv::LogMessage(QStringLiteral(
            "framework doesn't know about a primary device in here... assigning one at random"));
    }
    if (members.isEmpty()) {
        kv::LogMessage(QStringLiteral("aggie has no contents... how did that happen?"));
        return nullptr;
    }
    m_primary = members.first();
    // Writing the choice back makes the field name a real member, so a later search finds the same
    // device for as long as it stays in the aggregate.
    m_aggregate->SetProperty(kPrimaryDevice, QString::number(m_primary->ID()));
    return m_primary;
}

void cSurrogateAggie::setPrimaryDevice(const kvf::DevicePtr &device) {
    m_primary = device;
    aggregate().SetProperty(kPrimaryDevice, device ? QString::number(device->ID()) : QString());
}

// --- by name ---

QVariant cSurrogateAggie::Member(const QString &name) const {
    // DisplayIcon and Collection have getters of their own with their own fallback values, so they
    // are answered before the property table is consulted.
    if (isNamed(name, "DisplayIcon"))
        return DisplayIcon();
    if (isNamed(name, "Collection"))
        return Collection();
    const SurrogateProperty *p = findSurrogateProperty(name);
    if (!p || !p->has(DeviceGet))
        lacks(name);
    // Properties flagged OnAggregate belong to the combined device as a whole. After the
    // identifier only MapLocation is tested by name, so any further property given this flag would
    // be read as UserLocation until it gets its own branch.
    if (p->has(OnAggregate)) {
        if (!m_aggregate)
            return neutralValue(*p, m_context);
        if (isNamed(name, "deviceIdentifier"))
            return m_aggregate->deviceIdentifier();
        return isNamed(name, "MapLocation") ? m_aggregate->SheetData().MapLocation()
                                            : m_aggregate->SheetData().UserLocation();
    }
    // The stored primary device, not the repairing PrimaryDevice get.
    return m_primary ? readDeviceProperty(*p, *m_primary) : neutralValue(*p, m_context);
}

void cSurrogateAggie::SetMember(const QString &name, const QVariant &value) {
    if (isNamed(name, "DisplayIcon"))
        return setDisplayIcon(vb::CLng(value));
    if (isNamed(name, "Collection"))
        return setCollection(vb::CStr(value));
    const SurrogateProperty *p = findSurrogateProperty(name);
    // Lets need the AggregateLet flag, while gets need DeviceGet, so a property can be readable
    // here and still refuse to be set. lacks() has to leave by an error, since p is dereferenced
    // below.
    if (!p || !p->has(AggregateLet))
        lacks(name);
    if (isNamed(name, "deviceIdentifier")) {
        aggregate().setDeviceIdentifier(vb::CStr(value));
        // Labels are refreshed only for an item that sits on a sheet window; a surrogate without
        // an item or parent just stores the identifier.
        const ItemParent *parent = objScreenObject ? objScreenObject->Parent() : nullptr;
        if (parent && parent->isSheetWindow() && m_context.labels)
            m_context.labels->RefreshLabels(*objScreenObject);
    } else if (isNamed(name, "MapLocation")) {
        setMapLocation(vb::CStr(value));
    } else if (isNamed(name, "UserLocation")) {
        aggregate().SheetData().setUserLocation(vb::CStr(value));
    } else if (isNamed(name, "AlternateIdentifier") && !m_primary) {
        // Without a primary device this one property is only logged. The others that reach the
        // last branch raise error 91 through primary().
        kv::LogMessage(QStringLiteral("unable to set alternateidentifier"));
    } else {
        writeDeviceProperty(*p, primary(), value);
    }
}

void cSurrogateAggie::setMapLocation(const QString &location) {
    kvf::FrameworkAggregate &a = aggregate();
    if (a.SheetData().MapLocation() != location)
        a.SheetData().setMapLocation(location);
    // A member can hold a location that differs from the aggregate's, so equality on the aggregate
    // says nothing about the devices.
    for (const kvf::DevicePtr &device : a.MemberDevices()) // always, also when the aggregate had it
        device->SheetData().setValue(QStringLiteral("MapLocation"), location);
    const ItemParent *parent = objScreenObject ? objScreenObject->Parent() : nullptr;
    if (parent && parent->isSheetWindow() && parent->isActiveItem(*objScreenObject))
        m_context.shell.fill_in_immediate_display(objScreenObject);
}

// --- picture, collection and user fields ---

vb::Long cSurrogateAggie::DisplayIcon() const {
    return m_aggregate ? m_aggregate->DisplayIcon() : -1;
}

void cSurrogateAggie::setDisplayIcon(vb::Long index) {
    if (!m_aggregate) {
        kv::LogMessage(QStringLiteral("no device to serialize displayicon"));
        return;
    }
    if (m_aggregate->DisplayIcon() != index)
        m_aggregate->setDisplayIcon(index);
}

QString cSurrogateAggie::Collection() const {
    return m_aggregate ? m_aggregate->SheetData().CollectionName() : m_context.strNotAvailable;
}

void cSurrogateAggie::setCollection(const QString &name) {
    if (!m_aggregate) {
        kv::LogMessage(QStringLiteral("no nfwaggie... now what?"));
        return;
    }
    // An unchanged name ends the work here, so unlike in setMapLocation() the member devices are
    // then not rewritten.
    if (m_aggregate->SheetData().CollectionName() == name)
        return;
    m_aggregate->SheetData().setCollectionName(name);
    for (const kvf::DevicePtr &device : m_aggregate->MemberDevices())
        device->SheetData().setValue(QStringLiteral("CollectionName"), name);
}

QString cSurrogateAggie::UData(int index) const {
    return userField(m_primary.get(), index);
}

void cSurrogateAggie::setUData(int index, const QString &value) {
    setUserField(primary(), index, value);
}

// --- the screen layer ---

void cSurrogateAggie::setSerialString(const QString &labelList) {
    try {
        // aggregate() is called inside the try, so a missing aggregate is passed over in the same
        // way as a failed write.
        screenfields::writeText(aggregate(), screenfields::kLabelString, labelList);
    } catch (const vb::VbError &) {
        // written again with the next label change
    }
}

void cSurrogateAggie::notify_position() {
    if (!m_aggregate) {
        kv::LogMessage(QStringLiteral("notify_position: cannot serialize, no KFWDevice..."));
        // The remembered position is picked up by setKFWDevice(), which calls this method again
        // once an aggregate is there.
        rememberPosition();
        return;
    }
    writePosition("aggregate", true); // the collection reaches every device inside
}

// --- ports ---

kvf::PortPtr cSurrogateAggie::NextGreyPort() {
    kvf::FrameworkDevice &p = primary();
    const int n = p.AddGreyPort(true);
    // The new port is addressed behind the ports that GetAllPortCount() counts: if AddGreyPort
    // gives 2 and the count is 8, port 10 is returned. The count is taken after the port has been
    // added.
    return p.AnyPort(n + p.GetAllPortCount());
}

kvf::PortPtr cSurrogateAggie::objActivePort() const {
    return aggregate().AnyPort(m_activePort);
}

vb::Integer cSurrogateAggie::StartConnection(vb::Integer, vb::Integer) {
    return 0;
}

vb::Integer cSurrogateAggie::PortCount(vb::Integer bits) const {
    if (!m_aggregate)
        return 0;
    const bool blackBox = m_aggregate->BlackBox();
    if ((bits & 8) && blackBox)
        kv::LogMessage(QStringLiteral("have to fix getallportcount on aggies!"));
    return portCount(bits, *m_aggregate, blackBox);
}

vb::Integer cSurrogateAggie::SlotCount() const {
    return m_aggregate ? vb::CInt(m_aggregate->GetAllSlotCount()) : vb::Integer(0);
}

QString cSurrogateAggie::FirstAddress(vb::Integer which) const {
    kv::LogMessage(QStringLiteral("have to fix getallportcount!"));
    return m_primary ? firstAddress(which, *m_primary) : QString();
}

// --- the combined-device dialog ---

bool cSurrogateAggie::ObjectEdit(bool showUncombine) {
    if (!m_aggregate) {
        kv::MsgBox(kv::GetResString(2211), kv::vbOKOnly); // "Function is not currently available."
        return false;
    }
    // Un-combine may end this surrogate with its item: what is needed after is held here.
    ModelContext &context = m_context;
    // The local copy shares ownership, so the aggregate stays alive through the dialog even if
    // this surrogate goes. After the call no member may be touched, only the two locals.
    const kvf::AggregatePtr aggregate = m_aggregate;
    try {
        context.dialogs.AggDevice(showUncombine, aggregate);
    } catch (const vb::VbError &) {
        // the dialog unloads itself on its errors
    }
    if (QWidget *main = context.shell.mainWindow())
        main->activateWindow();
    vb::Err::current().Clear();
    return false;
}

} // namespace kvdesign
