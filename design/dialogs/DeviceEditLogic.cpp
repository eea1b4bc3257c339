// DeviceEditLogic.cpp - the device editor's fields, checks and one-step keep.
#include "design/dialogs/DeviceEditLogic.h"

#include "design/dialogs/ChangeSet.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/SheetLookup.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/SurrogateProperties.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"

#include <QDateTime>

namespace kvdesign {

namespace {

using K = FieldKind;
using P = DeviceEditLogic::Page;

// Lengths are those of the device table's fields (as in the device database).
const DeviceEditLogic::Field kFields[] = {
    {"deviceIdentifier", 560, K::Text, 0, P::General},
    {"NickName", 614, K::Text, 50, P::General},
    {"AlternateIdentifier", 581, K::Text, 0, P::General},
    {"DeviceName", 561, K::Text, 100, P::General},
    {"Manufacturer", 562, K::Text, 100, P::General},
    {"ManufacturerTag", 585, K::Text, 20, P::General},
    {"partNumber", 563, K::Text, 50, P::General},
    {"AltMfgTag", 584, K::Text, 50, P::General},
    {"AltPartNum", 583, K::Text, 50, P::General},
    {"DeviceCategory", 566, K::Text, 50, P::General},
    {"Description", 603, K::Text, 255, P::General},
    {"BelongsTo", 3645, K::Text, 50, P::General},
    {"MapLocation", 3632, K::Text, 0, P::General},
    {"UserLocation", txtUserLocation, K::Text, 0, P::General},
    {"PictureFrontName", txtFrontPanelPicture, K::Text, 255, P::General},
    {"UserNotes", 604, K::Text, 0, P::General},

    {"DateRevision", txtRevisionDate, K::Date, 0, P::Physical},
    {"Height", 609, K::Text, 50, P::Physical},
    {"Width", 605, K::Text, 50, P::Physical},
    {"Depth", 606, K::Text, 50, P::Physical},
    {"Weight", 595, K::Text, 50, P::Physical},
    {"SpecNotes", 600, K::Text, 0, P::Physical},
    {"SuggestedAccessories", txtSuggestedAccessories, K::Text, 0, P::Physical},
    {"PowerSupplies", txtPowerSupplies, K::Text, 50, P::Physical},
    {"PowerBusDescription", txtPowerBus, K::Text, 0, P::Physical},
    {"Receptacle", 3660, K::Text, 50, P::Physical},
    {"ACPowerInput", 3658, K::Number, 0, P::Physical},
    {"DCPowerInput", 3659, K::Number, 0, P::Physical},
    {"RAMax", 3650, K::NonNegative, 0, P::Physical},
    {"MaxAltitude", 3662, K::Number, 0, P::Physical},
    {"MinOpTemp", 3663, K::Number, 0, P::Physical},
    {"MaxOpTemp", 3664, K::Number, 0, P::Physical},
    {"MaxOpHumidity", 3666, K::NonNegative, 0, P::Physical},
    {"BtuConsumption", 3665, K::NonNegative, 0, P::Physical},
    {"RedundantPS", 3661, K::YesNo, 0, P::Physical},
    {"PowerLoadSharing", txtPowerLoadSharing, K::YesNo, 0, P::Physical},
    {"BatteryBackup", txtBatteryBackup, K::YesNo, 0, P::Physical},
    {"HotSwapPower", txtHotSwapPower, K::YesNo, 0, P::Physical},
    {"HotSwapComponents", 3654, K::YesNo, 0, P::Physical},
    {"FlashEprom", 3655, K::YesNo, 0, P::Physical},
    {"LocalConsoleManagement", 3656, K::YesNo, 0, P::Physical},

    {"SerialNumber", 569, K::Text, 0, P::Asset},
    {"AssetTag", 568, K::Text, 0, P::Asset},
    {"CostCenter", 567, K::Text, 0, P::Asset},
    {"Price", 570, K::NonNegative, 0, P::Asset},
    {"PlacePurchased", 2062, K::Text, 0, P::Asset},
    {"InternalReqNum", 3643, K::Text, 0, P::Asset},
    {"PurchaseOrderNum", 608, K::Text, 0, P::Asset},
    {"DatePurchased", 594, K::Date, 0, P::Asset},
    {"InstallationDate", 607, K::Date, 0, P::Asset},
    {"WarrantyStartDate", 3647, K::Date, 0, P::Asset},
    {"WarrantyDuration", 3646, K::Whole, 0, P::Asset},
    {"OperatingSystem", 597, K::Text, 100, P::Asset},
    {"Applications", 613, K::Text, 0, P::Asset},
    {"Processor", 3648, K::Text, 50, P::Asset},
    {"ProcessorClock", 3649, K::NonNegative, 0, P::Asset},
    {"RAMInstalled", 3651, K::NonNegative, 0, P::Asset},
    {"DiskType", 599, K::Text, 50, P::Asset},
    {"DiskSize", 3653, K::NonNegative, 0, P::Asset},
    {"Firmware", 596, K::Text, 50, P::Asset},
    {"PeripheralNotes", txtPeripheralNotes, K::Text, 0, P::Asset},
    {"TelnetAccess", 3657, K::YesNo, 0, P::Asset},

    {"SysMgmtSystemOID", txtSystemOID, K::Text, 255, P::System},
    {"SysMgmtSystemDescription", txtSystemDescription, K::Text, 0, P::System},
    {"SysMgmtSystemLocation", txtSystemLocation, K::Text, 0, P::System},
    {"SysMgmtSystemContact", txtSystemContact, K::Text, 0, P::System},
    {"SysMgmtSystemServices", txtSystemServices, K::Text, 0, P::System},
};

// The position in this array is the port column used throughout: it indexes PortRow::texts and
// kPortCaptions alike. Both arrays must keep the same length and order; column 2, for example, is
// Mac under txtMacAddress.
const char *const kPortMembers[] = {"IP", "IPX", "Mac", "SubnetMask", "DECnet", "Netbios", "Notes"};
const int kPortCaptions[] = {txtIPAddress,     txtIPXAddress,  txtMacAddress, txtSubnetMask,
                             txtDECnetAddress, txtNetbiosName, txtNotes};

// Resolves a row of kFields to its surrogate property. A new row must use a name that
// findSurrogateProperty knows, since the assertion checks this only in debug builds and the
// pointer is dereferenced either way.
const SurrogateProperty &propertyOf(const DeviceEditLogic::Field &field) {
    const SurrogateProperty *p = findSurrogateProperty(QLatin1String(field.property));
    Q_ASSERT(p); // the table names only properties the surrogates have
    return *p;
}

} // namespace

// The span views a static table, so it stays valid for the whole run. A field's position in it is
// the index that text, setText and errorField use.
std::span<const DeviceEditLogic::Field> DeviceEditLogic::fields() {
    return kFields;
}

QStringList DeviceEditLogic::portMembers() {
    QStringList names;
    for (const char *m : kPortMembers)
        names.append(QLatin1String(m));
    return names;
}

// The column is not range-checked; it must lie between 0 and 6, the positions of portMembers().
int DeviceEditLogic::portMemberCaption(int column) {
    return kPortCaptions[column];
}

// Searches the table in order and ignores case, so "nickname" finds NickName at index 1.
int DeviceEditLogic::fieldIndex(const QString &property) {
    for (int i = 0; i < int(std::size(kFields)); ++i)
        if (property.compare(QLatin1String(kFields[i].property), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads everything from the device at once; later edits stay in this object until keep(). The
// device is held by reference and must outlive it.
DeviceEditLogic::DeviceEditLogic(kvf::FrameworkDevice &device) : m_device(device) {
    load();
}

QString DeviceEditLogic::title() const {
    return kv::GetResString(txtDeviceTitle, {m_device.deviceIdentifier()});
}

// Turns a stored value into the text the editor shows, by the property's type. The same text later
// serves as the baseline for detecting a change, so its form must match what an untouched control
// hands back.
QString DeviceEditLogic::loadedText(const SurrogateProperty &property) const {
    const QVariant value = readDeviceProperty(property, m_device);
    switch (property.type) {
    case PropertyType::Boolean:
        // False becomes an empty text and not "0", the form the editor uses for an unticked Yes/No
        // field.
        return value.toBool() ? QStringLiteral("1") : QString();
    case PropertyType::Date: {
        // A date never stored shows empty, not as the runtime's day 0.
        const QVariant stored = storedMember(m_device, property.group, QLatin1String(property.member));
        return stored.isNull() || stored.toString().isEmpty() ? QString() : dateText(value.toDateTime());
    }
    case PropertyType::Double:
    case PropertyType::Long:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

// Fills the lists by appending, so it may run only once for each object; a second run would double
// them and break the match between index and field.
void DeviceEditLogic::load() {
    // Appending in table order makes m_texts[i] the text of kFields[i], which addFieldChanges
    // relies on.
    for (const Field &f : kFields)
        m_texts.append(loadedText(propertyOf(f)));
    // The untouched copy against which keep() compares; only texts that differ from it are checked
    // and written.
    m_loaded = m_texts;
    const kvf::SheetPtr sheet = sheetOfDevice(m_device);
    for (int n = 1; n <= kUserFields; ++n) {
        m_user.append(kvdesign::userField(&m_device, n));
        m_userTitles.append(kvdesign::userFieldTitle(sheet, n));
    }
    m_userLoaded = m_user;
    const int count = m_device.GetCountOfEveryPort();
    for (int i = 0; i < count; ++i) {
        const kvf::PortPtr port = m_device.AnyPort(i);
        // The row remembers the AnyPort index because keep() finds the port again by it. The set
        // of ports and their order must therefore not change while the editor is in use.
        PortRow row{i, port->PortNumDisplayString(3), port->PhysicalProtocol(), {}, {}};
        for (const char *m : kPortMembers)
            row.texts.append(port->Text(QLatin1String(m)));
        row.loaded = row.texts;
        m_ports.append(row);
    }
}

// Only collects changes and writes nothing, so stopping at the first refused value leaves the
// device as it was. That field's index and message are left in m_errorField and m_error.
bool DeviceEditLogic::addFieldChanges(ChangeSet &changes) {
    kvf::FrameworkDevice &device = m_device;
    for (int i = 0; i < int(std::size(kFields)); ++i) {
        // An untouched field is not even checked, so a stored value that would fail today's check,
        // such as one that is too long, does not block saving the others.
        if (m_texts[i] == m_loaded[i])
            continue;
        const Field &f = kFields[i];
        const FieldCheck checked = checkField(f.kind, captionText(f.caption), m_texts[i], f.maxLength);
        if (!checked.ok()) {
            m_error = checked.error;
            m_errorField = i;
            return false;
        }
        const SurrogateProperty &p = propertyOf(f);
        const QString member = QLatin1String(p.member);
        // Undo restores this raw stored member and not the typed value, so a member that was never
        // stored goes back to null instead of to a converted default.
        const QVariant old = storedMember(device, p.group, member);
        const QVariant value = checked.value;
        // The first function applies the change and the second undoes it. Both hold the device and
        // the property entry by reference, so these must last until applyAll has finished, while
        // the values are copied.
        changes.add(
            [&device, &p, member, value] {
                // A check that passes with an invalid value means the field was emptied. It is
                // stored as null directly, because there is no value to convert.
                if (value.isValid())
                    writeDeviceProperty(p, device, value);
                else
                    setStoredMember(device, p.group, member, QVariant()); // a cleared date
            },
            [&device, &p, member, old] { setStoredMember(device, p.group, member, old); });
    }
    return true;
}

// Gathers the changed fields, user fields and ports into one ChangeSet and applies it at the end,
// so a field refused by its check stops everything before the first write.
bool DeviceEditLogic::keep() {
    m_error.clear();
    m_errorField = -1;
    ChangeSet changes;
    if (!addFieldChanges(changes))
        return false;
    kvf::FrameworkDevice &device = m_device;
    // User fields are numbered from 1 but the lists start at 0: field 3 is m_user[2]. Their texts
    // are passed on without a check here.
    for (int n = 1; n <= kUserFields; ++n)
        if (m_user[n - 1] != m_userLoaded[n - 1]) {
            const QString value = m_user[n - 1], old = m_userLoaded[n - 1];
            changes.add([&device, n, value] { kvdesign::setUserField(device, n, value); },
                        [&device, n, old] { kvdesign::setUserField(device, n, old); });
        }
    for (const PortRow &row : m_ports)
        for (int c = 0; c < row.texts.size(); ++c)
            if (row.texts[c] != row.loaded[c]) {
                const QString member = QLatin1String(kPortMembers[c]);
                const QString value = row.texts[c], old = row.loaded[c];
                const int index = row.index;
                // The functions hold the port's index and not the port itself, so the port is
                // looked up again each time one of them runs.
                changes.add(
                    [&device, index, member, value] { device.AnyPort(index)->setText(member, value); },
                    [&device, index, member, old] { device.AnyPort(index)->setText(member, old); });
            }
    QString refused;
    if (changes.applyAll(refused)) {
        // The written texts become the new baseline, so a second keep() without further edits
        // finds nothing to change.
        m_loaded = m_texts;
        m_userLoaded = m_user;
        for (PortRow &row : m_ports)
            row.loaded = row.texts;
        return true;
    }
    // The baselines stay as they were, so the same edits are tried again at the next keep().
    // m_errorField remains -1 because this failure is not tied to a checked field.
    m_error = kv::GetResString(txtNotSaved, {refused});
    return false;
}

} // namespace kvdesign
