// Work in the background without thread code: TKvThread runs its OnExecute in a worker thread
// (TKvExecuteThread) and raises OnUpdate on the main thread every RefreshInterval ms while it
// runs; TKvThreadGroup gathers threads and other groups, starts, stops, suspends and resumes them
// together, counts the threads running below it at any depth and raises start, end and progress
// events for them. Everything but OnExecute runs on the main thread.
#pragma once

#include "platform/controls/Thread.h"
#include "platform/graphics/Timer.h"

#include <vector>

class TKvExecuteThread;
class TKvThread;
class TKvThreadGroup;

using TKvThreadEvent = TEvent<TObject *, TKvExecuteThread *, void *&>;
using TKvThreadUpdateEvent = TEvent<TObject *, TKvExecuteThread *, void *&, int>;
using TKvSynchroEvent = TEvent<TKvThread *, TKvExecuteThread *>;
using TKvSynchroDataEvent = TEvent<TKvThread *, TKvExecuteThread *, void *&>;

class TKvThreadBase : public TComponent {
    PLAKORA_CLASS(TKvThreadBase, TComponent)
public:
    explicit TKvThreadBase(TComponent *AOwner) : TComponent(AOwner) {}
    ~TKvThreadBase() override;

    TKvThreadGroup *ThreadGroup() const { return FThreadGroup; }
    void SetThreadGroup(TKvThreadGroup *Value);
    int UpdatePriority() const { return FUpdatePriority; }
    void SetUpdatePriority(int Value) { FUpdatePriority = Value; }
    TKvThreadUpdateEvent OnUpdate;
    TKvThreadEvent OnStart;
    TKvThreadEvent OnTerminate;

    virtual bool GetRuning() const = 0;
    virtual void ReportStarted(TKvThreadGroup *Group) = 0;
    virtual void ReportTerminated(TKvThreadGroup *Group) = 0;
    virtual void Start(void *Data) = 0;
    void Start() { Start(nullptr); }
    virtual void Stop() = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    virtual void AddMe(TKvThreadGroup *Group) = 0;
    virtual void RemoveMe(TKvThreadGroup *Group) = 0;
    TCriticalSection FLock;

private:
    TKvThreadGroup *FThreadGroup = nullptr;
    int FUpdatePriority = 0;
};

// The worker of a TKvThread. OnExecute reads Terminated to end early and writes Percent.
class TKvExecuteThread : public TThread {
public:
    TKvExecuteThread(TKvThread *AOwner, void *AData);
    TKvThread *Owner;
    void *SyncData = nullptr;
    void *Data;
    std::atomic<int> Percent{0};

    // Run the method on the main thread while the worker waits; nothing after Stop or without a
    // method.
    void Synchronize(const TNotifyEvent &Method);
    void Synchronize(const TKvSynchroEvent &Method);
    void Synchronize(const TKvSynchroDataEvent &Method, void *AData);
    // The same for methods taking the component as a TObject.
    void Synchronize(const TEvent<TObject *, TKvExecuteThread *> &Method);
    void Synchronize(const TEvent<TObject *, TKvExecuteThread *, void *&> &Method, void *AData);
    using TThread::Terminated;

protected:
    void Execute() override;
};

class TKvThread : public TKvThreadBase {
    PLAKORA_CLASS(TKvThread, TKvThreadBase)
public:
    explicit TKvThread(TComponent *AOwner);
    ~TKvThread() override;

    unsigned GetTimeInterval() const { return FTimer->Interval(); }
    void SetTimeInterval(unsigned Value) { FTimer->SetInterval(Value); }
    TThreadPriority GetPriority() const { return FPriority; }
    void SetPriority(TThreadPriority Value);
    // Always null: the designer's "Edit ..." entry for the synchronized methods.
    TPersistent *SynchroMethods() const { return nullptr; }
    TKvThreadEvent OnExecute;
    TKvExecuteThread *Worker() const { return FWorker; }

    bool GetRuning() const override { return FWorker != nullptr; }
    void ReportStarted(TKvThreadGroup *Group) override;
    void ReportTerminated(TKvThreadGroup *Group) override;
    using TKvThreadBase::Start;
    void Start(void *Data) override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;

    // The refresh tick (the timer's handler; tests call it as the timer would).
    virtual void OnUpdateTimer(TObject *Sender);
    // Runs OnExecute in the worker.
    virtual void Execute();

protected:
    void AddMe(TKvThreadGroup *Group) override;
    void RemoveMe(TKvThreadGroup *Group) override;

private:
    friend class TKvExecuteThread;
    void OnThreadTerminate();

    TTimer *FTimer;
    TKvExecuteThread *FWorker = nullptr;
    TThreadPriority FPriority = tpNormal;
    bool FClosing = false;
};

class TKvThreadGroup : public TKvThreadBase {
    PLAKORA_CLASS(TKvThreadGroup, TKvThreadBase)
public:
    explicit TKvThreadGroup(TComponent *AOwner) : TKvThreadBase(AOwner) {}
    ~TKvThreadGroup() override;

    TKvThreadUpdateEvent OnThreadUpdate;
    TKvThreadEvent OnThreadStart;
    TKvThreadEvent OnThreadTerminate;

    bool GetRuning() const override;
    int GetCountRuning();
    void ReportStarted(TKvThreadGroup *Group) override;
    void ReportTerminated(TKvThreadGroup *Group) override;
    using TKvThreadBase::Start;
    void Start(void *Data) override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;

    void AddThread(TKvThread *T);
    void AddThreadGroup(TKvThreadGroup *S);
    void RemoveThread(TKvThread *T);
    void RemoveThreadGroup(TKvThreadGroup *S);
    TKvThreadBase *GetThreadItems(int I) const { return FItems[size_t(I)]; }
    int GetThreadItemsCount() const { return int(FItems.size()); }
    TKvThread *GetThreads(int I) const { return FThreads[size_t(I)]; }
    int GetThreadsCount() const { return int(FThreads.size()); }

    // Reports of the members.
    void ThreadStarted(TObject *Sender, TKvExecuteThread *Thread, void *&Data);
    void ThreadUpdate(TObject *Sender, TKvExecuteThread *Thread, void *&Data, int Priority, int Percent);
    void ThreadTerminated(TObject *Sender, TKvExecuteThread *Thread, void *&Data);

protected:
    void AddMe(TKvThreadGroup *Group) override { Group->AddThreadGroup(this); }
    void RemoveMe(TKvThreadGroup *Group) override { Group->RemoveThreadGroup(this); }

private:
    std::vector<TKvThreadBase *> FItems;
    std::vector<TKvThread *> FThreads;
    int FRunningCount = 0;
};

// The groups a ThreadGroup property of the components being edited may name: the form's groups
// but those components and any group whose chain of groups reaches one of them.
std::vector<TKvThreadGroup *> ThreadGroupChoices(TComponent *Form, const std::vector<TKvThreadBase *> &Edited);
