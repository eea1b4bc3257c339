// cOffpage.cpp - the offpage connector's object.
#include "design/model/cOffpage.h"

#include "design/model/ItemParent.h"
#include "design/model/ScreenFields.h"
#include "design/model/SurrogateCommon.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/controls/Control.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// The accessor for callers that cannot go on without a record: reading the icon or setting the
// label string raises error 91, while setDisplayIcon and notify_position test the record
// themselves, log and return.
kvf::FrameworkForeignObject &cOffpage::record() const {
    if (!m_record)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The offpage connector has no record."));
    return *m_record;
}

QVariant cOffpage::Member(const QString &name) const {
    if (isNamed(name, "DisplayIcon"))
        return DisplayIcon();
    // Must not return, since no value follows it for an unknown name.
    lacks(name);
}

void cOffpage::SetMember(const QString &name, const QVariant &value) {
    // The value goes through CLng, so one that cannot be converted to a number raises an error
    // before anything is written.
    if (isNamed(name, "DisplayIcon"))
        return setDisplayIcon(vb::CLng(value));
    lacks(name);
}

vb::Long cOffpage::DisplayIcon() const {
    return screenfields::readLong(record(), screenfields::kDisplayIcon);
}

void cOffpage::setDisplayIcon(vb::Long index) {
    if (!m_record) {
        kv::LogMessage(QStringLiteral("cOffpage DisplayIcon: no kfwDevice to serialize..."));
        return;
    }
    // The index is stored as decimal text, and DisplayIcon reads it back from the same field; no
    // copy is kept in the object.
    screenfields::writeText(*m_record, screenfields::kDisplayIcon, QString::number(index));
}

void cOffpage::setSerialString(const QString &labelList) {
    screenfields::writeText(record(), screenfields::kLabelString, labelList);
}

void cOffpage::notify_position() {
    if (!m_record) {
        kv::LogMessage(QStringLiteral("cOffpage notify_position: no device..."));
        return;
    }
    try {
        // An item without a screen object or control has no place to save, so the record keeps its
        // last geometry. Past this test objScreenObject is known to be set.
        const controls::Control *control = objScreenObject ? objScreenObject->Control() : nullptr;
        if (!control)
            return;
        // An item without a parent is written with an empty parent ID.
        const ItemParent *parent = objScreenObject->Parent();
        // The control's own values: an offpage connector's fields are not unzoomed.
        screenfields::writeGeometry(*m_record, control->geometry(), 1, parent ? parent->ID() : QString());
    } catch (const vb::VbError &) {
        // the connector is placed anew whenever its window is shown
    }
}

} // namespace kvdesign
