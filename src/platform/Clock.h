#pragma once

// Time of day and yielding to the window system, behind one small interface so
// that tests can run a wait of minutes in milliseconds.
//
// Every wait of the program is a loop of the shape
//     start = clock.secondsSinceMidnight();
//     while (not done and not timed out) clock.yield();
// yield() delivers pending window events, so the window repaints and its cancel
// buttons work, and then sleeps briefly in the event dispatcher so that the
// loop never keeps a core busy.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions.
    virtual double secondsSinceMidnight() = 0;
    // Processes pending events; may block for a few milliseconds.
    virtual void yield() = 0;
    // The same with a sleep of about a millisecond, for the first moments of a
    // wait whose answer is due at once (a phone's reply to a command): the
    // answer is taken without the latency of a full yield, and the wait goes
    // back to yield() once the moment has passed, so it never keeps a core busy.
    virtual void yieldBriefly() { yield(); }
};

// The wall clock and the real event loop.
class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
    void yield() override;
    void yieldBriefly() override;
};

// The clock every wait uses; the system clock unless a test installed another.
Clock& currentClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(Clock* clock);

// Waits the given number of seconds, yielding on every pass. Ends early when the
// clock passes midnight (the time of day becomes smaller than at the start).
void WaitSeconds(short seconds);
