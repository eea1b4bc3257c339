// ViewPort.h - the scrolling view port that a drawing form lays its work area in: a view
// of a scene of controls in twips beside two scroll bars for a virtual extent. The scene
// itself does not scroll: scene (0, 0) stays at the top-left corner of the view, and the
// form moves its work area by the scroll positions (its top becomes -ScrollTop), so that
// every control keeps its place relative to the view port as on a form.
#pragma once

#include <QWidget>

class QGraphicsScene;
class QScrollBar;

namespace controls {

class TwipsView;

class ViewPort : public QWidget {
    Q_OBJECT
public:
    explicit ViewPort(QGraphicsScene *scene, QWidget *parent = nullptr);

    TwipsView *view() const { return m_view; }

    // The extent that can be scrolled through, in twips; a scroll bar shows while its
    // extent is larger than the room the view has.
    double VirtualWidth() const { return m_virtualWidth; }
    double VirtualHeight() const { return m_virtualHeight; }
    void setVirtualWidth(double twips);
    void setVirtualHeight(double twips);
    // The scroll positions in twips, 0 while no scroll bar shows.
    double ScrollLeft() const;
    double ScrollTop() const;
    void setScrollLeft(double twips);
    void setScrollTop(double twips);
    // The steps of an arrow click and of a click beside the thumb, in twips.
    void setSmallChangeHorz(double twips);
    void setSmallChangeVert(double twips);
    void setLargeChangeHorz(double twips);
    void setLargeChangeVert(double twips);
    double SmallChangeVert() const;
    double LargeChangeVert() const;
    double SmallChangeHorz() const;
    double LargeChangeHorz() const;

signals:
    // A scroll position changed.
    void Scroll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    TwipsView *m_view;
    QScrollBar *m_horz;
    QScrollBar *m_vert;
    double m_virtualWidth = 0;
    double m_virtualHeight = 0;
};

} // namespace controls
