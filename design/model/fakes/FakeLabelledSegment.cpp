// FakeLabelledSegment.cpp - the media segment of the label tests.
#include "design/model/fakes/FakeLabelledSegment.h"

#include "design/model/ItemParent.h"
#include "design/model/cPropertyName.h"
#include "platform/controls/ControlArray.h"

namespace kvdesign::fakes {

// Stands in for a media segment that owns labels, taking new labels from the name catalogue and
// label controls from the window.
FakeLabelledSegment::~FakeLabelledSegment() = default;

controls::Label *FakeLabelledSegment::NewLabelControl() {
    return m_window->NewLabelControl();
}

void FakeLabelledSegment::AddLabelFromSerialString(const QString &text) {
    if (text.isEmpty())
        return;
    addLabelReading(m_names.NewLabel(*this), text);
}

void FakeLabelledSegment::RemoveLabel(const ItemLabel &label) {
    // This shared copy keeps the label alive past Remove, so its control can still be reached and
    // unloaded.
    const std::optional<std::shared_ptr<ItemLabel>> held = Labels.Find(label.ID());
    Labels.Remove(label.ID());
    if (held)
        controls::UnloadControl((*held)->Control());
}

} // namespace kvdesign::fakes
