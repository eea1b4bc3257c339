// cItemPicture.h - the picture of an item with its indexes in the device database and
// the sheet's picture table, and its highlighted version, made once on first use. One
// object is shared by every item that shows the same picture. The picture keeps no more
// pixels than its items show (ShownPicture.h); an item that grows makes it sharper.
#pragma once

#include "platform/pictures/RefusalReason.h"
#include "platform/pictures/ShownPicture.h"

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

    pictures::ShownPicture Picture() const { return m_picture; }
    void setPicture(const pictures::ShownPicture &picture);
    // Reads the picture again with at least pixels in each direction when it keeps fewer
    // (never more than its own); whether its pixels changed. A picture that cannot be read
    // again stays as it is, and so does a stand-in, which is drawn as its open says.
    bool sharpen(const QSize &pixels);
    // The picture with the selection highlight, made by the framework design sheet the
    // first time it is asked for and kept from then on. Its frame is as wide on the pixels
    // kept as it would be on the whole picture, so that it looks the same.
    QImage HighlightedPicture(kvf::FrameworkDesignSheet &sheet);

private:
    pictures::ShownPicture m_picture;
    std::optional<QImage> m_highlighted;
};

// What a cache keeps of a picture it stored at source (its row): no more pixels than box,
// read whole again from the row when it is needed so. Past its open's memory, a stand-in
// showing the default picture; a picture that cannot be reduced stays as it is.
pictures::ShownPicture keptNoLargerThan(const pictures::ShownPicture &picture, const QSize &box);

// The default device picture standing in for the picture whose bytes source gives, which
// its open did not draw (why): it carries the picture, so that what stores, hands on or
// prints it has the picture itself.
pictures::ShownPicture defaultPictureInPlaceOf(const pictures::PictureSource &source, const QString &what,
                                               pictures::RefusalReason why);

} // namespace kvdesign
