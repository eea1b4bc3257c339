// SplashSurface.h - a borderless picture window with word-wrapped, self-sizing labels
// over its picture, placed in twips and centred on its screen. The design program's
// start-up splash and the splash server's window are both one.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>

class QLabel;
class QPixmap;

namespace kv {

// One coordinate of a window centred on the screen: (screen extent - window extent,
// rounded half to even) divided by 2 with the remainder dropped.
long CentredOrigin(double screenExtent, float windowExtent);

class SplashSurface : public QWidget {
public:
    explicit SplashSurface(QWidget *parent = nullptr);

    // A control's (or the window's own) place and size in twips.
    static QRectF twips(const QWidget *control);
    void moveTwips(QWidget *control, double left, double top);
    void setWidthTwips(QLabel *label, double width);
    // Sets a label's text; a label that sizes itself grows or shrinks to its text.
    void setCaption(QLabel *label, const QString &text);
    void setFontSize(QLabel *label, double points);

    static QFont designFont(const char *face, double points, bool bold = false);

protected:
    // A plain-text ("&" as written), word-wrapped, transparent label in the colour.
    QLabel *addLabel(const char *name, const QString &text, const QColor &colour, const QFont &font,
                     Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop);
    // A label that keeps its designed size whatever its text.
    static void keepSize(QLabel *label);
    void autoSize(QLabel *label);
    // The picture becomes the window's background; the window takes the size given in
    // twips and stands centred on its screen.
    void placeOverPicture(const QPixmap &picture, float widthTwips, float heightTwips);
};

} // namespace kv
