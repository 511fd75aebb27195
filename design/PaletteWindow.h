// The component palette: a tool window with one tab per palette page and a button per component
// class; choosing a button makes the next click or drag on the designed form place that class,
// the arrow button goes back to selecting.
#pragma once

#include "DesignPalette.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Buttons.h"

class TDreamDesigner;
class TPageControl;

class TPaletteWindow : public TForm {
    PLAKORA_CLASS(TPaletteWindow, TForm)
public:
    TPaletteWindow(TComponent *AOwner, TDreamDesigner &Designer);

    // Rebuilds the pages from the designer's palette options.
    void Rebuild();
    // The buttons' hints (their classes) show as the designer's ShowHints says.
    void UpdateHints();
    // Shows the designer's placing class as the button that is down.
    void PlacingChanged();
    // The button of a class ("" for the arrow) on the page shown, or null.
    TSpeedButton *ButtonOf(const String &ClassName) const;
    TPageControl *Pages() const { return FPages; }

private:
    void ButtonClick(TObject *Sender);

    TDreamDesigner &FDesigner;
    TPageControl *FPages = nullptr;
    std::vector<std::pair<TSpeedButton *, String>> FButtons;
};
