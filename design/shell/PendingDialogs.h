// PendingDialogs.h - the object dialogs the program runs with until they are built:
// every dialog answers as if the user had cancelled it, except the port choices of a
// connection, the label and free text dialogs and the dialogs over the selection, which
// go to theirs once the program has given them.
#pragma once

#include "design/dialogs/ConnectionChoice.h"
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/LabelDialogs.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/frmExtraResources.h"

namespace kvdesign {

class PendingDialogs : public ObjectDialogs {
public:
    ConnectionChoice *connections = nullptr; // frmConnOptions
    LabelDialogs *labels = nullptr;          // frmLayout, frmMediaLayout, frmTxtEdit
    DeviceDialogs *devices = nullptr;        // frmClone, frmCollapse, frmMultiSelect, frmChooseSize,
                                             // frmAggOpts, frmAggList, ErrorDisplay

    std::shared_ptr<kvf::FrameworkPort> DisplayStart(ItemActual &dvc, vb::Integer type, vb::Integer subtype,
                                                     bool neverShow) override {
        return connections ? connections->DisplayStart(dvc, type, subtype, neverShow) : nullptr;
    }
    std::shared_ptr<kvf::FrameworkPort> DisplayEnd(ItemActual &target,
                                                   const std::shared_ptr<kvf::FrameworkPort> &source,
                                                   vb::Integer type, vb::Integer subtype) override {
        return connections ? connections->DisplayEnd(target, source, type, subtype) : nullptr;
    }
    vb::Long SelectedMedia() const override { return connections ? connections->SelectedMedia() : 0; }
    void UnloadConnOptions() override {
        if (connections)
            connections->UnloadConnOptions();
    }
    void AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) override {
        if (devices)
            devices->AggDevice(showUncombine, aggregate);
    }
    AggOptsAnswer AggOpts(const QList<cScreenObject *> &selected) override {
        return devices ? devices->AggOpts(selected) : AggOptsAnswer{};
    }
    int HowMany(controls::Control &control) override { return devices ? devices->HowMany(control) : 0; }
    CollapseAnswer Collapse(const QString &caption) override {
        return devices ? devices->Collapse(caption) : CollapseAnswer{};
    }
    QImage CollapseIcon(int index) const override { return frmExtraResources::imgIcon(index); }
    MultiSelectAnswer MultiSelect(const QString &caption, const QList<MultiSelectEntry> &entries) override {
        return devices ? devices->MultiSelect(caption, entries) : MultiSelectAnswer{};
    }
    LayoutAnswer Layout(cScreenObject &item) override {
        return labels ? labels->Layout(item) : LayoutAnswer{};
    }
    MediaLayoutAnswer MediaLayout(cMediaSegment &segment) override {
        return labels ? labels->MediaLayout(segment) : MediaLayoutAnswer{};
    }
    void TxtEdit(cScreenObject &item) override {
        if (labels)
            labels->TxtEdit(item);
    }
    void ChooseSize() override {
        if (devices)
            devices->ChooseSize();
    }
    bool booValidationLoaded() const override { return devices && devices->booValidationLoaded(); }
    void UnloadErrorDisplay() override {
        if (devices)
            devices->UnloadErrorDisplay();
    }
};

} // namespace kvdesign
