// PendingDialogs.h - the object dialogs the program runs with until they are built:
// every dialog answers as if the user had cancelled it.
#pragma once

#include "design/model/ObjectDialogs.h"

namespace kvdesign {

class PendingDialogs : public ObjectDialogs {
public:
    std::shared_ptr<kvf::FrameworkPort> DisplayStart(ItemActual &, vb::Integer, vb::Integer, bool) override {
        return nullptr;
    }
    std::shared_ptr<kvf::FrameworkPort> DisplayEnd(ItemActual &, const std::shared_ptr<kvf::FrameworkPort> &,
                                                   vb::Integer, vb::Integer) override {
        return nullptr;
    }
    vb::Long SelectedMedia() const override { return 0; }
    void UnloadConnOptions() override {}
    void AggDevice(bool, const std::shared_ptr<kvf::FrameworkAggregate> &) override {}
    AggOptsAnswer AggOpts(const QList<cScreenObject *> &) override { return {}; }
    int HowMany(controls::Control &) override { return 0; }
    CollapseAnswer Collapse() override { return {}; }
    QImage CollapseIcon(int) const override { return {}; }
    MultiSelectAnswer MultiSelect(const QList<MultiSelectEntry> &) override { return {}; }
    LayoutAnswer Layout(cScreenObject &) override { return {}; }
    MediaLayoutAnswer MediaLayout(cMediaSegment &) override { return {}; }
    void TxtEdit(cScreenObject &) override {}
    void DrawStyles() override {}
    void ChooseSize() override {}
    bool booValidationLoaded() const override { return false; }
    void UnloadErrorDisplay() override {}
};

} // namespace kvdesign
