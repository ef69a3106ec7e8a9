/*
 * Checks WaitSeconds against a TestClock and against the system clock. The tests cover that a wait
 * lasts the given seconds, ends early once the time of day passes midnight and drops, keeps
 * delivering queued events while it waits, and on the real clock takes a full second of wall time
 * but little processor time.
 */
#include "platform/Clock.h"

#include "support/TestClock.h"

#include <QElapsedTimer>
#include <QTest>

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void waitLastsTheGivenSeconds_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("minEnd");
        QTest::addColumn<double>("maxEnd");
        // Each row gives a window for the end time: at least start plus seconds, and at most 0.2 s
        // beyond that.
        QTest::newRow("two seconds at noon") << 43200.0 << 2 << 43202.0 << 43202.2;
        QTest::newRow("zero seconds") << 43200.0 << 0 << 43200.0 << 43200.2;
        // Passing midnight ends the wait early: the time of day became smaller.
        QTest::newRow("midnight ends it") << 86399.0 << 30 << 0.0 << 0.2;
    }
    void waitLastsTheGivenSeconds()
    {
        QFETCH(double, start);
        QFETCH(int, seconds);
        QFETCH(double, minEnd);
        QFETCH(double, maxEnd);
        TestClock clock(start, 0.05);
        WaitSeconds(short(seconds));
        // The lower bound subtracts 1e-9 so that a sum of clock steps landing a hair below minEnd
        // in floating point still passes.
        QVERIFY2(clock.secondsSinceMidnight() > minEnd - 1e-9,
                 qPrintable(QString::number(clock.secondsSinceMidnight())));
        QVERIFY2(clock.secondsSinceMidnight() <= maxEnd, qPrintable(QString::number(clock.secondsSinceMidnight())));
    }

    void waitLetsEventsThrough()
    {
        TestClock clock;
        bool delivered = false;
        // A queued call runs only when an event loop processes events, so delivered becomes true
        // only if WaitSeconds lets events through.
        QMetaObject::invokeMethod(
            this, [&] { delivered = true; }, Qt::QueuedConnection);
        WaitSeconds(1);
        QVERIFY(delivered);
    }

    void systemClockWaitDoesNotSpin()
    {
        setClock(nullptr);
        QElapsedTimer wall;
        wall.start();
        std::clock_t cpuStart = std::clock();
        WaitSeconds(1);
        // std::clock counts this process's processor time. A full second of wall time with under
        // half a second of CPU shows the wait sleeps instead of looping.
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        QVERIFY(wall.elapsed() >= 1000);
        QVERIFY2(cpu < 0.5, qPrintable(QString::number(cpu)));
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "ClockTest.moc"
