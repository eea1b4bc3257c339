// ShownPicture.cpp - pictures kept at the size they are shown at, read whole again on need.
#include "platform/controls/ShownPicture.h"

#include "platform/controls/Picture.h"
#include "platform/controls/PictureOpen.h"
#include "platform/vb/VbError.h"

namespace controls {

ShownPicture::ShownPicture(const QImage &whole) {
    // A null image leaves m_data unset, so isNull() holds and the key is 0.
    if (!whole.isNull())
        m_data = std::make_shared<Data>(Data{whole, whole.size(), {}, {}, whole.cacheKey()});
}

ShownPicture ShownPicture::read(const QByteArray &bytes, const QSize &box, const QString &what, qint64 key) {
    QSize natural;
    const QImage image = PictureNoLargerThan(bytes, box, natural, what);
    // The bytes are kept only for a reduced picture; isReduced() tests just whether they are
    // there.
    const bool reduced = image.size() != natural;
    // Counted before the Data is made, so a refusal here leaves nothing kept.
    KeepPixels(image.sizeInBytes() + (reduced ? bytes.size() : 0), what);
    return ShownPicture(std::make_shared<Data>(
        Data{image, natural, reduced ? bytes : QByteArray(), what, key ? key : image.cacheKey()}));
}

ShownPicture ShownPicture::fromData(const QByteArray &bytes, const QSize &box, const QString &what) {
    return read(bytes, box, what, 0);
}

QImage ShownPicture::whole() const {
    if (!isReduced())
        return image();
    return PictureFromData(m_data->bytes, m_data->what);
}

ShownPicture ShownPicture::atLeast(const QSize &pixels) const {
    if (!isReduced())
        return *this;
    const QSize has = m_data->image.size();
    if (has.width() >= pixels.width() && has.height() >= pixels.height())
        return *this;
    // The whole picture scaled to cover pixels, in its own proportions, never past its size.
    const QSize &natural = m_data->natural;
    // With a natural size of 4000 by 2000, asking for 500 by 500 reads 1000 by 500; asking for
    // 3000 by 3000 scales to 6000 by 3000, which is cut back to 4000 by 2000. Passing the key on
    // keeps the picture's identity.
    return read(m_data->bytes, natural.scaled(pixels, Qt::KeepAspectRatioByExpanding).boundedTo(natural),
                m_data->what, m_data->key);
}

QImage ShownPicture::pixelsAtLeast(const QSize &pixels) const {
    try {
        return atLeast(pixels).image();
    } catch (const vb::VbError &) {
        return image();
    }
}

ShownPicture ShownPicture::noLargerThan(const QSize &box, const QByteArray &storedBytes) const {
    const QSize has = image().size();
    if (isNull() || (has.width() <= box.width() && has.height() <= box.height()))
        return *this;
    if (isReduced())
        return read(m_data->bytes, box, m_data->what, m_data->key);
    // Reducing without the bytes would lose the whole picture for good.
    if (storedBytes.isEmpty())
        return *this;
    const QImage reduced = m_data->image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    KeepPixels(reduced.sizeInBytes() + storedBytes.size(), m_data->what);
    // The natural size and key carry over, so only the pixels differ from the picture it came
    // from.
    return ShownPicture(
        std::make_shared<Data>(Data{reduced, m_data->natural, storedBytes, m_data->what, m_data->key}));
}

QImage PixelsReadOnce::pixelsAtLeast(const ShownPicture &picture, const QSize &pixels) {
    // A picture not met before gets an empty entry, whose null pixels force the first read.
    Read &read = m_read[picture.cacheKey()];
    // Compared with the size asked, not the size got: a picture smaller than the request would
    // otherwise be read again for every item. The size asked only grows: 300 by 100, then 100 by
    // 200, reads 300 by 200, which serves both from then on.
    if (read.pixels.isNull() || read.asked.width() < pixels.width() || read.asked.height() < pixels.height())
        read = {read.asked.expandedTo(pixels), picture.pixelsAtLeast(read.asked.expandedTo(pixels))};
    return read.pixels;
}

} // namespace controls
