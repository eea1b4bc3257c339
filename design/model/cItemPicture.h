// cItemPicture.h - the picture of an item with its indexes in the device database and
// the sheet's picture table, and its highlighted version, made once on first use. One
// object is shared by every item that shows the same picture.
#pragma once

#include <QImage>
#include <QVariant>
#include <memory>
#include <optional>

namespace kvf {
class FrameworkDesignSheet;
}

namespace kvdesign {

class cItemPicture {
public:
    QVariant DBIndex;   // the picture number in the device database, when it came from there
    QVariant DMIndex;   // the index in the design sheet's picture table
    QVariant ver2Index; // the picture number in a version-2 sheet

    QImage Picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // The picture with the selection highlight, made by the framework design sheet the
    // first time it is asked for and kept from then on.
    QImage HighlightedPicture(kvf::FrameworkDesignSheet &sheet);

private:
    QImage m_picture;
    std::optional<QImage> m_highlighted;
};

// The default device picture in place of the sheet's picture DMIndex, which its open did
// not draw this time: an item shown with it keeps DMIndex, so the picture stays its own and
// is drawn when the sheet next opens. No sheet's cache holds it.
std::shared_ptr<cItemPicture> defaultPictureInPlaceOf(const QVariant &DMIndex);

} // namespace kvdesign
