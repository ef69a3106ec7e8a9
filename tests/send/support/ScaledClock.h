#pragma once
#include "platform/Clock.h"

#include <QElapsedTimer>

// A clock that runs `factor` times faster than the wall clock, for tests against
// a simulator in another process: waits of seconds pass in tens of milliseconds,
// yet the simulator still has real time to answer. Each yield processes events
// and sleeps about a millisecond. Installs itself; restores the system clock.
class ScaledClock : public Clock {
public:
    explicit ScaledClock(double factor = 20.0, double start = 12 * 3600.0);
    ~ScaledClock() override;
    double secondsSinceMidnight() override;
    void yield() override;
    int yields() const { return m_yields; }

private:
    double m_factor;
    double m_start;
    QElapsedTimer m_timer;
    int m_yields = 0;
};
