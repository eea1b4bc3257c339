/*
 * Draws a small picture for a device category and returns it as PNG bytes. The entry function
 * prepares a transparent image and a painter, picks one drawing function by category and encodes
 * the result. The drawing functions share that painter: they use fixed coordinates within the 64
 * by 48 image, set their own brushes and rely on the outline pen set beforehand. Later shapes
 * cover earlier ones, so the order of the calls is part of each picture.
 */
#include "resources/sampledb/DevicePictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace sampledb {

namespace {

void rackUnit(QPainter &p, const QColor &colour, int ports, const QColor &portColour) {
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3, 14, 58, 20), 2, 2);
    p.setBrush(portColour);
    // Twelve ports fit the box: the last starts at 8 + 11 * 4 = 52 and ends at 55, inside the
    // right edge at 61.
    const int shown = std::min(ports, 12);
    for (int i = 0; i < shown; ++i)
        p.drawRect(QRectF(8 + i * 4, 24, 3, 4));
    p.setBrush(QColor(90, 220, 90));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(8 + i * 5, 17, 3, 3));
}

void chassis(QPainter &p, const QColor &colour) {
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6, 4, 52, 40), 2, 2);
    p.setBrush(colour.lighter(130));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(10 + i * 9, 8, 7, 32));
}

void router(QPainter &p, const QColor &colour) {
    p.setBrush(colour.darker(130));
    p.drawRect(QRectF(10, 20, 44, 14));
    p.drawEllipse(QRectF(10, 28, 44, 12));
    // The lighter top goes on after the body and its rounded foot, which makes the shape read as a
    // drum. The white pen comes last because it would outline every later shape.
    p.setBrush(colour);
    p.drawEllipse(QRectF(10, 14, 44, 12));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(20, 20), QPointF(44, 20));
    p.drawLine(QPointF(32, 16), QPointF(32, 24));
}

void tower(QPainter &p, const QColor &colour) {
    p.setBrush(colour);
    p.drawRect(QRectF(20, 4, 24, 40));
    p.setBrush(QColor(40, 40, 40));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(24, 9 + i * 6, 16, 3));
    p.setBrush(QColor(90, 220, 90));
    p.drawEllipse(QRectF(30, 36, 4, 4));
}

void workstation(QPainter &p, const QColor &colour) {
    p.setBrush(colour);
    p.drawRect(QRectF(14, 4, 36, 28));
    p.setBrush(QColor(70, 130, 200));
    p.drawRect(QRectF(18, 8, 28, 20));
    p.setBrush(colour.darker(120));
    p.drawRect(QRectF(26, 32, 12, 4));
    p.drawRect(QRectF(10, 38, 44, 6));
}

void printer(QPainter &p, const QColor &colour) {
    // The rear sheet is drawn first so that the body, starting at 16, covers its lower end at 18;
    // the front sheet is drawn over the body.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(20, 4, 24, 14));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(8, 16, 48, 20), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 34, 28, 8));
}

void modem(QPainter &p, const QColor &colour) {
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6, 20, 52, 14), 4, 4);
    p.setBrush(QColor(240, 70, 70));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QRectF(12 + i * 7, 25, 3, 3));
}

void adaptor(QPainter &p, const QColor &colour) {
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(18, 16, 28, 16), 3, 3);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(8, 20, 10, 8));
    p.drawRect(QRectF(46, 20, 10, 8));
}

} // namespace

QByteArray drawDevicePicture(const QString &category, const QColor &colour) {
    QImage image(64, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(170), 1));
    // Categories match in any case. One without a branch of its own gets a rack unit with two
    // ports, while a patch panel has a grey body and carries the vendor's colour on its ports.
    const QString c = category.toLower();
    if (c == "router")
        router(p, colour);
    else if (c == "server")
        tower(p, colour);
    else if (c == "workstation")
        workstation(p, colour);
    else if (c == "printer")
        printer(p, colour);
    else if (c == "modem")
        modem(p, colour);
    else if (c == "transceiver" || c == "media converter")
        adaptor(p, colour);
    else if (c == "patch panel")
        rackUnit(p, QColor(200, 200, 200), 12, colour);
    else if (c == "concentrator")
        chassis(p, colour);
    else
        rackUnit(p, colour, c == "switch" ? 12 : c == "hub" ? 8 : 2, QColor(30, 30, 30));
    // The painter has to finish with the image before it is encoded.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace sampledb
