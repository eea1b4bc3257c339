// FakeTimer.h - a timer control that counts its starts and fires when the test says.
#pragma once

#include "platform/controls/Timer.h"

namespace kvtest {

class FakeTimer : public controls::Timer {
public:
    // starts: where the starts are counted; nullptr for nowhere.
    explicit FakeTimer(int *starts = nullptr) : m_starts(starts) {}
    void start(int intervalMs) override {
        if (m_starts)
            ++*m_starts;
        m_interval = intervalMs;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }
    void fire() {
        m_active = false;
        onTimeout();
    }

private:
    int *m_starts;
    int m_interval = 0;
    bool m_active = false;
};

} // namespace kvtest
