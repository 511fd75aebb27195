/*
 * Makes and shows the designer's tool windows on demand from Update. The component palette is made
 * on the first activation, while the inspector and the alignment palette are made only when their
 * option is on. Once made, a window is hidden rather than destroyed when it is turned off.
 * Inspector edits and alignment commands bracket their work in BeginChange with EndChange or
 * DropChange, so each becomes one undo step or none.
 */
#include "DesignerTools.h"

#include "AlignToolsPalette.h"
#include "Inspector.h"
#include "PaletteWindow.h"

namespace {

void ShowTool(TForm &Tool, TDreamDesigner &Designer, bool Show)
{
    // The style is set on every show, so a change of ToolsOnTop takes effect at the next Update.
    Tool.SetFormStyle(Designer.ToolsOnTop() ? fsStayOnTop : fsNormal);
    Tool.SetVisible(Show);
}

} // namespace

TStandardDesignerTools::TStandardDesignerTools() = default;

TStandardDesignerTools::~TStandardDesignerTools() = default;

void TStandardDesignerTools::Update(TDreamDesigner &Designer, bool Active)
{
    if (Active && !FPalette)
        FPalette = std::make_unique<TPaletteWindow>(nullptr, Designer);
    if (FPalette) {
        FPalette->UpdateHints();
        ShowTool(*FPalette, Designer, Active);
    }

    const bool Inspect = Active && Designer.ShowInspector();
    if (Inspect && !FInspector)
        MakeInspector(Designer);
    if (FInspector) {
        FInspector->SetHideEvents(Designer.InspectorOptions()->HideEvents());
        ShowTool(*FInspector, Designer, Inspect);
    }

    const bool Align = Active && Designer.ShowAlignPalette();
    if (Align && !FAlignPalette)
        MakeAlignPalette(Designer);
    if (FAlignPalette)
        ShowTool(*FAlignPalette, Designer, Align);
    // Refreshes the contents, since a window that was hidden missed selection changes.
    SelectionChanged(Designer);
}

void TStandardDesignerTools::MakeInspector(TDreamDesigner &Designer)
{
    FInspector = std::make_unique<TInspector>(nullptr);
    FInspector->SetBounds(0, 120, 240, 360);
    // Each edit is one undoable step; a refused value changed nothing and leaves no step.
    FInspector->OnBeforeModify = [&Designer](const TPropertyChange &) { Designer.BeginChange(); };
    FInspector->OnModified = [&Designer](const TPropertyChange &, bool Succeeded) {
        if (Succeeded)
            Designer.EndChange();
        else
            Designer.DropChange();
    };
}

void TStandardDesignerTools::MakeAlignPalette(TDreamDesigner &Designer)
{
    FAlignPalette = std::make_unique<TAlignPalette>(nullptr);
    // Below the inspector, clear of the component palette along the top.
    FAlignPalette->SetTop(490);
    FAlignPalette->OnAlign = [&Designer](TAlignTool Tool) {
        Designer.BeginChange();
        // A command that changed nothing drops its step.
        if (ApplyAlignTool(Tool, Designer.SelectedControls()))
            Designer.EndChange();
        else
            Designer.DropChange();
    };
}

void TStandardDesignerTools::SelectionChanged(TDreamDesigner &Designer)
{
    if (FInspector && FInspector->Visible()) {
        // With nothing selected, the inspector shows the form itself.
        std::vector<TPersistent *> Objects(Designer.Selection().begin(), Designer.Selection().end());
        if (Objects.empty() && Designer.Form())
            Objects.push_back(Designer.Form());
        FInspector->SetComponents(Objects);
    }
    if (FAlignPalette)
        FAlignPalette->UpdateButtons(int(Designer.SelectedControls().size()));
}

void TStandardDesignerTools::DesignChanged(TDreamDesigner &Designer)
{
    if (FInspector && FInspector->Visible())
        FInspector->UpdateValues();
}

void TStandardDesignerTools::PlacingChanged(TDreamDesigner &)
{
    if (FPalette)
        FPalette->PlacingChanged();
}
