// cMetaMedia.h - a logical media: one framework media of a design and the media segments
// that draw it, one per sheet window it passes through. It keeps the media's length up
// to date from the drawing and the window's scale, restyles its segments from the media
// palette and passes highlight and colour to them.
#pragma once

#include "design/model/SheetParts.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QString>
#include <memory>

namespace controls {
class Control;
class ControlRef;
}

namespace kvdesign {

class ModelContext;
class cMediaSegment;

class cMetaMedia : public DesignMedia {
public:
    explicit cMetaMedia(ModelContext &context) : m_context(context) {}
    ~cMetaMedia() override;

    // The segment on the common parent of the ends is kept under "1"; one that ends at an
    // offpage connector under its own ID.
    vb::Collection<std::shared_ptr<cMediaSegment>> ChildMedias;
    QString ID; // the framework media's ID, its key in the design's MetaMedias

    kvf::MediaPtr kfwMedia() const override { return m_media; }
    void setKfwMedia(const kvf::MediaPtr &media) { m_media = media; }

    // The length, then every segment's style and colour from the media palette, and its
    // labels.
    void Refresh();
    void setColor(vb::Long color); // to every highlighted segment
    bool Highlight() const { return m_highlight; }
    void Highlight(bool on) override;
    // Stores the drawn length on the framework media when it follows the scale; the
    // drawn length in twips (0 when nothing was measured).
    vb::Single CalculateLength();

    SheetSegment *FirstSegment() const override;
    void Clear() override;

private:
    static vb::Single ControlDistance(const controls::ControlRef &ctl1, const controls::ControlRef &ctl2,
                                      bool usePtToPt);

    ModelContext &m_context;
    kvf::MediaPtr m_media;
    bool m_highlight = false;
};

// A length in scale units (0 meters, 1 feet, 2 kilometers, 3 miles) as the framework
// media keeps lengths: in metres (units 1) or feet (units 0).
struct FrameworkLength {
    double length = 0;
    int units = 0;
};
FrameworkLength frameworkLength(double length, int scaleUnits);

} // namespace kvdesign
