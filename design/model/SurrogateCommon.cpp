// SurrogateCommon.cpp - the parts the device and combined-device surrogates share.
#include "design/model/SurrogateCommon.h"

#include "design/model/ItemParent.h"
#include "design/model/ScreenFields.h"
#include "design/model/cScreenObject.h"
#include "foundation/modResource.h"
#include "platform/controls/Control.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
void checkUserField(int index) {
    if (index < 1 || index > 10)
        vb::raise(vb::Err::Subscript,
                  QStringLiteral("There is no user field %1 (they are 1 to 10).").arg(index));
}
} // namespace

QString userField(const kvf::FrameworkDevice *device, int index) {
    checkUserField(index);
    // The index is checked before the device is looked at, so a wrong index raises even without a
    // device. Field 1 is entry 0 of the list, field 10 entry 9.
    return device ? device->UData().value(index - 1).toString() : QString();
}

void setUserField(kvf::FrameworkDevice &device, int index, const QString &value) {
    checkUserField(index);
    device.UData().setValue(index - 1, value);
}

QString firstAddress(vb::Integer which, const kvf::FrameworkDevice &device) {
    static const char *const kKinds[] = {"IP", "IPX", "Mac", "SubnetMask"};
    if (which < 1 || which > 4)
        return {};
    // The range test above keeps this subscript within 0 to 3: which 3 takes kKinds[2], "Mac", the
    // name handed to each port's Text.
    const QString member = QLatin1String(kKinds[which - 1]);
    const int count = device.GetAllPortCount();
    for (int i = 0; i < count; ++i) {
        const QString address = device.AnyPort(i)->Text(member);
        if (!address.isEmpty())
            return address;
    }
    return {};
}

void writeItemPosition(kvf::FrameworkRecord &record, cScreenObject *item) {
    const controls::Control *control = item ? item->Control() : nullptr;
    // One test serves both a null item and an item without a control; past it item is not null,
    // which the calls on it below rely on.
    if (!control)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The surrogate has no item on the screen."));
    vb::Single zoom = 0;
    try {
        zoom = item->zoomFactor();
    } catch (const vb::VbError &) {
        // left at 0: the writes below then fail and are reported by the caller
    }
    // An item without a parent is written with an empty window ID instead of failing.
    const ItemParent *parent = item->Parent();
    screenfields::writeGeometry(record, control->geometry(), zoom, parent ? parent->ID() : QString());
}

bool collectionNameOf(const cScreenObject &item, QString &name) {
    const ItemParent *parent = item.Parent();
    if (!parent || !parent->isSheetWindow())
        return false;
    // IDs are texts: the window with ID "1" gets the resource text, one with ID "2" its
    // DisplayTitle.
    name = parent->ID() == QLatin1String("1") ? kv::GetResString(4036) : parent->DisplayTitle();
    return true;
}

} // namespace kvdesign
