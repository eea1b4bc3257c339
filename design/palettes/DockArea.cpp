/*
 * Manages a vertical splitter in which the filler stays the last pane, so the docked holders
 * number paneCount() - 1. NewSplit and RemoveSplit add and free holders, show or hide the splitter
 * and let ReArrangeSplits divide the height. Resizes of a holder reach onHolderResized through the
 * event filter.
 */
#include "design/palettes/DockArea.h"

#include <QEvent>
#include <QSplitter>

namespace kvdesign {

DockArea::DockArea(QSplitter *splitter) : QObject(splitter), SSSplitter1(splitter) {
    SSSplitter1->setOrientation(Qt::Vertical);
    m_filler = new QWidget;
    m_filler->setObjectName(QStringLiteral("picDockFiller"));
    m_filler->setMaximumHeight(0);
    SSSplitter1->addWidget(m_filler);
    SSSplitter1->setCollapsible(0, true);
    SSSplitter1->hide();
}

int DockArea::paneCount() const {
    return SSSplitter1->count();
}

QWidget *DockArea::NewSplit() {
    // The filler counts as a pane: with maxDocked at 2, a third holder is refused because
    // paneCount() is already 3.
    if (paneCount() > maxDocked)
        return nullptr;
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("picDockLeftHolder(%1)").arg(++intSplitCount));
    holder->installEventFilter(this);
    SSSplitter1->insertWidget(paneCount() - 1, holder);
    holder->show();
    SSSplitter1->show();
    ReArrangeSplits();
    return holder;
}

bool DockArea::RemoveSplit(QWidget *holder) {
    const int at = SSSplitter1->indexOf(holder);
    if (!holder || holder == m_filler || at < 0)
        return false;
    holder->removeEventFilter(this);
    holder->hide();
    holder->deleteLater(); // a window docked in it has been given back its parent first
    // Leaves the splitter at once, so that paneCount() below is right; deleteLater() frees the
    // holder only from the event loop.
    holder->setParent(nullptr);
    if (paneCount() <= 1)
        SSSplitter1->hide();
    else
        ReArrangeSplits();
    return true;
}

// The docked panes share the height equally; the filler keeps none.
void DockArea::ReArrangeSplits() {
    const int docked = paneCount() - 1;
    if (docked <= 0)
        return;
    // Two holders and the filler have two handles between them: a height of 606 with handles of 3
    // gives (606 - 6) / 2 = 300 each.
    const int share = (SSSplitter1->height() - SSSplitter1->handleWidth() * docked) / docked;
    QList<int> sizes(docked, qMax(share, 1));
    sizes << 0;
    SSSplitter1->setSizes(sizes);
}

bool DockArea::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && onHolderResized)
        onHolderResized(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace kvdesign
