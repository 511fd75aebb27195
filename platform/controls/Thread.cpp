/*
 * Runs TThread workers on std::thread and lets them run code on the main thread. A worker's
 * Synchronize puts a TSyncCall from its own stack on a shared queue, posts a queued call to the Qt
 * application object, and blocks until CheckSynchronize on the main thread has run it and marked
 * it done. An exception from the call is carried back and rethrown in the worker. Suspension only
 * takes effect at the worker's next Terminated or Synchronize call, and WaitFor on the main thread
 * keeps draining the queue so that a worker waiting in Synchronize can finish.
 */
#include "Thread.h"

#include "ControlsQt.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>

namespace {

// Taken during static initialisation; the main thread is taken to be the thread that does it.
const std::thread::id MainThreadId = std::this_thread::get_id();

// A synchronized call: the method, and whether the main thread has run it.
struct TSyncCall {
    std::function<void()> Method;
    // Read and written only under the queue's mutex.
    bool Done = false;
    std::exception_ptr Error;
};

struct TSyncQueue {
    std::mutex Mutex;
    std::condition_variable Done;
    // Pointers into waiting workers' stacks. Each one stays valid until its worker sees Done.
    std::deque<TSyncCall *> Calls;
};

TSyncQueue &Queue()
{
    static TSyncQueue Q;
    return Q;
}

// Wakes the main thread's message loop to run the waiting calls.
void PostToMainThread()
{
    // With no application object nothing is posted, and queued calls wait until some thread calls
    // CheckSynchronize.
    if (QCoreApplication *App = QCoreApplication::instance())
        QMetaObject::invokeMethod(App, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

} // namespace

bool CheckSynchronize()
{
    TSyncQueue &Q = Queue();
    bool Ran = false;
    for (;;) {
        TSyncCall *Call = nullptr;
        {
            // Calls are taken one at a time and run without the lock, so a call may itself queue
            // work without deadlocking.
            std::lock_guard<std::mutex> L(Q.Mutex);
            if (Q.Calls.empty())
                break;
            Call = Q.Calls.front();
            Q.Calls.pop_front();
        }
        try {
            Call->Method();
        } catch (...) {
            Call->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> L(Q.Mutex);
            // After this block the worker may return and destroy Call, so Call is not touched
            // again.
            Call->Done = true;
        }
        // Each waiting worker wakes and checks its own Done.
        Q.Done.notify_all();
        Ran = true;
    }
    return Ran;
}

bool TThread::IsMainThread()
{
    return std::this_thread::get_id() == MainThreadId;
}

TThread::TThread(bool CreateSuspended)
{
    EnsureGuiApplication();
    // Not suspended means the worker starts at once.
    if (!CreateSuspended)
        Resume();
}

TThread::~TThread()
{
    FTerminated = true;
    FSuspended = false;
    // Wakes a worker paused in PauseWhileSuspended so that it can see FTerminated.
    WakeUp();
    if (FThread.joinable()) {
        // When the worker frees itself, the destructor runs on that worker, which cannot join
        // itself, so it is detached instead.
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else {
            WaitFor();
            FThread.join();
        }
    }
}

void TThread::Resume()
{
    FSuspended = false;
    // The std::thread is created only once. Later calls only wake the paused worker.
    if (!FStarted) {
        FStarted = true;
        FThread = std::thread([this] { Run(); });
    }
    WakeUp();
}

void TThread::Suspend()
{
    if (!FFinished)
        FSuspended = true;
}

void TThread::WakeUp()
{
    // Notifying under the mutex means the wakeup cannot fall between a waiter's predicate check
    // and its wait.
    std::lock_guard<std::mutex> L(FStateMutex);
    FWake.notify_all();
}

void TThread::PauseWhileSuspended()
{
    std::unique_lock<std::mutex> L(FStateMutex);
    FWake.wait(L, [this] { return !FSuspended || FTerminated; });
}

bool TThread::Terminated()
{
    // The main thread never blocks here.
    if (!IsMainThread())
        PauseWhileSuspended();
    return FTerminated;
}

void TThread::Run()
{
    try {
        Execute();
    } catch (...) {
        // A worker's exception ends the worker; the thread still reports its end.
    }
    // OnTerminate runs on the main thread, with nullptr as its sender.
    Synchronize([this] {
        OnTerminate(nullptr);
    });
    // Read before Finished is set: a waiting owner may free the object right after.
    const bool FreeSelf = FreeOnTerminate;
    FFinished = true;
    if (FreeSelf)
        delete this; // the destructor lets this thread go (it is the worker itself)
}

void TThread::Synchronize(const std::function<void()> &Method)
{
    if (IsMainThread()) {
        // Running directly on the main thread, since queueing would wait on the very thread that
        // has to run it.
        Method();
        return;
    }
    // A suspended worker pauses before it queues anything.
    PauseWhileSuspended();
    // Call lives on this stack, which is why the wait below must not end before Done is set.
    TSyncCall Call;
    Call.Method = Method;
    TSyncQueue &Q = Queue();
    {
        std::lock_guard<std::mutex> L(Q.Mutex);
        Q.Calls.push_back(&Call);
    }
    PostToMainThread();
    std::unique_lock<std::mutex> L(Q.Mutex);
    Q.Done.wait(L, [&] { return Call.Done; });
    // The exception raised on the main thread is rethrown here in the worker.
    if (Call.Error)
        std::rethrow_exception(Call.Error);
}

void TThread::WaitFor()
{
    if (!FStarted)
        return;
    while (!FFinished) {
        // On the main thread the queue is drained, so a worker blocked in Synchronize can go on to
        // finish. After running calls, FFinished is checked again at once.
        if (IsMainThread() && CheckSynchronize())
            continue;
        std::unique_lock<std::mutex> L(Queue().Mutex);
        // Nothing signals FFinished, so this polls every 5 ms. A finished synchronized call wakes
        // it sooner.
        Queue().Done.wait_for(L, std::chrono::milliseconds(5));
    }
}
