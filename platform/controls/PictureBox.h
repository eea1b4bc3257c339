// PictureBox.h - the picture box that forms use as a work area: a background colour, a
// picture and a grid of dots, and the container of the controls placed on it, which it
// clips.
#pragma once

#include "platform/controls/Control.h"

#include <QColor>
#include <QImage>

namespace controls {

class PictureBox : public Control {
    Q_OBJECT
public:
    explicit PictureBox(Control *container = nullptr);

    QString TypeName() const override { return QStringLiteral("PictureBox"); }
    int type() const override { return PictureBoxType; }

    // The inner size that the controls on it are kept within.
    double ScaleWidth() const { return Width(); }
    double ScaleHeight() const { return Height(); }

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    // Drawn at its natural size from the top-left corner, under every control; with
    // StretchPicture, over the whole box at every size it takes.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    bool StretchPicture() const { return m_stretchPicture; }
    void setStretchPicture(bool stretch);

    // A dot of the colour on every pixel (x, y) of the box whose x and y are both whole
    // multiples of step above 0, over the picture; a step below 1 draws none. The dots
    // are one pixel of the screen at every zoom, painted as a tiled brush.
    int DotStep() const { return m_dotStep; }
    QColor DotColor() const { return m_dotColor; }
    void setDots(int step, const QColor &color);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    void paintDots(QPainter &painter) const;

    QColor m_backColor = Qt::white;
    QImage m_picture;
    bool m_stretchPicture = false;
    int m_dotStep = 0;
    QColor m_dotColor;
    QImage m_dotTile; // one tile of the dots, remade when step or colour change
};

} // namespace controls
