// Timer.cpp - the timer control on a single-shot QTimer.
#include "platform/controls/Timer.h"

#include <QTimer>

namespace controls {

namespace {

// Arms a single-shot QTimer for each start and, when it times out in the event loop, calls
// whatever onTimeout holds at that moment, or nothing while it is empty; a new start restarts the
// wait.
class QtTimer : public Timer {
public:
    QtTimer() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTimeout)
                onTimeout();
        });
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<Timer> makeQtTimer() {
    return std::make_unique<QtTimer>();
}

} // namespace controls
