/*
 * Builds the design-time window that lists, creates, renames and shows the methods a thread hands
 * to Synchronize, and produces the matching call line. Each of the three method shapes is a
 * TSynchroKind record tied to a published event property of the helper class; SynchroMethodType
 * turns it into a designer method type, and CreateSynchroMethod makes a uniquely named method of
 * that type. The single window, kept in TheForm, is made by ShowSynchroMethodsForm and follows its
 * designer through TEventsEditorNotification. UpdateView rebuilds its two lists from the
 * designer's methods, and a timer repeats this while the window is shown. FChanging mutes the
 * designer's change news while the window edits the code itself, and ValidateComponents keeps the
 * buttons and the status bar's call line in step with the focused item.
 */
#include "KvThreadEditor.h"

#include "KvTrace.h"

#include "platform/controls/Application.h"
#include "platform/controls/Dialogs.h"
#include "platform/editor/DCMemo.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Timer.h"

#include <algorithm>

// ---- the method shapes ---------------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvSynchroEventsEditorHelperClass, P)
{
    // Each published event's type carries one shape, which SynchroMethodType reads back through
    // FindProperty under the same name.
    P.Event("ThreadNotifyEventEmptyEvent", &TKvSynchroEventsEditorHelperClass::ThreadNotifyEventEmptyEvent, nullptr);
    P.Event("ThreadDataNotifyEventEmptyEvent", &TKvSynchroEventsEditorHelperClass::ThreadDataNotifyEventEmptyEvent,
            nullptr);
    P.Event("StdEmptyEvent", &TKvSynchroEventsEditorHelperClass::StdEmptyEvent, nullptr);
    // Published as an object, not an event, so asking SynchroMethodType for this name throws
    // EPropertyError; it is marked not stored.
    P.Object("SynchroMethods", &TKvSynchroEventsEditorHelperClass::SynchroMethods, nullptr).Stored(false);
}

// New methods of this kind are named SynchroFunc1, SynchroFunc2 and so on, and their call line
// ends right after the name.
const TSynchroKind SynchroNoData{"ThreadNotifyEventEmptyEvent", "SynchroFunc", "TKvExecuteThread *Thread", "",
                                 {"Sender", "Thread"}};
// The call suffix leaves a placeholder the user overwrites, so a method SynchroFuncData1 gives
// "Thread->Synchronize ( &SynchroFuncData1, & [%Data to pass here] );".
const TSynchroKind SynchroWithData{"ThreadDataNotifyEventEmptyEvent", "SynchroFuncData",
                                   "TKvExecuteThread *Thread, void *&Data", ", & [%Data to pass here]",
                                   {"Sender", "Thread", "Data"}};
const TSynchroKind SynchroStandard{"StdEmptyEvent", "NotifyEvent", "TObject *Sender", "", {"Sender"}};

TMethodType SynchroMethodType(const String &SignatureProperty)
{
    // Looked up by name, so the first field of each TSynchroKind must match a published event of
    // the helper class exactly.
    const TPropInfo *P = TKvSynchroEventsEditorHelperClass::StaticClass().FindProperty(SignatureProperty);
    if (!P || P->Kind != pkEvent)
        throw EPropertyError("No method shape " + SignatureProperty);
    TMethodType T;
    T.Signature = P->EventSignature;
    // Parameter names come from the kind whose property matches case-insensitively; a published
    // event matching no kind would keep the default parameter list.
    for (const TSynchroKind *K : {&SynchroNoData, &SynchroWithData, &SynchroStandard})
        if (SameText(K->SignatureProperty, SignatureProperty))
            T.Params = K->ParamNames;
    return T;
}

String UniqueMethodName(TFormDesigner *Designer, const String &BaseName)
{
    // Counts from 1 with no upper bound: with SynchroFunc1 and SynchroFunc2 taken, the answer is
    // SynchroFunc3; numbers are appended even when BaseName alone is free.
    for (int N = 1;; ++N) {
        const String Name = BaseName + IntToStr(N);
        if (!Designer->MethodExists(Name))
            return Name;
    }
}

String CreateSynchroMethod(TFormDesigner *Designer, const String &SignatureProperty, const String &BaseName)
{
    const TMethodType Type = SynchroMethodType(SignatureProperty);
    const String Name = UniqueMethodName(Designer, BaseName);
    // The name is chosen before creation, so CreateMethod gets a name MethodExists just reported
    // as unused.
    Designer->CreateMethod(Name, Type);
    Designer->ShowMethod(Name);
    return Name;
}

String SynchroCallLine(const String &Name, const String &CallSuffix)
{
    // With an empty suffix, the name NotifyEvent1 gives "Thread->Synchronize ( &NotifyEvent1 );".
    return "Thread->Synchronize ( &" + Name + CallSuffix + " );";
}

// ---- the notifier ----------------------------------------------------------------------------------------

void TEventsEditorNotification::Attach(TFormDesigner *Designer)
{
    // Re-attaching to the same designer (or null to null) does nothing, so no notifier is added
    // twice or removed from nothing.
    if (Designer == FDesigner)
        return;
    if (FDesigner)
        FDesigner->RemoveNotifier(this);
    FDesigner = Designer;
    if (FDesigner)
        FDesigner->AddNotifier(this);
}

TEventsEditorNotification::~TEventsEditorNotification()
{
    // Detaches on destruction so the designer keeps no pointer to a dead notifier.
    Attach(nullptr);
}

void TEventsEditorNotification::SourceChanged()
{
    if (EventNotification)
        EventNotification();
}

void TEventsEditorNotification::DesignerClosing()
{
    // The designer has dropped its notifiers already.
    FDesigner = nullptr;
    if (FileNotification)
        FileNotification(FileClosing, String());
}

// ---- the window ------------------------------------------------------------------------------------------

namespace {

// The one window of the program; ShowSynchroMethodsForm makes it and the window's destructor
// clears it.
TSynchroMethodsForm *TheForm = nullptr;

constexpr int PanelWidth = 100;

} // namespace

PLAKORA_PUBLISH(TSynchroMethodsForm, P)
{
    // Handlers are registered by name so the class's published methods can be found under these
    // strings.
    P.Method("FormResize", &TSynchroMethodsForm::FormResize);
    P.Method("FormShow", &TSynchroMethodsForm::FormShow);
    P.Method("PageControlChange", &TSynchroMethodsForm::PageControlChange);
    P.Method("ThreadEventsListViewDblClick", &TSynchroMethodsForm::ThreadEventsListViewDblClick);
    P.Method("ThreadEventsListViewChange", &TSynchroMethodsForm::ThreadEventsListViewChange);
    P.Method("ThreadEventsListViewEdited", &TSynchroMethodsForm::ThreadEventsListViewEdited);
    P.Method("ThreadEventsListViewMouseUp", &TSynchroMethodsForm::ThreadEventsListViewMouseUp);
    P.Method("ThreadEventsListViewKeyPress", &TSynchroMethodsForm::ThreadEventsListViewKeyPress);
    P.Method("BtnNoDataEventClick", &TSynchroMethodsForm::BtnNoDataEventClick);
    P.Method("BtnDataEventClick", &TSynchroMethodsForm::BtnDataEventClick);
    P.Method("BtnNewStdEventClick", &TSynchroMethodsForm::BtnNewStdEventClick);
    P.Method("RenameButton1Click", &TSynchroMethodsForm::RenameButton1Click);
    P.Method("CopyCallButton1Click", &TSynchroMethodsForm::CopyCallButton1Click);
    P.Method("GenCallButton1Click", &TSynchroMethodsForm::GenCallButton1Click);
    P.Method("RefreshButton1Click", &TSynchroMethodsForm::RefreshButton1Click);
    P.Method("Timer1Timer", &TSynchroMethodsForm::Timer1Timer);
}

TSynchroMethodsForm::TSynchroMethodsForm(TComponent *AOwner, TFormDesigner *ADesigner) : TForm(AOwner)
{
    TMiniTrace Trace("TSynchroMethodsForm::TSynchroMethodsForm");
    FDesigner = ADesigner;
    // Both hooks capture this; they live in FNotification, a member destroyed with the form, and
    // the destructor detaches it first.
    FNotification.FileNotification = [this](int Code, const String &) {
        // Codes 2 and 5: a file or a project is closing.
        if (Code == 2 || Code == 5) {
            SetDesigner(nullptr);
            Hide();
        } else {
            // Any other file news just refreshes the lists.
            UpdateView();
        }
    };
    // Skipped while FChanging is set, so the window's own create and rename steps do not trigger a
    // rebuild halfway through.
    FNotification.EventNotification = [this] {
        if (!FChanging)
            UpdateView();
    };
    FNotification.Attach(FDesigner);
    // Controls must exist before ValidateComponents, which reads PageControl, both lists, the
    // buttons and the status bar; the lists stay empty until UpdateView runs.
    MakeControls();
    ValidateComponents();
}

TSynchroMethodsForm::~TSynchroMethodsForm()
{
    TMiniTrace Trace("TSynchroMethodsForm::~TSynchroMethodsForm");
    // Cutting OnChange first keeps item changes during teardown from reaching ValidateComponents.
    ThreadEventsListView->OnChange = nullptr;
    StdEventsListView->OnChange = nullptr;
    FNotification.Attach(nullptr);
    ClearEntries();
    // Clearing TheForm lets the next ShowSynchroMethodsForm build a fresh window.
    if (TheForm == this)
        TheForm = nullptr;
}

TButton *TSynchroMethodsForm::MakeButton(TWinControl *Parent, const char *Name, const String &Caption, int Top,
                                         void (TSynchroMethodsForm::*Click)(TObject *))
{
    auto *B = new TButton(this);
    B->SetName(Name);
    B->SetParent(Parent);
    B->SetCaption(Caption);
    // Every button starts 12 pixels in at 75 by 25; callers place it vertically by Top and may
    // move it sideways.
    B->SetBounds(12, Top, 75, 25);
    B->OnClick = TNotifyEvent(this, Click);
    return B;
}

TListView *TSynchroMethodsForm::MakeList(TTabSheet *Page, const char *Name, bool MouseUp)
{
    auto *L = new TListView(this);
    L->SetName(Name);
    L->SetParent(Page);
    L->SetAlign(alClient);
    L->SetViewStyle(vsReport);
    L->SetRowSelect(true);
    L->SetHideSelection(false);
    L->AddColumn("Name", 120);
    L->AddColumn("Parameters", 200);
    // Both lists share these handlers; the handlers work on FCurrentListView, not on the sender.
    L->OnDblClick = TNotifyEvent(this, &TSynchroMethodsForm::ThreadEventsListViewDblClick);
    L->OnChange = TLVChangeEvent(this, &TSynchroMethodsForm::ThreadEventsListViewChange);
    L->OnEdited = TLVEditedEvent(this, &TSynchroMethodsForm::ThreadEventsListViewEdited);
    L->OnKeyPress = TKeyPressEvent(this, &TSynchroMethodsForm::ThreadEventsListViewKeyPress);
    // Only the thread list gets the mouse-up hook, which recomputes column widths so column 1
    // takes up any change in column 0.
    if (MouseUp)
        L->OnMouseUp = TMouseEvent(this, &TSynchroMethodsForm::ThreadEventsListViewMouseUp);
    return L;
}

void TSynchroMethodsForm::MakeControls()
{
    SetName("SynchroMethodsForm");
    SetCaption("Synchro methods");
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 409, 342);
    OnResize = TNotifyEvent(this, &TSynchroMethodsForm::FormResize);
    OnShow = TNotifyEvent(this, &TSynchroMethodsForm::FormShow);

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    StatusBar->SetSimplePanel(true);

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetAlign(alClient);
    PageControl->OnChange = TNotifyEvent(this, &TSynchroMethodsForm::PageControlChange);

    // Returns the page and hands back its right-aligned button panel through the Panel reference.
    auto MakePage = [this](const char *Name, const String &Caption, TPanel *&Panel, const char *PanelName) {
        auto *Page = new TTabSheet(this);
        Page->SetName(Name);
        Page->SetPageControl(PageControl);
        Page->SetCaption(Caption);
        Panel = new TPanel(this);
        Panel->SetName(PanelName);
        Panel->SetParent(Page);
        Panel->SetAlign(alRight);
        Panel->SetWidth(PanelWidth);
        Panel->SetBevelOuter(bvNone);
        Panel->SetCaption("");
        return Page;
    };
    ThreadSynchroTabSheet = MakePage("ThreadSynchroTabSheet", "Thread synchro methods", ThreadPanel, "ThreadPanel");
    ThreadEventsListView = MakeList(ThreadSynchroTabSheet, "ThreadEventsListView", true);
    CreateGroupBox = new TGroupBox(this);
    CreateGroupBox->SetName("CreateGroupBox");
    CreateGroupBox->SetParent(ThreadPanel);
    CreateGroupBox->SetCaption(" Create ");
    // Four pixels narrower than the panel so the frame does not touch the list beside it.
    CreateGroupBox->SetBounds(0, 4, PanelWidth - 4, 84);
    BtnNoDataEvent = MakeButton(CreateGroupBox, "BtnNoDataEvent", "&No data", 20, &TSynchroMethodsForm::BtnNoDataEventClick);
    BtnNoDataEvent->SetLeft(10);
    BtnDataEvent = MakeButton(CreateGroupBox, "BtnDataEvent", "With &data", 50, &TSynchroMethodsForm::BtnDataEventClick);
    BtnDataEvent->SetLeft(10);
    RenameButton1 = MakeButton(ThreadPanel, "RenameButton1", "&Rename", 100, &TSynchroMethodsForm::RenameButton1Click);
    ShowButton1 = MakeButton(ThreadPanel, "ShowButton1", "&Show", 130, &TSynchroMethodsForm::ThreadEventsListViewDblClick);
    CopyCallButton1 = MakeButton(ThreadPanel, "CopyCallButton1", "&Copy call", 160, &TSynchroMethodsForm::CopyCallButton1Click);
    GenCallButton1 = MakeButton(ThreadPanel, "GenCallButton1", "&Paste call", 190, &TSynchroMethodsForm::GenCallButton1Click);
    RefreshButton1 = MakeButton(ThreadPanel, "RefreshButton1", "Re&fresh", 220, &TSynchroMethodsForm::RefreshButton1Click);

    TabSheet2 = MakePage("TabSheet2", "Standard notify events", StdPanel, "StdPanel");
    StdEventsListView = MakeList(TabSheet2, "StdEventsListView", false);
    NewStdButton = MakeButton(StdPanel, "NewStdButton", "&New", 10, &TSynchroMethodsForm::BtnNewStdEventClick);
    RenameButton2 = MakeButton(StdPanel, "RenameButton2", "&Rename", 100, &TSynchroMethodsForm::RenameButton1Click);
    ShowButton2 = MakeButton(StdPanel, "ShowButton2", "&Show", 130, &TSynchroMethodsForm::ThreadEventsListViewDblClick);
    CopyCallButton2 = MakeButton(StdPanel, "CopyCallButton2", "&Copy call", 160, &TSynchroMethodsForm::CopyCallButton1Click);
    GenCallButton2 = MakeButton(StdPanel, "GenCallButton2", "&Paste call", 190, &TSynchroMethodsForm::GenCallButton1Click);
    RefreshButton2 = MakeButton(StdPanel, "RefreshButton2", "Re&fresh", 220, &TSynchroMethodsForm::RefreshButton1Click);
    PageControl->SetActivePage(ThreadSynchroTabSheet);

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    // Starts off; ShowSynchroMethodsForm switches it on and Timer1Timer switches it off once the
    // window is hidden.
    Timer1->SetEnabled(false);
    // Refreshes every two seconds while running.
    Timer1->SetInterval(2000);
    Timer1->SetOnTimer(TNotifyEvent(this, &TSynchroMethodsForm::Timer1Timer));
}

void TSynchroMethodsForm::SetDesigner(TFormDesigner *ADesigner)
{
    FDesigner = ADesigner;
    // Attach ignores a repeat of the same designer, so calling this again only refreshes the
    // lists.
    FNotification.Attach(ADesigner);
    if (ADesigner)
        UpdateView();
}

// ---- entries and items ------------------------------------------------------------------------------------

void TSynchroMethodsForm::ClearEntries()
{
    // Only the entry vectors are emptied; the list items are left for SyncList to reconcile.
    FThreadEntries.clear();
    FStdEntries.clear();
}

TListItem *TSynchroMethodsForm::AddItem(TListView *List, const String &Name, const String &Parameters,
                                        const String &CallSuffix)
{
    TListItem *Item = List->Items()->Add();
    Item->SetCaption(Name);
    // Sub-item 0 fills the Parameters column; sub-item 1, the call suffix, has no column and is
    // read back only by CallLine.
    Item->SubItems()->Add(Parameters);
    Item->SubItems()->Add(CallSuffix);
    return Item;
}

TListItem *TSynchroMethodsForm::AddMethodNoDataItem(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddMethodNoDataItem");
    return AddItem(ThreadEventsListView, Name, SynchroNoData.Parameters, SynchroNoData.CallSuffix);
}

TListItem *TSynchroMethodsForm::AddMethodDataItem(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddMethodDataItem");
    return AddItem(ThreadEventsListView, Name, SynchroWithData.Parameters, SynchroWithData.CallSuffix);
}

TListItem *TSynchroMethodsForm::AddStandardNotifyItem(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddStandardNotifyItem");
    return AddItem(StdEventsListView, Name, SynchroStandard.Parameters, SynchroStandard.CallSuffix);
}

void TSynchroMethodsForm::AddMethodNoDataEntry(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddMethodNoDataEntry");
    // Entries gather what the designer has now; SyncList later compares them with the visible
    // items.
    FThreadEntries.push_back({Name, {SynchroNoData.Parameters, SynchroNoData.CallSuffix}});
}

void TSynchroMethodsForm::AddMethodDataEntry(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddMethodDataEntry");
    FThreadEntries.push_back({Name, {SynchroWithData.Parameters, SynchroWithData.CallSuffix}});
}

void TSynchroMethodsForm::AddStandardNotifyEntry(const String &Name)
{
    TMiniTrace Trace("TSynchroMethodsForm::AddStandardNotifyEntry");
    // Standard methods all share one shape, so only the name is kept and UpdateView adds the
    // parameters later.
    FStdEntries.push_back(Name);
}

// Items that match a pending entry (caption and parameters) stay where they are and take it
// off the list; the others go; what is left is appended in the designer's order.
void TSynchroMethodsForm::SyncList(TListView *List, std::vector<std::pair<String, TThreadEventSruct>> Pending)
{
    // OnChange is detached during the rebuild so each delete or add does not run
    // ValidateComponents; UpdateView calls it once afterwards.
    const TLVChangeEvent Change = List->OnChange;
    List->OnChange = nullptr;
    bool Batched = false;
    TListItems *Items = List->Items();
    // Pending is a copy, so erasing matches leaves the caller's vector intact. Each match consumes
    // one entry, so two items of the same name keep two entries. Example: items A and B with
    // pending A and C keep A, delete B and append C.
    for (int I = 0; I < Items->Count();) {
        TListItem *Item = Items->Item(I);
        const String Params = Item->SubItems()->Count() > 0 ? Item->SubItems()->Strings(0) : String();
        auto It = std::find_if(Pending.begin(), Pending.end(), [&](const auto &E) {
            return E.first == Item->Caption() && E.second.Parameters == Params;
        });
        if (It != Pending.end()) {
            Pending.erase(It);
            // The index moves on only past a kept item; after a delete the next item has shifted
            // into slot I.
            ++I;
            continue;
        }
        // The update batch opens at the first delete only, so a pass that deletes nothing does not
        // batch its appends either.
        if (!Batched) {
            Items->BeginUpdate();
            Batched = true;
        }
        Items->Delete(I);
    }
    for (const auto &[Name, Entry] : Pending)
        AddItem(List, Name, Entry.Parameters, Entry.CallSuffix);
    if (Batched)
        Items->EndUpdate();
    List->OnChange = Change;
}

void TSynchroMethodsForm::UpdateView()
{
    TMiniTrace Trace("TSynchroMethodsForm::UpdateView");
    if (!FDesigner)
        return;
    ClearEntries();
    // Each shape is asked for separately, so a method appears under the kind whose signature it
    // has; the thread list holds both thread shapes.
    for (const String &Name : FDesigner->GetMethods(SynchroMethodType(SynchroNoData.SignatureProperty)))
        AddMethodNoDataEntry(Name);
    for (const String &Name : FDesigner->GetMethods(SynchroMethodType(SynchroWithData.SignatureProperty)))
        AddMethodDataEntry(Name);
    for (const String &Name : FDesigner->GetMethods(SynchroMethodType(SynchroStandard.SignatureProperty)))
        AddStandardNotifyEntry(Name);
    SyncList(ThreadEventsListView, FThreadEntries);
    // Standard entries are widened to the same pair form so one SyncList serves both lists.
    std::vector<std::pair<String, TThreadEventSruct>> Std;
    for (const String &Name : FStdEntries)
        Std.push_back({Name, {SynchroStandard.Parameters, SynchroStandard.CallSuffix}});
    SyncList(StdEventsListView, Std);
    ValidateComponents();
}

String TSynchroMethodsForm::CallLine() const
{
    TListItem *Item = FCurrentListView ? FCurrentListView->ItemFocused() : nullptr;
    if (!Item)
        return String();
    // A missing suffix gives an empty string, which makes the bare call form.
    const String Suffix = Item->SubItems()->Count() > 1 ? Item->SubItems()->Strings(1) : String();
    return SynchroCallLine(Item->Caption(), Suffix);
}

void TSynchroMethodsForm::ValidateComponents()
{
    TMiniTrace Trace("TSynchroMethodsForm::ValidateComponents");
    // Any page other than the thread page counts as the standard page.
    FCurrentListView =
        PageControl->ActivePage() == ThreadSynchroTabSheet ? ThreadEventsListView : StdEventsListView;
    const bool Focused = FCurrentListView->ItemFocused() != nullptr;
    // Only buttons that act on the selected item follow the focus; the create, new and refresh
    // buttons stay enabled.
    for (TButton *B : {ShowButton1, ShowButton2, RenameButton1, RenameButton2, CopyCallButton1, CopyCallButton2,
                       GenCallButton1, GenCallButton2})
        B->SetEnabled(Focused);
    // The status bar holds the call line that Copy call and Paste call use, and it is empty when
    // no item is focused.
    StatusBar->SetSimpleText(CallLine());
}

// ---- handlers ------------------------------------------------------------------------------------------------

void TSynchroMethodsForm::FormResize(TObject *)
{
    for (TListView *L : {ThreadEventsListView, StdEventsListView})
        L->Column(1)->SetWidth(L->ClientWidth() - L->Column(0)->Width());
}

void TSynchroMethodsForm::FormShow(TObject *Sender)
{
    FormResize(Sender);
    ValidateComponents();
}

void TSynchroMethodsForm::PageControlChange(TObject *)
{
    ValidateComponents();
}

void TSynchroMethodsForm::ThreadEventsListViewChange(TObject *, TListItem *, TItemChange)
{
    TMiniTrace Trace("TSynchroMethodsForm::EventsListViewChange");
    ValidateComponents();
}

void TSynchroMethodsForm::ThreadEventsListViewMouseUp(TObject *Sender, TMouseButton, TShiftState, int, int)
{
    FormResize(Sender);
}

void TSynchroMethodsForm::ThreadEventsListViewDblClick(TObject *)
{
    TMiniTrace Trace("TSynchroMethodsForm::EventsListViewDblClick");
    // Also serves the Show buttons; it opens the focused item's method in the code editor, then
    // shows this window again.
    if (FDesigner && FCurrentListView && FCurrentListView->ItemFocused())
        FDesigner->ShowMethod(FCurrentListView->ItemFocused()->Caption());
    Show();
}

void TSynchroMethodsForm::ThreadEventsListViewKeyPress(TObject *Sender, char &Key)
{
    TMiniTrace Trace("TSynchroMethodsForm::EventsListViewKeyPress");
    // Enter and Space act like a double click.
    if (Key == '\r' || Key == ' ')
        ThreadEventsListViewDblClick(Sender);
}

void TSynchroMethodsForm::CreateAndEdit(const TSynchroKind &Kind, TListView *List)
{
    if (!FDesigner)
        return;
    String Name;
    // Without the flag, the designer's news of the new method could run UpdateView and list it,
    // and the AddItem below would then make a second item for it.
    FChanging = true;
    try {
        Name = CreateSynchroMethod(FDesigner, Kind.SignatureProperty, Kind.BaseName);
    } catch (...) {
        // Cleared before rethrowing so a failed creation does not leave the window deaf to the
        // designer.
        FChanging = false;
        throw;
    }
    FChanging = false;
    TListItem *Item = AddItem(List, Name, Kind.Parameters, Kind.CallSuffix);
    // The user names it at once.
    Item->EditCaption();
    FormResize(this);
}

void TSynchroMethodsForm::BtnNoDataEventClick(TObject *)
{
    TMiniTrace Trace("TSynchroMethodsForm::BtnNoDataEventClick");
    CreateAndEdit(SynchroNoData, ThreadEventsListView);
}

void TSynchroMethodsForm::BtnDataEventClick(TObject *)
{
    TMiniTrace Trace("TSynchroMethodsForm::BtnDataEventClick");
    CreateAndEdit(SynchroWithData, ThreadEventsListView);
}

void TSynchroMethodsForm::BtnNewStdEventClick(TObject *)
{
    TMiniTrace Trace("TSynchroMethodsForm::BtnNoDataEventClick");
    CreateAndEdit(SynchroStandard, StdEventsListView);
}

void TSynchroMethodsForm::RenameButton1Click(TObject *)
{
    TMiniTrace Trace("TSynchroMethodsForm::RenameButtonClick");
    // Only starts the in-place edit; the rename happens when ThreadEventsListViewEdited receives
    // the new text.
    if (FCurrentListView && FCurrentListView->ItemFocused())
        FCurrentListView->ItemFocused()->EditCaption();
}

// A new name that names another method already becomes the first free numbered name from it; a
// name the code cannot take is refused with the code's reason, and the item keeps its name.
void TSynchroMethodsForm::ThreadEventsListViewEdited(TObject *, TListItem *Item, String &S)
{
    TMiniTrace Trace("TSynchroMethodsForm::EventsListViewEdited");
    // An unchanged caption or a detached window leaves the code alone.
    if (!FDesigner || S == Item->Caption())
        return;
    const String Old = Item->Caption();
    // Muted so the refresh does not find the method under its new name while the item still shows
    // the old one, which would delete and re-add the item.
    FChanging = true;
    try {
        if (FDesigner->MethodExists(S))
            S = UniqueMethodName(FDesigner, S);
        FDesigner->RenameMethod(Old, S);
    } catch (const Exception &E) {
        S = Old;
        Application->MessageBox(E.Message(), Application->Title(), MB_OK | MB_ICONERROR);
    }
    FChanging = false;
}

void TSynchroMethodsForm::CopyCallButton1Click(TObject *)
{
    // Copies the text ValidateComponents last put in the status bar.
    Clipboard().SetAsText(StatusBar->SimpleText());
}

// Inserts the call line at the code editor's caret: the rest of the caret's line moves to a new
// line below, at the caret's column, and the caret goes with it.
void TSynchroMethodsForm::PasteCall(TDCMemo &Memo)
{
    const TPoint At = Memo.CaretPos();
    TStrings *Lines = Memo.Lines();
    // A caret below the last line reads as an empty line, so Column becomes 0.
    const String Line = At.Y < Lines->Count() ? Lines->Strings(At.Y) : String();
    // Clamps the caret column to the line: a negative X gives 0, and an X past the end gives the
    // line's length.
    const size_t Column = std::min(size_t(std::max(At.X, 0)), Line.size());
    String Indent = Line.substr(0, Column);
    // Tabs are kept and every other character becomes a space, so the moved tail lines up under
    // the caret's column however tabs display. Example: "    foo(); bar();" with the caret after
    // "foo(); " (column 11) gives a line "    foo(); " plus the call line, then eleven spaces and
    // "bar();".
    std::replace_if(Indent.begin(), Indent.end(), [](char C) { return C != '\t'; }, ' ');
    Lines->BeginUpdate();
    try {
        // The new line goes before the caret's, so the end of the text stays as it was.
        Lines->Insert(At.Y, Line.substr(0, Column) + StatusBar->SimpleText());
        if (At.Y + 1 < Lines->Count())
            Lines->SetStrings(At.Y + 1, Indent + Line.substr(Column));
        else if (!(Indent + Line.substr(Column)).empty())
            Lines->Add(Indent + Line.substr(Column));
    } catch (...) {
        // The update is closed before rethrowing so the editor is never left inside BeginUpdate.
        Lines->EndUpdate();
        throw;
    }
    Lines->EndUpdate();
    // FDesigner must be set here; the only caller reached PasteCall through FDesigner's code
    // editor.
    FDesigner->ShowCodeEditor();
    Memo.SetCaretPos({int(Column), At.Y + 1});
}

void TSynchroMethodsForm::GenCallButton1Click(TObject *)
{
    TDCMemo *Memo = FDesigner ? FDesigner->CodeEditor() : nullptr;
    // Without a code editor the call line goes to the clipboard instead, after the message.
    if (!Memo) {
        ShowMessage("Please select the editor bofore pressing this button.\nFor now the code will go to the "
                    "clipboard.\nYou can paste wherever you want.");
        Clipboard().SetAsText(StatusBar->SimpleText());
        return;
    }
    // The caret is read before showing the editor and put back afterwards, so the question is
    // asked with the caret where the user left it.
    const TPoint Caret = Memo->CaretPos();
    try {
        // The caret marks where the call goes.
        FDesigner->ShowCodeEditor();
        Memo->SetCaretPos(Caret);
        if (Application->MessageBox("Insert the code at this location ?", Application->Title(),
                                    MB_YESNO | MB_ICONQUESTION) == IDYES)
            PasteCall(*Memo);
    } catch (const Exception &) {
        // What the editor refused is left as it was.
    }
}

void TSynchroMethodsForm::RefreshButton1Click(TObject *)
{
    UpdateView();
}

// Refreshes while the window is shown; a hidden window waits for its next showing, which
// refreshes it anyway.
void TSynchroMethodsForm::Timer1Timer(TObject *)
{
    // Switching itself off when hidden leaves no refresh running behind a closed window.
    if (!Visible()) {
        Timer1->SetEnabled(false);
        return;
    }
    UpdateView();
    // UpdateView returns early when detached; this call still brings the buttons and status bar in
    // step.
    ValidateComponents();
}

// ---- opening it ----------------------------------------------------------------------------------------------

TSynchroMethodsForm *SynchroMethodsForm()
{
    return TheForm;
}

TSynchroMethodsForm *ShowSynchroMethodsForm(TFormDesigner *Designer)
{
    if (!TheForm)
        TheForm = new TSynchroMethodsForm(nullptr, Designer);
    TheForm->SetDesigner(Designer);
    // Switched on at every showing, because Timer1Timer turns it off once the window is hidden.
    TheForm->Timer1->SetEnabled(true);
    TheForm->Show();
    return TheForm;
}

bool TKvThreadControlEditor::Edit()
{
    TMiniTrace Trace("TKvThreadControlEditor::Edit");
    // SetDesigner already refreshes when the designer is set; this refresh also runs when it is
    // not, and then UpdateView returns at once.
    ShowSynchroMethodsForm(Designer())->UpdateView();
    // Always answers false.
    return false;
}

String TKvThreadControlEditor::GetVerb(int Index)
{
    switch (Index) {
    // The three verbs match GetVerbCount's 3 and the indexes ExecuteVerb handles.
    case 0: return "New S.M. No Data";
    case 1: return "New S.M. + Data";
    case 2: return "Edit S.M. ...";
    default: return String();
    }
}

void TKvThreadControlEditor::ExecuteVerb(int Index)
{
    TMiniTrace Trace("TKvThreadControlEditor::ExecuteVerb : " + IntToStr(Index));
    // Verbs 0 and 1 create the method straight in the code without opening the window; with no
    // designer they do nothing.
    const TSynchroKind *Kind = Index == 0 ? &SynchroNoData : Index == 1 ? &SynchroWithData : nullptr;
    if (Kind && Designer())
        CreateSynchroMethod(Designer(), Kind->SignatureProperty, Kind->BaseName);
    else if (Index == 2)
        Edit();
}

TPropertyEditor EmptyEntryPropertyEditor()
{
    TPropertyEditor E;
    // The entry always shows "Edit ..." whatever the instance holds.
    E.ValueText = [](TPersistent *) { return String("Edit ..."); };
    E.Edit = [](TPersistent *, TPersistent *Instance) -> std::function<void(TPersistent *)> {
        // Opens the window for the designer of the inspected component's form and hands back no
        // follow-up action.
        ShowSynchroMethodsForm(FormDesignerOf(dynamic_cast<TComponent *>(Instance)));
        return nullptr;
    };
    return E;
}

TLocalInit::TLocalInit()
{
    TMiniTrace Trace("TLocalInit");
}

TLocalInit::~TLocalInit()
{
    TMiniTrace Trace("~TLocalInit");
    if (TheForm) {
        TMiniTrace Deleting("deleting ....");
        // The window's destructor clears TheForm, so nothing refers to the deleted window
        // afterwards.
        delete TheForm;
    }
}
