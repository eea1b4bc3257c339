// cMetaMedia.cpp - the length, style and highlight of a logical media.
#include "design/model/cMetaMedia.h"

#include "design/model/ItemLabel.h"
#include "design/model/MediaWindow.h"
#include "design/model/ModelContext.h"
#include "design/model/ScreenFields.h"
#include "design/model/ShellServices.h"
#include "design/model/cMediaPalette.h"
#include "design/model/cMediaSegment.h"
#include "foundation/Log.h"
#include "foundation/WindowPlacement.h"
#include "platform/controls/Control.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

namespace {
// These codes run the other way from the scale units, where 0 is metres and 1 is feet, so a scale
// unit passed on unconverted would swap the two.
constexpr int kFeet = 0, kMetres = 1; // the framework's length units
} // namespace

FrameworkLength frameworkLength(double length, int scaleUnits) {
    switch (scaleUnits) {
    case 1:
        return {length, kFeet};
    case 2:
        return {length * 1000, kMetres};
    case 3:
        return {length * 5280, kFeet};
    default:
        // Scale units 0 are metres and pass silently; any other unlisted value is logged, and its
        // number is kept unchanged as metres.
        if (scaleUnits != 0)
            kv::LogMessage(QStringLiteral("unknown scale units %1 taken as meters").arg(scaleUnits));
        return {length, kMetres};
    }
}

cMetaMedia::~cMetaMedia() = default;

// Null when the media has no segment under "1", as when it is drawn only by stubs kept under their
// own IDs. The collection keeps ownership of the segment returned.
SheetSegment *cMetaMedia::FirstSegment() const {
    return ChildMedias.Find(QStringLiteral("1")).value_or(nullptr).get();
}

// The length is worked out first, so labels are refreshed after any new length has been stored.
void cMetaMedia::Refresh() {
    CalculateLength();
    const int type = m_media ? m_media->MediaTypeIndex() : -1;
    cMediaPalette &palette = m_context.MediaPalette;
    for (const std::shared_ptr<cMediaSegment> &segment : ChildMedias) {
        // Without a media the type is -1 and fails this test, as does an index past the palette's
        // end; the segments then keep their present style and colour but still get their labels
        // refreshed.
        if (type >= 0 && type < palette.MediaCount()) {
            segment->setLineStyle(palette.intLineStyle(vb::Integer(type)));
            segment->setLineColor(palette.lngLineColor(vb::Integer(type)));
        }
        if (m_context.labels)
            m_context.labels->RefreshLabels(*segment);
    }
}

void cMetaMedia::setColor(vb::Long color) {
    for (const std::shared_ptr<cMediaSegment> &segment : ChildMedias)
        if (segment->Highlight())
            segment->setColor(color);
}

// The flag is kept here as well as on the segments because CalculateLength reads it to decide
// whether to update the immediate display.
void cMetaMedia::Highlight(bool on) {
    m_highlight = on;
    for (const std::shared_ptr<cMediaSegment> &segment : ChildMedias)
        segment->setHighlight(on);
}

// Measures between the adjusted centres of the two controls. With centres 300 apart across and 400
// down, point to point gives 500, otherwise the two legs add up to 700.
vb::Single cMetaMedia::ControlDistance(const controls::ControlRef &ctl1, const controls::ControlRef &ctl2,
                                       bool usePtToPt) {
    const QRectF a = ctl1.geometry(), b = ctl2.geometry();
    const double dx = kv::AdjustedCenterX(b.left(), b.width()) - kv::AdjustedCenterX(a.left(), a.width());
    const double dy = kv::AdjustedCenterY(b.top(), b.height()) - kv::AdjustedCenterY(a.top(), a.height());
    return vb::Single(usePtToPt ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx) + std::fabs(dy));
}

vb::Single cMetaMedia::CalculateLength() {
    const std::shared_ptr<cMediaSegment> segment = ChildMedias.Find(QStringLiteral("1")).value_or(nullptr);
    MediaWindow *window = segment ? segment->SheetWindow() : nullptr;
    if (!segment || !window || !m_media)
        return 0; // drawn only as stubs to offpage connectors: the stored length stays
    try {
        if (!m_media->UseScaleForLength()) {
            kv::LogTrace(QStringLiteral("let the media figure out its own scale..."));
            return 0;
        }
        const MediaLengthOptions options = window->lengthOptions();
        // Writes only when the length or its units differ, so a recalculation with the same result
        // leaves the media untouched.
        const auto store = [this](double length, int units) {
            if (m_media->MediaLength() != length || m_media->MediaUnits() != units)
                m_media->SetMediaLength(length, units);
        };
        // Unlike the exits above, a window without a loaded scale overwrites the stored length
        // with 0.
        if (!options.booScaleLoaded) {
            store(0, 0);
            return 0;
        }
        double drawn = 0;
        // This way only the segment's two ends count and its bends are ignored; the other branch
        // adds up the line segments, skipping one that lacks an end.
        if (!options.UseLineSegmentsforMediaLength) {
            controls::Control *a = segment->Terminus1();
            controls::Control *b = segment->Terminus2();
            if (a && b)
                drawn = ControlDistance(a, b, options.UsePtToPtforMediaLength);
        } else {
            for (const std::shared_ptr<cLineSegment> &seg : segment->LineSegs) {
                const controls::ControlRef a = seg->Terminus1();
                const controls::ControlRef b = seg->Terminus2();
                if (a && b)
                    drawn += ControlDistance(a, b, options.UsePtToPtforMediaLength);
            }
        }
        // The allowance is a percentage of the drawn length: 2000 twips with 10 percent become
        // 2200.
        drawn += drawn * options.FudgePercentforMediaLength / 100;
        // SheetScale is in twips per scale unit, so 2200 twips at a scale of 100 are 22 units.
        // With a scale that is zero, negative or not finite, the stored length stays, but the
        // steps below still run and the drawn length is returned.
        if (options.SheetScale > 0 && std::isfinite(options.SheetScale)) {
            const FrameworkLength length = frameworkLength(drawn / options.SheetScale, options.intScaleUnits);
            store(length.length, length.units);
        } else {
            kv::LogMessage(QStringLiteral("unable to set length... scale is incorrect"));
        }
        if (m_highlight)
            m_context.shell.fill_in_immediate_display(segment.get());
        if (const kvf::ForeignObjectPtr child = segment->KFWChildMedia())
            screenfields::writeText(*m_media, screenfields::kCollectionKey,
                                    child->GetProperty(QLatin1String(screenfields::kCollectionKey)));
        return vb::Single(drawn);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("cMetaMedia.CalculateLength -- %1: %2").arg(e.number()).arg(e.description()));
        return 0;
    }
}

// The media is dropped first, so a CalculateLength from here on returns 0 without storing
// anything. Each segment lets go of its active line segment and bend before it is unloaded, and
// the collection is emptied only after the loop over it.
void cMetaMedia::Clear() {
    m_media.reset();
    for (const std::shared_ptr<cMediaSegment> &segment : ChildMedias) {
        segment->ActiveSegment.reset();
        segment->ActiveJunction.reset();
        segment->MedUnload();
    }
    ChildMedias.Clear();
}

} // namespace kvdesign
