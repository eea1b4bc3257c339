// PictureBox.h - the widget `Picture1`: shows the persistent picture at its size in
// pixels and passes mouse presses, moves and releases on to the zoom box.
#pragma once

#include <QWidget>
#include <functional>

namespace kvdxf {

class Picture;

class PictureBox : public QWidget {
public:
    PictureBox(Picture &picture, QWidget *parent = nullptr);

    // Takes the picture's size; called when the picture is resized.
    void followPictureSize();

    std::function<void(double x, double y)> onMouseDown, onMouseMove, onMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Picture &m_picture;
};

} // namespace kvdxf
