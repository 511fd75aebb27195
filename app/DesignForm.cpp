/*
 * Builds the banner form in code and sets up the DreamDesigner it owns: palette pages, hot keys,
 * the undo switch and events that lead back to the form. The frame switch drives ClearBanner,
 * SaveBannerState and LoadBannerState. Every designer change, selection change, save or load
 * refreshes the Edit menu through the static callbacks the main window sets.
 */
#include "DesignForm.h"

#include "components/KvRegister.h"
#include "design/DesignState.h"
#include "platform/graphics/Clipboard.h"
#include "platform/core/Properties.h"

TBannerForm *BannerForm = nullptr;
std::function<void(const TEditMenuState &)> TBannerForm::OnEditMenuRefresh;
std::function<void()> TBannerForm::OnDesignModified;
TFormDesigner *TBannerForm::Code = nullptr;

namespace {

// The palette's pages, then the classes it never offers.
const char *const PaletteLines[] = {
    "Standard",
    "Additional=TDCSplitPanel,TDCFormFill,TDCColorEdit,TMediaPlayer,TOleContainer",
    "Win32",
    "Win3.1",
    "Hidden=TDCMenu,TDiffMaker,TDCAviPlay,TDCCaptionButton,TDCScripter",
    "Hidden=TDCPackageLoader,TInstantReport,TDCCompPalette,TNewFormPageControl,TDCSplitter",
    "Hidden=TDCFormParent,TDCFormPanel,TDCHint,TDCTabControl,TDCFileOperation",
    "Hidden=TVerbDispatcher,TActiveNotifier,TDCCheckListBox,TDCSpeedButton",
    "Hidden=TDCPropStore,TDCPathDialog,TDataSetInspector,TPropertyHelp",
    "Hidden=TObjectInspector,TDCParamSource,TDCFieldSource,TDCGridSource",
    "Hidden=TDCDataSetSource,TDCDBTreeView,TDCDBListView,TDCProjectSource",
    "Hidden=TDCTreeView,TDCListView,TWindowList,TDCResViewSource",
    "Hidden=TDCMenuSource,TDCListViewSource,TDCTreeViewSource,TDCCollectSource",
    "Hidden=TDCStringSource,TDCCompViewSource,TDCFormSource,TDCImgListSource",
    "Hidden=TDCMultiSource,TJsCodeDesigner,TVbsCodeDesigner,TDelphiCodeDesigner",
    "Hidden=TPerlCodeDesigner,TDCDBMemo,TDBMemoSource,TDCMemo",
    "Hidden=THTMLParser,TSqlParser,TPerlParser,TDelphiParser",
    "Hidden=TVBScriptParser,TJavaScriptParser,TCParser,TCPPParser",
    "Hidden=TMemoSource,TClipbrdMemoSource,TDCDBEdit,TDCDBLookup",
    "Hidden=TDCEdit,TDCPenStyleEdit,TDCPropEditor,TDCPropCheckBox",
    "Hidden=TDCPropRadioButton,TDCBrushStyleEdit,TCompList,TDCFileNameEdit",
    "Hidden=TDCDirectoryEdit,TDCHistoryEdit,TDreamDesigner,TDCScriptDsgn",
    "Hidden=TDCMemoScriptDsgn,TDCLiteDesigner,TDCChangesStore,TDCLiteScriptDsgn",
    "Hidden=TDCLiteMemoScriptDsgn,TDCDrawTreeView,TDCMSTreeView,TDCDrawListView",
    "Hidden=TOpenDialog,TSaveDialog,TOpenPictureDialog,TSavePictureDialog",
    "Hidden=TFontDialog,TColorDialog,TPrintDialog,TPrinterSetupDialog",
    "Hidden=TFindDialog,TReplaceDialog,TTimer,TPaintBox,",
};

constexpr TShortCut CtrlF12 = 16507;

// The events set here point at Form, which owns D, so they live exactly as long as the designer.
void SetUpDesigner(TBannerForm &Form, TDreamDesigner &D)
{
    D.SetName("DreamDesigner");
    D.SetAllowUndo(true);
    D.LimitInfos()->Clear();
    D.SetShowInspector(true);
    D.InspectorOptions()->SetHideEvents(true);
    D.SetShowCaptions(true);
    D.SetShowHints(true);
    D.SetShowAlignPalette(true);
    D.SetSnapToGrid(true);
    D.SetToolsOnTop(true);
    // Start and stop share one shortcut, so it switches design mode on and off.
    D.SetStartHotKey(CtrlF12);
    D.SetStopHotKey(CtrlF12);
    TPaletteOptions &P = *D.PaletteOptions();
    P.SetCustomizePalette(true);
    P.SetUseActiveX(false);
    P.SetOnlyDefinedItems(false);
    // The predefined pages are cleared before the lines are added in order, so they are never
    // doubled.
    P.PredefinedPages()->Clear();
    for (const char *Line : PaletteLines)
        P.PredefinedPages()->Add(Line);
    D.OnChange = TNotifyEvent(&Form, &TBannerForm::DreamDesignerChange);
    D.OnSelectionChange = TNotifyEvent(&Form, &TBannerForm::DreamDesignerSelectionChange);
    D.OnKeyDown = TKeyEvent(&Form, &TBannerForm::DreamDesignerKeyDown);
    // Frame states and undo snapshots are written against a fresh banner form, made once.
    D.OnCreateReference = []() -> TComponent * { return new TBannerForm(nullptr); };
}

} // namespace

// Makes the four event handlers known to the property system by name.
PLAKORA_PUBLISH(TBannerForm, P)
{
    P.Method("FormCreate", &TBannerForm::FormCreate);
    P.Method("DreamDesignerChange", &TBannerForm::DreamDesignerChange);
    P.Method("DreamDesignerSelectionChange", &TBannerForm::DreamDesignerSelectionChange);
    P.Method("DreamDesignerKeyDown", &TBannerForm::DreamDesignerKeyDown);
}

TBannerForm::TBannerForm(TComponent *AOwner) : TForm(AOwner)
{
    // The component library's page "Test" joins the palette before the designer reads it.
    RegisterComponentLibrary();
    // A form whose owner already holds a component named BannerForm keeps no name, so two
    // components of one owner never share that name.
    if (!AOwner || !AOwner->FindComponent("BannerForm"))
        SetName("BannerForm");
    SetCaption("Edit Window");
    SetBounds(213, 510, 496, 143);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetPosition(poDefaultPosOnly);
    SetScaled(false);
    SetVisible(false);
    // OnCreate is set before DoCreate, so FormCreate runs at the end of the constructor.
    OnCreate = TNotifyEvent(this, &TBannerForm::FormCreate);
    DreamDesigner = new TDreamDesigner(this);
    SetUpDesigner(*this, *DreamDesigner);
    // Code is read once here: a form made before the main window sets it keeps no code designer.
    DreamDesigner->SetFormDesigner(Code);
    // DoCreate comes last because FormCreate reaches EditMenuState, which dereferences
    // DreamDesigner.
    DoCreate();
}

TBannerForm::~TBannerForm()
{
    // Only the program's own form clears the global; reference forms made for streaming leave it
    // alone.
    if (BannerForm == this)
        BannerForm = nullptr;
    DestroyComponents();
    // The designer was destroyed with the other components, so its pointer is cleared.
    DreamDesigner = nullptr;
}

void TBannerForm::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    GetFormChildren(this, Proc, Root);
}

// ---- frame states -------------------------------------------------------------------------------------

void TBannerForm::ClearBanner()
{
    // The predicate spares only the designer, so the form's owned components shrink to one.
    DestroyOwned(this, [this](TComponent *C) { return C == DreamDesigner; });
    // The steps taken on the components just destroyed belong to another frame.
    DreamDesigner->ClearUndo();
}

void TBannerForm::SaveBannerState(TStream &Stream)
{
    // The resource is named "T" plus the form's name: a form named BannerForm writes
    // "TBannerForm".
    DreamDesigner->SaveToStream(Stream, "T" + Name(), DreamDesigner->Reference());
    RefreshEditMenu();
}

void TBannerForm::LoadBannerState(TStream &Stream)
{
    // Undo is cleared and the menu refreshed whether or not loading succeeds. A failure is
    // rethrown afterwards, so the frame switch still sees it.
    try {
        DreamDesigner->LoadFromStream(Stream, DreamDesigner->Reference());
    } catch (...) {
        DreamDesigner->ClearUndo();
        RefreshEditMenu();
        throw;
    }
    DreamDesigner->ClearUndo();
    RefreshEditMenu();
}

void TBannerForm::PasteStrayDesignerCheck()
{
    // Only the first pasted component other than the designer is examined: the loop returns after
    // it, removed or not.
    for (TComponent *C : DreamDesigner->LastPasted()) {
        if (C == DreamDesigner)
            continue;
        if (LowerCase(C->Name()).find("designer") != String::npos) {
            RemoveComponent(C);
            delete C;
        }
        return;
    }
}

// ---- Edit menu and the designer's events ---------------------------------------------------------------

TEditMenuState TBannerForm::EditMenuState() const
{
    TEditMenuState S;
    S.HasSelection = DreamDesigner->SelectionCount() > 0;
    // Paste is enabled by plain text on the clipboard.
    S.ClipboardHasText = Clipboard().HasFormat(CF_TEXT);
    S.CanUndo = DreamDesigner->CanUndo();
    S.CanRedo = DreamDesigner->CanRedo();
    return S;
}

void TBannerForm::RefreshEditMenu()
{
    // Without a main window this callback is empty and nothing is shown.
    if (OnEditMenuRefresh)
        OnEditMenuRefresh(EditMenuState());
}

void TBannerForm::FormCreate(TObject *)
{
    RefreshEditMenu();
}

void TBannerForm::DreamDesignerChange(TObject *)
{
    // The project is marked modified before the menu is refreshed.
    if (OnDesignModified)
        OnDesignModified();
    RefreshEditMenu();
}

void TBannerForm::DreamDesignerSelectionChange(TObject *)
{
    RefreshEditMenu();
}

void TBannerForm::DreamDesignerKeyDown(TObject *, uint16_t &Key, TShiftState)
{
    // Nothing to delete but the designer itself.
    if (Key == VK_DELETE && ComponentCount() <= 1)
        Key = 0;
}
