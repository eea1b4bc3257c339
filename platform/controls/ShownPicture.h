// ShownPicture.h - a picture as a window keeps it to show: its pixels no larger than it is
// shown at (a palette's cell, a sheet's item at the largest zoom), its natural size, and the
// bytes it was read from, from which the whole picture is made again wherever it is stored,
// handed on or printed. So a window of many large pictures keeps little of each, and what
// it stores or hands on is the picture itself, never the pixels it shows.
//
// Copies share one picture. Its identity (cacheKey) stays the same for a copy, for the same
// picture made sharper, and for one made from a whole image (that image's cacheKey), so that
// pictures are found again by it wherever they travel.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace controls {

class ShownPicture {
public:
    ShownPicture() = default;
    // A picture kept whole, wherever a whole image is at hand (a drop, a file, a drawing).
    ShownPicture(const QImage &whole); // NOLINT(google-explicit-constructor)

    // The picture in bytes (outside input), its pixels reduced to fit inside box when it is
    // larger. What it keeps (its pixels, and its bytes when they are reduced) counts against
    // the thread's open (PictureOpen.h). Error 481 (PictureError.h) naming `what` when it
    // cannot be shown, or its open has no time or memory left for it.
    static ShownPicture fromData(const QByteArray &bytes, const QSize &box, const QString &what);

    bool isNull() const { return !m_data || m_data->image.isNull(); }
    // The pixels kept.
    QImage image() const { return m_data ? m_data->image : QImage(); }
    // The whole picture's size in pixels.
    QSize naturalSize() const { return m_data ? m_data->natural : QSize(); }
    // Whether the pixels kept are fewer than the whole picture's.
    bool isReduced() const { return m_data && !m_data->bytes.isEmpty(); }
    // The same for every copy and sharper version; 0 for no picture.
    qint64 cacheKey() const { return m_data ? m_data->key : 0; }

    // The whole picture: the pixels kept when they are whole, else read again from the
    // bytes; not kept, so not counted against its open's memory. Error 481 as fromData.
    QImage whole() const;
    // The same picture with at least `pixels` in each direction (never more than its own):
    // this one when it has them already, else read again from the bytes.
    ShownPicture atLeast(const QSize &pixels) const;
    // Pixels for drawing the picture onto pixels of a device (a page, a copy of a sheet): at
    // least that many, read again when it keeps fewer, kept by nothing. Never raises: a
    // picture that cannot be read again gives the pixels it keeps.
    QImage pixelsAtLeast(const QSize &pixels) const;
    // The same picture with no more pixels than fit inside box: this one when it fits; one
    // kept reduced is read again from its bytes; one kept whole is reduced when storedBytes
    // give it whole again (as a sheet stored it), else it stays whole.
    ShownPicture noLargerThan(const QSize &box, const QByteArray &storedBytes = {}) const;

private:
    struct Data {
        QImage image;
        QSize natural;
        QByteArray bytes; // what it was read from; empty when image is the whole picture
        QString what;     // how errors name it
        qint64 key = 0;
    };
    explicit ShownPicture(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    // The picture read from bytes no larger than box, with the identity key (0: its own),
    // counted against the thread's open.
    static ShownPicture read(const QByteArray &bytes, const QSize &box, const QString &what, qint64 key);

    std::shared_ptr<const Data> m_data;
};

// The pixels of pictures for one drawing of many items (a printout, a copy of a sheet):
// items that show the same picture share what was read of it, so that each picture is
// read again once at most for the largest size asked, not once an item.
class PixelsReadOnce {
public:
    // As ShownPicture::pixelsAtLeast.
    QImage pixelsAtLeast(const ShownPicture &picture, const QSize &pixels);

private:
    struct Read {
        QSize asked;
        QImage pixels;
    };
    QHash<qint64, Read> m_read; // a picture's cacheKey -> the most asked of it, and its pixels
};

} // namespace controls
