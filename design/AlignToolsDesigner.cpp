// The align palette as the designer's tool window.
#include "AlignToolsDesigner.h"

TControlList SelectedControls(const TDreamDesigner &Designer)
{
    TControlList List;
    for (TComponent *C : Designer.Selection())
        if (auto *Control = dynamic_cast<TControl *>(C))
            List.push_back(Control);
    return List;
}

TAlignPaletteTools::~TAlignPaletteTools() = default;

void TAlignPaletteTools::Update(TDreamDesigner &Designer, bool Active)
{
    FDesigner = &Designer;
    if (Active && !FWindow) {
        FWindow = std::make_unique<TAlignPalette>(nullptr);
        FWindow->OnAlign = [this](TAlignTool Tool) { Align(Tool); };
    }
    if (!FWindow)
        return;
    FWindow->SetFormStyle(Designer.ToolsOnTop() ? fsStayOnTop : fsNormal);
    FWindow->UpdateButtons(int(SelectedControls(Designer).size()));
    FWindow->SetVisible(Active);
}

void TAlignPaletteTools::SelectionChanged(TDreamDesigner &Designer)
{
    if (FWindow)
        FWindow->UpdateButtons(int(SelectedControls(Designer).size()));
}

// One undo step, only when the tool moves something: it is tried first and taken back, so a
// click that changes nothing leaves no step.
void TAlignPaletteTools::Align(TAlignTool Tool)
{
    if (!FDesigner)
        return;
    const TControlList Controls = SelectedControls(*FDesigner);
    std::vector<TRect> Before;
    for (TControl *C : Controls)
        Before.push_back(C->BoundsRect());
    const bool Changes = ApplyAlignTool(Tool, Controls);
    for (size_t I = 0; I < Controls.size(); ++I)
        Controls[I]->SetBoundsRect(Before[I]);
    if (!Changes)
        return;
    FDesigner->BeginChange();
    try {
        ApplyAlignTool(Tool, Controls);
    } catch (...) {
        FDesigner->CancelChange();
        throw;
    }
    FDesigner->EndChange();
}
