/*
 * Drives the fake clock: each yield is counted, runs pending events when an application exists,
 * steps the time with a wrap past midnight, and then calls the hook.
 */
#include "support/TestClock.h"

#include <QCoreApplication>

TestClock::TestClock(double start, double step) : m_now(start), m_step(step) { setClock(this); }

TestClock::~TestClock() { setClock(nullptr); }

void TestClock::yield()
{
    ++m_yields;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    m_now += m_step;
    if (m_now >= 86400.0)
        m_now -= 86400.0;
    if (m_onYield)
        m_onYield();
}
