/*
 * Implements the background-thread components. Each TKvThread owns at most one worker at a time.
 * The worker is created suspended in Start, frees itself when it ends, and is polled on a timer
 * for its progress. Groups keep their direct members in FItems and a flat list of threads in
 * FThreads. Joining and leaving go through SetThreadGroup, which calls AddMe or RemoveMe to reach
 * the right Add or Remove method of the group. Running counts and start, end and progress reports
 * travel from each thread up the chain of groups.
 */
#include "KvThread.h"

#include "platform/controls/Application.h"

#include <algorithm>

// ---- TKvThreadBase ------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvThreadBase, P)
{
    P.Component("ThreadGroup", &TKvThreadBase::ThreadGroup, &TKvThreadBase::SetThreadGroup);
    P.Integer("UpdatePriority", &TKvThreadBase::UpdatePriority, &TKvThreadBase::SetUpdatePriority, 0);
    P.Event("OnUpdate", &TKvThreadBase::OnUpdate, &TKvThreadBase::OnUpdate);
    P.Event("OnStart", &TKvThreadBase::OnStart, &TKvThreadBase::OnStart);
    P.Event("OnTerminate", &TKvThreadBase::OnTerminate, &TKvThreadBase::OnTerminate);
}

TKvThreadBase::~TKvThreadBase()
{
    // A derived destructor has left the group already; this is for safety only.
    FThreadGroup = nullptr;
}

// Leaves the old group before joining the new one; when the member is running, leaving reports its
// end to that group and joining reports its start. The free notification lets Notification clear
// the pointer if the group is destroyed first.
void TKvThreadBase::SetThreadGroup(TKvThreadGroup *Value)
{
    if (Value == FThreadGroup)
        return;
    if (FThreadGroup) {
        FThreadGroup->RemoveFreeNotification(this);
        RemoveMe(FThreadGroup);
    }
    FThreadGroup = Value;
    if (Value) {
        Value->FreeNotification(this);
        AddMe(Value);
    }
}

void TKvThreadBase::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only the pointer is cleared: the group is already going, so it is not asked to remove this
    // member.
    if (Operation == opRemove && AComponent == FThreadGroup)
        FThreadGroup = nullptr;
}

// ---- TKvExecuteThread ----------------------------------------------------------------------------------

TKvExecuteThread::TKvExecuteThread(TKvThread *AOwner, void *AData) : TThread(true), Owner(AOwner), Data(AData) {}

void TKvExecuteThread::Execute()
{
    Owner->Execute();
}

void TKvExecuteThread::Synchronize(const TNotifyEvent &Method)
{
    if (Terminated() || !Method)
        return;
    TThread::Synchronize([&] { Method(Owner); });
}

void TKvExecuteThread::Synchronize(const TKvSynchroEvent &Method)
{
    if (Terminated() || !Method)
        return;
    TThread::Synchronize([&] { Method(Owner, this); });
}

void TKvExecuteThread::Synchronize(const TKvSynchroDataEvent &Method, void *AData)
{
    if (Terminated() || !Method)
        return;
    // The data goes through the SyncData field so the method gets a reference it may change. The
    // change stays in SyncData, not in the caller's AData.
    SyncData = AData;
    TThread::Synchronize([&] { Method(Owner, this, SyncData); });
}

void TKvExecuteThread::Synchronize(const TEvent<TObject *, TKvExecuteThread *> &Method)
{
    // Wraps the TObject-typed event in a TKvSynchroEvent with the same data pointer, so it gets
    // the same Terminated and empty-method checks.
    if (Method)
        Synchronize(TKvSynchroEvent(Method.Data(), [&Method](TKvThread *S, TKvExecuteThread *T) { Method(S, T); }));
}

void TKvExecuteThread::Synchronize(const TEvent<TObject *, TKvExecuteThread *, void *&> &Method, void *AData)
{
    if (Method)
        Synchronize(TKvSynchroDataEvent(Method.Data(),
                                        [&Method](TKvThread *S, TKvExecuteThread *T, void *&D) { Method(S, T, D); }),
                    AData);
}

// ---- TKvThread -------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvThread, P)
{
    P.Integer("RefreshInterval", &TKvThread::GetTimeInterval, &TKvThread::SetTimeInterval, 100);
    P.Enum("Priority", &TKvThread::GetPriority, &TKvThread::SetPriority, tpNormal);
    P.Object("SynchroMethods", &TKvThread::SynchroMethods, nullptr).Stored(false);
    P.Event("OnExecute", &TKvThread::OnExecute, &TKvThread::OnExecute);
}

// The timer stays disabled until Start, and OnThreadTerminate disables it again.
TKvThread::TKvThread(TComponent *AOwner) : TKvThreadBase(AOwner), FTimer(new TTimer(this))
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(100);
    FTimer->SetOnTimer(TNotifyEvent(this, [this](TObject *S) { OnUpdateTimer(S); }));
}

// FClosing makes OnThreadTerminate skip every report. Resume comes before Terminate so a suspended
// worker can run to its end. FWorker is cleared only in OnThreadTerminate, so the loop pumps
// messages and pending synchronized calls until that has run.
TKvThread::~TKvThread()
{
    FTimer->SetEnabled(false);
    if (FWorker) {
        // Ends the worker without its end being reported: the component is going.
        FClosing = true;
        FWorker->Resume();
        FWorker->Terminate();
        while (FWorker) {
            Application->ProcessMessages();
            CheckSynchronize();
        }
    }
    SetThreadGroup(nullptr);
}

void TKvThread::SetPriority(TThreadPriority Value)
{
    // The value is kept for the next Start and also applied to a running worker.
    FPriority = Value;
    if (FWorker)
        FWorker->SetPriority(Value);
}

// Does nothing while a worker exists. FWorker is set before ReportStarted, which needs it. OnStart
// runs under the lock before Resume, so it can set W->Data before OnExecute sees it.
void TKvThread::Start(void *Data)
{
    if (FWorker)
        return;
    auto *W = new TKvExecuteThread(this, Data);
    W->FreeOnTerminate = true;
    W->OnTerminate = TNotifyEvent(this, [this](TObject *) { OnThreadTerminate(); });
    W->SetPriority(FPriority);
    FWorker = W;
    ReportStarted(ThreadGroup());
    if (OnStart) {
        auto L = FLock.Lock();
        OnStart(this, W, W->Data);
    }
    W->Resume();
    FTimer->SetEnabled(true);
}

// This runs on the worker thread, called from TKvExecuteThread::Execute.
void TKvThread::Execute()
{
    TKvExecuteThread *W = FWorker;
    if (W && OnExecute)
        OnExecute(this, W, W->Data);
}

// Each tick reports progress first to the group, with this thread's UpdatePriority and the
// worker's Percent, and then to OnUpdate under the lock.
void TKvThread::OnUpdateTimer(TObject *)
{
    TKvExecuteThread *W = FWorker;
    if (!W)
        return;
    if (ThreadGroup())
        ThreadGroup()->ThreadUpdate(this, W, W->Data, UpdatePriority(), W->Percent);
    if (OnUpdate) {
        auto L = FLock.Lock();
        OnUpdate(this, W, W->Data, W->Percent);
    }
}

// FWorker is cleared before any report, so GetRuning is already false while the groups and
// OnTerminate are told.
void TKvThread::OnThreadTerminate()
{
    FTimer->SetEnabled(false);
    TKvExecuteThread *W = FWorker;
    FWorker = nullptr;
    if (FClosing || !W)
        return;
    if (ThreadGroup())
        ThreadGroup()->ThreadTerminated(this, W, W->Data);
    if (OnTerminate) {
        auto L = FLock.Lock();
        OnTerminate(this, W, W->Data);
    }
}

// Resume comes first so a suspended worker can see Terminated. Stop does not wait: FWorker stays
// set until OnThreadTerminate runs.
void TKvThread::Stop()
{
    if (FWorker) {
        FWorker->Resume();
        FWorker->Terminate();
    }
}

void TKvThread::Suspend()
{
    if (FWorker)
        FWorker->Suspend();
}

void TKvThread::Resume()
{
    if (FWorker)
        FWorker->Resume();
}

void TKvThread::ReportStarted(TKvThreadGroup *Group)
{
    if (FWorker && Group)
        Group->ThreadStarted(this, FWorker, FWorker->Data);
}

void TKvThread::ReportTerminated(TKvThreadGroup *Group)
{
    if (FWorker && Group)
        Group->ThreadTerminated(this, FWorker, FWorker->Data);
}

void TKvThread::AddMe(TKvThreadGroup *Group)
{
    Group->AddThread(this);
}

void TKvThread::RemoveMe(TKvThreadGroup *Group)
{
    Group->RemoveThread(this);
}

// ---- TKvThreadGroup ----------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvThreadGroup, P)
{
    P.Event("OnThreadUpdate", &TKvThreadGroup::OnThreadUpdate, &TKvThreadGroup::OnThreadUpdate);
    P.Event("OnThreadStart", &TKvThreadGroup::OnThreadStart, &TKvThreadGroup::OnThreadStart);
    P.Event("OnThreadTerminate", &TKvThreadGroup::OnThreadTerminate, &TKvThreadGroup::OnThreadTerminate);
}

// Works on a copy because SetThreadGroup(nullptr) calls RemoveMe, which erases from FItems.
TKvThreadGroup::~TKvThreadGroup()
{
    // Members naming this group leave it first.
    const std::vector<TKvThreadBase *> Items = FItems;
    for (TKvThreadBase *M : Items)
        if (M->ThreadGroup() == this)
            M->SetThreadGroup(nullptr);
    SetThreadGroup(nullptr);
}

bool TKvThreadGroup::GetRuning() const
{
    return FRunningCount > 0;
}

int TKvThreadGroup::GetCountRuning()
{
    auto L = FLock.Lock();
    return FRunningCount;
}

// Walks down through nested groups, so every running thread below this group reports its start or
// end to Group.
void TKvThreadGroup::ReportStarted(TKvThreadGroup *Group)
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->ReportStarted(Group);
}

void TKvThreadGroup::ReportTerminated(TKvThreadGroup *Group)
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->ReportTerminated(Group);
}

void TKvThreadGroup::Start(void *Data)
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->Start(Data);
}

void TKvThreadGroup::Stop()
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->Stop();
}

void TKvThreadGroup::Suspend()
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->Suspend();
}

void TKvThreadGroup::Resume()
{
    for (TKvThreadBase *M : std::vector<TKvThreadBase *>(FItems))
        M->Resume();
}

// A running thread is reported before it is added, so this group's count and its ancestors' counts
// include it.
void TKvThreadGroup::AddThread(TKvThread *T)
{
    if (T->GetRuning())
        T->ReportStarted(this);
    auto L = FLock.Lock();
    FItems.push_back(T);
    FThreads.push_back(T);
}

// FThreads takes S's threads as they are at this moment; threads added to S later are not copied
// here.
void TKvThreadGroup::AddThreadGroup(TKvThreadGroup *S)
{
    if (S->GetRuning())
        S->ReportStarted(this);
    auto L = FLock.Lock();
    FItems.push_back(S);
    FThreads.insert(FThreads.end(), S->FThreads.begin(), S->FThreads.end());
}

void TKvThreadGroup::RemoveThread(TKvThread *T)
{
    if (T->GetRuning())
        T->ReportTerminated(this);
    auto L = FLock.Lock();
    std::erase(FItems, T);
    std::erase(FThreads, T);
}

void TKvThreadGroup::RemoveThreadGroup(TKvThreadGroup *S)
{
    if (S->GetRuning())
        S->ReportTerminated(this);
    auto L = FLock.Lock();
    std::erase(FItems, S);
    // One occurrence of each of S's threads is removed.
    for (TKvThread *T : S->FThreads)
        if (auto It = std::find(FThreads.begin(), FThreads.end(), T); It != FThreads.end())
            FThreads.erase(It);
}

// The count rises under the lock, and OnThreadStart is also called under it. The start then goes
// up the chain. OnStart is raised only when the count goes from 0 to 1: the first of two threads
// gets Old 0 and raises it, the second gets Old 1 and does not.
void TKvThreadGroup::ThreadStarted(TObject *Sender, TKvExecuteThread *Thread, void *&Data)
{
    int Old;
    {
        auto L = FLock.Lock();
        Old = FRunningCount++;
        OnThreadStart(Sender, Thread, Data);
    }
    if (ThreadGroup())
        ThreadGroup()->ThreadStarted(Sender, Thread, Data);
    if (Old == 0)
        OnStart(Sender, Thread, Data);
}

void TKvThreadGroup::ThreadTerminated(TObject *Sender, TKvExecuteThread *Thread, void *&Data)
{
    int Now;
    {
        auto L = FLock.Lock();
        // The count does not go below zero. OnTerminate is raised each time a report leaves it at
        // 0.
        if (FRunningCount > 0)
            --FRunningCount;
        Now = FRunningCount;
    }
    OnThreadTerminate(Sender, Thread, Data);
    if (ThreadGroup())
        ThreadGroup()->ThreadTerminated(Sender, Thread, Data);
    if (Now == 0)
        OnTerminate(Sender, Thread, Data);
}

// OnThreadUpdate gets every report. OnUpdate is skipped while any running direct member has a
// higher UpdatePriority: with members at 1 and 3 both running, only the reports carrying 3 pass.
void TKvThreadGroup::ThreadUpdate(TObject *Sender, TKvExecuteThread *Thread, void *&Data, int Priority, int Percent)
{
    OnThreadUpdate(Sender, Thread, Data, Percent);
    if (!OnUpdate)
        return;
    // The group follows the running member with the highest update priority.
    for (TKvThreadBase *M : FItems)
        if (M->GetRuning() && M->UpdatePriority() > Priority)
            return;
    OnUpdate(Sender, Thread, Data, Percent);
}

// A null Form gives an empty list. A group is left out if it is being edited or if any group up
// its chain is being edited.
std::vector<TKvThreadGroup *> ThreadGroupChoices(TComponent *Form, const std::vector<TKvThreadBase *> &Edited)
{
    std::vector<TKvThreadGroup *> Out;
    auto IsEdited = [&](const TKvThreadBase *C) { return std::find(Edited.begin(), Edited.end(), C) != Edited.end(); };
    for (int I = 0; Form && I < Form->ComponentCount(); ++I) {
        auto *G = dynamic_cast<TKvThreadGroup *>(Form->Components(I));
        if (!G || IsEdited(G))
            continue;
        bool Cycle = false;
        for (TKvThreadGroup *Up = G->ThreadGroup(); Up && !Cycle; Up = Up->ThreadGroup())
            Cycle = IsEdited(Up);
        if (!Cycle)
            Out.push_back(G);
    }
    return Out;
}
