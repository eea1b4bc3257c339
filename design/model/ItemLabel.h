// ItemLabel.h - labels as their owners see them: a label (cLabel), what owns labels (a
// sheet item or a media segment), the media segment as its labels see it, and the label
// services that make and refresh them. The label classes fill these interfaces.
#pragma once

#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QString>
#include <memory>

namespace controls {
class Control;
class Label;
} // namespace controls
namespace kvf {
class FrameworkMedia;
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
    // The label serial string of this one label.
    virtual QString SerialString() const = 0;
    virtual void setSerialString(const QString &text) = 0;
    // Places the label beside its item after the item moved.
    virtual void MoveIntoPosition() = 0;
    virtual void setZoomFactor(float zoom) = 0;
};

// What owns labels: a sheet item or a media segment. The label list (SerialString) is
// the serial strings of Labels in order, each followed by "~".
class LabelOwner {
public:
    virtual ~LabelOwner();
    vb::Collection<std::shared_ptr<ItemLabel>> Labels; // by each label's ID
    // Read by the owner's labels: while set, a label may take a new font size.
    bool FontSizeChangeEnabled = false;

    virtual QString SerialString() const = 0;
    // Keeps the list and stores it on the owner's framework object.
    virtual void setSerialString(const QString &text) = 0;
    // A new label from one serial string (nothing for an empty text).
    virtual void AddLabelFromSerialString(const QString &text) = 0;
    // Removes the label and unloads its control.
    virtual void RemoveLabel(const ItemLabel &label) = 0;

protected:
    // AddLabelFromSerialString with a new label: it reads text with font size changes
    // allowed and joins Labels. A text that breaks off still leaves a shown label, so the
    // label is kept (and can be removed like the others) before the error goes on.
    void addLabelReading(const std::shared_ptr<ItemLabel> &label, const QString &text);
};

// A media segment as its labels see it: the point they gather around, its zoom, the
// framework media whose fields they show, and the form that makes their controls.
class LabelledSegment : public LabelOwner {
public:
    // The middle of the segment's first line, in twips of the drawing area.
    virtual vb::Single MediaHandleX() const = 0;
    virtual vb::Single MediaHandleY() const = 0;
    virtual vb::Single zoomFactor() const = 0;
    // The framework media of the segment's logical media; nullptr when it has none.
    virtual std::shared_ptr<kvf::FrameworkMedia> labelMedia() const = 0;
    // A new visible Label control on the drawing form the segment is drawn on.
    virtual controls::Label *NewLabelControl() = 0;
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
    // Gives a media segment the labels of a label serial string.
    virtual void SerializeLabels(LabelledSegment &segment, const QString &labelString) = 0;
};

} // namespace kvdesign
