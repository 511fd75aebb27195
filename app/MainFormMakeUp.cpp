// The main window's make-up: its children, pages, menus, dialogs and non-visual components, with
// the names, places and captions the window is defined with.
#include "MainForm.h"

#include "AdReadiness.h"
#include "BannerCode.h"

#include "DesignForm.h"
#include "ScriptSettings.h"

#include "design/PropEditor.h"
#include "platform/editor/DCMemo.h"
#include "richview/RVHelpTexts.h"
#include "richview/RichView.h"
#include "script/Scripter.h"

#include <unistd.h>

// Set as the first step of the TMainForm constructor, so it points at the window while the rest of
// the window is being built.
TMainForm *MainForm = nullptr;
bool OptionsLoaded = false;
bool InTick = false;

PLAKORA_PUBLISH(TMainForm, P) {}

namespace {

// Makes a borderless panel with an empty caption to serve as an ad place, so that no name or frame
// shows before anything fills it.
TPanel *MakeAdPlace(TComponent *Owner, TWinControl *Parent, const char *Name, int Left, int Top, int Width,
                    int Height)
{
    TPanel *P = MakeControl<TPanel>(Owner, Parent, Name, Left, Top, Width, Height);
    P->SetBevelOuter(bvNone);
    P->SetCaption("");
    return P;
}

// Makes a page and attaches it to Control. The caller decides the order in which pages are made,
// so CreatePages builds them in tab order.
TTabSheet *MakePage(TComponent *Owner, TPageControl *Control, const char *Name, const String &Caption)
{
    auto *Page = new TTabSheet(Owner);
    Page->SetName(Name);
    Page->SetPageControl(Control);
    Page->SetCaption(Caption);
    return Page;
}

// Reads the process's working directory into a 1024-byte buffer. When getcwd fails, for example
// because the path is longer than the buffer, the result is an empty String rather than an error.
String CurrentDirectory()
{
    char Buffer[1024];
    return getcwd(Buffer, sizeof Buffer) ? String(Buffer) : String();
}

} // namespace

// Builds the whole window in code. The creation helpers depend on an order: the script engine
// before the Options page, the frame panel and its tab sheet before the inner pages, and the menu
// items before the edit-menu handler that enables them.
TMainForm::TMainForm(TComponent *AOwner) : TForm(AOwner)
{
    MainForm = this;
    SetName("MainForm");
    SetCaption("Plakora");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetPosition(poDefaultPosOnly);
    SetScaled(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    // The client height matches the three stacked strips: the top strip is 64 high, PageControl1
    // starts at 64 and is 244 high (ending at 308), and pnlBottom starts at 308 and is 47 high,
    // giving 355.
    SetClientSize(593, 355);

    // The style sheet and the script engine first: the How To page is formatted with the one,
    // the Options page binds an editor to the other.
    SetHelpStyles(RVStyle1);
    Scripter = new TDCScripter(this);
    Scripter->SetName("Scripter");
    // The setting is in seconds and the scripter takes milliseconds, so 5 seconds becomes 5000.
    Scripter->SetTimeLimit(ScriptSettings().TimeLimitSeconds * 1000);
    // The setting is shifted left by 20 to convert MiB to bytes. The cast happens before the shift
    // so that large values fit; 4096 MiB becomes 4294967296, which would not fit in a 32-bit int.
    Scripter->SetMemoryLimit(uint64_t(ScriptSettings().MemoryLimitMiB) << 20);
    CreateAdPlaces();
    PageControl1 = MakeControl<TPageControl>(this, this, "PageControl1", 0, 64, 593, 244);
    TabSheet1 = MakePage(this, PageControl1, "TabSheet1", "Frames");
    // The Frames sheet is the only page of PageControl1, so its tab is hidden and the sheet is
    // simply the window body.
    TabSheet1->SetTabVisible(false);
    PageControl1->SetActivePage(TabSheet1);
    CreateFramePanel();
    CreatePages();
    CreateMenu();
    CreateDialogs();

    Timer2 = new TTimer(this);
    Timer2->SetName("Timer2");
    Timer2->SetInterval(TickInterval);
    Timer2->SetOnTimer(TNotifyEvent(this, &TMainForm::Timer2Timer));
    // Until this line Generator is empty, and Generating() reports false because it checks for
    // that.
    Generator = std::make_unique<TBannerGenerator>(FGeneratorLink);
    AdReadiness = new TAdReadiness(*this);

    OnCreate = TNotifyEvent(this, &TMainForm::FormCreate);
    OnPaint = TNotifyEvent(this, &TMainForm::FormPaint);
    OnResize = TNotifyEvent(this, &TMainForm::FormResize);
    OnCloseQuery = TCloseQueryEvent(this, &TMainForm::FormCloseQuery);
    // This is assigned to a member reached through the class, and it writes to this window's Edit
    // menu items, so those items must already exist when a banner form calls it.
    TBannerForm::OnEditMenuRefresh = [this](const TEditMenuState &S) {
        Copy1->SetEnabled(S.HasSelection);
        Cut1->SetEnabled(S.HasSelection);
        Delete1->SetEnabled(S.HasSelection);
        Paste1->SetEnabled(S.ClipboardHasText);
        Undo1->SetEnabled(S.CanUndo);
        Redo1->SetEnabled(S.CanRedo);
    };
    // A design change on the banner is a change of the project, so closing asks to save it.
    TBannerForm::OnDesignModified = [this] { Modified = true; };
    // The banner form's designer works on the script in this window's editor.
    TBannerForm::Code = &BannerCode();

    // The options file and the sponsor files live in the directory the program started in.
    WorkingDirectory = CurrentDirectory();
    LoadSponsorFiles();
}

// Builds the ad places. The 468x60 Banner sits at top 2 inside the 64-high top strip. The four
// 88-wide micro buttons in the bottom panel start at lefts 16, 173, 330 and 496.
void TMainForm::CreateAdPlaces()
{
    PaintBoxTop = MakeControl<TPaintBox>(this, this, "PaintBoxTop", 0, 0, 593, 64);
    PaintBoxTop->SetAlign(alTop);
    Banner = MakeAdPlace(this, this, "Banner", 16, 2, 468, 60);
    Button1 = MakeAdPlace(this, this, "Button1", 525, 5, 55, 25);
    Button2 = MakeAdPlace(this, this, "Button2", 525, 37, 55, 25);
    pnlBottom = MakeControl<TPanel>(this, this, "pnlBottom", 0, 308, 593, 47);
    pnlBottom->SetAlign(alBottom);
    pnlBottom->SetCaption("");
    PaintBoxBottom = MakeControl<TPaintBox>(this, pnlBottom, "PaintBoxBottom", 0, 0, 609, 73);
    MicroButton1 = MakeAdPlace(this, pnlBottom, "MicroButton1", 16, 5, 88, 31);
    MicroButton2 = MakeAdPlace(this, pnlBottom, "MicroButton2", 173, 5, 88, 31);
    MicroButton3 = MakeAdPlace(this, pnlBottom, "MicroButton3", 330, 5, 88, 31);
    MicroButton4 = MakeAdPlace(this, pnlBottom, "MicroButton4", 496, 5, 88, 31);
}

TLabel *TMainForm::AddLabel(TWinControl *Parent, const char *Name, const String &Caption, int Left, int Top)
{
    auto *L = new TLabel(this);
    L->SetName(Name);
    L->SetParent(Parent);
    L->SetLeft(Left);
    L->SetTop(Top);
    L->SetCaption(Caption);
    return L;
}

// Every button made here is 57x25. In the frame panel, lefts step by 64 (8, 72, 136), which leaves
// a 7-pixel gap between buttons.
TButton *TMainForm::AddButton(TWinControl *Parent, const char *Name, const String &Caption, int Left, int Top,
                              void (TMainForm::*Handler)(TObject *))
{
    auto *B = MakeControl<TButton>(this, Parent, Name, Left, Top, 57, 25);
    B->SetCaption(Caption);
    B->OnClick = TNotifyEvent(this, Handler);
    return B;
}

// The group box is 201 wide and PageControl2 starts at left 200, so the two meet side by side on
// the Frames sheet.
void TMainForm::CreateFramePanel()
{
    GroupBox1 = MakeControl<TGroupBox>(this, TabSheet1, "GroupBox1", 0, 0, 201, 234);
    GroupBox1->SetCaption("Animation Frames");
    TreeView = MakeControl<TTreeView>(this, GroupBox1, "TreeView", 8, 16, 185, 121);
    TreeView->SetHideSelection(false);
    TreeView->SetIndent(19);
    // ShowFrame clears this handler for a moment while it selects an entry in code, then restores
    // it.
    TreeView->OnChange = TTVChangedEvent(this, &TMainForm::TreeViewChange);
    // Each entry owns its frame, so the deletion handler is where frames are freed, including the
    // frames removed when the list is cleared.
    TreeView->OnDeletion = TTVChangedEvent(this, &TMainForm::TreeViewDeletion);
    // The edit handler shortens a new name that is too long for a project file before the list
    // takes it.
    TreeView->OnEdited = TTVEditedEvent(this, &TMainForm::TreeViewEdited);
    Label1 = AddLabel(GroupBox1, "Label1", "Show Frame ", 8, 144);
    PeriodEdit = MakeControl<TEdit>(this, GroupBox1, "PeriodEdit", 72, 140, 57, 21);
    PeriodEdit->SetText("");
    PeriodEdit->OnChange = TNotifyEvent(this, &TMainForm::PeriodEditChange);
    Label2 = AddLabel(GroupBox1, "Label2", "Seconds ", 136, 144);
    DuplicateFrameButton =
        AddButton(GroupBox1, "DuplicateFrameButton", "Duplicate", 8, 168, &TMainForm::DuplicateFrameButtonClick);
    // Starts disabled because nothing is selected yet. ShowSelectedFrame turns it on and off as
    // the selection changes.
    DuplicateFrameButton->SetEnabled(false);
    AddFrameButton = AddButton(GroupBox1, "AddFrameButton", "Add", 72, 168, &TMainForm::AddFrameButtonClick);
    PlayButton = AddButton(GroupBox1, "PlayButton", "Play", 136, 168, &TMainForm::PlayButtonClick);
    RemoveFrameButton =
        AddButton(GroupBox1, "RemoveFrameButton", "Remove", 72, 200, &TMainForm::RemoveFrameButtonClick);
}

// The pages are made in tab order: How To, SponsorPage, Banner, Script and Options. The sponsor
// tab is hidden, so the user sees only four tabs.
void TMainForm::CreatePages()
{
    PageControl2 = MakeControl<TPageControl>(this, TabSheet1, "PageControl2", 200, 0, 385, 234);
    HowToPage = MakePage(this, PageControl2, "HowToPage", "How To");
    SponsorPage = MakePage(this, PageControl2, "SponsorPage", "SponsorPage");
    SponsorPage->SetTabVisible(false);
    // Fills the sponsor page right after creating it, before the remaining pages are made.
    CreateSponsorPage();
    BannerPage = MakePage(this, PageControl2, "BannerPage", "Banner");
    CodeSheet = MakePage(this, PageControl2, "CodeSheet", "Script");
    OptionsSheet = MakePage(this, PageControl2, "OptionsSheet", "Options");
    CreateHowToPage();
    CreateBannerPage();
    // The script editor must exist before CreateOptionsPage, because DCPropEditor1 binds to it
    // there.
    DCMemo1 = new TDCMemo(this);
    DCMemo1->SetName("DCMemo1");
    DCMemo1->SetParent(CodeSheet);
    DCMemo1->SetAlign(alClient);
    DCMemo1->SetText("");   // naming a control gave it its name as text
    DCMemo1->SetColor(clWhite);
    DCMemo1->Font()->SetColor(clBlack);
    CreateOptionsPage();
    // The How To page is the one shown when the window opens.
    PageControl2->SetActivePage(HowToPage);
}

// Format is called last, after the style and the lines are set. RVStyle1 was registered through
// SetHelpStyles earlier in the constructor.
void TMainForm::CreateHowToPage()
{
    HowToRichView = MakeControl<TRichViewDesign>(this, HowToPage, "HowToRichView", 0, 0, 377, 206);
    HowToRichView->SetAlign(alClient);
    HowToRichView->SetStyle(&RVStyle1);
    HowToRichView->SetLines(HowToLines());
    HowToRichView->OnJump = TJumpEvent(this, &TMainForm::HowToRichViewJump);
    HowToRichView->Format();
}

// The generator link writes to CreateBannerButton's caption and to ProgressBar. SetProgressMax
// always resets the minimum to 0.
void TMainForm::CreateBannerPage()
{
    GenerateGroup = MakeControl<TGroupBox>(this, BannerPage, "GenerateGroup", 8, 4, 361, 57);
    GenerateGroup->SetCaption("Generate Banner");
    CreateBannerButton = MakeControl<TButton>(this, GenerateGroup, "CreateBannerButton", 8, 20, 75, 25);
    CreateBannerButton->SetCaption("Create");
    CreateBannerButton->OnClick = TNotifyEvent(this, &TMainForm::CreateBannerButtonClick);
    ProgressBar = MakeControl<TProgressBar>(this, GenerateGroup, "ProgressBar", 96, 24, 257, 17);
    DimensionsGroup = MakeControl<TGroupBox>(this, BannerPage, "DimensionsGroup", 8, 65, 121, 72);
    DimensionsGroup->SetCaption("Dimensions");
    Label7 = AddLabel(DimensionsGroup, "Label7", "Width  ", 8, 20);
    // The width and height editors are created with no caption and are not bound here.
    DCPropEditor8 = AddOptionEditor(DimensionsGroup, "DCPropEditor8", 56, 16, 49, "");
    Label8 = AddLabel(DimensionsGroup, "Label8", "Height  ", 8, 44);
    DCPropEditor9 = AddOptionEditor(DimensionsGroup, "DCPropEditor9", 56, 40, 49, "");
}

// Option editors are always 21 high and take part in tab order. Only the width varies with where
// the editor is placed.
TDCPropEditor *TMainForm::AddOptionEditor(TWinControl *Parent, const char *Name, int Left, int Top, int Width,
                                          const String &Caption)
{
    TDCPropEditor *E = MakeControl<TDCPropEditor>(this, Parent, Name, Left, Top, Width, 21);
    E->SetTabStop(true);
    E->SetEditorCaption(Caption);
    return E;
}

void TMainForm::CreateOptionsPage()
{
    GroupBox3 = MakeControl<TGroupBox>(this, OptionsSheet, "GroupBox3", 0, 1, 185, 112);
    GroupBox3->SetCaption("Grid");
    Label5 = AddLabel(GroupBox3, "Label5", "Show Grid", 8, 16);
    DCPropEditor6 = AddOptionEditor(GroupBox3, "DCPropEditor6", 80, 12, 89, "Show Grid");
    Label6 = AddLabel(GroupBox3, "Label6", "Snap to Grid", 8, 40);
    DCPropEditor3 = AddOptionEditor(GroupBox3, "DCPropEditor3", 80, 36, 89, "Snap to Grid");
    Label3 = AddLabel(GroupBox3, "Label3", "Grid Step X  ", 8, 64);
    DCPropEditor4 = AddOptionEditor(GroupBox3, "DCPropEditor4", 80, 60, 89, "Grid X");
    Label4 = AddLabel(GroupBox3, "Label4", "Grid Step Y  ", 8, 88);
    DCPropEditor5 = AddOptionEditor(GroupBox3, "DCPropEditor5", 80, 84, 89, "Grid X");

    GroupBox2 = MakeControl<TGroupBox>(this, OptionsSheet, "GroupBox2", 0, 112, 185, 65);
    GroupBox2->SetCaption("Scripter");
    AddLabel(GroupBox2, "Label9", "Key Mapping  ", 8, 16);
    DCPropEditor1 = AddOptionEditor(GroupBox2, "DCPropEditor1", 80, 12, 97, "DCPropEditor1");
    DCPropEditor1->Bind(DCMemo1, "KeyMapping");
    // The key mapping is shown but cannot be changed here.
    DCPropEditor1->SetReadOnly(true);
    AddLabel(GroupBox2, "Label10", "Language   ", 8, 40);
    DCPropEditor2 = AddOptionEditor(GroupBox2, "DCPropEditor2", 80, 36, 97, "DCPropEditor1");
    // The language is chosen from the engines the program has.
    RegisterPropValues(TDCScripter::StaticClass(), "Language", [](TObject *) {
        return std::vector<String>{"DelphiScript", "VBScript", "JavaScript", "PerlScript"};
    });
    // Binds the editor to the scripter, which the constructor creates before calling CreatePages.
    DCPropEditor2->Bind(Scripter, "Language");
    DCPropEditor2->OnChange = TNotifyEvent(this, &TMainForm::DCPropEditor2Change);

    DCPropEditor7 = AddOptionEditor(OptionsSheet, "DCPropEditor7", 0, 180, 185, "Tool Windows Stay on Top");
    // No label has room beside it: its caption names it as a hint.
    DCPropEditor7->SetHint(DCPropEditor7->EditorCaption());
    DCPropEditor7->SetShowHint(true);
}

// Stores the new item in the caller's field through Item, then appends it to Parent. A null
// Handler is passed for the top-level entries, which only open their submenus.
TMenuItem *TMainForm::AddMenuItem(TMenuItem *Parent, TMenuItem *&Item, const char *Name, const String &Caption,
                                  void (TMainForm::*Handler)(TObject *))
{
    Item = new TMenuItem(this);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    if (Handler)
        Item->OnClick = TNotifyEvent(this, Handler);
    Parent->Add(Item);
    return Item;
}

void TMainForm::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    TMenuItem *Root = MainMenu1->Items();
    AddMenuItem(Root, File1, "File1", "&File", nullptr);
    AddMenuItem(File1, New1, "New1", "&New", &TMainForm::New1Click);
    AddMenuItem(File1, Open1, "Open1", "&Open", &TMainForm::Open1Click);
    AddMenuItem(File1, Save1, "Save1", "&Save", &TMainForm::Save1Click);
    AddMenuItem(File1, Exit1, "Exit1", "&Exit", &TMainForm::Exit1Click);
    AddMenuItem(Root, Edit1, "Edit1", "&Edit", nullptr);
    AddMenuItem(Edit1, Undo1, "Undo1", "&Undo", &TMainForm::Undo1Click);
    AddMenuItem(Edit1, Redo1, "Redo1", "&Redo", &TMainForm::Redo1Click);
    AddMenuItem(Edit1, Cut1, "Cut1", "Cu&t", &TMainForm::Cut1Click);
    AddMenuItem(Edit1, Copy1, "Copy1", "&Copy", &TMainForm::Copy1Click);
    AddMenuItem(Edit1, Paste1, "Paste1", "&Paste", &TMainForm::Paste1Click);
    AddMenuItem(Edit1, Delete1, "Delete1", "&Delete", &TMainForm::Delete1Click);
    AddMenuItem(Edit1, SelectAll1, "SelectAll1", "Se&lect All", &TMainForm::SelectAll1Click);
    AddMenuItem(Root, Objects1, "Objects1", "&Object", nullptr);
    AddMenuItem(Objects1, BringtoFront1, "BringtoFront1", "Bring to &Front", &TMainForm::BringtoFront1Click);
    AddMenuItem(Objects1, SendToBack1, "SendToBack1", "Send to &Back", &TMainForm::SendToBack1Click);
    AddMenuItem(Root, Help1, "Help1", "&Help", nullptr);
    AddMenuItem(Help1, About1, "About1", "&About", &TMainForm::About1Click);
    // Attaches the menu only after every item has been created and stored.
    SetMenu(MainMenu1);
}

void TMainForm::CreateDialogs()
{
    // The filter is pairs of a description and a pattern, separated by bars: project files first,
    // then all files.
    const String ProjectFilter = "Plakora File|*.qvf|All Files|*.*";
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->SetDefaultExt("qvf");
    OpenDialog1->SetFilter(ProjectFilter);
    // Opening requires the file to exist, while both save dialogs ask before overwriting a file.
    OpenDialog1->SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing});
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->SetDefaultExt("qvf");
    SaveDialog1->SetFilter(ProjectFilter);
    SaveDialog1->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    // This is the dialog ChooseGifFile runs when the generator asks where to write the GIF.
    SaveDialog2 = new TSaveDialog(this);
    SaveDialog2->SetName("SaveDialog2");
    SaveDialog2->SetDefaultExt("gif");
    SaveDialog2->SetFilter("GIF Files|*.gif|All Files|*.*");
    SaveDialog2->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
}
