// ItemLabel.h - the labels of an item (cLabel) as the item sees them, and the label
// services that make and refresh them. The label classes fill these interfaces.
#pragma once

#include <QString>
#include <memory>

namespace controls {
class Control;
}

namespace kvdesign {

class cMediaSegment;
class cScreenObject;

class ItemLabel {
public:
    virtual ~ItemLabel();
    virtual QString ID() const = 0;
    // The label's Label control.
    virtual controls::Control *Control() const = 0;
    virtual void CloneFrom(const ItemLabel &source) = 0;
    virtual void setSerialString(const QString &text) = 0;
    // Places the label beside its item after the item moved.
    virtual void MoveIntoPosition() = 0;
    virtual void setZoomFactor(float zoom) = 0;
};

class LabelServices {
public:
    virtual ~LabelServices();
    // A new label of item, whose control is placed beside mama (the item's control).
    virtual std::shared_ptr<ItemLabel> NewLabel(cScreenObject &item, controls::Control &mama) = 0;
    // Rebuilds the texts of the item's labels from the item's properties
    // (cPropertyName.RefreshLabels).
    virtual void RefreshLabels(cScreenObject &item) = 0;
    // Gives the item the labels of a label serial string (cPropertyName.SerializeLabels).
    virtual void SerializeLabels(cScreenObject &item, const QString &labelString) = 0;
    // A new label bound to a media segment, placed by its handle.
    virtual std::shared_ptr<ItemLabel> NewMediaLabel(cMediaSegment &segment) = 0;
    // Rebuilds the texts of the segment's labels from its media's properties.
    virtual void RefreshLabels(cMediaSegment &segment) = 0;
};

} // namespace kvdesign
