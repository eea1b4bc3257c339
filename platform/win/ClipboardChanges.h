// ClipboardChanges.h - a window's reading of the clipboard after it changes: once for all
// the changes that came before the reading runs, from the event loop, and never within a
// reading. On X a change that comes while a reading waits on the owner is told after the
// reading; read at each one, an owner that takes the clipboard anew every few ms would
// keep the window waiting for as long as it went on. So a stream of changes costs one
// reading per wait, and the window answers between them.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace win {

class ClipboardChanges : public QObject {
public:
    // read: the window's reading of the clipboard.
    ClipboardChanges(std::function<void()> read, QObject *parent);

    // Reads at once (the window's first reading); a change that comes meanwhile is read
    // once afterwards.
    void readNow();

private:
    void changed();

    std::function<void()> m_read;
    QTimer m_next; // the reading of the changes that came since the last one
    bool m_reading = false;
    bool m_changedWhileReading = false;
};

} // namespace win
