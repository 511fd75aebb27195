/*
 * Designs the form that owns it: it holds the published settings, the selection, the class being
 * placed and the undo lists. While active, it hands the form its TDesignSurface as the designer
 * hook. Only a designer whose owner is a form with no other designer already bound gets a surface
 * and tools; any other stays inert. A selection change goes to the surface, then
 * OnSelectionChange, then the tools. Settings that affect the marks invalidate the surface, and
 * those that affect the tool windows call ToolsChanged. A removal notification purges the
 * component from the pasted list, the marks and the selection.
 */
#include "DreamDesigner.h"

#include "DesignClipboard.h"
#include "DesignPalette.h"
#include "DesignerTools.h"
#include "DesignState.h"
#include "DesignSurface.h"
#include "DesignUndo.h"
#include "platform/graphics/Clipboard.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/core/Properties.h"

#include <algorithm>

// ---- option sub-objects -----------------------------------------------------------------------

PLAKORA_PUBLISH(TPaletteOptions, P)
{
    P.Boolean("CustomizePalette", &TPaletteOptions::CustomizePalette, &TPaletteOptions::SetCustomizePalette, false);
    P.Boolean("UseActiveX", &TPaletteOptions::UseActiveX, &TPaletteOptions::SetUseActiveX, false);
    P.Boolean("OnlyDefinedItems", &TPaletteOptions::OnlyDefinedItems, &TPaletteOptions::SetOnlyDefinedItems, false);
    P.Object("PredefinedPages", &TPaletteOptions::PredefinedPages, &TPaletteOptions::SetPredefinedPages);
}

TPaletteOptions::TPaletteOptions() : FPredefinedPages(std::make_unique<TStringList>()) {}

void TPaletteOptions::Assign(TPersistent *Source)
{
    auto *S = dynamic_cast<TPaletteOptions *>(Source);
    // Any other source type goes to the base class.
    if (!S)
        return inherited::Assign(Source);
    FCustomizePalette = S->FCustomizePalette;
    FUseActiveX = S->FUseActiveX;
    FOnlyDefinedItems = S->FOnlyDefinedItems;
    // Copies the list's contents; each options object keeps its own list.
    FPredefinedPages->Assign(S->FPredefinedPages.get());
}

PLAKORA_PUBLISH(TInspectorOptions, P)
{
    P.Boolean("HideEvents", &TInspectorOptions::HideEvents, &TInspectorOptions::SetHideEvents, false);
}

void TInspectorOptions::Assign(TPersistent *Source)
{
    auto *S = dynamic_cast<TInspectorOptions *>(Source);
    if (!S)
        return inherited::Assign(Source);
    FHideEvents = S->FHideEvents;
}

// ---- the designer -------------------------------------------------------------------------------

PLAKORA_PUBLISH(TDreamDesigner, P)
{
    P.Boolean("AllowUndo", &TDreamDesigner::AllowUndo, &TDreamDesigner::SetAllowUndo, true);
    P.Object("InspectorOptions", &TDreamDesigner::InspectorOptions, &TDreamDesigner::SetInspectorOptions);
    P.Object("LimitInfos", &TDreamDesigner::LimitInfos, &TDreamDesigner::SetLimitInfos);
    P.Object("PaletteOptions", &TDreamDesigner::PaletteOptions, &TDreamDesigner::SetPaletteOptions);
    P.Boolean("ShowAlignPalette", &TDreamDesigner::ShowAlignPalette, &TDreamDesigner::SetShowAlignPalette, false);
    P.Boolean("ShowCaptions", &TDreamDesigner::ShowCaptions, &TDreamDesigner::SetShowCaptions, false);
    P.Boolean("ShowGrid", &TDreamDesigner::ShowGrid, &TDreamDesigner::SetShowGrid, true);
    P.Boolean("ShowHints", &TDreamDesigner::ShowHints, &TDreamDesigner::SetShowHints, false);
    P.Boolean("ShowInspector", &TDreamDesigner::ShowInspector, &TDreamDesigner::SetShowInspector, true);
    P.Boolean("SnapToGrid", &TDreamDesigner::SnapToGrid, &TDreamDesigner::SetSnapToGrid, true);
    P.Integer("GridStepX", &TDreamDesigner::GridStepX, &TDreamDesigner::SetGridStepX, 8);
    P.Integer("GridStepY", &TDreamDesigner::GridStepY, &TDreamDesigner::SetGridStepY, 8);
    P.Boolean("ToolsOnTop", &TDreamDesigner::ToolsOnTop, &TDreamDesigner::SetToolsOnTop, false);
    P.Integer("StartHotKey", &TDreamDesigner::StartHotKey, &TDreamDesigner::SetStartHotKey, 0);
    P.Integer("StopHotKey", &TDreamDesigner::StopHotKey, &TDreamDesigner::SetStopHotKey, 0);
    P.Event("OnChange", &TDreamDesigner::OnChange, &TDreamDesigner::OnChange);
    P.Event("OnKeyDown", &TDreamDesigner::OnKeyDown, &TDreamDesigner::OnKeyDown);
    P.Event("OnSelectionChange", &TDreamDesigner::OnSelectionChange, &TDreamDesigner::OnSelectionChange);
}

TDreamDesigner::TDreamDesigner(TComponent *AOwner)
    : TComponent(AOwner), FPaletteOptions(std::make_unique<TPaletteOptions>()),
      FInspectorOptions(std::make_unique<TInspectorOptions>()), FLimitInfos(std::make_unique<TStringList>()),
      FUndo(std::make_unique<TDesignUndo>())
{
    auto *Form = dynamic_cast<TCustomForm *>(AOwner);
    // A form has one designer; another one (read from a stream) stays inert until it is removed.
    for (int I = 0; Form && I < Form->ComponentCount(); ++I)
        if (auto *Other = dynamic_cast<TDreamDesigner *>(Form->Components(I)); Other && Other != this && Other->FForm)
            Form = nullptr;
    FForm = Form;
    if (FForm) {
        FSurface = std::make_unique<TDesignSurface>(*this);
        FTools = std::make_unique<TStandardDesignerTools>();
    }
}

TDreamDesigner::~TDreamDesigner()
{
    // The form's hook is cleared only if it is still this designer's surface.
    if (FForm && FForm->Designer() == FSurface.get())
        FForm->SetDesigner(nullptr);
    FSurface.reset();
    FTools.reset();
    FReference.reset();
}

// ---- on and off ---------------------------------------------------------------------------------

void TDreamDesigner::SetActive(bool Value)
{
    // An inert designer ignores activation.
    if (FActive == Value || !FForm)
        return;
    FActive = Value;
    // FActive is already false here, so the surface updates triggered by ClearSelection drop the
    // handles.
    if (!Value) {
        ClearSelection();
        FPlacingClass.clear();
    }
    // The hook is set or cleared before ActiveChanged, so the marks are rebuilt for the new state.
    FForm->SetDesigner(Value ? FSurface.get() : nullptr);
    FForm->SetDesigning(Value);
    FSurface->ActiveChanged();
    ToolsChanged();
}

bool TDreamDesigner::HotKey(uint16_t Key, TShiftState Shift)
{
    const TShortCut Pressed = ShortCut(Key, Shift);
    // A zero hot key means none. Start is checked only while inactive and stop only while active,
    // so one key set as both toggles the designer.
    if (!FActive && FStartHotKey != 0 && Pressed == FStartHotKey) {
        SetActive(true);
        return true;
    }
    if (FActive && FStopHotKey != 0 && Pressed == FStopHotKey) {
        SetActive(false);
        return true;
    }
    return false;
}

// ---- settings -------------------------------------------------------------------------------------

void TDreamDesigner::SetAllowUndo(bool Value)
{
    FAllowUndo = Value;
    // Turning undo off forgets every existing step.
    if (!Value)
        FUndo->Clear();
}

void TDreamDesigner::SetShowInspector(bool Value)
{
    FShowInspector = Value;
    ToolsChanged();
}

void TDreamDesigner::SetShowCaptions(bool Value)
{
    FShowCaptions = Value;
    if (FSurface)
        FSurface->Invalidate();
}

void TDreamDesigner::SetShowHints(bool Value)
{
    FShowHints = Value;
    ToolsChanged();
}

void TDreamDesigner::SetShowAlignPalette(bool Value)
{
    FShowAlignPalette = Value;
    ToolsChanged();
}

void TDreamDesigner::SetShowGrid(bool Value)
{
    FShowGrid = Value;
    if (FSurface)
        FSurface->Invalidate();
}

namespace {

int CheckedGridStep(const char *Name, int Value)
{
    // An out-of-range value throws before anything is stored, so the old step stays. This also
    // keeps SnapX and SnapY from dividing by zero.
    if (Value < 1 || Value > TDreamDesigner::MaxGridStep)
        throw EPropertyError(String(Name) + " must be between 1 and " + IntToStr(TDreamDesigner::MaxGridStep));
    return Value;
}

} // namespace

void TDreamDesigner::SetGridStepX(int Value)
{
    FGridStepX = CheckedGridStep("GridStepX", Value);
    if (FSurface)
        FSurface->Invalidate();
}

void TDreamDesigner::SetGridStepY(int Value)
{
    FGridStepY = CheckedGridStep("GridStepY", Value);
    if (FSurface)
        FSurface->Invalidate();
}

void TDreamDesigner::SetToolsOnTop(bool Value)
{
    FToolsOnTop = Value;
    ToolsChanged();
}

void TDreamDesigner::SetTools(std::unique_ptr<TDesignerTools> Tools)
{
    // The old tools are told the designer is inactive, so they hide before being destroyed.
    if (FTools)
        FTools->Update(*this, false);
    FTools = std::move(Tools);
    ToolsChanged();
}

void TDreamDesigner::ToolsChanged()
{
    // While loading, setters only record values; tool windows are built once loading is over.
    if (FTools && !ComponentState().Contains(csLoading))
        FTools->Update(*this, FActive);
}

void TDreamDesigner::SetPlacingClass(const String &ClassName)
{
    // An empty name stops placing, while any other name must be offered by the palette.
    if (!ClassName.empty() && !PaletteOffers(*FPaletteOptions, ClassName))
        throw EDesignError("The palette does not offer " + ClassName);
    FPlacingClass = ClassName;
    if (FTools)
        FTools->PlacingChanged(*this);
}

// ---- selection ------------------------------------------------------------------------------------

bool TDreamDesigner::IsDesignable(const TComponent *C) const
{
    // Designable means owned by the designed form and not a designer itself; null is never
    // designable.
    return C && FForm && C->Owner() == FForm && !dynamic_cast<const TDreamDesigner *>(C);
}

bool TDreamDesigner::IsSelected(const TComponent *C) const
{
    return std::find(FSelection.begin(), FSelection.end(), C) != FSelection.end();
}

void TDreamDesigner::Select(TComponent *C, bool Add)
{
    if (!IsDesignable(C))
        return;
    // Without Add, the selection is replaced. A component is never listed twice, and the change is
    // announced even when nothing moved.
    if (!Add)
        FSelection.clear();
    if (!IsSelected(C))
        FSelection.push_back(C);
    SelectionChanged();
}

void TDreamDesigner::ToggleSelection(TComponent *C)
{
    if (!IsDesignable(C))
        return;
    if (IsSelected(C))
        std::erase(FSelection, C);
    else
        FSelection.push_back(C);
    SelectionChanged();
}

void TDreamDesigner::SetSelection(const std::vector<TComponent *> &List)
{
    FSelection.clear();
    // Undesignable and repeated entries are skipped, and the order of List is kept.
    for (TComponent *C : List)
        if (IsDesignable(C) && !IsSelected(C))
            FSelection.push_back(C);
    SelectionChanged();
}

void TDreamDesigner::ClearSelection()
{
    // Returning early avoids announcing a change when nothing was selected.
    if (FSelection.empty())
        return;
    FSelection.clear();
    SelectionChanged();
}

void TDreamDesigner::SelectAll()
{
    std::vector<TComponent *> All;
    // Every owned component is passed; SetSelection filters out the designer and anything
    // undesignable.
    for (int I = 0; FForm && I < FForm->ComponentCount(); ++I)
        All.push_back(FForm->Components(I));
    SetSelection(All);
}

void TDreamDesigner::SelectionChanged()
{
    if (FSurface)
        FSurface->SelectionChanged();
    // The surface is updated even during destruction, but the event and the tools are not.
    if (ComponentState().Contains(csDestroying))
        return;
    OnSelectionChange(this);
    if (FTools)
        FTools->SelectionChanged(*this);
}

std::vector<TControl *> TDreamDesigner::SelectedControls() const
{
    std::vector<TControl *> List;
    for (TComponent *C : FSelection)
        if (auto *Control = dynamic_cast<TControl *>(C))
            List.push_back(Control);
    return List;
}

// The selected components without those inside another selected one (copying or deleting a
// panel takes its contents along).
std::vector<TComponent *> TDreamDesigner::TopLevelSelection() const
{
    std::vector<TComponent *> List;
    for (TComponent *C : FSelection) {
        // Walks up the parent chain. If a panel and a button on it are both selected, only the
        // panel is kept.
        bool Inside = false;
        if (auto *Control = dynamic_cast<TControl *>(C))
            for (TWinControl *P = Control->Parent(); P && !Inside; P = P->Parent())
                Inside = IsSelected(P);
        if (!Inside)
            List.push_back(C);
    }
    return List;
}

void TDreamDesigner::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // A removed component must not stay in any list or mark. The selection is announced only if it
    // actually held the component.
    std::erase(FLastPasted, AComponent);
    if (FSurface)
        FSurface->ComponentRemoved(AComponent);
    if (IsSelected(AComponent)) {
        std::erase(FSelection, AComponent);
        SelectionChanged();
    }
}
