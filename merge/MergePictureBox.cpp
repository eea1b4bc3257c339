// MergePictureBox.cpp - the merge window's picture box, drawn when it paints.
#include "merge/MergePictureBox.h"

#include "platform/pictures/Picture.h"
#include "platform/vb/VbError.h"

namespace kvmerge {

QImage pictureFittedIn(const QByteArray &bytes, const QSize &box) {
    try {
        return pictures::PictureFittedIn(bytes, box);
    } catch (const vb::VbError &) {
        return {}; // a picture that cannot be shown leaves the box empty
    }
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
