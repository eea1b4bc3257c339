// Timer.h - the timer control of the forms, behind a small interface so that tests fire
// a timer themselves instead of waiting for it. It fires once per start; the forms'
// timer handlers all stop their timer when it fires.
#pragma once

#include <functional>
#include <memory>

namespace controls {

class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int intervalMs) = 0; // fires once, intervalMs from now
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    std::function<void()> onTimeout;
};

// The real one, on a single-shot QTimer.
std::unique_ptr<Timer> makeQtTimer();

} // namespace controls
