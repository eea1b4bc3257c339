// FormKit.cpp - twips to pixels with the screen's resolution, placing by twips, and
// captions from the string table.
#include "foundation/FormKit.h"

#include "foundation/ScreenMetrics.h"
#include "foundation/modResource.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace kv {

namespace {

// The dynamic property that keeps a control's rectangle in twips.
constexpr char kTwipsProperty[] = "kvTwipsRect";

// The choice hangs on the pointer, not on the text: a row with an empty fallback string still goes
// through LoadResText, and only a null one goes through GetResString.
QString captionText(const Caption &caption) {
    return caption.fallback ? LoadResText(caption.text, QString::fromUtf8(caption.fallback))
                            : GetResString(caption.text);
}

void setCaption(QWidget &form, const QString &name, const QString &text) {
    // The first match wins, with the form's own name tested before its children. findChild
    // searches every level below the form, and QAbstractButton covers push buttons, check boxes
    // and radio buttons alike.
    if (form.objectName() == name) {
        form.setWindowTitle(text);
    } else if (auto *menu = form.findChild<QMenu *>(name)) {
        menu->setTitle(text);
    } else if (auto *action = form.findChild<QAction *>(name)) {
        action->setText(text);
    } else if (auto *box = form.findChild<QGroupBox *>(name)) {
        box->setTitle(text);
    } else if (auto *button = form.findChild<QAbstractButton *>(name)) {
        button->setText(text);
    } else if (auto *label = form.findChild<QLabel *>(name)) {
        label->setText(text);
    }
}

} // namespace

int TwipsToPixelsX(double twips) {
    // In the default rounding mode lrint takes a half to the even neighbour: at 15 twips per
    // pixel, 37.5 twips are 2.5 pixels and give 2, while 52.5 are 3.5 and give 4.
    return int(std::lrint(twips / TwipsPerPixelX()));
}

int TwipsToPixelsY(double twips) {
    return int(std::lrint(twips / TwipsPerPixelY()));
}

int PixelsToTwipsX(int pixels) {
    return pixels * TwipsPerPixelX();
}

int PixelsToTwipsY(int pixels) {
    return pixels * TwipsPerPixelY();
}

QPoint TwipsPoint(double x, double y) {
    return {TwipsToPixelsX(x), TwipsToPixelsY(y)};
}

QSize TwipsSize(double width, double height) {
    return {TwipsToPixelsX(width), TwipsToPixelsY(height)};
}

QRect TwipsToPixels(const QRectF &twips) {
    // Corner and size are rounded separately, so a far edge can differ from its own rounding: at
    // 15 twips per pixel, x 20 and width 20 give 1 and 1, an edge at 2, though 40 twips alone give
    // 3.
    return {TwipsPoint(twips.x(), twips.y()), TwipsSize(twips.width(), twips.height())};
}

QRect PixelsToTwips(const QRect &pixels) {
    return {PixelsToTwipsX(pixels.x()), PixelsToTwipsY(pixels.y()), PixelsToTwipsX(pixels.width()),
            PixelsToTwipsY(pixels.height())};
}

void PlaceInTwips(QWidget *control, const QRectF &twips) {
    if (!control)
        return;
    // Kept before the geometry changes, so that a move or resize handler calling TwipsRectOf
    // already finds the new rectangle.
    control->setProperty(kTwipsProperty, twips);
    control->setGeometry(TwipsToPixels(twips));
}

QRectF TwipsRectOf(const QWidget *control) {
    if (!control)
        return {};
    const QVariant kept = control->property(kTwipsProperty);
    // The kept rectangle counts only while it still converts to the present geometry. Once a
    // layout, the user or a size limit has changed that, the pixels are converted instead.
    if (kept.isValid() && TwipsToPixels(kept.toRectF()) == control->geometry())
        return kept.toRectF();
    return QRectF(PixelsToTwips(control->geometry()));
}

void SetCaptions(QWidget &form, std::span<const Caption> captions) {
    for (const Caption &caption : captions)
        setCaption(form, QString::fromLatin1(caption.control), captionText(caption));
}

void SetCaptions(QWidget &form, std::span<const Caption> captions, const std::function<QString(int)> &text) {
    // A row's fallback is not used here; the caller's function alone decides what a number without
    // a text gives.
    for (const Caption &caption : captions)
        setCaption(form, QString::fromLatin1(caption.control), text(caption.text));
}

} // namespace kv
