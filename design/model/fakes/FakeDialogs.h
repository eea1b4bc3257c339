// FakeDialogs.h - object dialogs for tests: each call is remembered as one line and
// answered with what the test set beforehand (a cancelled dialog by default).
#pragma once

#include "design/model/ObjectDialogs.h"

#include <QStringList>
#include <functional>

namespace kvdesign::fakes {

class FakeDialogs : public ObjectDialogs {
public:
    QStringList calls;
    // Answers.
    std::shared_ptr<kvf::FrameworkPort> startPort, endPort;
    // With acceptFirst, the port choices answer as the dialog does with "Accept
    // Defaults" on: the first port the framework lists (nothing when it lists none);
    // startPort and endPort are then not used.
    bool acceptFirst = false;
    vb::Long selectedMedia = 0;
    AggOptsAnswer aggOpts;
    int howMany = 0;
    CollapseAnswer collapse;
    MultiSelectAnswer multiSelect;
    LayoutAnswer layout;
    MediaLayoutAnswer mediaLayout;
    bool validationLoaded = false;
    // Run inside AggDevice, to stand for what the user does in the dialog (or to raise).
    std::function<void()> duringAggDevice;
    // Run inside TxtEdit with its item, to stand for what the user types in the editor.
    std::function<void(cScreenObject &)> duringTxtEdit;

    std::shared_ptr<kvf::FrameworkPort> DisplayStart(ItemActual &surrogate, vb::Integer mediaType,
                                                     vb::Integer mediaSubtype, bool neverShow) override;
    std::shared_ptr<kvf::FrameworkPort> DisplayEnd(ItemActual &surrogate,
                                                   const std::shared_ptr<kvf::FrameworkPort> &startPort,
                                                   vb::Integer mediaType, vb::Integer mediaSubtype) override;
    // With acceptFirst, the media the last start was asked for.
    vb::Long SelectedMedia() const override { return acceptFirst ? m_askedMedia : selectedMedia; }
    void UnloadConnOptions() override;
    void AggDevice(bool showUncombine, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) override;
    AggOptsAnswer AggOpts(const QList<cScreenObject *> &selected) override;
    int HowMany(controls::Control &control) override;
    CollapseAnswer Collapse(const QString &caption) override;
    QImage CollapseIcon(int index) const override;
    MultiSelectAnswer MultiSelect(const QString &caption, const QList<MultiSelectEntry> &devices) override;
    // What the conversion dialog was shown last.
    QString multiSelectCaption;
    QList<MultiSelectEntry> multiSelectShown;
    LayoutAnswer Layout(cScreenObject &item) override;
    MediaLayoutAnswer MediaLayout(cMediaSegment &segment) override;
    void TxtEdit(cScreenObject &item) override;
    void ChooseSize() override;
    bool booValidationLoaded() const override { return validationLoaded; }
    void UnloadErrorDisplay() override;

private:
    vb::Long m_askedMedia = 0;
};

} // namespace kvdesign::fakes
