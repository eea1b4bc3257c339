// SheetParts.h - what a sheet window holds besides its items, as the window, its drawing
// form and its design reach it: the media segments drawn on the window and the logical
// media they belong to, and the freeform shapes. The media and shape classes fill these.
#pragma once

#include "design/model/ItemParent.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"

namespace kvdesign {

class DesignMedia;

// A media segment on one sheet window (cMediaSegment), keyed by ID in the window's Medias.
class SheetSegment : public ConnectedSegment {
public:
    virtual QString ID() const = 0;
    // Redraws the segment for the window's new zoom.
    virtual void setZoomFactor(vb::Single zoom) = 0;
    // The box of the segment with its labels, in twips of the drawing area.
    virtual vb::Single LowExtentX() const = 0;
    virtual vb::Single LowExtentY() const = 0;
    virtual vb::Single HighExtentX() const = 0;
    virtual vb::Single HighExtentY() const = 0;
    // The logical media the segment draws; nullptr when it has none.
    virtual DesignMedia *MetaMedia() const = 0;
    // Unloads its controls (MedUnload).
    virtual void MedUnload() = 0;
    // Lets go of its form and its media, so that neither is kept alive by it.
    virtual void releaseParents() = 0;
};

// A logical media of a design (cMetaMedia): one framework media and its segments,
// keyed by the text of the framework media's ID in the design's MetaMedias.
class DesignMedia {
public:
    virtual ~DesignMedia();
    virtual kvf::MediaPtr kfwMedia() const = 0;
    // Its first segment (ChildMedias("1")); nullptr when it has none.
    virtual SheetSegment *FirstSegment() const = 0;
    virtual void Highlight(bool on) = 0;
    // Lets go of the framework media and unloads and drops every segment.
    virtual void Clear() = 0;
};

// A freeform shape of a sheet window, keyed by ID in its ShapesCollection.
class SheetShape {
public:
    virtual ~SheetShape();
    virtual void setZoomFactor(vb::Single zoom) = 0;
    // Its corners in twips of the drawing area.
    virtual vb::Single X1() const = 0;
    virtual vb::Single Y1() const = 0;
    virtual vb::Single X2() const = 0;
    virtual vb::Single Y2() const = 0;
};

} // namespace kvdesign
