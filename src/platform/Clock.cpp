/*
 * Implements the clock interface on the wall clock and Qt's event loop, and keeps the one clock
 * every wait reads, which a test can swap.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

double SystemClock::secondsSinceMidnight()
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void SystemClock::yield()
{
    // Without an application object there is no event loop to run, so it only sleeps.
    if (!QCoreApplication::instance()) {
        QThread::msleep(10);
        return;
    }
    // Sleep in the dispatcher for at most 10 ms, waking at once for any event.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

void SystemClock::yieldBriefly()
{
    if (!QCoreApplication::instance()) {
        QThread::usleep(1000);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
} // namespace

Clock& currentClock() { return *g_clock; }

void setClock(Clock* c) { g_clock = c ? c : &g_systemClock; }

void WaitSeconds(short seconds)
{
    Clock& c = currentClock();
    const double start = c.secondsSinceMidnight();
    for (;;) {
        const double now = c.secondsSinceMidnight();
        // With start 86399.5 and seconds 5, now drops to about 3 after midnight, which is below
        // start, so the wait ends early.
        if (now > start + seconds || now < start)
            return;
        c.yield();
    }
}
