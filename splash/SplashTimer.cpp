// SplashTimer.cpp - the closing timer of the splash window on a single-shot QTimer.
#include "splash/SplashTimer.h"

#include <QTimer>

namespace kvsplash {

namespace {

class QtSplashTimer : public SplashTimer {
public:
    QtSplashTimer() {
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

std::unique_ptr<SplashTimer> makeQtSplashTimer() {
    return std::make_unique<QtSplashTimer>();
}

} // namespace kvsplash
