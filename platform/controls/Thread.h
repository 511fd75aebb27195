// TThread: a worker thread running Execute. Synchronize runs a method on the main thread while
// the worker waits; the main thread runs such calls from its message loop (and from
// CheckSynchronize, which WaitFor calls while it waits, so a worker waiting in Synchronize never
// deadlocks a main thread waiting for it). TCriticalSection is a re-entrant lock.
//
// Suspend is cooperative: a suspended worker pauses at its next check of Terminated or its next
// Synchronize, which is where the component code looks in anyway.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Properties.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
PLAKORA_ENUM_NAMES(TThreadPriority, "tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest",
                   "tpTimeCritical")

class TCriticalSection {
public:
    void Enter() { FMutex.lock(); }
    void Leave() { FMutex.unlock(); }
    // Locks for the lifetime of the returned guard.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(FMutex); }

private:
    std::recursive_mutex FMutex;
};

class TThread {
public:
    // A suspended thread starts with Resume.
    explicit TThread(bool CreateSuspended);
    // Asks the worker to end and waits for it (never call it from the worker itself).
    virtual ~TThread();
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    void Resume();
    void Suspend();
    bool Suspended() const { return FSuspended; }
    void Terminate() { FTerminated = true; WakeUp(); }
    // Waits until Execute has returned, running the worker's synchronized calls meanwhile.
    void WaitFor();
    bool Finished() const { return FFinished; }
    // Freed by the worker itself once Execute has returned and OnTerminate ran.
    bool FreeOnTerminate = false;
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value) { FPriority = Value; }
    // Runs on the main thread after Execute, while the worker waits.
    TNotifyEvent OnTerminate;

    // Whether the current thread is the main (user-interface) thread.
    static bool IsMainThread();

    // The worker's own view; also the pause point of a suspended worker.
    bool Terminated();

protected:
    virtual void Execute() = 0;
    // Runs Method on the main thread and returns once it ran (at once on the main thread).
    void Synchronize(const std::function<void()> &Method);

private:
    void Run();
    void WakeUp();
    void PauseWhileSuspended();

    std::thread FThread;
    std::mutex FStateMutex;
    std::condition_variable FWake;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FSuspended{false};
    std::atomic<bool> FFinished{false};
    bool FStarted = false;
    TThreadPriority FPriority = tpNormal;
};

// Runs the synchronized calls waiting for the main thread; answers whether it ran any. The
// message loop calls it; so can a main thread that waits.
bool CheckSynchronize();
