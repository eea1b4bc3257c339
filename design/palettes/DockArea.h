// DockArea.h - the main window's left dock area: a vertical splitter whose panes hold
// the docked helper windows (at most two), above a filler pane of no height. Hidden
// while nothing is docked.
#pragma once

#include <QObject>
#include <functional>

class QSplitter;
class QWidget;

namespace kvdesign {

class DockArea : public QObject {
public:
    static constexpr int maxDocked = 2;

    explicit DockArea(QSplitter *splitter);

    // A new holder directly above the filler, or nullptr when the area is full.
    QWidget *NewSplit();
    // Frees the holder's pane; true when it was one of ours.
    bool RemoveSplit(QWidget *holder);
    int paneCount() const; // the filler included
    // Called with a holder whenever it is resized.
    std::function<void(QWidget *holder)> onHolderResized;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReArrangeSplits();

    QSplitter *SSSplitter1;
    QWidget *m_filler;
    int intSplitCount = 0; // the highest holder number given out; numbers are not reused
};

} // namespace kvdesign
