/*
 * Implements the guard's clock side. Begin and RestartClock set a deadline from the time limit,
 * and Check calls CheckClock once every 256 ticks. CheckClock runs the throttled poll and raises
 * through Abort when AbortReason finds a Stop request or a passed deadline.
 */
#include "ScriptGuard.h"

namespace {
constexpr auto PollInterval = std::chrono::milliseconds(50);
}

void TScriptGuard::Begin()
{
    FStop.store(false, std::memory_order_relaxed);
    FTicks = 0;
    const Clock::time_point Now = Clock::now();
    // A limit of 0 or less puts the deadline at now, but HasDeadline is then false, so the
    // deadline is never consulted.
    FDeadline = Now + std::chrono::milliseconds(FTimeLimit > 0 ? FTimeLimit : 0);
    FNextPoll = Now + PollInterval;
}

void TScriptGuard::RestartClock()
{
    FDeadline = Clock::now() + std::chrono::milliseconds(FTimeLimit > 0 ? FTimeLimit : 0);
}

String TScriptGuard::AbortReason() const
{
    if (StopRequested())
        return "Script stopped";
    if (HasDeadline() && Clock::now() >= FDeadline)
        return "Script stopped: it ran longer than " + IntToStr(FTimeLimit) + " ms";
    return String();
}

void TScriptGuard::Abort() const
{
    const String Reason = AbortReason();
    throw EScriptAbort(Reason.empty() ? String("Script stopped") : Reason);
}

void TScriptGuard::Poll()
{
    if (!FPoll)
        return;
    const Clock::time_point Now = Clock::now();
    if (Now >= FNextPoll) {
        FNextPoll = Now + PollInterval;
        FPoll();
    }
}

void TScriptGuard::CheckClock()
{
    FTicks = 0;
    Poll();
    if (!AbortReason().empty())
        Abort();
}
