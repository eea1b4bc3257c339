// cItemPicture.cpp - an item's picture and its highlighted version.
#include "design/model/cItemPicture.h"

#include "design/model/frmExtraResources.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesign {

namespace {
constexpr int kHighlightColour = 0xFFFF00; // light cyan, red in the low byte
constexpr int kHighlightBorderPixels = 3;
} // namespace

void cItemPicture::setPicture(const QImage &picture) {
    m_picture = picture;
    m_highlighted.reset(); // made anew from the new picture
}

QImage cItemPicture::HighlightedPicture(kvf::FrameworkDesignSheet &sheet) {
    if (!m_highlighted)
        m_highlighted = sheet.HighlightedPicture(m_picture, kHighlightColour, kHighlightBorderPixels);
    return *m_highlighted;
}

std::shared_ptr<cItemPicture> defaultPictureInPlaceOf(const QVariant &DMIndex) {
    auto shown = std::make_shared<cItemPicture>();
    shown->DMIndex = DMIndex;
    shown->setPicture(frmExtraResources::defaultDevicePicture());
    return shown;
}

} // namespace kvdesign
