// SplashSurface.cpp - the picture window shared by the splash windows.
#include "foundation/SplashSurface.h"

#include "foundation/FormKit.h"
#include "platform/vb/Conversions.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

namespace kv {

namespace {
// Shows a picture as the background of a frameless window and keeps labels laid out over it in
// twips. Changes made here to a label's caption, font size or width end in autoSize, which
// measures the wrapped text at the label's present width and writes the height back. A label
// marked by keepSize carries this property, and autoSize then leaves it alone. So keepSize has to
// come before the first such change that must not alter the height.
const char *const kKeepsSize = "kvKeepsSize";
} // namespace

// For example, 15360 - 4801.5 = 10558.5 rounds to the even 10558 and gives 5279. A window larger
// than the screen gets a negative origin.
long CentredOrigin(double screenExtent, float windowExtent) {
    return vb::IntDiv(vb::RoundHalfEven(screenExtent - windowExtent), 2);
}

SplashSurface::SplashSurface(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setCursor(Qt::WaitCursor);
}

QRectF SplashSurface::twips(const QWidget *control) {
    return TwipsRectOf(control);
}

void SplashSurface::moveTwips(QWidget *control, double left, double top) {
    QRectF t = twips(control);
    t.moveTo(left, top);
    PlaceInTwips(control, t);
}

void SplashSurface::setWidthTwips(QLabel *label, double width) {
    QRectF t = twips(label);
    t.setWidth(width);
    // The new width must be in place first, because autoSize wraps the text at the width the label
    // has now.
    PlaceInTwips(label, t);
    autoSize(label);
}

void SplashSurface::keepSize(QLabel *label) {
    label->setProperty(kKeepsSize, true);
}

void SplashSurface::autoSize(QLabel *label) {
    // A label that was never marked has no such property; the empty variant reads as false, so it
    // sizes itself.
    if (label->property(kKeepsSize).toBool())
        return;
    QRectF t = twips(label);
    t.setHeight(PixelsToTwipsY(label->heightForWidth(label->width())));
    PlaceInTwips(label, t);
}

void SplashSurface::setCaption(QLabel *label, const QString &text) {
    label->setText(text);
    autoSize(label);
}

void SplashSurface::setFontSize(QLabel *label, double points) {
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    autoSize(label);
}

QFont SplashSurface::designFont(const char *face, double points, bool bold) {
    QFont font(QString::fromLatin1(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *SplashSurface::addLabel(const char *name, const QString &text, const QColor &colour,
                                const QFont &font, Qt::Alignment alignment) {
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setFont(font);
    return label;
}

void SplashSurface::placeOverPicture(const QPixmap &picture, float widthTwips, float heightTwips) {
    QPalette background = palette();
    // A pixmap brush is not scaled: it repeats where the window is larger than the picture and is
    // cut off where it is smaller.
    background.setBrush(QPalette::Window, picture);
    setPalette(background);
    setAutoFillBackground(true);
    const QRect screen = this->screen()->geometry();
    const long left = CentredOrigin(PixelsToTwipsX(screen.width()), widthTwips);
    const long top = CentredOrigin(PixelsToTwipsY(screen.height()), heightTwips);
    PlaceInTwips(this, double(left), double(top), widthTwips, heightTwips);
}

} // namespace kv
