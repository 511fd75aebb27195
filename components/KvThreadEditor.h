// The synchronized events editor of TKvThread: a worker may touch the user interface only
// through Synchronize, which takes a method of one of three fixed shapes. This design-time tool
// creates such methods in the form's code (the host's form designer, FormDesigner.h) with a
// unique name, lists those that exist, renames them, shows them in the code editor, and makes the
// matching Synchronize call line, which it copies to the clipboard or pastes into the code editor.
//
// The window (TSynchroMethodsForm) is one for the program, made on first use and deleted with the
// unit's TLocalInit at exit. The component editor of TKvThread (TKvThreadControlEditor) and the
// "Edit ..." entry of its SynchroMethods property open it.
#pragma once

#include "KvThread.h"

#include "design/DesignEditors.h"
#include "design/FormDesigner.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"

#include <memory>
#include <vector>

class TTimer;

// Carries the three method shapes as the types of its published properties.
class TKvSynchroEventsEditorHelperClass : public TComponent {
    PLAKORA_CLASS(TKvSynchroEventsEditorHelperClass, TComponent)
public:
    explicit TKvSynchroEventsEditorHelperClass(TComponent *AOwner) : TComponent(AOwner) {}
    const TKvSynchroEvent &ThreadNotifyEventEmptyEvent() const { return FNoData; }
    const TKvSynchroDataEvent &ThreadDataNotifyEventEmptyEvent() const { return FData; }
    const TNotifyEvent &StdEmptyEvent() const { return FStd; }
    TPersistent *SynchroMethods() const { return nullptr; }

private:
    TKvSynchroEvent FNoData;
    TKvSynchroDataEvent FData;
    TNotifyEvent FStd;
};

// The three kinds of method: the property of the helper class that carries the shape, the base
// of new names, the parameters shown in the list, what follows the name in the call line, and
// the names the parameters get in a new method.
struct TSynchroKind {
    const char *SignatureProperty;
    const char *BaseName;
    const char *Parameters;
    const char *CallSuffix;
    std::vector<String> ParamNames;
};
extern const TSynchroKind SynchroNoData;
extern const TSynchroKind SynchroWithData;
extern const TSynchroKind SynchroStandard;

// The method type of a signature property of the helper class (EPropertyError when it has none).
TMethodType SynchroMethodType(const String &SignatureProperty);
// BaseName followed by the first number from 1 that names no method of the designer's form.
String UniqueMethodName(TFormDesigner *Designer, const String &BaseName);
// Creates an empty method of the property's shape with a unique name from BaseName, shows it in
// the code editor, and answers its name.
String CreateSynchroMethod(TFormDesigner *Designer, const String &SignatureProperty, const String &BaseName);
// "Thread->Synchronize ( &" Name CallSuffix " );"
String SynchroCallLine(const String &Name, const String &CallSuffix);

// What an entry of the thread-method list carries besides its name.
struct TThreadEventSruct {
    String Parameters;
    String CallSuffix;
};

// Tells the editor window of its designer's news: the code changed (the event hook), or the
// designer is going away (the file hook, with the host's code for a closing file).
class TEventsEditorNotification : public TFormDesignerNotifier {
public:
    static constexpr int FileClosing = 2;
    std::function<void(int Code, const String &FileName)> FileNotification;
    std::function<void()> EventNotification;
    // Follows the designer the window works for.
    void Attach(TFormDesigner *Designer);
    ~TEventsEditorNotification() override;

    void SourceChanged() override;
    void DesignerClosing() override;

private:
    TFormDesigner *FDesigner = nullptr;
};

class TSynchroMethodsForm : public TForm {
    PLAKORA_CLASS(TSynchroMethodsForm, TForm)
public:
    explicit TSynchroMethodsForm(TComponent *AOwner, TFormDesigner *ADesigner = nullptr);
    ~TSynchroMethodsForm() override;

    TStatusBar *StatusBar;
    TPageControl *PageControl;
    TTabSheet *ThreadSynchroTabSheet, *TabSheet2;
    TListView *ThreadEventsListView, *StdEventsListView;
    TPanel *ThreadPanel, *StdPanel;
    TGroupBox *CreateGroupBox;
    TButton *BtnNoDataEvent, *BtnDataEvent;
    TButton *RenameButton1, *ShowButton1, *CopyCallButton1, *GenCallButton1, *RefreshButton1;
    TButton *NewStdButton, *RenameButton2, *ShowButton2, *CopyCallButton2, *GenCallButton2, *RefreshButton2;
    TTimer *Timer1;

    TFormDesigner *Designer() const { return FDesigner; }
    // Works for Designer from now on (null: detached); lists its methods when there is one.
    void SetDesigner(TFormDesigner *ADesigner);
    // Brings both lists in step with the designer's methods, keeping items that still fit.
    void UpdateView();
    // Buttons and status bar after the page or the focused item.
    void ValidateComponents();
    void ClearEntries();
    TListItem *AddMethodNoDataItem(const String &Name);
    TListItem *AddMethodDataItem(const String &Name);
    TListItem *AddStandardNotifyItem(const String &Name);
    void AddMethodNoDataEntry(const String &Name);
    void AddMethodDataEntry(const String &Name);
    void AddStandardNotifyEntry(const String &Name);
    TListView *CurrentListView() const { return FCurrentListView; }

    void FormResize(TObject *Sender);
    void FormShow(TObject *Sender);
    void PageControlChange(TObject *Sender);
    void ThreadEventsListViewDblClick(TObject *Sender);
    void ThreadEventsListViewChange(TObject *Sender, TListItem *Item, TItemChange Change);
    void ThreadEventsListViewEdited(TObject *Sender, TListItem *Item, String &S);
    void ThreadEventsListViewMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ThreadEventsListViewKeyPress(TObject *Sender, char &Key);
    void BtnNoDataEventClick(TObject *Sender);
    void BtnDataEventClick(TObject *Sender);
    void BtnNewStdEventClick(TObject *Sender);
    void RenameButton1Click(TObject *Sender);
    void CopyCallButton1Click(TObject *Sender);
    void GenCallButton1Click(TObject *Sender);
    void RefreshButton1Click(TObject *Sender);
    void Timer1Timer(TObject *Sender);

private:
    void MakeControls();
    TListView *MakeList(TTabSheet *Page, const char *Name, bool MouseUp);
    TButton *MakeButton(TWinControl *Parent, const char *Name, const String &Caption, int Top,
                        void (TSynchroMethodsForm::*Click)(TObject *));
    TListItem *AddItem(TListView *List, const String &Name, const String &Parameters, const String &CallSuffix);
    void SyncList(TListView *List, std::vector<std::pair<String, TThreadEventSruct>> Pending);
    void CreateAndEdit(const TSynchroKind &Kind, TListView *List);
    String CallLine() const;
    void PasteCall(TDCMemo &Memo);

    TListView *FCurrentListView = nullptr;
    std::vector<std::pair<String, TThreadEventSruct>> FThreadEntries;
    std::vector<String> FStdEntries;
    TEventsEditorNotification FNotification;
    TFormDesigner *FDesigner = nullptr;
    // Set while the window changes the code itself: the news of it is its own.
    bool FChanging = false;
};

// The program's editor window, or null before its first use.
TSynchroMethodsForm *SynchroMethodsForm();
// Makes the window when there is none, attaches it to Designer and shows it.
TSynchroMethodsForm *ShowSynchroMethodsForm(TFormDesigner *Designer);

class TKvThreadControlEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    // Opens the editor window for this editor's designer.
    bool Edit() override;
    int GetVerbCount() override { return 3; }
    String GetVerb(int Index) override;
    void ExecuteVerb(int Index) override;
};

// The "Edit ..." entry of a thread's SynchroMethods: read-only, its "..." opens the editor window
// for the designer of the inspected component's form.
TPropertyEditor EmptyEntryPropertyEditor();

// The unit's life: traced when made, and at its end the editor window is deleted (traced).
class TLocalInit {
public:
    TLocalInit();
    ~TLocalInit();
    TLocalInit(const TLocalInit &) = delete;
    TLocalInit &operator=(const TLocalInit &) = delete;
};
