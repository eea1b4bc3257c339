// PictureBox.h - the picture box that forms use as a work area: a background colour and
// picture, and the container of the controls placed on it, which it clips.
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
    // Drawn at its natural size from the top-left corner, under every control.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    QColor m_backColor = Qt::white;
    QImage m_picture;
};

} // namespace controls
