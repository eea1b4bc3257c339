// cFreePic.cpp - a free picture keeps its place, size and picture index on a record of
// the design sheet's FreePictures table.
#include "design/model/cFreePic.h"

#include "design/model/ItemParent.h"
#include "design/model/PicturePixels.h"
#include "design/model/ScreenFields.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "platform/controls/Image.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Ties the item to its Image control, with the control's index as text for the ID and the owner's
// key as the tag. No record exists yet: setKFWDevice hands one over or the first Save creates it.
// A new picture also needs booInitComplete set before Save writes.
cFreePic::cFreePic(controls::Image &image, controls::Control &owner) : m_image(&image) {
    ID = QString::number(image.Index());
    image.setTag(owner.Key());
}

// The four place and size reads go straight to the control, so they give zoomed values. The
// pointer clears itself when the form destroys the control, and from then on they return 0.
double cFreePic::Left() const {
    return m_image ? m_image->Left() : 0;
}

double cFreePic::Top() const {
    return m_image ? m_image->Top() : 0;
}

double cFreePic::Height() const {
    return m_image ? m_image->Height() : 0;
}

double cFreePic::Width() const {
    return m_image ? m_image->Width() : 0;
}

controls::Control *cFreePic::Control() const {
    return m_image;
}

// Needs a finished item, a living control and a screen object; without one of them it returns and
// leaves the record as it was.
void cFreePic::Save() {
    if (!booInitComplete || !m_image || !objScreenObject)
        return;
    ItemParent *window = objScreenObject->Parent();
    // Only the first save needs the window's design sheet, to create the row. Later saves reuse
    // the record and work even when the window is gone.
    if (!m_record) {
        PictureCache *design = window ? window->DesignSheet() : nullptr;
        kvf::FrameworkDesignSheet *sheet = design ? design->KVDesignSheet() : nullptr;
        if (!sheet)
            vb::raise(vb::Err::ObjectNotSet,
                      QStringLiteral("The free picture's window has no design sheet."));
        m_record = sheet->ForeignTable(QStringLiteral("FreePictures"), QString(), QStringLiteral("FreePicID"))
                       .Create();
    }
    // An item without a picture, or whose picture has no index in the sheet's table, leaves the
    // stored index alone.
    if (const std::shared_ptr<cItemPicture> picture = objScreenObject->ItemPicture();
        picture && picture->DMIndex.isValid())
        screenfields::writeText(*m_record, screenfields::kDisplayIcon,
                                QString::number(vb::CLng(picture->DMIndex)));
    screenfields::writeGeometry(*m_record, m_image->geometry(), objScreenObject->zoomFactor(),
                                window ? window->ID() : QString());
}

// Picture first, then place, then visibility, so the item appears only once it is complete.
// Without a design sheet the picture step is left out, but the item is still placed and shown.
void cFreePic::Restore() {
    if (!m_record || !objScreenObject)
        return;
    const kvf::FrameworkRecord &r = *m_record;
    const vb::Long index = screenfields::readLong(r, screenfields::kDisplayIcon);
    PictureCache *cache = objScreenObject->Parent() ? objScreenObject->Parent()->DesignSheet() : nullptr;
    if (cache) {
        // The stored size tells the cache how many pixels the item needs, so that it need not keep
        // the whole picture.
        const QSizeF size(screenfields::readSingle(r, screenfields::kWidth),
                          screenfields::readSingle(r, screenfields::kHeight));
        objScreenObject->setItemPicture(cache->StoredPicture(index, SheetItemPixels(size)));
    }
    objScreenObject->Move({screenfields::readSingle(r, screenfields::kLeft),
                           screenfields::readSingle(r, screenfields::kTop),
                           screenfields::readSingle(r, screenfields::kWidth),
                           screenfields::readSingle(r, screenfields::kHeight)});
    objScreenObject->setVisible(true);
    // Set last: a Save reached during the steps above, or after one of them raised an error,
    // writes nothing.
    booInitComplete = true;
}

} // namespace kvdesign
