/*
 * Draws a helper window's caption strip from four child labels and turns mouse events into window
 * moves, image clicks or caption clicks. Events on the labels arrive through eventFilter and those
 * on the strip's own background through the mouse handlers; both ways share startMove, followMove
 * and reportCaptionClick, and with them m_pressedAt, m_grab and m_moving. place() lays out the
 * labels after a resize or a new text. The HelperForm functions at the end hand a form's state to
 * its strip, if it has one.
 */
#include "design/palettes/HelperCaption.h"
#include "design/palettes/HelperForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kvdesign {

namespace {

constexpr int captionPictureSize = 13;
constexpr int captionMargin = 2;

// The pictures are drawn, in the text colour of buttons, so they follow the palette.
QPixmap drawnCaptionPicture(HelperPicture picture) {
    // A real number, so that s / 2 is 6.5, the true middle of the 13-pixel square.
    const qreal s = captionPictureSize;
    QPixmap pixmap(captionPictureSize, captionPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(Qt::white);
    switch (picture) {
    case HelperPicture::PushpinPinned: // seen from above: the head and its shadow
        p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(s / 2 - 1.5, s / 2 - 1.5, 3, 3));
        break;
    case HelperPicture::PushpinFree: // lying on its side, needle to the left
        p.drawLine(QPointF(1, s / 2), QPointF(5, s / 2));
        p.drawRect(QRectF(5, s / 2 - 2.5, 4, 5));
        p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, s - 2.5));
        p.drawLine(QPointF(9.5, s / 2), QPointF(s - 1, s / 2));
        break;
    case HelperPicture::RolledUp:
    case HelperPicture::Unrolled: {
        const bool up = picture == HelperPicture::Unrolled; // an open window rolls up
        QPainterPath arrow;
        // The base lies at 9 and the tip at 3.5 for an open window, which points up; for a
        // rolled-up one they lie at 4 and 9.5, which points down.
        arrow.moveTo(2.5, up ? s - 4 : 4);
        arrow.lineTo(s - 2.5, up ? s - 4 : 4);
        arrow.lineTo(s / 2, up ? 3.5 : s - 3.5);
        arrow.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(arrow);
        break;
    }
    case HelperPicture::Close:
        p.setPen(QPen(Qt::black, 1.8));
        p.drawLine(QPointF(3, 3), QPointF(s - 3, s - 3));
        p.drawLine(QPointF(s - 3, 3), QPointF(3, s - 3));
        break;
    }
    return pixmap;
}

} // namespace

QPixmap helperButtonPicture(HelperPicture picture) {
    return drawnCaptionPicture(picture);
}

HelperCaption::HelperCaption(QWidget *form) : QWidget(form) {
    setObjectName(QStringLiteral("Shape1"));
    imgPushpin = image("imgPushpin", HelperPicture::PushpinFree);
    imgRollup = image("imgRollup", HelperPicture::Unrolled);
    imgClose = image("imgClose", HelperPicture::Close);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // Keeps a caption that contains markup characters from being shown as rich text.
    lblCaption->setTextFormat(Qt::PlainText);
    lblCaption->installEventFilter(this);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    // 13 + 5 = 18 pixels: place() puts the images 2 from the top, which leaves 3 below them.
    setFixedHeight(captionPictureSize + 5);
    // Has to follow the creation of lblCaption, whose palette it changes.
    setActive(false);
}

QLabel *HelperCaption::image(const char *name, HelperPicture picture) {
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(helperButtonPicture(picture));
    label->setFixedSize(captionPictureSize, captionPictureSize);
    // Without the filter the label's clicks would not reach eventFilter, where the image callbacks
    // are called.
    label->installEventFilter(this);
    return label;
}

void HelperCaption::setText(const QString &text) {
    lblCaption->setText(text);
    place();
}

QString HelperCaption::text() const {
    return lblCaption->text();
}

void HelperCaption::setActive(bool active) {
    m_active = active;
    const QPalette &colours = palette();
    QPalette caption = lblCaption->palette();
    // Both colours come from the Active palette group, so the look depends on the flag given here
    // and not on whether Qt counts the window as active. paintEvent does the same for the
    // background.
    caption.setColor(QPalette::WindowText, active ? colours.color(QPalette::Active, QPalette::HighlightedText)
                                                  : colours.color(QPalette::Active, QPalette::Light));
    lblCaption->setPalette(caption);
    update();
}

void HelperCaption::setPinned(bool pinned) {
    imgPushpin->setPixmap(
        helperButtonPicture(pinned ? HelperPicture::PushpinPinned : HelperPicture::PushpinFree));
}

void HelperCaption::setRolledUp(bool rolledUp) {
    imgRollup->setPixmap(helperButtonPicture(rolledUp ? HelperPicture::RolledUp : HelperPicture::Unrolled));
}

QSize HelperCaption::sizeHint() const {
    const int images = imgPushpin->width() + imgRollup->width() + imgClose->width();
    // With 13-pixel images this is the text width plus 49, exactly what place() takes for images
    // and gaps, so the caption is not cut at this width.
    return {images + 3 * captionMargin + lblCaption->sizeHint().width() + 4, height()};
}

void HelperCaption::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Active, m_active ? QPalette::Highlight : QPalette::Mid));
}

void HelperCaption::resizeEvent(QResizeEvent *) {
    place();
}

// The close image at the right edge, the roll-up image left of it, the pushpin at the
// left and the caption after it.
void HelperCaption::place() {
    const int top = 2;
    // In a strip 200 wide the close image is at 184, the roll-up image at 170, and the caption
    // runs from 17 with a width of 170 - 17 - 2 = 151.
    imgClose->move(width() - imgClose->width() - 3, top);
    imgRollup->move(imgClose->x() - imgRollup->width() - 1, top);
    imgPushpin->move(captionMargin, top);
    // Only the height from adjustSize() is kept, to centre the caption; the width is set from the
    // free space, and is 0 when the strip is too narrow.
    lblCaption->adjustSize();
    const int left = imgPushpin->x() + imgPushpin->width() + captionMargin;
    lblCaption->setGeometry(left, (height() - lblCaption->height()) / 2,
                            std::max(0, imgRollup->x() - left - captionMargin), lblCaption->height());
}

bool HelperCaption::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Lets through every other event type, which also makes the cast to QMouseEvent below valid.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == lblCaption) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Recorded before startMove, since a press that begins a move is consumed here and
            // does not reach mousePressEvent. The point is global because the window itself may
            // move before the release.
            m_pressedAt = mouse->globalPosition().toPoint();
            return startMove(mouse);
        }
        if (event->type() == QEvent::MouseMove)
            return followMove(mouse);
        if (event->type() == QEvent::MouseButtonRelease) {
            m_moving = false;
            reportCaptionClick(mouse);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
               static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
        // The filter is installed on the caption and three images only, so what is neither close
        // nor roll-up here is the pushpin.
        const std::function<void()> &click = watched == imgClose    ? onClose
                                             : watched == imgRollup ? onRollup
                                                                    : onPushpin;
        if (click)
            click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HelperCaption::mousePressEvent(QMouseEvent *event) {
    m_pressedAt = event->globalPosition().toPoint();
    if (!startMove(event))
        QWidget::mousePressEvent(event);
}

void HelperCaption::mouseMoveEvent(QMouseEvent *event) {
    if (!followMove(event))
        QWidget::mouseMoveEvent(event);
}

void HelperCaption::mouseReleaseEvent(QMouseEvent *event) {
    m_moving = false;
    // A release that comes up from the caption or an image was theirs to report.
    if (!childAt(event->position().toPoint()))
        reportCaptionClick(event);
    QWidget::mouseReleaseEvent(event);
}

// A left press without Shift moves a free window; a docked one stays in its holder.
bool HelperCaption::startMove(QMouseEvent *event) {
    QWidget *form = window();
    // window() is the top-level window around the strip. Once the form is docked that is no longer
    // the strip's parent, so the last test fails and the press moves nothing.
    m_moving = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
               form->isWindow() && form == parentWidget();
    if (m_moving)
        m_grab = event->globalPosition().toPoint() - form->pos();
    return m_moving;
}

void HelperCaption::reportCaptionClick(const QMouseEvent *release) {
    // The distance is the sum of both axes: 3 across and 4 down count as 7, a click if
    // startDragDistance() is 10. The button is not tested, so a right click is reported too.
    if (onCaptionClick && (release->globalPosition().toPoint() - m_pressedAt).manhattanLength() <
                              QApplication::startDragDistance())
        onCaptionClick(release->globalPosition().toPoint());
}

bool HelperCaption::followMove(QMouseEvent *event) {
    // The held button is tested as well, so a move event without it does not drag the window even
    // while m_moving is still set.
    if (!m_moving || !(event->buttons() & Qt::LeftButton))
        return false;
    window()->move(event->globalPosition().toPoint() - m_grab);
    return true;
}

void HelperForm::showPinned(bool pinned) {
    if (HelperCaption *strip = captionStrip())
        strip->setPinned(pinned);
}

void HelperForm::showCaptionActive(bool active) {
    if (HelperCaption *strip = captionStrip())
        strip->setActive(active);
}

} // namespace kvdesign
