// LabelOwner.cpp - what every owner of labels does alike.
#include "design/model/ItemLabel.h"

#include <exception>

namespace kvdesign {

void LabelOwner::addLabelReading(const std::shared_ptr<ItemLabel> &label, const QString &text) {
    FontSizeChangeEnabled = true;
    // A failed reading is held back until the flag is off again and the label is in Labels; only
    // then does the caller get the exception.
    std::exception_ptr failure;
    try {
        label->setSerialString(text);
    } catch (...) {
        failure = std::current_exception();
    }
    FontSizeChangeEnabled = false;
    Labels.Add(label, label->ID());
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kvdesign
