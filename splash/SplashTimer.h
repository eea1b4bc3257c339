// SplashTimer.h - the timer that closes the splash window 30 seconds after it loaded,
// behind a small interface so that tests fire it themselves instead of waiting.
#pragma once

#include <functional>
#include <memory>

namespace kvsplash {

class SplashTimer {
public:
    virtual ~SplashTimer() = default;
    virtual void start(int intervalMs) = 0; // fires once, intervalMs from now
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    std::function<void()> onTimeout;
};

// The real one, on a single-shot QTimer.
std::unique_ptr<SplashTimer> makeQtSplashTimer();

} // namespace kvsplash
