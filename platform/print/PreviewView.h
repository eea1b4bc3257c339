// PreviewView.h - the page view of a print surface: the page shown at the surface's zoom
// on a grey desk, scrolled by the bars or by dragging the page with a mouse button held.
// The view owns its surface, so a window that holds the view holds the print control
// that print jobs draw on (objectName "vsPrinter1" on the print preview window).
#pragma once

#include "platform/print/PrintSurface.h"

#include <QAbstractScrollArea>
#include <QPixmap>

namespace print {

class PreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent = nullptr);

    PrintSurface &surface() { return m_surface; }
    const PrintSurface &surface() const { return m_surface; }

    // The page's size and place in the viewport's pixels at the present zoom.
    QRect pageRect() const;

signals:
    // A mouse button pressed or released on the view (position in the view's pixels).
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerTwip() const;
    QSize pagePixels() const;
    void pageChanged();
    void layoutScrollBars();
    const QPixmap &pagePicture();

    PrintSurface m_surface;
    QPixmap m_picture; // the page shown, painted once per page and zoom
    bool m_pictureValid = false;
    QPoint m_dragFrom;
    QPoint m_scrollFrom;
    bool m_dragging = false;
};

} // namespace print
