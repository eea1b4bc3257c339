// MediaSegments.cpp - a media drawn across the windows of a design: one segment on the
// common parent of its ends, and a stub to an offpage connector on every window below it
// that holds an end.
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Deeper than any design is nested: windows whose parents run in a circle stop here.
constexpr int kMaxWindowDepth = 64;

cSheetWindow *windowOfItem(const cScreenObject &item) {
    return dynamic_cast<cSheetWindow *>(item.Parent());
}

// The collection item that shows window on its parent window.
cScreenObject &iconOfWindow(const cSheetWindow *window) {
    if (!window || !window->AssociatedScreenObject)
        vb::raise(vb::Err::ObjectNotSet,
                  QStringLiteral("A window below the top sheet has no collection item."));
    return *window->AssociatedScreenObject;
}

cSheetWindow &commonParentOf(cScreenObject &a, cScreenObject &b) {
    cSheetWindow *common = ExtendedMedia::shtCommonParent(a, b);
    if (!common)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("Two items of a media have no common window."));
    return *common;
}

cScreenObject &offpageTowards(cSheetWindow &from, cScreenObject &realEnd) {
    cSheetWindow *to = windowOfItem(realEnd);
    if (!to)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The end of a media lies on no window."));
    return *ExtendedMedia::FindOrCreateOffpage(from, *to);
}

} // namespace

cMediaSegment *cSheetWindow::CreateMediaSegment(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                                cMetaMedia &ParentMedia, cScreenObject &realSob1,
                                                cScreenObject &realSob2) {
    return createMediaSegmentAt(screenObj1, screenObj2, ParentMedia, realSob1, realSob2, 0);
}

cMediaSegment *cSheetWindow::createMediaSegmentAt(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                                  cMetaMedia &ParentMedia, cScreenObject &realSob1,
                                                  cScreenObject &realSob2, int depth) {
    if (depth > kMaxWindowDepth)
        vb::raise(vb::Err::InvalidCall, QStringLiteral("The windows of a media are nested beyond reason."));
    cSheetWindow *w1 = windowOfItem(screenObj1), *w2 = windowOfItem(screenObj2);
    const bool oneHere = w1 == this, twoHere = w2 == this;
    if (oneHere && twoHere)
        return drawSegmentHere(screenObj1, screenObj2, ParentMedia, realSob2);
    // Every call below passes the item on its own window first and the offpage
    // connector second; the stubs' results are reachable through Medias and ChildMedias.
    if (twoHere)
        return drawFromAwayEnd(screenObj1, screenObj2, ParentMedia, realSob1, realSob2, depth);
    if (oneHere)
        return drawFromAwayEnd(screenObj2, screenObj1, ParentMedia, realSob2, realSob1, depth);
    // Neither lies here: join the two collection items, then a stub in each window.
    cScreenObject &icon1 = iconOfWindow(w1), &icon2 = iconOfWindow(w2);
    cMediaSegment *result =
        commonParentOf(icon1, icon2)
            .createMediaSegmentAt(icon1, icon2, ParentMedia, realSob1, realSob2, depth + 1);
    cScreenObject &p1 = offpageTowards(*w1, realSob2);
    w1->createMediaSegmentAt(screenObj1, p1, ParentMedia, realSob1, realSob2, depth + 1);
    cScreenObject &p2 = offpageTowards(*w2, realSob1);
    w2->createMediaSegmentAt(screenObj2, p2, ParentMedia, realSob2, realSob1, depth + 1);
    return result;
}

cMediaSegment *cSheetWindow::drawFromAwayEnd(cScreenObject &away, cScreenObject &here,
                                             cMetaMedia &ParentMedia, cScreenObject &realAway,
                                             cScreenObject &realHere, int depth) {
    cSheetWindow *awayWindow = windowOfItem(away);
    if (!awayWindow || !awayWindow->ParentWindow()) { // the away end lies on the top sheet
        cMediaSegment *result =
            commonParentOf(away, here)
                .createMediaSegmentAt(away, iconOfWindow(this), ParentMedia, realAway, realHere, depth + 1);
        cScreenObject &p = offpageTowards(*this, realAway);
        createMediaSegmentAt(here, p, ParentMedia, realHere, realAway, depth + 1);
        return result;
    }
    cMediaSegment *result =
        commonParentOf(away, here)
            .createMediaSegmentAt(iconOfWindow(awayWindow), here, ParentMedia, realAway, realHere, depth + 1);
    cScreenObject &p = offpageTowards(*awayWindow, realHere);
    awayWindow->createMediaSegmentAt(away, p, ParentMedia, realAway, realHere, depth + 1);
    return result;
}

cMediaSegment *cSheetWindow::drawSegmentHere(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                             cMetaMedia &ParentMedia, cScreenObject &realSob2) {
    // The second end: a connector is the one on this window towards the other real end.
    cScreenObject *end2 = &screenObj2;
    if (screenObj2.intType() == sotOffpage)
        end2 = &offpageTowards(*this, realSob2);
    const bool toOffpage = screenObj1.intType() == sotOffpage || end2->intType() == sotOffpage;
    // A media has one segment between its ends: refused before anything is drawn.
    if (!toOffpage && ParentMedia.ChildMedias.Contains(QStringLiteral("1")))
        vb::raise(vb::Err::DuplicateKey, QStringLiteral("Media %1 is drawn already.").arg(ParentMedia.ID));

    const kvf::ForeignObjectPtr record = find_kfwChildMedia(*this, ParentMedia, true);
    ModelContext &model = m_context.model;
    auto segment = std::make_shared<cMediaSegment>(model, *this);
    segment->setKFWChildMedia(record);
    segment->setID(QString::number(record->RecordKey()));
    segment->setSerialString(record->GetProperty(QStringLiteral("LabelString")));
    const kvf::MediaPtr media = ParentMedia.kfwMedia();
    const vb::Integer type = media ? vb::Integer(media->MediaTypeIndex()) : 0;
    // A media type the palette does not know keeps the default look; the segment is drawn.
    vb::ResumeNext([&] {
        segment->setLineStyle(model.MediaPalette.intLineStyle(type));
        segment->setLineColor(model.MediaPalette.lngLineColor(type));
    });
    segment->NewLine(screenObj1, *end2);
    Medias.Add(segment, segment->ID());

    const auto finish = [&] {
        segment->Parent = &ParentMedia;
        segment->setNodeString(record->GetProperty(QStringLiteral("FreeNodeString")));
        // The redraw leaves the new segment unhighlighted, stacked on top; labels made after
        // it are stacked with it again.
        segment->Redraw(false);
        if (!segment->SerialString().isEmpty() && model.labels) {
            model.labels->SerializeLabels(*segment, segment->SerialString());
            segment->setHighlight(false);
        }
    };
    if (toOffpage) {
        // A stub: kept under its own ID, and nothing after this stops the drawing.
        vb::ResumeNext([&] { ParentMedia.ChildMedias.Add(segment, segment->ID()); });
        vb::ResumeNext(finish);
    } else {
        ParentMedia.ChildMedias.Add(segment, QStringLiteral("1"));
        finish();
    }
    return segment.get();
}

kvf::ForeignObjectPtr cSheetWindow::find_kfwChildMedia(const cSheetWindow &sheet, const cMetaMedia &meta,
                                                       bool Create) const {
    if (!m_design || !m_design->KFWKiddies) {
        if (Create)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no child-media table."));
        return nullptr;
    }
    ForeignRecordIndex &records = m_design->childMediaRecords();
    if (kvf::ForeignObjectPtr found = records.find(sheet.ID(), meta.ID))
        return found;
    // The new record names its window and media from the start, so that it is found
    // again before the segment is first saved.
    return Create ? records.create(sheet.ID(), meta.ID) : nullptr;
}

cScreenObject *cSheetWindow::local_avatar(cScreenObject &objScrn, cMetaMedia *medMeta) {
    cSheetWindow *its = windowOfItem(objScrn);
    if (!its || its->DesignSheet() != m_design) {
        kv::LogMessage(
            QStringLiteral("SheetWindow(%1).local_avatar is unable to find common ancestry for object.")
                .arg(m_id));
        return nullptr;
    }
    if (its == this) {
        kv::LogTrace(QStringLiteral("local_avatar returns trivial case"));
        return &objScrn;
    }
    if (!its->AssociatedScreenObject)
        return nullptr; // the top sheet, which lies above this window
    cScreenObject *avatar = local_avatar(*its->AssociatedScreenObject, medMeta);
    if (avatar)
        ExtendedMedia::shtCommonParent(objScrn, *avatar); // makes the connectors between the two windows
    return avatar;
}

} // namespace kvdesign
