// cSurrogateDevice.cpp - the device surrogate.
#include "design/model/cSurrogateDevice.h"

#include "design/model/ItemLabel.h"
#include "design/model/ItemParent.h"
#include "design/model/ModelContext.h"
#include "design/model/ScreenFields.h"
#include "design/model/ShellServices.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Offers one framework device through named properties and keeps the item's screen data on it.
// Member() and SetMember() answer DisplayIcon and Collection themselves and take other names from
// the property table, whose flags decide what may be read or set. Without a device, gets return
// fallback values, while most work that goes through device() raises error 91. A position reported
// too early is remembered until setKFWDevice() attaches a device. Setting a location or a
// label-related property also refreshes what the sheet window shows.
QString failure(const vb::VbError &e, const char *separator) {
    return QString::number(e.number()) + QLatin1String(separator) + e.description();
}

} // namespace

cSurrogateDevice::cSurrogateDevice(ModelContext &context) : m_context(context) {}

kvf::FrameworkDevice &cSurrogateDevice::device() const {
    if (!m_device)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The device item has no framework device."));
    return *m_device;
}

void cSurrogateDevice::setKFWDevice(const kvf::DevicePtr &device) {
    m_device = device;
    // The device is tested first, so attaching nullptr leaves a remembered position for the next
    // attach.
    if (m_device && takePendingPosition()) {
        kv::LogTrace(QStringLiteral("performing a pending notify"));
        notify_position();
    }
}

// --- by name ---

QVariant cSurrogateDevice::Member(const QString &name) const {
    if (isNamed(name, "DisplayIcon"))
        return DisplayIcon();
    if (isNamed(name, "Collection"))
        return Collection();
    const SurrogateProperty *p = findSurrogateProperty(name);
    // lacks() has to leave by an error, because p is dereferenced right after it.
    if (!p || !p->has(DeviceGet))
        lacks(name);
    if (!m_device)
        return neutralValue(*p, m_context);
    QVariant value = readDeviceProperty(*p, *m_device);
    // The placeholder is only returned and never stored here; the device keeps its empty name. It
    // applies only with a device attached, since the neutral value has already been returned
    // otherwise.
    if (isNamed(name, "NickName") && value.toString().isEmpty())
        value = kv::GetResString(2194); // "no shortname"
    return value;
}

void cSurrogateDevice::SetMember(const QString &name, const QVariant &value) {
    if (isNamed(name, "DisplayIcon"))
        return setDisplayIcon(vb::CLng(value));
    if (isNamed(name, "Collection"))
        return setCollection(vb::CStr(value));
    const SurrogateProperty *p = findSurrogateProperty(name);
    if (!p || !p->has(DeviceLet))
        lacks(name);
    // Fetching the device before any branch means a missing one raises error 91 before anything is
    // written or refreshed.
    kvf::FrameworkDevice &d = device();
    if (isNamed(name, "MapLocation")) {
        const QString location = vb::CStr(value);
        if (d.SheetData().value(QStringLiteral("MapLocation")).toString() != location)
            d.SheetData().setValue(QStringLiteral("MapLocation"), location);
        // The display is refreshed even when the location was already the same, but only if this
        // item is the active one on its sheet window.
        const ItemParent *parent = objScreenObject ? objScreenObject->Parent() : nullptr;
        if (parent && parent->isSheetWindow() && parent->isActiveItem(*objScreenObject))
            m_context.shell.fill_in_immediate_display(objScreenObject);
        return;
    }
    writeDeviceProperty(*p, d, value);
    const ItemParent *parent = objScreenObject ? objScreenObject->Parent() : nullptr;
    // Labels follow only properties flagged RefreshesLabels, and only after the write, so that
    // they are rebuilt from the new value.
    if (p->has(RefreshesLabels) && parent && parent->isSheetWindow() && m_context.labels)
        m_context.labels->RefreshLabels(*objScreenObject);
}

// --- picture, collection and user fields ---

vb::Long cSurrogateDevice::DisplayIcon() const {
    if (!m_device)
        return -1;
    const QVariant icon = m_device->Member(QStringLiteral("DisplayIcon"));
    // An attached device without an icon value gives 0, which keeps it apart from the -1 for no
    // device at all.
    return icon.isValid() && !icon.isNull() ? vb::CLng(icon) : 0;
}

void cSurrogateDevice::setDisplayIcon(vb::Long index) {
    if (!m_device) {
        kv::LogTrace(QStringLiteral("no device to serialize displayicon"));
        return;
    }
    // The comparison uses the getter's result, so setting 0 on a device that has no icon value
    // writes nothing.
    if (DisplayIcon() != index)
        m_device->SetMember(QStringLiteral("DisplayIcon"), index);
}

QString cSurrogateDevice::Collection() const {
    if (!m_device)
        return m_context.strNotAvailable;
    return m_device->SheetData().value(QStringLiteral("CollectionName")).toString();
}

void cSurrogateDevice::setCollection(const QString &name) {
    if (!m_device) {
        kv::LogMessage(QStringLiteral("no device... now what"));
        return;
    }
    // Only a changed name is written, which spares the sheet data a needless let.
    if (Collection() != name)
        m_device->SheetData().setValue(QStringLiteral("CollectionName"), name);
}

QString cSurrogateDevice::UData(int index) const {
    return userField(m_device.get(), index);
}

void cSurrogateDevice::setUData(int index, const QString &value) {
    setUserField(device(), index, value);
}

// --- the screen layer ---

void cSurrogateDevice::setSerialString(const QString &labelList) {
    try {
        // device() is called inside the try, so a missing device is logged too, as "91 -- " and
        // the error's description, and the caller goes on.
        screenfields::writeText(device(), screenfields::kLabelString, labelList);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error in device.serialstring. ") + failure(e, " -- "));
    }
}

void cSurrogateDevice::notify_position() {
    if (!m_device) {
        kv::LogTrace(QStringLiteral("notify_position: cannot serialize, no KFWDevice..."));
        rememberPosition();
        return;
    }
    writePosition("Device", true);
}

// --- ports ---

kvf::PortPtr cSurrogateDevice::NextGreyPort() {
    kvf::FrameworkDevice &d = device();
    const int n = d.AddGreyPort(true);
    // The new port lies behind the counted ones: if AddGreyPort gives 1 and the count is 24, port
    // 25 is returned. The count is taken after the addition.
    return d.AnyPort(n + d.GetAllPortCount());
}

kvf::PortPtr cSurrogateDevice::objActivePort() const {
    // The active port number starts at 0 and is passed on unchecked, so set it before asking for
    // the port.
    return device().AnyPort(m_activePort);
}

vb::Integer cSurrogateDevice::PortCount(vb::Integer bits) const {
    return m_device ? portCount(bits, *m_device, m_device->BlackBox()) : vb::Integer(0);
}

vb::Integer cSurrogateDevice::SlotCount() const {
    return m_device ? vb::CInt(m_device->GetAllSlotCount()) : vb::Integer(0);
}

QString cSurrogateDevice::FirstAddress(vb::Integer which) const {
    return m_device ? firstAddress(which, *m_device) : QString();
}

// --- the framework's editor ---

bool cSurrogateDevice::ObjectEdit(bool) {
    if (!m_device) {
        kv::MsgBox(kv::GetResString(2211), kv::vbOKOnly); // "Function is not currently available."
        return false;
    }
    try {
        // A false answer from the editor shows a message, while an error is only logged. Both end
        // in False, so a caller cannot tell them apart by the result.
        if (m_device->ObjectEdit(QStringLiteral("hello")))
            return true;
        kv::MsgBox(kv::GetResString(4077), kv::vbOKOnly); // "Unable to configure this device."
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Device: ObjectEdit failed ") + failure(e, ": "));
    }
    return false;
}

} // namespace kvdesign
