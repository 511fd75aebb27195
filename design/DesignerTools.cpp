#include "DesignerTools.h"

#include "PaletteWindow.h"

TStandardDesignerTools::TStandardDesignerTools() = default;

TStandardDesignerTools::~TStandardDesignerTools() = default;

void TStandardDesignerTools::Update(TDreamDesigner &Designer, bool Active)
{
    if (Active && !FPalette)
        FPalette = std::make_unique<TPaletteWindow>(nullptr, Designer);
    if (FPalette) {
        FPalette->SetFormStyle(Designer.ToolsOnTop() ? fsStayOnTop : fsNormal);
        FPalette->SetVisible(Active);
    }
    if (FInspector)
        FInspector->Update(Designer, Active && Designer.ShowInspector());
    if (FAlignPalette)
        FAlignPalette->Update(Designer, Active && Designer.ShowAlignPalette());
}

void TStandardDesignerTools::SelectionChanged(TDreamDesigner &Designer)
{
    if (FInspector)
        FInspector->SelectionChanged(Designer);
    if (FAlignPalette)
        FAlignPalette->SelectionChanged(Designer);
}

void TStandardDesignerTools::DesignChanged(TDreamDesigner &Designer)
{
    if (FInspector)
        FInspector->DesignChanged(Designer);
    if (FAlignPalette)
        FAlignPalette->DesignChanged(Designer);
}

void TStandardDesignerTools::PlacingChanged(TDreamDesigner &Designer)
{
    if (FPalette)
        FPalette->PlacingChanged();
}
