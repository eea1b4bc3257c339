// FakeDialogs.cpp - the object dialogs of the tests.
#include "design/model/fakes/FakeDialogs.h"

#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "platform/controls/Control.h"
#include "platform/dao/DaoError.h"
#include "platform/vb/VbError.h"

namespace kvdesign::fakes {

std::shared_ptr<kvf::FrameworkPort> FakeDialogs::DisplayStart(ItemActual &surrogate, vb::Integer mediaType,
                                                              vb::Integer mediaSubtype, bool neverShow) {
    calls.append(QStringLiteral("DisplayStart: %1, %2, %3, %4")
                     .arg(surrogate.ID)
                     .arg(mediaType)
                     .arg(mediaSubtype)
                     .arg(neverShow ? QStringLiteral("True") : QStringLiteral("False")));
    return startPort;
}

std::shared_ptr<kvf::FrameworkPort> FakeDialogs::DisplayEnd(ItemActual &surrogate,
                                                            const std::shared_ptr<kvf::FrameworkPort> &,
                                                            vb::Integer mediaType, vb::Integer mediaSubtype) {
    calls.append(QStringLiteral("DisplayEnd: %1, %2, %3").arg(surrogate.ID).arg(mediaType).arg(mediaSubtype));
    return endPort;
}

void FakeDialogs::UnloadConnOptions() {
    calls.append(QStringLiteral("UnloadConnOptions"));
}

void FakeDialogs::AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &) {
    calls.append(QStringLiteral("AggDevice: ") +
                 (showUncombine ? QStringLiteral("True") : QStringLiteral("False")));
    if (duringAggDevice)
        duringAggDevice();
}

AggOptsAnswer FakeDialogs::AggOpts(const QList<cScreenObject *> &selected) {
    calls.append(QStringLiteral("AggOpts: %1 selected").arg(selected.size()));
    if (selected.isEmpty())
        vb::raise(dao::jetInvalidArgument, QStringLiteral("No devices are selected."));
    return aggOpts;
}

int FakeDialogs::HowMany(controls::Control &control) {
    calls.append(QStringLiteral("HowMany: ") + control.Key());
    return howMany;
}

CollapseAnswer FakeDialogs::Collapse() {
    calls.append(QStringLiteral("Collapse"));
    return collapse;
}

QImage FakeDialogs::CollapseIcon(int index) const {
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(QColor::fromHsv((index * 30) % 360, 200, 200));
    return icon;
}

MultiSelectAnswer FakeDialogs::MultiSelect(const QList<MultiSelectEntry> &devices) {
    calls.append(QStringLiteral("MultiSelect: %1 devices").arg(devices.size()));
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
}

void FakeDialogs::DrawStyles() {
    calls.append(QStringLiteral("DrawStyles"));
}

void FakeDialogs::ChooseSize() {
    calls.append(QStringLiteral("ChooseSize"));
}

void FakeDialogs::UnloadErrorDisplay() {
    validationLoaded = false;
    calls.append(QStringLiteral("UnloadErrorDisplay"));
}

} // namespace kvdesign::fakes
