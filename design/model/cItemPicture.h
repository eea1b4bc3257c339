// cItemPicture.h - the picture of an item with its indexes in the device database and
// the sheet's picture table, and its highlighted version, made once on first use. One
// object is shared by every item that shows the same picture. The picture keeps no more
// pixels than its items show (ShownPicture.h); an item that grows makes it sharper.
#pragma once

#include "platform/controls/ShownPicture.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>
#include <memory>
#include <optional>

namespace kvf {
class FrameworkDesignSheet;
}

namespace kvdesign {

struct PictureKey;

class cItemPicture {
public:
    QVariant DBIndex;   // the picture number in the device database, when it came from there
    QVariant DMIndex;   // the index in the design sheet's picture table
    QVariant ver2Index; // the picture number in a version-2 sheet

    controls::ShownPicture Picture() const { return m_picture; }
    void setPicture(const controls::ShownPicture &picture);
    // Reads the picture again with at least pixels in each direction when it keeps fewer
    // (never more than its own); whether its pixels changed. A picture that cannot be read
    // again stays as it is.
    bool sharpen(const QSize &pixels);
    // The picture with the selection highlight, made by the framework design sheet the
    // first time it is asked for and kept from then on. Its frame is as wide on the pixels
    // kept as it would be on the whole picture, so that it looks the same.
    QImage HighlightedPicture(kvf::FrameworkDesignSheet &sheet);

private:
    controls::ShownPicture m_picture;
    std::optional<QImage> m_highlighted;
};

// The default device picture in place of the sheet's picture DMIndex, which its open did
// not draw this time: an item shown with it keeps DMIndex, so the picture stays its own and
// is drawn when the sheet next opens. No sheet's cache holds it.
std::shared_ptr<cItemPicture> defaultPictureInPlaceOf(const QVariant &DMIndex);

// What a cache keeps of a picture it stored whole as stored: no more pixels than box, read
// whole again from the stored bytes when it is needed so. Past its open's memory, the
// default picture in its place (the picture stays stored for a later open); a picture that
// cannot be reduced stays as it is.
controls::ShownPicture keptNoLargerThan(const controls::ShownPicture &picture, const QSize &box,
                                        const QByteArray &stored);

// A picture its open did not draw, kept in sheet's picture table as bytes, as they are, and
// shown as the default picture: a record for the cache that holds it, found by its keys,
// never by the default picture's handle.
std::shared_ptr<cItemPicture> undrawnPicture(kvf::FrameworkDesignSheet *sheet, const QByteArray &bytes,
                                             const PictureKey &key);

} // namespace kvdesign
