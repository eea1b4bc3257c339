// PictureCache.cpp - what a picture cache does of itself: pictures handed on, read from the
// sheet's table, or from a database, each found once and stored as its own bytes.
#include "design/model/ItemParent.h"
#include "design/model/cItemPicture.h"
#include "design/model/frmExtraResources.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/pictures/PictureError.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

std::shared_ptr<cItemPicture> PictureCache::TakePicture(const pictures::ShownPicture &picture) {
    const pictures::ShownPicture shown =
        picture.isNull() ? pictures::ShownPicture(frmExtraResources::defaultDevicePicture()) : picture;
    PictureKey key;
    key.GDIRef = shown.cacheKey();
    if (std::shared_ptr<cItemPicture> held = FindPicture(key))
        return held;
    std::shared_ptr<cItemPicture> added = AddPicture(shown, {});
    if (shown.isStandIn())
        DrawLater(added);
    return added;
}

std::shared_ptr<cItemPicture> PictureCache::StoredPicture(int index, const QSize &box) {
    PictureKey key;
    key.DMIndex = index;
    if (std::shared_ptr<cItemPicture> held = FindPicture(key))
        return held;
    kvf::FrameworkDesignSheet *sheet = KVDesignSheet();
    if (!sheet)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The pictures have no design sheet."));
    try {
        return AddPicture(sheet->PictureByIndex(index, box, ItemPictureFit()), key);
    } catch (const vb::VbError &e) {
        // A row it cannot show stays the item's picture, shown as the default picture: what
        // is saved or handed on of it is its own bytes. One the table lacks has none.
        const auto why = pictures::refusalReason(e);
        if (!why)
            throw;
        // Its open's own refusals are told of once for all.
        if (*why != pictures::RefusalReason::OpenTookTooLong &&
            *why != pictures::RefusalReason::OpenHeldTooMuch)
            kv::LogMessage(QStringLiteral("a stored picture is shown as the default picture -- ") +
                           kv::RefusalLogText(e));
        std::shared_ptr<cItemPicture> added = AddPicture(
            defaultPictureInPlaceOf(sheet->PictureRow(index), sheet->PictureName(index), *why), key);
        if (why == pictures::RefusalReason::OpenTookTooLong)
            DrawLater(added);
        return added;
    }
}

std::shared_ptr<cItemPicture> PictureCache::AddDevicePicture(const pictures::ShownPicture &picture,
                                                             const PictureKey &key) {
    std::shared_ptr<cItemPicture> added = AddPicture(picture, key);
    if (picture.isStandIn() && picture.standInReason() == pictures::RefusalReason::OpenTookTooLong)
        DrawLater(added);
    return added;
}

} // namespace kvdesign
