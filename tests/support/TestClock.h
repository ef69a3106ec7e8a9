#pragma once
#include "platform/Clock.h"

#include <functional>

// A clock that tests drive: every yield() processes pending events and moves
// the time on by step seconds, so a 30-second wait takes a few milliseconds.
// Installs itself on construction and restores the system clock on destruction.
class TestClock : public Clock {
public:
    explicit TestClock(double start = 12 * 3600.0, double step = 0.05);
    ~TestClock() override;

    double secondsSinceMidnight() override { return m_now; }
    void yield() override;

    void setTime(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }
    void setStep(double step) { m_step = step; }
    int yields() const { return m_yields; }
    // Called on every yield after the time has moved (for scripted events).
    void onYield(std::function<void()> f) { m_onYield = std::move(f); }

private:
    double m_now;
    double m_step;
    int m_yields = 0;
    std::function<void()> m_onYield;
};
