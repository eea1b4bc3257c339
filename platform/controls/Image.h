// Image.h - the Image control: a picture, stretched to the control's size or, without
// Stretch, giving the control the picture's natural size.
#pragma once

#include "platform/controls/Control.h"
#include "platform/pictures/ShownPicture.h"

#include <QImage>

namespace controls {

class Image : public Control {
    Q_OBJECT
public:
    explicit Image(Control *container = nullptr);

    QString TypeName() const override { return QStringLiteral("Image"); }
    int type() const override { return ImageType; }

    QImage Picture() const { return m_picture; }
    // Without Stretch the control takes the picture's natural size.
    void setPicture(const QImage &picture);
    // A picture kept smaller than it is (ShownPicture.h) keeps its own natural size, as do
    // pixels made from it (a highlighted look).
    void setPicture(const pictures::ShownPicture &picture);
    void setPicture(const QImage &pixels, const QSize &natural);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    // 0 none, 1 a single line around the control.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // The picture's natural size in twips (its pixels at the screen's twips per pixel).
    QSizeF naturalSize() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    void fitToPicture();

    QImage m_picture;
    QSize m_natural; // the picture's own pixels, which m_picture may have fewer of
    bool m_stretch = false;
    int m_borderStyle = 0;
};

} // namespace controls
