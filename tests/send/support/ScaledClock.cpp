/*
 * Runs a test clock factor times faster than the wall clock, starting at a given second of the
 * day. Each yield processes pending events and then sleeps one millisecond.
 */
#include "ScaledClock.h"

#include <QCoreApplication>
#include <QThread>

ScaledClock::ScaledClock(double factor, double start) : m_factor(factor), m_start(start)
{
    m_timer.start();
    setClock(this);
}

ScaledClock::~ScaledClock() { setClock(nullptr); }

double ScaledClock::secondsSinceMidnight()
{
    double t = m_start + m_timer.nsecsElapsed() / 1e9 * m_factor;
    // For example, with a factor of 20 and a start of 43200, half a real second reads as 43210.
    // Times wrap at 86400, so midnight rolls over to zero.
    while (t >= 86400.0)
        t -= 86400.0;
    return t;
}

void ScaledClock::yield()
{
    ++m_yields;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    QThread::usleep(1000);
}
