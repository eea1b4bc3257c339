// ViewerIcons.cpp - toolbar images and the magnifier pointer.
#include "dxf/viewer/ViewerIcons.h"

#include <QPainter>
#include <QPixmap>

namespace kvdxf {

namespace {

// A magnifying glass with a sign in its lens: '+', '-', '=' or none.
QPixmap magnifier(int size, QChar sign) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures scale with the size: at 24 the lens is 14.88 wide and its centre lies at 8.94.
    const double lens = size * 0.62;
    p.setPen(QPen(Qt::black, size / 10.0, Qt::SolidLine, Qt::RoundCap));
    // The handle starts inside the lens circle, at 12.65 for size 24; the filled lens drawn
    // afterwards hides that end, so this order matters.
    p.drawLine(QPointF(lens * 0.85, lens * 0.85), QPointF(size - 2.0, size - 2.0));
    p.setPen(QPen(Qt::black, size / 16.0));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QRectF(1.5, 1.5, lens, lens));
    const QPointF c(1.5 + lens / 2, 1.5 + lens / 2);
    const double arm = lens * 0.25;
    p.setPen(QPen(Qt::black, size / 14.0));
    // A plus is the minus stroke with an upright one added below, hence both signs pass here.
    if (sign == '+' || sign == '-')
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    if (sign == '+')
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    // The '=' sign is drawn as a small square outline, not as two strokes.
    if (sign == '=') {
        p.drawRect(QRectF(c.x() - arm, c.y() - arm, 2 * arm, 2 * arm));
    }
    return pixmap;
}

QPixmap resizeImage(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1.5));
    // At size 24 the frame runs from (2, 5) to (16, 19), and the arrow from (15, 15) to its tip at
    // (22, 22).
    p.drawRect(QRectF(2, 5, size - 10, size - 10));
    p.drawLine(QPointF(size - 9, size - 9), QPointF(size - 2, size - 2));
    p.drawLine(QPointF(size - 2, size - 2), QPointF(size - 7, size - 2));
    p.drawLine(QPointF(size - 2, size - 2), QPointF(size - 2, size - 7));
    return pixmap;
}

QPixmap openImage(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 200, 80));
    // The left edge and the tab are fixed; only the right and bottom edges follow the size, at 21
    // and 20 for 24.
    p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(9, 6), QPointF(11, 8), QPointF(size - 3, 8),
                             QPointF(size - 3, size - 4), QPointF(2, size - 4)}));
    return pixmap;
}

} // namespace

// Keys are matched exactly, case included.
QIcon toolbarImage(const QString &key) {
    constexpr int size = 24;
    if (key == QLatin1String("Open"))
        return QIcon(openImage(size));
    if (key == QLatin1String("Resize"))
        return QIcon(resizeImage(size));
    if (key == QLatin1String("MagNormal"))
        return QIcon(magnifier(size, '='));
    if (key == QLatin1String("MagPlus"))
        return QIcon(magnifier(size, '+'));
    if (key == QLatin1String("MagMinus"))
        return QIcon(magnifier(size, '-'));
    // An unknown key yields a null icon.
    return {};
}

QIcon viewerIcon() {
    constexpr int size = 32;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 5.5, size - 7, size - 11));
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(QPointF(7, size - 9), QPointF(size - 8, 10));
    p.setPen(QPen(QColor(0, 0, 200), 2));
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock, so this is
    // the upper half of the circle.
    p.drawArc(QRectF(8, 9, 14, 14), 0, 180 * 16);
    return QIcon(pixmap);
}

QCursor magnifierCursor() {
    constexpr int size = 32;
    const double lens = size * 0.62;
    // Same centre formula as in magnifier(), so both must change together; at size 32 it gives
    // 11.42, cut to pixel 11.
    return QCursor(magnifier(size, '+'), int(1.5 + lens / 2), int(1.5 + lens / 2));
}

} // namespace kvdxf
