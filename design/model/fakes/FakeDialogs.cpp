// FakeDialogs.cpp - the object dialogs of the tests.
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/PortLists.h"
#include "platform/framework/SheetRecords.h"

#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "platform/controls/Control.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

namespace kvdesign::fakes {

// Answers the object dialogs without showing anything: each call first adds a line to calls, then
// returns an answer set in advance. With acceptFirst the two port choices instead ask the
// surrogate's framework object for its valid ports and take the first. DisplayStart then also
// records the media that SelectedMedia reports. Two dialogs can run a callback, which acts while
// the dialog counts as open.
std::shared_ptr<kvf::FrameworkPort> FakeDialogs::DisplayStart(ItemActual &surrogate, vb::Integer mediaType,
                                                              vb::Integer mediaSubtype, bool neverShow) {
    calls.append(QStringLiteral("DisplayStart: %1, %2, %3, %4")
                     .arg(surrogate.ID)
                     .arg(mediaType)
                     .arg(mediaSubtype)
                     .arg(neverShow ? QStringLiteral("True") : QStringLiteral("False")));
    // A startPort left null stands for a cancelled dialog.
    if (!acceptFirst)
        return startPort;
    // Type and subtype share one number: type 3 with subtype 12 gives 3012. It is set before the
    // ports are looked up, so it holds even when no port is found.
    m_askedMedia = vb::Long(mediaType) * 1000 + mediaSubtype;
    // A device surrogate without a framework device falls through to the null at the end, the same
    // answer as an empty port list.
    if (auto *device = dynamic_cast<cSurrogateDevice *>(&surrogate); device && device->KFWDevice()) {
        const kvf::FrameworkPortList list = device->KFWDevice()->GetValidStartList(mediaType, mediaSubtype);
        return list.Count() > 0 ? device->KFWDevice()->AnyPort(list.Item(0).PortNumber) : nullptr;
    }
    // An aggregate's list entry is looked up by MemberPortNumber through Ports, where a device
    // uses PortNumber through AnyPort.
    if (auto *aggie = dynamic_cast<cSurrogateAggie *>(&surrogate); aggie && aggie->KFWDevice()) {
        const kvf::FrameworkPortList list = aggie->KFWDevice()->GetValidStartList(mediaType, mediaSubtype);
        return list.Count() > 0 ? aggie->KFWDevice()->Ports(list.Item(0).MemberPortNumber) : nullptr;
    }
    return nullptr;
}

std::shared_ptr<kvf::FrameworkPort> FakeDialogs::DisplayEnd(ItemActual &surrogate,
                                                            const std::shared_ptr<kvf::FrameworkPort> &source,
                                                            vb::Integer mediaType, vb::Integer mediaSubtype) {
    calls.append(QStringLiteral("DisplayEnd: %1, %2, %3").arg(surrogate.ID).arg(mediaType).arg(mediaSubtype));
    if (!acceptFirst)
        return endPort;
    // The end list is worked out from the source's device and port, so without a source there is
    // nothing to choose. The call has been logged by then.
    if (!source)
        return nullptr;
    if (auto *device = dynamic_cast<cSurrogateDevice *>(&surrogate); device && device->KFWDevice()) {
        const kvf::FrameworkPortList list =
            device->KFWDevice()->GetValidEndList(source->Device(), source->PortID(), mediaType, mediaSubtype);
        return list.Count() > 0 ? device->KFWDevice()->AnyPort(list.Item(0).PortNumber) : nullptr;
    }
    // Same member port lookup as for the start. The media asked for here is not recorded, so
    // SelectedMedia keeps that of the last DisplayStart.
    if (auto *aggie = dynamic_cast<cSurrogateAggie *>(&surrogate); aggie && aggie->KFWDevice()) {
        const kvf::FrameworkPortList list =
            aggie->KFWDevice()->GetValidEndList(source->Device(), source->PortID(), mediaType, mediaSubtype);
        return list.Count() > 0 ? aggie->KFWDevice()->Ports(list.Item(0).MemberPortNumber) : nullptr;
    }
    return nullptr;
}

void FakeDialogs::UnloadConnOptions() {
    calls.append(QStringLiteral("UnloadConnOptions"));
}

void FakeDialogs::AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &) {
    calls.append(QStringLiteral("AggDevice: ") +
                 (showUncombine ? QStringLiteral("True") : QStringLiteral("False")));
    // An empty std::function throws when called, hence the test. The callback runs after the line
    // is logged, so calls it makes itself are listed after this one.
    if (duringAggDevice)
        duringAggDevice();
}

AggOptsAnswer FakeDialogs::AggOpts(const QList<cScreenObject *> &selected) {
    calls.append(QStringLiteral("AggOpts: %1 selected").arg(selected.size()));
    // An empty selection raises a DAO error instead of answering. The line "AggOpts: 0 selected"
    // is already in calls, so a test can still see that the dialog was asked for.
    if (selected.isEmpty())
        vb::raise(dao::jetInvalidArgument, QStringLiteral("No devices are selected."));
    return aggOpts;
}

int FakeDialogs::HowMany(controls::Control &control) {
    // Logs the control's key, so a test can tell which item the count was asked for.
    calls.append(QStringLiteral("HowMany: ") + control.Key());
    return howMany;
}

CollapseAnswer FakeDialogs::Collapse(const QString &caption) {
    calls.append(QStringLiteral("Collapse: ") + caption);
    return collapse;
}

QImage FakeDialogs::CollapseIcon(int index) const {
    QImage icon(32, 32, QImage::Format_RGB32);
    // Each index turns the hue by 30 degrees, so 0 to 11 give different colours: 5 gives 150, and
    // 12 comes back to 0. Tests can tell icons apart by colour.
    icon.fill(QColor::fromHsv((index * 30) % 360, 200, 200));
    return icon;
}

MultiSelectAnswer FakeDialogs::MultiSelect(const QString &caption, const QList<MultiSelectEntry> &devices) {
    calls.append(QStringLiteral("MultiSelect: %1 devices").arg(devices.size()));
    // The log line holds just the number of devices; the caption and the entries are kept whole
    // for tests that check them, until the next call replaces them.
    multiSelectCaption = caption;
    multiSelectShown = devices;
    return multiSelect;
}

LayoutAnswer FakeDialogs::Layout(cScreenObject &item) {
    calls.append(QStringLiteral("Layout: ") + item.ID);
    return layout;
}

MediaLayoutAnswer FakeDialogs::MediaLayout(cMediaSegment &) {
    calls.append(QStringLiteral("MediaLayout"));
    return mediaLayout;
}

void FakeDialogs::TxtEdit(cScreenObject &item) {
    calls.append(QStringLiteral("TxtEdit: ") + item.ID);
    // The callback gets the same item the editor was opened for, so it can change the item before
    // the caller goes on.
    if (duringTxtEdit)
        duringTxtEdit(item);
}

void FakeDialogs::ChooseSize() {
    calls.append(QStringLiteral("ChooseSize"));
}

void FakeDialogs::UnloadErrorDisplay() {
    // From here booValidationLoaded answers false, as after a real unload.
    validationLoaded = false;
    calls.append(QStringLiteral("UnloadErrorDisplay"));
}

} // namespace kvdesign::fakes
