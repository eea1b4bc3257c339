// ScreenRecordSurrogate.h - what the kind-specific objects over a framework record share:
// reading the item's stored screen layer back (its label list, its place and size).
#pragma once

#include "design/model/ItemActual.h"

namespace kvdesign {

class ScreenRecordSurrogate : public ItemActual {
public:
    QString RestoreSerialString() const override;
    vb::Single RestoreLeft() const override;
    vb::Single RestoreTop() const override;
    vb::Single RestoreWidth() const override;
    vb::Single RestoreHeight() const override;

protected:
    // The record the screen layer lives on; error 91 while none is attached.
    virtual kvf::FrameworkRecord &screenRecord() const = 0;
};

} // namespace kvdesign
