// cItemPicture.cpp - an item's picture and its highlighted version.
#include "design/model/cItemPicture.h"

#include "design/model/frmExtraResources.h"
#include "foundation/Log.h"
#include "foundation/PictureRefusalWords.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/pictures/PictureError.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
constexpr int kHighlightColour = 0xFFFF00; // light cyan, red in the low byte
// Measured on the picture at its natural size; HighlightedPicture scales it to the pixels kept.
constexpr int kHighlightBorderPixels = 3;
} // namespace

void cItemPicture::setPicture(const pictures::ShownPicture &picture) {
    m_picture = picture;
    m_highlighted.reset(); // made anew from the new picture
}

// Success goes through setPicture, which also drops the highlighted version, so the next highlight
// is drawn on the sharper pixels. The return value tells the caller whether there is anything to
// redraw.
bool cItemPicture::sharpen(const QSize &pixels) {
    if (m_picture.isStandIn())
        return false;
    try {
        const pictures::ShownPicture sharper = m_picture.atLeast(pixels);
        // Equal cache keys mean both images share the same pixel data: nothing sharper was read,
        // and the highlighted version can stay.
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

// The sheet is used only when no highlighted version is kept, which is on the first call and on
// the first one after setPicture.
QImage cItemPicture::HighlightedPicture(kvf::FrameworkDesignSheet &sheet) {
    if (!m_highlighted) {
        const QImage image = m_picture.image();
        const int natural = m_picture.naturalSize().width();
        // A picture 600 pixels wide kept at 200 gets a border of 3 * 200 / 600 = 1 pixel, which
        // looks 3 wide once drawn at full size. A natural width of 0 would divide by zero, so the
        // border then stays at 3.
        const int border = natural > 0 ? qRound(double(kHighlightBorderPixels) * image.width() / natural)
                                       : kHighlightBorderPixels;
        m_highlighted = sheet.HighlightedPicture(image, kHighlightColour, border);
    }
    return *m_highlighted;
}

// Does not pass a reading error on to the caller: each one is logged and answered with a picture
// that can be kept.
pictures::ShownPicture keptNoLargerThan(const pictures::ShownPicture &picture, const QSize &box) {
    try {
        return picture.noLargerThan(box);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("a stored picture is kept as it is -- ") + kv::RefusalLogText(e));
        const auto why = pictures::refusalReason(e);
        // The reason is optional. An error that carries none compares unequal here and falls
        // through to the unreduced picture.
        if (why == pictures::RefusalReason::OpenHeldTooMuch)
            return defaultPictureInPlaceOf(picture.source(), picture.what(), *why);
        return picture;
    }
}

pictures::ShownPicture defaultPictureInPlaceOf(const pictures::PictureSource &source, const QString &what,
                                               pictures::RefusalReason why) {
    return pictures::ShownPicture::standIn(frmExtraResources::defaultDevicePicture(), source, what, why);
}

} // namespace kvdesign
