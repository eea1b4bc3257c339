// cSurrogateColl.cpp - the collection surrogate.
#include "design/model/cSurrogateColl.h"

#include "design/model/ModelContext.h"
#include "design/model/ScreenFields.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
// Stands for a nested sheet's icon by reading and writing the collection record that it shares
// with that sheet's window. Named access is a fixed chain of five names that leads to the typed
// getters and lets, without the property table that devices use. The fields go through
// screenfields or the record's own accessors. A position reported before a record is attached is
// remembered, and setKFWDevice() writes it.
constexpr const char *kSheetTitle = "SheetTitle";
constexpr const char *kSheetTypeIdent = "SheetTypeIdent";
} // namespace

cSurrogateColl::cSurrogateColl(ModelContext &context) : m_context(context) {}

// The record is shared and can outlive this object. Once its window link is cleared, a later title
// change through the record's other users no longer finds a window to retitle.
cSurrogateColl::~cSurrogateColl() {
    if (m_record)
        m_record->setAssociatedForm(nullptr);
}

kvf::CollectionRecord &cSurrogateColl::record() const {
    if (!m_record)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The collection item has no collection record."));
    return *m_record;
}

void cSurrogateColl::setKFWDevice(const kvf::CollectionRecordPtr &record) {
    m_record = record;
    // The record is tested first, so attaching nullptr does not use up a remembered position.
    if (m_record && takePendingPosition())
        notify_position();
}

// Without a record the names behave differently: deviceIdentifier and DeviceCategory raise error
// 91, MapLocation gives an empty text, DisplayIcon gives -1 and Collection gives the "not
// available" text.
QVariant cSurrogateColl::Member(const QString &name) const {
    if (isNamed(name, "deviceIdentifier"))
        return deviceIdentifier();
    if (isNamed(name, "DeviceCategory"))
        return DeviceCategory();
    if (isNamed(name, "MapLocation"))
        return MapLocation();
    if (isNamed(name, "DisplayIcon"))
        return DisplayIcon();
    if (isNamed(name, "Collection"))
        return Collection();
    lacks(name);
}

void cSurrogateColl::SetMember(const QString &name, const QVariant &value) {
    if (isNamed(name, "deviceIdentifier"))
        return setDeviceIdentifier(vb::CStr(value));
    if (isNamed(name, "DeviceCategory"))
        return setDeviceCategory(vb::CStr(value));
    if (isNamed(name, "MapLocation"))
        return setMapLocation(vb::CStr(value));
    if (isNamed(name, "DisplayIcon"))
        return setDisplayIcon(vb::CLng(value));
    if (isNamed(name, "Collection"))
        return setCollection(vb::CStr(value));
    lacks(name);
}

vb::Long cSurrogateColl::DisplayIcon() const {
    return m_record ? screenfields::readLong(*m_record, screenfields::kDisplayIcon) : -1;
}

void cSurrogateColl::setDisplayIcon(vb::Long index) {
    if (!m_record) {
        kv::LogTrace(QStringLiteral("no device to serialize displayicon"));
        return;
    }
    // The index is stored as text, so 12 is written as "12" and DisplayIcon() turns it back into a
    // number with readLong.
    screenfields::writeText(*m_record, screenfields::kDisplayIcon, QString::number(index));
}

QString cSurrogateColl::Collection() const {
    return m_record ? m_record->SheetData().CollectionName() : m_context.strNotAvailable;
}

// The name is ignored on purpose of the interface: callers can set Collection on any surrogate,
// and here a let with a record attached simply has no effect.
void cSurrogateColl::setCollection(const QString &) {
    if (!m_record)
        kv::LogMessage(QStringLiteral("no device... now what"));
}

QString cSurrogateColl::deviceIdentifier() const {
    return record().GetProperty(QLatin1String(kSheetTitle));
}

void cSurrogateColl::setDeviceIdentifier(const QString &title) {
    kvf::CollectionRecord &r = record();
    // The window link can be null, in which case only the record is changed.
    if (QObject *window = r.AssociatedForm())
        window->setProperty("Title", title); // the nested sheet's window shows the title
    screenfields::writeText(r, kSheetTitle, title);
}

QString cSurrogateColl::DeviceCategory() const {
    return record().GetProperty(QLatin1String(kSheetTypeIdent));
}

void cSurrogateColl::setDeviceCategory(const QString &category) {
    screenfields::writeText(record(), kSheetTypeIdent, category);
}

QString cSurrogateColl::MapLocation() const {
    return m_record ? m_record->MapLocation() : QString();
}

void cSurrogateColl::setMapLocation(const QString &location) {
    // The let needs a record and raises error 91 without one, although the get above answers with
    // an empty text.
    record().setMapLocation(location);
}

void cSurrogateColl::setSerialString(const QString &labelList) {
    // Errors are not caught here, so a missing record or a failed write reaches the caller.
    screenfields::writeText(record(), screenfields::kLabelString, labelList);
}

// Writes only the fields that changed, so that saving an unchanged sheet changes nothing.
void cSurrogateColl::notify_position() {
    if (!m_record) {
        kv::LogTrace(QStringLiteral("notify_position: cannot serialize, no KFWDevice..."));
        // setKFWDevice() calls this method again when a record arrives, and the position is
        // written then.
        rememberPosition();
        return;
    }
    writePosition("Collection", false);
}

bool cSurrogateColl::ObjectEdit(bool) {
    return false;
}

} // namespace kvdesign
