// The inspector as the designer's tool window.
#include "InspectorDesignerTools.h"

#include "AlignToolsDesigner.h"

TInspectorDesignerTools::~TInspectorDesignerTools() = default;

void TInspectorDesignerTools::Update(TDreamDesigner &Designer, bool Active)
{
    FDesigner = &Designer;
    if (Active && !FWindow) {
        FWindow = std::make_unique<TInspector>(nullptr);
        // Every edit is one undo step of the designer; a refused one leaves no step behind.
        FWindow->OnBeforeModify = [this](const TPropertyChange &) {
            if (FDesigner)
                FDesigner->BeginChange();
        };
        FWindow->OnModified = [this](const TPropertyChange &, bool Succeeded) {
            if (!FDesigner)
                return;
            if (Succeeded)
                FDesigner->EndChange();
            else
                FDesigner->CancelChange();
        };
    }
    if (!FWindow)
        return;
    FWindow->SetHideEvents(Designer.InspectorOptions()->HideEvents());
    FWindow->SetFormStyle(Designer.ToolsOnTop() ? fsStayOnTop : fsNormal);
    if (Active)
        Inspect(Designer);
    else
        FWindow->SetComponents({});
    FWindow->SetVisible(Active);
}

// The selected components, or the form itself when nothing is selected.
void TInspectorDesignerTools::Inspect(TDreamDesigner &Designer)
{
    std::vector<TPersistent *> List(Designer.Selection().begin(), Designer.Selection().end());
    if (List.empty() && Designer.Form())
        List.push_back(Designer.Form());
    FWindow->SetComponents(List);
}

void TInspectorDesignerTools::SelectionChanged(TDreamDesigner &Designer)
{
    if (FWindow && FWindow->Visible())
        Inspect(Designer);
}

// A change may have remade the components (undo, redo): the selection is read again.
void TInspectorDesignerTools::DesignChanged(TDreamDesigner &Designer)
{
    if (FWindow && FWindow->Visible())
        Inspect(Designer);
}

bool InstallInspectorAndAlignPalette(TDreamDesigner &Designer)
{
    auto *Tools = dynamic_cast<TStandardDesignerTools *>(Designer.Tools());
    if (!Tools)
        return false;
    Tools->SetInspector(std::make_unique<TInspectorDesignerTools>());
    Tools->SetAlignPalette(std::make_unique<TAlignPaletteTools>());
    return true;
}
