// ViewPort.cpp - the scrolling view port.
#include "platform/controls/ViewPort.h"

#include "platform/controls/TwipsView.h"
#include "platform/win/ScreenTwips.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>
#include <limits>

namespace controls {

namespace {

// Scroll bars count in ints; twips of any sheet fit, and larger values are cut.
int toBar(double twips) {
    if (!(twips > 0))
        return 0;
    return int(std::min(std::ceil(twips), double(std::numeric_limits<int>::max())));
}

} // namespace

ViewPort::ViewPort(QGraphicsScene *scene, QWidget *parent)
    : QWidget(parent), m_view(new TwipsView(scene, this)), m_horz(new QScrollBar(Qt::Horizontal, this)),
      m_vert(new QScrollBar(Qt::Vertical, this)) {
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tiny scene rectangle keeps scene (0, 0) at the view's top-left corner; items
    // outside it are drawn all the same.
    m_view->setSceneRect(0, 0, 1, 1);
    m_view->viewport()->installEventFilter(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_vert, 0, 1);
    grid->addWidget(m_horz, 1, 0);
    m_horz->hide();
    m_vert->hide();
    connect(m_horz, &QScrollBar::valueChanged, this, &ViewPort::Scroll);
    connect(m_vert, &QScrollBar::valueChanged, this, &ViewPort::Scroll);
}

void ViewPort::setVirtualWidth(double twips) {
    m_virtualWidth = std::max(0.0, twips);
    relayout();
}

void ViewPort::setVirtualHeight(double twips) {
    m_virtualHeight = std::max(0.0, twips);
    relayout();
}

double ViewPort::ScrollLeft() const {
    return m_horz->value();
}

double ViewPort::ScrollTop() const {
    return m_vert->value();
}

void ViewPort::setScrollLeft(double twips) {
    m_horz->setValue(toBar(twips));
}

void ViewPort::setScrollTop(double twips) {
    m_vert->setValue(toBar(twips));
}

void ViewPort::setSmallChangeHorz(double twips) {
    m_horz->setSingleStep(std::max(1, toBar(twips)));
}

void ViewPort::setSmallChangeVert(double twips) {
    m_vert->setSingleStep(std::max(1, toBar(twips)));
}

void ViewPort::setLargeChangeHorz(double twips) {
    m_horz->setPageStep(std::max(1, toBar(twips)));
}

void ViewPort::setLargeChangeVert(double twips) {
    m_vert->setPageStep(std::max(1, toBar(twips)));
}

double ViewPort::SmallChangeVert() const {
    return m_vert->singleStep();
}

double ViewPort::LargeChangeVert() const {
    return m_vert->pageStep();
}

double ViewPort::SmallChangeHorz() const {
    return m_horz->singleStep();
}

double ViewPort::LargeChangeHorz() const {
    return m_horz->pageStep();
}

void ViewPort::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Which bars show, and how far each scrolls: a bar takes room from the other direction,
// so showing one may make the other necessary too.
void ViewPort::relayout() {
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const double width = this->width() * tx, height = this->height() * ty;
    bool needHorz = m_virtualWidth > width, needVert = m_virtualHeight > height;
    if (needHorz && !needVert)
        needVert = m_virtualHeight > height - bar * ty;
    if (needVert && !needHorz)
        needHorz = m_virtualWidth > width - bar * tx;
    const double roomWidth = width - (needVert ? bar * tx : 0);
    const double roomHeight = height - (needHorz ? bar * ty : 0);
    m_horz->setRange(0, needHorz ? toBar(m_virtualWidth - roomWidth) : 0);
    m_vert->setRange(0, needVert ? toBar(m_virtualHeight - roomHeight) : 0);
    m_horz->setVisible(needHorz);
    m_vert->setVisible(needVert);
}

// The wheel over the view scrolls the view port, not the (fixed) scene.
bool ViewPort::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar =
            wheel->angleDelta().y() == 0 || wheel->modifiers() & Qt::ShiftModifier ? m_horz : m_vert;
        if (bar->isVisible())
            QCoreApplication::sendEvent(bar, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
