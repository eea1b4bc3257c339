// TabStopText.h - list rows and headings whose tab-separated columns line up at tab
// stops given in dialog units, as the severe-error dialog's stack and cascade lists do.
#pragma once

#include <QLabel>
#include <QList>
#include <QStyledItemDelegate>

namespace kv {

// Pixel positions of tab stops in dialog units of a font (a quarter of its average
// character width each).
QList<int> TabStopPixels(const QFont &font, const QList<int> &dialogUnits);

// Draws a list's rows in columns; the rows are as wide as the extent, so that the list
// scrolls sideways over it.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setTabStops(const QList<int> &dialogUnits) { m_stops = dialogUnits; }
    void setExtent(int pixels) { m_extent = pixels; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QList<int> m_stops;
    int m_extent = 0;
};

// A one-line heading drawn in the same columns.
class TabStopLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setTabStops(const QList<int> &dialogUnits) {
        m_stops = dialogUnits;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_stops;
};

} // namespace kv
