// MergeView.h - what the merge steps show in the window: the phase label, the two
// counters, the busy pointer, the buttons and the merge file's current picture. Without
// a window (tests, the benchmark) the defaults show nothing.
#pragma once

#include <QByteArray>
#include <QString>

namespace kvmerge {

class MergeView {
public:
    virtual ~MergeView() = default;
    virtual void setPhase(const QString &) {}         // Label1
    virtual void setCardsMerged(const QString &) {}   // CardsMerged
    virtual void setChassisMerged(const QString &) {} // ChassisMerged
    virtual void setBusy(bool) {}                     // the hourglass pointer
    virtual void setButtonsEnabled(bool) {}           // Command1 to Command3
    virtual void setPictureSource(const QString &) {} // the merge file whose pictures Data1 shows
    virtual void showPicture(const QByteArray &) {}   // the picture Pic shows
    // Lets pending window events run, so the window repaints and the close command works.
    virtual void pumpEvents() {}
};

} // namespace kvmerge
