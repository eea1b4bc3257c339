// FormKit.h - what every window does as it lays itself out: twips to pixels at the
// screen's resolution (ScreenMetrics.h), controls placed by rectangles in twips, and
// captions by text number from a table of (control name, text number). Centring
// (WindowPlacement.h) and the wait pointer (ScreenPointer.h) come with this include.
// Conversions round half to even.
#pragma once

#include "foundation/ScreenPointer.h"
#include "foundation/WindowPlacement.h"

#include "foundation/PlainLabels.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <span>

class QWidget;

namespace kv {

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
QPoint TwipsPoint(double x, double y);
QSize TwipsSize(double width, double height);
QRect TwipsToPixels(const QRectF &twips);
QRect PixelsToTwips(const QRect &pixels);

// Places a control, or a window, at a rectangle given in twips. The rectangle stays
// with the control, so that TwipsRectOf gives it back exactly instead of its pixels
// multiplied out again (labels sized and moved in twips keep their fractions).
void PlaceInTwips(QWidget *control, const QRectF &twips);
inline void PlaceInTwips(QWidget *control, double left, double top, double width, double height) {
    PlaceInTwips(control, QRectF(left, top, width, height));
}
// The control's rectangle in twips: the one it was placed at while it still stands
// there, else its geometry in twips.
QRectF TwipsRectOf(const QWidget *control);

// A new control of the form, named (its objectName) and placed at a rectangle in twips;
// a label shows plain text (PlainLabels.h).
template <typename Control> Control *AddControl(QWidget *form, const char *name, const QRectF &twips) {
    auto *control = ShowingPlainText(new Control(form));
    control->setObjectName(QString::fromLatin1(name));
    PlaceInTwips(control, twips);
    return control;
}

// One row of a form's caption table: a control by name and the number of its text.
// With a fallback the text is read as LoadResText reads a text it expects.
struct Caption {
    const char *control;
    int text;
    const char *fallback = nullptr;
};

// Gives every control of the table that the form has its text: a menu its title, an
// action, button or label its text, a group box its title; the form's own name sets
// the window title. Names the form lacks are passed over. The texts come from the
// program's string table, or from `text` for a window that reads them another way.
void SetCaptions(QWidget &form, std::span<const Caption> captions);
void SetCaptions(QWidget &form, std::span<const Caption> captions, const std::function<QString(int)> &text);

} // namespace kv
