// HelperCaption.h - the caption strip that every helper window draws itself in place of
// a title bar: the background `Shape1` in the active or inactive caption colours, the
// caption `lblCaption`, and the images `imgPushpin`, `imgRollup` and `imgClose`. A left
// press on the strip moves a free window; the images report their clicks, and so does
// a click on the strip or its caption that moved nothing.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;

namespace kvdesign {

// The main window's pictures of the helpers' buttons, by the index the windows use:
// pushpin 0 pinned and 1 free, roll-up 0 rolled up and 1 open, close 0.
enum class HelperPicture { PushpinPinned, PushpinFree, RolledUp, Unrolled, Close };
QPixmap helperButtonPicture(HelperPicture picture);

class HelperCaption : public QWidget {
public:
    explicit HelperCaption(QWidget *form);

    void setText(const QString &text);
    QString text() const;
    // The caption colours of an active or an inactive window.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setPinned(bool pinned);
    void setRolledUp(bool rolledUp);
    // Wide enough for the whole caption between the images.
    QSize sizeHint() const override;

    std::function<void()> onClose;
    std::function<void()> onPushpin;
    std::function<void()> onRollup;
    // A press and release anywhere but on the images, closer than a drag: the windows
    // open their menus there. The point is global.
    std::function<void(const QPoint &)> onCaptionClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *image(const char *name, HelperPicture picture);
    void place();
    bool startMove(QMouseEvent *event);
    bool followMove(QMouseEvent *event);
    void reportCaptionClick(const QMouseEvent *release);

    QLabel *imgPushpin;
    QLabel *imgRollup;
    QLabel *imgClose;
    QLabel *lblCaption;
    bool m_active = false;
    bool m_moving = false;
    QPoint m_grab;      // the press within the window, while moving it
    QPoint m_pressedAt; // global, for telling a click from a move
};

} // namespace kvdesign
