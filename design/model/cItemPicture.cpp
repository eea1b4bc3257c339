// cItemPicture.cpp - an item's picture and its highlighted version.
#include "design/model/cItemPicture.h"

#include "design/model/ItemParent.h"
#include "design/model/frmExtraResources.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "platform/controls/PictureError.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
constexpr int kHighlightColour = 0xFFFF00; // light cyan, red in the low byte
constexpr int kHighlightBorderPixels = 3;
} // namespace

void cItemPicture::setPicture(const controls::ShownPicture &picture) {
    m_picture = picture;
    m_highlighted.reset(); // made anew from the new picture
}

bool cItemPicture::sharpen(const QSize &pixels) {
    try {
        const controls::ShownPicture sharper = m_picture.atLeast(pixels);
        if (sharper.image().cacheKey() == m_picture.image().cacheKey())
            return false;
        setPicture(sharper);
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("a picture shown larger cannot be read again -- ") +
                       kv::RefusalLogText(e));
        return false;
    }
}

QImage cItemPicture::HighlightedPicture(kvf::FrameworkDesignSheet &sheet) {
    if (!m_highlighted) {
        const QImage image = m_picture.image();
        const int natural = m_picture.naturalSize().width();
        const int border = natural > 0 ? qRound(double(kHighlightBorderPixels) * image.width() / natural)
                                       : kHighlightBorderPixels;
        m_highlighted = sheet.HighlightedPicture(image, kHighlightColour, border);
    }
    return *m_highlighted;
}

std::shared_ptr<cItemPicture> defaultPictureInPlaceOf(const QVariant &DMIndex) {
    auto shown = std::make_shared<cItemPicture>();
    shown->DMIndex = DMIndex;
    shown->setPicture(frmExtraResources::defaultDevicePicture());
    return shown;
}

controls::ShownPicture keptNoLargerThan(const controls::ShownPicture &picture, const QSize &box,
                                        const QByteArray &stored) {
    try {
        return picture.noLargerThan(box, stored);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("a stored picture is kept as it is -- ") + kv::RefusalLogText(e));
        if (controls::refusalReason(e) == controls::RefusalReason::OpenHeldTooMuch)
            return frmExtraResources::defaultDevicePicture().copy(); // not taken for the default picture
        return picture;
    }
}

std::shared_ptr<cItemPicture> undrawnPicture(kvf::FrameworkDesignSheet *sheet, const QByteArray &bytes,
                                             const PictureKey &key) {
    auto shown = std::make_shared<cItemPicture>();
    shown->DBIndex = key.DBIndex;
    shown->ver2Index = key.ver2Index;
    shown->DMIndex = key.DMIndex.isValid() ? key.DMIndex
                     : sheet               ? QVariant(sheet->StorePictureBytes(bytes))
                                           : QVariant();
    // A copy of its own, so that no item showing the default picture is taken for this one.
    shown->setPicture(frmExtraResources::defaultDevicePicture().copy());
    return shown;
}

} // namespace kvdesign
