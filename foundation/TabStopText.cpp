// TabStopText.cpp - painting of tab-separated columns.
#include "foundation/TabStopText.h"

#include <QApplication>
#include <QPainter>

namespace kv {

namespace {

// Splits a text at its tabs and draws each column at a pixel offset worked out from stops in
// dialog units. The row delegate and the heading label both convert their stops with their own
// font, so their columns agree only when stops and font are the same. The first column starts at
// the left edge and column n, counted from 0, takes stop n - 1; columns beyond the last stop share
// that stop.
void drawColumns(QPainter *painter, const QRect &rect, const QString &text, const QList<int> &stops) {
    const QStringList columns = text.split(u'\t');
    for (int i = 0; i < columns.size(); ++i) {
        const int left = i == 0 ? 0 : stops.value(i - 1, stops.isEmpty() ? 0 : stops.back());
        // A cell runs to the right edge, not to the next stop, so a long text is drawn on into the
        // next column.
        const QRect cell(rect.left() + left + 2, rect.top(), rect.width() - left - 2, rect.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns[i]);
    }
}

} // namespace

QList<int> TabStopPixels(const QFont &font, const QList<int> &dialogUnits) {
    const int average = QFontMetrics(font).averageCharWidth();
    QList<int> pixels;
    // With an average width of 7, a stop at 40 units lies at 40 * 7 / 4 = 70 pixels; multiplying
    // first keeps the fraction until the end.
    for (int units : dialogUnits)
        pixels.append(units * average / 4);
    return pixels;
}

void TabStopDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With the text gone the style draws just the rest of the row, such as its selection; the
    // columns are painted over that.
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    painter->save();
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    drawColumns(painter, opt.rect, text, TabStopPixels(opt.font, m_stops));
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_extent > 0)
        size.setWidth(m_extent);
    return size;
}

void TabStopLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    drawColumns(&painter, contentsRect(), text(), TabStopPixels(font(), m_stops));
}

} // namespace kv
