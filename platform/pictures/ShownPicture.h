// ShownPicture.h - a picture as a window keeps it to show: its pixels no larger than it is
// shown at (a palette's cell, a sheet's item at the largest zoom), its natural size, and
// where its bytes are (PictureSource.h), from which the whole picture is made again
// wherever it is printed, and which are stored unchanged wherever it is handed on. So a
// window of many large pictures keeps little of each, and what it stores or hands on is
// the picture itself, never the pixels it shows.
//
// A stand-in shows other pixels (the default picture) in place of a picture its open did
// not draw: it carries that picture's bytes all the same, so that whatever stores or
// prints it stores or draws the picture itself.
//
// Copies share one picture. Its identity (cacheKey) stays the same for a copy, for the same
// picture made sharper, for a stand-in once its picture is drawn, and for one made from a
// whole image (that image's cacheKey), so that pictures are found again by it wherever they
// travel. A stand-in's identity is its own, never that of the pixels it shows.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureSource.h"
#include "platform/pictures/RefusalReason.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace pictures {

class ShownPicture {
public:
    ShownPicture() = default;
    // A picture kept whole, wherever a whole image is at hand (a drop, a file, a drawing).
    ShownPicture(const QImage &whole); // NOLINT(google-explicit-constructor)

    // The picture whose bytes the source gives (outside input), its pixels sized to box as
    // fit says (by default reduced to fit inside when it is larger). The pixels it keeps
    // count against the thread's open (PictureOpen.h). Error 481 (PictureError.h) naming
    // `what` when it cannot be shown, or its open has no time or memory left for it; the
    // source's error when it has no bytes.
    static ShownPicture fromSource(const PictureSource &source, const QSize &box, const QString &what,
                                   PictureFit fit = PictureFit::NoLargerThan);
    // The same for bytes from outside, which it holds.
    static ShownPicture fromData(const QByteArray &bytes, const QSize &box, const QString &what,
                                 PictureFit fit = PictureFit::NoLargerThan);
    // A stand-in showing `shown` for the picture whose bytes the source gives, which was not
    // drawn for the reason why.
    static ShownPicture standIn(const QImage &shown, const PictureSource &source, const QString &what,
                                RefusalReason why);

    bool isNull() const { return !m_data || m_data->image.isNull(); }
    // The pixels kept; a stand-in's are not its picture's.
    QImage image() const { return m_data ? m_data->image : QImage(); }
    // The whole picture's size in pixels (a stand-in: that of the pixels it shows).
    QSize naturalSize() const { return m_data ? m_data->natural : QSize(); }
    // Whether the pixels kept are fewer than the whole picture's.
    bool isReduced() const { return m_data && !m_data->standIn && m_data->image.size() != m_data->natural; }
    bool isStandIn() const { return m_data && m_data->standIn; }
    // Why a stand-in's picture was not drawn.
    RefusalReason standInReason() const { return m_data ? m_data->why : RefusalReason::Unknown; }
    // The same for every copy and sharper version; 0 for no picture.
    qint64 cacheKey() const { return m_data ? m_data->key : 0; }
    // How errors name it: "Picture 3 of the device palette".
    QString what() const { return m_data ? m_data->what : QString(); }
    // Where its bytes are; empty for a picture made from a whole image.
    PictureSource source() const { return m_data ? m_data->source : PictureSource(); }

    // The whole picture: the pixels kept when they are whole, else read again from its
    // bytes; not kept, so not counted against its open's memory. Error 481 as fromSource.
    QImage whole() const;
    // The same picture with at least `pixels` in each direction (never more than its own):
    // this one when it has them already, else read again from its bytes (a stand-in always).
    ShownPicture atLeast(const QSize &pixels) const;
    // Pixels for drawing the picture onto pixels of a device (a page, a copy of a sheet): at
    // least that many, read again when it keeps fewer, kept by nothing. Never raises: a
    // picture that cannot be read again gives the pixels it keeps.
    QImage pixelsAtLeast(const QSize &pixels) const;
    // The same picture with no more pixels than fit inside box: this one when it fits, else
    // its pixels reduced. One without bytes to be read whole again from stays whole.
    ShownPicture noLargerThan(const QSize &box) const;

    // The same picture with its bytes at source (a row it was just stored in).
    ShownPicture withSource(const PictureSource &source) const;
    // The same picture, its bytes kept past the store they are in (PictureSource.h): every
    // copy of it shares them, which are taken only when their row would go.
    ShownPicture keptPastItsStore() const;
    // The drawn picture for this one, a stand-in: the pixels drawn and its natural size,
    // with this one's identity and bytes.
    ShownPicture drawnAs(const QImage &pixels, const QSize &natural) const;

private:
    struct Data {
        QImage image;
        QSize natural;
        PictureSource source; // empty when image is the whole picture and nothing else is known
        QString what;         // how errors name it
        qint64 key = 0;
        bool standIn = false;
        RefusalReason why = RefusalReason::Unknown; // a stand-in's
    };
    explicit ShownPicture(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    ShownPicture with(const QImage &image, const QSize &natural) const;

    std::shared_ptr<const Data> m_data;
};

// The pixels of pictures for one drawing of many items (a copy of a sheet): items that
// show the same picture share what was read of it, so that each picture is read again once
// at most for the largest size asked, not once an item.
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

} // namespace pictures
