// SheetMedia.cpp - what the media segments of a sheet window ask of it: its items by
// control, its segments, the drawing form's factories, the scale and length options and
// the floor plan's routes; and the offpage records that lead from it to other windows.
#include "design/model/ItemLabel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

vb::Single cSheetWindow::workAreaWidth() const {
    return m_form ? m_form->ViewWidth() : 0;
}

// The key lookup alone is not trusted: the found item must also report this very control as its
// own, otherwise the answer is nullptr. The pointer stays valid only while ScreenObjects holds the
// item.
cScreenObject *cSheetWindow::itemOfControl(const controls::Control *control) const {
    if (!control)
        return nullptr;
    const std::shared_ptr<cScreenObject> item =
        ScreenObjects.Find(KVXMDPub::ControlKey(control)).value_or(nullptr);
    return item && item->Control() == control ? item.get() : nullptr;
}

// Builds a fresh list of bare pointers on each call and skips entries of Medias that are not a
// cMediaSegment. The list does not keep the segments alive, so a caller must not use it past the
// removal of one.
QList<cMediaSegment *> cSheetWindow::mediaSegments() const {
    QList<cMediaSegment *> segments;
    segments.reserve(Medias.Count());
    for (const std::shared_ptr<SheetSegment> &segment : Medias)
        if (auto *media = dynamic_cast<cMediaSegment *>(segment.get()))
            segments.append(media);
    return segments;
}

MediaControlFactory &cSheetWindow::mediaControls() {
    return form();
}

MediaLengthOptions cSheetWindow::lengthOptions() const {
    MediaLengthOptions options;
    options.booScaleLoaded = m_scaleLoaded;
    options.UseLineSegmentsforMediaLength = UseLineSegmentsforMediaLength;
    options.UsePtToPtforMediaLength = UsePtToPtforMediaLength;
    options.FudgePercentforMediaLength = FudgePercentforMediaLength;
    options.SheetScale = SheetScale();
    options.intScaleUnits = intScaleUnits;
    return options;
}

WiringRoutes *cSheetWindow::wiringRoutes() const {
    return m_form ? m_form->wiringRoutes : nullptr;
}

void cSheetWindow::reorderShapes() {
    // The quick order: only the shapes go back behind the segment just sent to the back.
    if (ShapesCollection.Count() > 0)
        Reorder(true);
}

// --- the scale ---

vb::Single cSheetWindow::SheetScale() const {
    if (!m_scaleLoaded || !m_form)
        return 0;
    double units = 0;
    // Val reads the number that leads the caption, so "10 feet" gives 10.
    try {
        units = vb::Val(m_form->lblScale->Caption());
    } catch (const vb::VbError &) {
        return 0; // a caption beyond any number is no scale
    }
    // Written as a negation so that not-a-number is refused along with zero and negative values,
    // before the division below.
    if (!(units > 0))
        return 0;
    // Width of the scale box for one unit: a box 1440 wide under "10 feet" gives 144 for each
    // foot.
    const double scale = m_form->scaleBox->Width() / units;
    // The limit lies just under the largest Single, so the conversion cannot go out of range.
    return std::isfinite(scale) && scale <= 3.4e38 ? vb::Single(scale) : 0;
}

// The flag is set first because NotifyScale reads it to choose between writing the scale and
// clearing the stored one. Turning the scale off also resets the lengths that were taken from it.
void cSheetWindow::setBooScaleLoaded(bool loaded) {
    m_scaleLoaded = loaded;
    NotifyScale();
    if (loaded)
        return;
    for (cMediaSegment *segment : mediaSegments()) {
        cMetaMedia *media = segment->Parent;
        const kvf::MediaPtr framework = media ? media->kfwMedia() : nullptr;
        // A media can have several segments in the list; only its first one passes, so its length
        // is reset and its labels are refreshed once.
        if (!framework || media->FirstSegment() != segment || !framework->UseScaleForLength())
            continue;
        framework->SetMediaLength(0, 0);
        if (m_context.model.labels)
            m_context.model.labels->RefreshLabels(*segment);
    }
}

// --- offpage records ---

kvf::ForeignObjectPtr cSheetWindow::find_oldOffpage(const cSheetWindow &shtFrom,
                                                    const cSheetWindow &shtTo) const {
    // A design without an offpage table simply has no record to find, while find_kfwOffpage raises
    // an error in the same case because it has to deliver one.
    return m_design && m_design->KFWOffies ? m_design->offpageRecords().find(shtFrom.ID(), shtTo.ID())
                                           : nullptr;
}

kvf::ForeignObjectPtr cSheetWindow::find_kfwOffpage(const cSheetWindow &shtFrom,
                                                    const cSheetWindow &shtTo) const {
    if (!m_design || !m_design->KFWOffies)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no offpage table."));
    return m_design->offpageRecords().create(shtFrom.ID(), shtTo.ID());
}

} // namespace kvdesign
