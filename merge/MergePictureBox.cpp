// MergePictureBox.cpp - the merge window's picture box, drawn when it paints.
#include "merge/MergePictureBox.h"

#include "platform/controls/Picture.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QImageReader>

namespace kvmerge {

QImage pictureFittedIn(const QByteArray &bytes, const QSize &box) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(controls::kPictureAllocationLimitMB);
    if (reader.canRead()) {
        // The limit is checked at the size decoded: a photo too large to decode whole
        // still shows.
        if (const QSize size = reader.size(); size.isValid())
            reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        return reader.read();
    }
    // No picture Qt reads: a metafile, or bytes that are no picture.
    QImage picture;
    try {
        picture = controls::PictureFromData(bytes);
    } catch (const vb::VbError &) {
        return {};
    }
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

MergePictureBox::MergePictureBox(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter); // the picture is fitted in proportion, never stretched
}

void MergePictureBox::showPicture(const QByteArray &bytes) {
    m_waiting = bytes;
    update();
}

void MergePictureBox::paintEvent(QPaintEvent *event) {
    if (m_waiting) {
        const QByteArray bytes = *std::exchange(m_waiting, std::nullopt);
        setPixmap(QPixmap::fromImage(m_drawing(bytes, size())));
    }
    QLabel::paintEvent(event);
}

} // namespace kvmerge
