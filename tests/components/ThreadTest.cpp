// TKvThread and TKvThreadGroup. Workers wait on gates the test opens, and the main thread runs
// the synchronized calls until a condition holds, so no result depends on how threads are timed.
#include "components/KvThread.h"

#include "platform/controls/Application.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs the main thread's messages until Done holds (failing after a minute instead of hanging).
template <class F>
bool PumpUntil(F Done)
{
    // Measured on the steady clock, so changes to the wall clock cannot move the deadline.
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Limit)
            return false;
        // Each round runs queued window messages and then queued Synchronize calls. A worker
        // waiting in Synchronize can only go on from here.
        Application->ProcessMessages();
        CheckSynchronize();
        // Gives the worker threads a chance to run while the main thread keeps polling.
        std::this_thread::yield();
    }
    return true;
}

// A gate a worker waits at until the test opens it (or the worker is stopped).
struct TGate {
    // Set by the test and read by the worker, so it is atomic.
    std::atomic<bool> Open{false};
    // Counts arrivals, so a test can wait until the worker is really at the gate.
    std::atomic<int> Waiting{0};
    void Wait(TKvExecuteThread *W)
    {
        ++Waiting;
        // Also leaves the gate once the worker is told to stop, so a stop or delete ends it with
        // the gate still shut.
        while (!Open && !W->Terminated())
            std::this_thread::yield();
    }
};

// Records the events of one component.
struct TLog {
    std::vector<String> Events;
    // Kept parallel to Events: whether each event was logged on the main thread.
    std::vector<bool> OnMain;
    void Add(const String &E)
    {
        Events.push_back(E);
        OnMain.push_back(TThread::IsMainThread());
    }
    int Count(const String &E) const { return int(std::count(Events.begin(), Events.end(), E)); }
};

TKvThread *GatedThread(TComponent *Owner, TGate &Gate)
{
    auto *T = new TKvThread(Owner);
    // The hour-long interval keeps the update timer quiet; tests call OnUpdateTimer directly
    // instead.
    T->SetTimeInterval(3600 * 1000); // ticks come from the test only
    // The gate is captured by reference, so it must outlive every worker that waits at it.
    T->OnExecute = TKvThreadEvent(nullptr, [&Gate](TObject *, TKvExecuteThread *W, void *&) { Gate.Wait(W); });
    return T;
}

void LogGroup(TKvThreadGroup *G, TLog &Log)
{
    // Start and end concern the group as a whole; thread start and thread end are raised for each
    // member.
    G->OnStart = TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("start"); });
    G->OnTerminate = TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("end"); });
    G->OnThreadStart =
        TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("thread start"); });
    G->OnThreadTerminate =
        TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("thread end"); });
}

} // namespace

TEST(KvThread, StartTwiceKeepsTheFirstWorkerAndData)
{
    TForm Form(nullptr);
    TGate Gate;
    TKvThread *T = GatedThread(&Form, Gate);
    int A = 1, B = 2;
    T->Start(&A);
    TKvExecuteThread *First = T->Worker();
    // A second Start while running is ignored: same worker, and Data still points at A.
    T->Start(&B);
    EXPECT_EQ(T->Worker(), First);
    EXPECT_EQ(First->Data, &A);
    EXPECT_TRUE(T->GetRuning());
    // Opens the gate so the worker finishes before Form, T's owner, is destroyed.
    Gate.Open = true;
    ASSERT_TRUE(PumpUntil([&] { return !T->GetRuning(); }));
}

TEST(KvThread, AnImmediateWorkerStartsAndEndsOnTheMainThread)
{
    TForm Form(nullptr);
    auto *T = new TKvThread(&Form);
    T->SetTimeInterval(3600 * 1000);
    TLog Log;
    std::atomic<bool> RanOnWorker{false};
    T->OnExecute = TKvThreadEvent(nullptr, [&](TObject *, TKvExecuteThread *, void *&) {
        // Records whether OnExecute ran on the worker rather than on the main thread.
        RanOnWorker = !TThread::IsMainThread();
    });
    T->OnStart = TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("start"); });
    T->OnUpdate =
        TKvThreadUpdateEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&, int) { Log.Add("update"); });
    T->OnTerminate = TKvThreadEvent(nullptr, [&Log](TObject *, TKvExecuteThread *, void *&) { Log.Add("end"); });
    T->Start();
    ASSERT_TRUE(PumpUntil([&] { return !T->GetRuning(); }));
    EXPECT_TRUE(RanOnWorker);
    // No update tick comes within the hour-long interval, so only start and end are logged, both
    // on the main thread.
    EXPECT_EQ(Log.Events, (std::vector<String>{"start", "end"}));
    EXPECT_EQ(Log.OnMain, (std::vector<bool>{true, true}));
    // Stop, Suspend and Resume on an idle component do nothing.
    T->Stop();
    T->Suspend();
    T->Resume();
}

TEST(KvThread, SynchronizeRunsOnTheMainThreadAndSkipsUnassignedMethods)
{
    TForm Form(nullptr);
    auto *T = new TKvThread(&Form);
    std::atomic<int> Calls{0};
    bool OnMain = false;
    int Value = 5;
    // A synchronized event with data, typed on TKvThread rather than TObject.
    TKvSynchroDataEvent Doubler(nullptr, [&](TKvThread *, TKvExecuteThread *, void *&Data) {
        OnMain = TThread::IsMainThread();
        *static_cast<int *>(Data) *= 2;
        ++Calls;
    });
    // The shapes taking the component as a TObject reach the same component.
    std::vector<TObject *> Senders;
    TEvent<TObject *, TKvExecuteThread *> Plain(nullptr, [&](TObject *S, TKvExecuteThread *) {
        Senders.push_back(S);
    });
    TEvent<TObject *, TKvExecuteThread *, void *&> PlainData(nullptr, [&](TObject *S, TKvExecuteThread *, void *&Data) {
        Senders.push_back(S);
        *static_cast<int *>(Data) += 1;
    });
    // The two empty events are skipped, Doubler turns 5 into 10, and PlainData then adds 1.
    T->OnExecute = TKvThreadEvent(nullptr, [&](TObject *, TKvExecuteThread *W, void *&) {
        W->Synchronize(TKvSynchroEvent());  // nothing to run
        W->Synchronize(TEvent<TObject *, TKvExecuteThread *>());
        W->Synchronize(Doubler, &Value);
        W->Synchronize(Plain);
        W->Synchronize(PlainData, &Value);
        W->Percent = 100;
    });
    T->Start();
    ASSERT_TRUE(PumpUntil([&] { return !T->GetRuning(); }));
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(OnMain);
    // 5 doubled is 10, plus 1 is 11; the order of the Synchronize calls fixes this value.
    EXPECT_EQ(Value, 11);
    EXPECT_EQ(Senders, (std::vector<TObject *>{T, T}));
}

TEST(KvThread, GroupCountsItsThreadsAtAnyDepth)
{
    TForm Form(nullptr);
    TGate Gate;
    auto *Parent = new TKvThreadGroup(&Form);
    auto *Sub = new TKvThreadGroup(&Form);
    TLog ParentLog, SubLog;
    LogGroup(Parent, ParentLog);
    LogGroup(Sub, SubLog);
    // Sub is nested in Parent, so Sub's thread also counts in Parent.
    Sub->SetThreadGroup(Parent);
    TKvThread *A = GatedThread(&Form, Gate);
    TKvThread *B = GatedThread(&Form, Gate);
    A->SetThreadGroup(Sub);
    B->SetThreadGroup(Parent);
    // Starting Parent starts B directly and A through Sub. A group's first running thread raises
    // thread start and then start; later threads raise thread start only.
    Parent->Start();
    EXPECT_EQ(Parent->GetCountRuning(), 2);
    EXPECT_EQ(Sub->GetCountRuning(), 1);
    EXPECT_EQ(ParentLog.Events, (std::vector<String>{"thread start", "start", "thread start"}));
    EXPECT_EQ(SubLog.Events, (std::vector<String>{"thread start", "start"}));
    Gate.Open = true;
    ASSERT_TRUE(PumpUntil([&] { return !A->GetRuning() && !B->GetRuning(); }));
    EXPECT_EQ(Parent->GetCountRuning(), 0);
    EXPECT_EQ(ParentLog.Count("thread end"), 2);
    EXPECT_EQ(ParentLog.Count("end"), 1);
    // The group's end comes once, after the end of both of its threads.
    EXPECT_EQ(ParentLog.Events.back(), "end");
    EXPECT_EQ(SubLog.Count("end"), 1);
}

TEST(KvThread, GroupUpdateFollowsTheHighestPriority)
{
    TForm Form(nullptr);
    TGate Gate;
    auto *G = new TKvThreadGroup(&Form);
    std::vector<String> Updates, ThreadUpdates;
    TKvThread *A = GatedThread(&Form, Gate);
    TKvThread *B = GatedThread(&Form, Gate);
    A->SetName("A");
    B->SetName("B");
    // A outranks B, whose priority stays at the default.
    A->SetUpdatePriority(1);
    A->SetThreadGroup(G);
    B->SetThreadGroup(G);
    auto NameOf = [](TObject *S) { return static_cast<TComponent *>(S)->Name(); };
    G->OnUpdate = TKvThreadUpdateEvent(nullptr, [&](TObject *S, TKvExecuteThread *, void *&, int) {
        Updates.push_back(NameOf(S));
    });
    G->OnThreadUpdate = TKvThreadUpdateEvent(nullptr, [&](TObject *S, TKvExecuteThread *, void *&, int) {
        ThreadUpdates.push_back(NameOf(S));
    });
    G->Start();
    // Every tick reaches OnThreadUpdate, but only the running thread with the highest priority
    // reaches OnUpdate.
    A->OnUpdateTimer(nullptr);
    B->OnUpdateTimer(nullptr);
    EXPECT_EQ(Updates, (std::vector<String>{"A"}));
    EXPECT_EQ(ThreadUpdates, (std::vector<String>{"A", "B"}));
    // Once A has ended, B's ticks get through.
    A->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !A->GetRuning(); }));
    // With A ended, B is the highest-priority running thread, so its tick reaches OnUpdate.
    B->OnUpdateTimer(nullptr);
    EXPECT_EQ(Updates, (std::vector<String>{"A", "B"}));
    Gate.Open = true;
    ASSERT_TRUE(PumpUntil([&] { return !B->GetRuning(); }));
}

TEST(KvThread, JoiningAndLeavingWhileRunningCountAtOnce)
{
    TForm Form(nullptr);
    TGate Gate;
    auto *G = new TKvThreadGroup(&Form);
    TLog Log;
    LogGroup(G, Log);
    TKvThread *T = GatedThread(&Form, Gate);
    T->Start();
    // Joining while running counts the thread at once, raising thread start and start.
    T->SetThreadGroup(G);
    EXPECT_EQ(Log.Events, (std::vector<String>{"thread start", "start"}));
    EXPECT_EQ(G->GetCountRuning(), 1);
    // Leaving while running raises thread end and end at once.
    T->SetThreadGroup(nullptr);
    EXPECT_EQ(Log.Events, (std::vector<String>{"thread start", "start", "thread end", "end"}));
    EXPECT_EQ(G->GetCountRuning(), 0);
    Gate.Open = true;
    ASSERT_TRUE(PumpUntil([&] { return !T->GetRuning(); }));
    EXPECT_EQ(Log.Events.size(), 4u) << "the group that was left hears nothing more";
}

TEST(KvThread, DestroyingARunningThreadWaitsAndReportsNothing)
{
    TForm Form(nullptr);
    TGate Gate;
    auto *G = new TKvThreadGroup(&Form);
    TLog Log;
    LogGroup(G, Log);
    TKvThread *T = GatedThread(&Form, Gate);
    bool Terminated = false;
    T->OnTerminate = TKvThreadEvent(nullptr, [&](TObject *, TKvExecuteThread *, void *&) { Terminated = true; });
    T->SetThreadGroup(G);
    T->Start();
    // Waits until the worker is at the gate, so the delete happens mid-run.
    ASSERT_TRUE(PumpUntil([&] { return Gate.Waiting == 1; }));
    delete T; // the gate stays shut: the worker ends because it is told to stop
    EXPECT_FALSE(Terminated);
    EXPECT_EQ(Log.Count("thread end"), 0);
    EXPECT_EQ(G->GetCountRuning(), 1) << "the group keeps counting the thread";
    // T is gone from the group's members even though the running count still includes it.
    EXPECT_EQ(G->GetThreadItemsCount(), 0);
}

TEST(KvThread, SuspendedWorkerWaitsUntilResumed)
{
    TForm Form(nullptr);
    auto *T = new TKvThread(&Form);
    std::atomic<int> Steps{0};
    std::atomic<bool> Go{false};
    // Spins until Go is set, then counts toward a million, reading Terminated at each step.
    T->OnExecute = TKvThreadEvent(nullptr, [&](TObject *, TKvExecuteThread *W, void *&) {
        while (!Go)
            std::this_thread::yield();
        while (!W->Terminated() && Steps < 1000000)
            ++Steps;
    });
    T->Start();
    // Suspended while the worker still spins on Go, before its first read of Terminated.
    T->Suspend();
    Go = true;
    // Suspended, the worker stops at its first look at Terminated.
    ASSERT_TRUE(PumpUntil([&] { return Steps == 0 && T->GetRuning(); }));
    T->Resume();
    ASSERT_TRUE(PumpUntil([&] { return !T->GetRuning(); }));
    // Nothing sets Terminated, so after Resume the worker runs all million steps.
    EXPECT_EQ(Steps, 1000000);
}

TEST(KvThread, GroupChoicesLeaveOutCycles)
{
    TForm Form(nullptr);
    auto *P = new TKvThreadGroup(&Form);
    auto *S = new TKvThreadGroup(&Form);
    auto *Other = new TKvThreadGroup(&Form);
    S->SetThreadGroup(P);
    // P may not join S (S's chain reaches P), nor itself; Other may join either.
    EXPECT_EQ(ThreadGroupChoices(&Form, {P}), (std::vector<TKvThreadGroup *>{Other}));
    // Choices come in the owner's component order.
    EXPECT_EQ(ThreadGroupChoices(&Form, {Other}), (std::vector<TKvThreadGroup *>{P, S}));
    // S may keep P or take Other, but may not join itself.
    EXPECT_EQ(ThreadGroupChoices(&Form, {S}), (std::vector<TKvThreadGroup *>{P, Other}));
    // A freed group leaves its members without a group.
    delete P;
    EXPECT_EQ(S->ThreadGroup(), nullptr);
}
