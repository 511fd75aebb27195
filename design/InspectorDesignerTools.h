// The inspector and the align palette as tool windows of a run-time designer: made the first
// time the designer is switched on, shown while it is active (and its settings ask for them),
// following its selection, and turning their edits into the designer's undo steps.
//
//   InstallInspectorAndAlignPalette(*BannerForm->DreamDesigner);   // once, after creating it
#pragma once

#include "Inspector.h"

#include "DesignerTools.h"

#include <memory>

class TInspectorDesignerTools : public TDesignerTools {
public:
    ~TInspectorDesignerTools() override;
    void Update(TDreamDesigner &Designer, bool Active) override;
    void SelectionChanged(TDreamDesigner &Designer) override;
    void DesignChanged(TDreamDesigner &Designer) override;
    TInspector *Window() const { return FWindow.get(); }

private:
    void Inspect(TDreamDesigner &Designer);
    std::unique_ptr<TInspector> FWindow;
    TDreamDesigner *FDesigner = nullptr;
};

// Gives the designer's standard tools the inspector and the align palette; false when the
// designer has other tools.
bool InstallInspectorAndAlignPalette(TDreamDesigner &Designer);
