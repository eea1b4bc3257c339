// PreviewView.cpp - painting the page shown, and scrolling it by bars or by dragging.
#include "platform/print/PreviewView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

constexpr int kDeskMargin = 12; // pixels of desk around the page
// The shown page is held as one picture up to this size (a large plotter sheet at 200 %
// would take hundreds of megabytes).
constexpr qint64 kMostPixelsHeld = 16 * 1024 * 1024;

} // namespace

PreviewView::PreviewView(QWidget *parent) : QAbstractScrollArea(parent) {
    // paintEvent fills the whole viewport before anything else, so Qt need not erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_surface, &PrintSurface::documentChanged, this, &PreviewView::pageChanged);
    connect(&m_surface, &PrintSurface::previewPageChanged, this, &PreviewView::pageChanged);
    connect(&m_surface, &PrintSurface::zoomChanged, this, &PreviewView::pageChanged);
}

// At 100 % on a 96 dpi screen, 1440 twips become 96 pixels; at 200 % they become 192.
double PreviewView::pixelsPerTwip() const {
    return m_surface.zoom() / 100.0 * logicalDpiX() / 1440.0;
}

// A recorded page keeps the size it was begun with, so that size is used rather than the printer's
// present paper; the printer's counts only while no page exists. A 12240 by 15840 twip page at 96
// dpi and 100 % is 816 by 1056 pixels. The minimum of 1 keeps the pixmap from being empty.
QSize PreviewView::pagePixels() const {
    const RecordedDocument &document = m_surface.document();
    QSizeF twips(m_surface.pageWidth(), m_surface.pageHeight());
    if (document.pageCount() > 0)
        twips = document.page(m_surface.previewPage() - 1).size;
    return QSize(std::max(1, static_cast<int>(std::lround(twips.width() * pixelsPerTwip()))),
                 std::max(1, static_cast<int>(std::lround(twips.height() * pixelsPerTwip()))));
}

// Each axis is decided separately: centred while the page and its desk margins fit, otherwise
// placed by its scroll bar. At an exact fit the bar's range is 0, so both ways give the same
// place.
QRect PreviewView::pageRect() const {
    const QSize page = pagePixels();
    const QSize room = viewport()->size();
    const int x = page.width() + 2 * kDeskMargin < room.width()
                      ? (room.width() - page.width()) / 2
                      : kDeskMargin - horizontalScrollBar()->value();
    const int y = page.height() + 2 * kDeskMargin < room.height()
                      ? (room.height() - page.height()) / 2
                      : kDeskMargin - verticalScrollBar()->value();
    return QRect(QPoint(x, y), page);
}

// Emptying the pixmap frees its memory at once instead of at the next paint. The bars are laid out
// before the repaint because pageRect reads their values.
void PreviewView::pageChanged() {
    m_pictureValid = false;
    m_picture = QPixmap();
    layoutScrollBars();
    viewport()->update();
}

// The range is just the part that does not fit: a page 1056 high with its margins needs 1080, so a
// viewport of 800 scrolls from 0 to 280, and at 280 the lower desk margin shows.
void PreviewView::layoutScrollBars() {
    const QSize page = pagePixels() + QSize(2 * kDeskMargin, 2 * kDeskMargin);
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
}

// The picture is built at the first paint after pageChanged and reused until the next one, so
// scrolling copies pixels instead of replaying the page. With no page recorded it is a blank white
// sheet.
const QPixmap &PreviewView::pagePicture() {
    if (m_pictureValid)
        return m_picture;
    m_pictureValid = true;
    const QSize size = pagePixels();
    m_picture = QPixmap(size);
    m_picture.fill(Qt::white);
    if (m_surface.document().pageCount() > 0) {
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_surface.document().replay(m_surface.previewPage() - 1, painter, pixelsPerTwip());
    }
    return m_picture;
}

void PreviewView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    // Without a printer the page height is 0, and pagePixels would still give a page of one pixel;
    // only the desk is shown then.
    if (m_surface.pageHeight() <= 0 && m_surface.document().pageCount() == 0)
        return;
    const QRect page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(64, 64, 64));
    // The cast comes before the multiplication, which could overflow an int at large zooms. A page
    // of 4096 by 4096 is the largest square one still held.
    if (static_cast<qint64>(page.width()) * page.height() <= kMostPixelsHeld) {
        painter.drawPixmap(page.topLeft(), pagePicture());
        return;
    }
    // A page too large to hold as one picture is painted where it shows, each time: the
    // pictures elsewhere on it are not read.
    painter.fillRect(page, Qt::white);
    if (m_surface.document().pageCount() == 0)
        return;
    // The clip is in viewport coordinates, so it is set before the painter's origin moves to the
    // page's corner.
    painter.setClipRect(page.intersected(event->rect()));
    painter.translate(page.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    m_surface.document().replay(m_surface.previewPage() - 1, painter, pixelsPerTwip());
}

// Only the room around the page changes, not its scale, so the held picture stays valid.
void PreviewView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutScrollBars();
}

// The deltas are not needed, as pageRect works from the bars' values at the next paint.
void PreviewView::scrollContentsBy(int, int) {
    viewport()->update();
}

void PreviewView::mousePressEvent(QMouseEvent *event) {
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
    // Moves are measured from the bar values at the press rather than from the last move, so
    // rounding or running into a bar's end does not build up.
    m_scrollFrom = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void PreviewView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging)
        return;
    const QPoint moved = event->position().toPoint() - m_dragFrom;
    // The page follows the mouse: dragging 30 pixels right from a value of 100 sets 70. setValue
    // keeps within the range, so a page that fits does not move.
    horizontalScrollBar()->setValue(m_scrollFrom.x() - moved.x());
    verticalScrollBar()->setValue(m_scrollFrom.y() - moved.y());
}

// mouseUp is emitted whether or not the page was dragged; a listener can compare its position with
// that of mouseDown to tell a click from a drag.
void PreviewView::mouseReleaseEvent(QMouseEvent *event) {
    m_dragging = false;
    emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace print
