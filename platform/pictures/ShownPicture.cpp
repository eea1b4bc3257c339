// ShownPicture.cpp - pictures kept at the size they are shown at, read whole again on need.
#include "platform/pictures/ShownPicture.h"

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/vb/VbError.h"

namespace pictures {

ShownPicture::ShownPicture(const QImage &whole) {
    // A null image leaves m_data unset, which the other methods take as no picture, with cacheKey
    // 0.
    if (!whole.isNull())
        m_data = std::make_shared<Data>(Data{whole, whole.size(), {}, {}, whole.cacheKey()});
}

ShownPicture ShownPicture::fromSource(const PictureSource &source, const QSize &box, const QString &what,
                                      PictureFit fit) {
    QSize natural;
    const QImage image = PictureFittedFor(source.bytes(), box, fit, natural, what);
    // Counted before the picture is made: when this raises, no ShownPicture comes out holding
    // uncounted pixels.
    KeepPixels(image.sizeInBytes(), what);
    return ShownPicture(std::make_shared<Data>(Data{image, natural, source, what, image.cacheKey()}));
}

ShownPicture ShownPicture::fromData(const QByteArray &bytes, const QSize &box, const QString &what,
                                    PictureFit fit) {
    return fromSource(PictureSource::held(bytes), box, what, fit);
}

ShownPicture ShownPicture::standIn(const QImage &shown, const PictureSource &source, const QString &what,
                                   RefusalReason why) {
    // Pixels of its own, so that no picture showing the same is taken for it.
    const QImage own = shown.copy();
    return ShownPicture(
        std::make_shared<Data>(Data{own, own.size(), source, what, own.cacheKey(), true, why}));
}

ShownPicture ShownPicture::with(const QImage &image, const QSize &natural) const {
    return ShownPicture(
        std::make_shared<Data>(Data{image, natural, m_data->source, m_data->what, m_data->key}));
}

QImage ShownPicture::whole() const {
    if (!m_data)
        return {};
    if (!m_data->standIn && !isReduced())
        return m_data->image;
    return PictureFromData(m_data->source.bytes(), m_data->what);
}

ShownPicture ShownPicture::atLeast(const QSize &pixels) const {
    if (!m_data || (!m_data->standIn && !isReduced()))
        return *this;
    const QSize has = m_data->image.size();
    // Both directions must suffice: 200x100 kept does not serve a request for 150x120, so the
    // bytes are read again.
    if (!m_data->standIn && has.width() >= pixels.width() && has.height() >= pixels.height())
        return *this;
    QSize natural;
    const QImage image = PictureCovering(m_data->source.bytes(), pixels, natural, m_data->what);
    return with(image, natural);
}

QImage ShownPicture::pixelsAtLeast(const QSize &pixels) const {
    try {
        return atLeast(pixels).image();
    } catch (const vb::VbError &) {
        return image();
    }
}

ShownPicture ShownPicture::noLargerThan(const QSize &box) const {
    const QSize has = image().size();
    // isNull comes first because it guards the use of m_data after it.
    if (isNull() || m_data->standIn || (has.width() <= box.width() && has.height() <= box.height()))
        return *this;
    if (m_data->source.isEmpty())
        return *this; // nothing to read it whole again from
    // A 4000x1000 picture in a 200x200 box becomes 200x50. A 4000x10 one would scale to 200x0, an
    // empty image, so expandedTo makes it 200x1.
    const QImage reduced =
        ScaledInOwnColours(m_data->image, has.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    KeepPixels(reduced.sizeInBytes(), m_data->what);
    // The natural size stays that of the whole picture, so isReduced now holds and whole() goes
    // back to the bytes.
    return with(reduced, m_data->natural);
}

ShownPicture ShownPicture::withSource(const PictureSource &source) const {
    if (!m_data)
        return *this;
    Data data = *m_data;
    data.source = source;
    return ShownPicture(std::make_shared<Data>(std::move(data)));
}

ShownPicture ShownPicture::keptPastItsStore() const {
    if (m_data)
        m_data->source.keepPastItsStore();
    return *this;
}

ShownPicture ShownPicture::drawnAs(const QImage &pixels, const QSize &natural) const {
    // With no picture to take identity and bytes from, the pixels become a whole picture of their
    // own and natural is unused.
    return m_data ? with(pixels, natural) : ShownPicture(pixels);
}

QImage PixelsReadOnce::pixelsAtLeast(const ShownPicture &picture, const QSize &pixels) {
    Read &read = m_read[picture.cacheKey()];
    // The size asked only grows: after 100x50, a request for 80x90 reads at 100x90, which then
    // serves both. A new entry's QSize is invalid (-1x-1), so its first read is at exactly the
    // size asked.
    if (read.pixels.isNull() || read.asked.width() < pixels.width() || read.asked.height() < pixels.height())
        read = {read.asked.expandedTo(pixels), picture.pixelsAtLeast(read.asked.expandedTo(pixels))};
    return read.pixels;
}

} // namespace pictures
