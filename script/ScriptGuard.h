// Keeps a script call from running away: a Stop request (safe to make from any thread) and a
// time limit per call. Engines call Check() often (the interpreters on every statement, Perl on
// every op); JavaScript, which has no such hook, is interrupted from a watchdog thread.
#pragma once

#include "ScriptErrors.h"

#include <atomic>
#include <chrono>
#include <functional>

class TScriptGuard {
public:
    using Clock = std::chrono::steady_clock;

    // Milliseconds a call may run; 0 or less means no limit.
    int TimeLimit() const { return FTimeLimit; }
    void SetTimeLimit(int Milliseconds) { FTimeLimit = Milliseconds; }

    // Asks the running call to stop; thread-safe.
    void Stop() { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }

    // Called about every 50 ms while a script runs, so a caller on the user-interface thread can
    // let a Stop button be pressed.
    void SetPoll(std::function<void()> Poll) { FPoll = std::move(Poll); }

    // Runs the poll when its interval has passed. Check() does this itself; an engine without a
    // statement hook calls it wherever the script reaches back into the host.
    void Poll();

    // Starts a call: clears the Stop request and sets the deadline.
    void Begin();
    // Sets the deadline afresh, keeping a Stop request (the time to start a script's process
    // is not the script's).
    void RestartClock();
    Clock::time_point Deadline() const { return FDeadline; }
    bool HasDeadline() const { return FTimeLimit > 0; }

    // Raises EScriptAbort when a Stop was requested or the time limit has passed. Cheap: the clock
    // is read only every few hundred calls.
    void Check()
    {
        if (FStop.load(std::memory_order_relaxed))
            Abort();
        if (++FTicks >= 256)
            CheckClock();
    }
    // The reason the call stops, or "" while it may go on (reads the clock).
    String AbortReason() const;
    [[noreturn]] void Abort() const;

private:
    void CheckClock();

    std::atomic<bool> FStop{false};
    int FTimeLimit = 10000;
    Clock::time_point FDeadline{};
    Clock::time_point FNextPoll{};
    unsigned FTicks = 0;
    std::function<void()> FPoll;
};
