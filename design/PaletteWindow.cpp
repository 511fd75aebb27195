/*
 * Builds the palette from the designer's palette options: one tab sheet per page, holding the
 * arrow button and then one speed button per class, all in group index 1 so that only one button
 * is down. Each button is kept in FButtons with its class name. A click tells the designer to
 * place that class, and PlacingChanged copies the designer's placing class back into which button
 * is down. Rebuild replaces the page control and the button list.
 */
#include "PaletteWindow.h"

#include "DreamDesigner.h"
#include "PalettePictures.h"
#include "platform/controls/ComCtrls.h"
#include "platform/core/Properties.h"

#include <algorithm>

namespace {

// Square buttons around the 24×24 pictures.
constexpr int ButtonSize = PalettePictureSize + 4;
constexpr int MaxWidth = 1000;

} // namespace

PLAKORA_PUBLISH(TPaletteWindow, P) {}

TPaletteWindow::TPaletteWindow(TComponent *AOwner, TDreamDesigner &Designer) : TForm(AOwner), FDesigner(Designer)
{
    SetCaption("Components");
    SetBorderStyle(bsSizeToolWin);
    SetBounds(0, 0, 640, 96);
    Rebuild();
}

void TPaletteWindow::Rebuild()
{
    delete FPages;
    FButtons.clear();
    const std::vector<TPalettePage> Pages = PalettePages(*FDesigner.PaletteOptions());
    // Wide enough for the page with the most buttons (the arrow and its classes).
    size_t Most = 0;
    for (const TPalettePage &Page : Pages)
        Most = std::max(Most, Page.Classes.size() + 1);
    SetClientWidth(std::min(int(Most) * ButtonSize + 12, MaxWidth));
    FPages = new TPageControl(this);
    FPages->SetParent(this);
    FPages->SetAlign(alClient);
    for (const TPalettePage &Page : Pages) {
        auto *Sheet = new TTabSheet(this);
        Sheet->SetPageControl(FPages);
        Sheet->SetCaption(Page.Name);
        // The leading empty name is the arrow: its picture loads as "Arrow", its hint reads
        // "Select", and clicking it sets an empty placing class.
        std::vector<String> Classes{String()};
        Classes.insert(Classes.end(), Page.Classes.begin(), Page.Classes.end());
        for (size_t I = 0; I < Classes.size(); ++I) {
            auto *B = new TSpeedButton(this);
            B->SetGroupIndex(1);
            B->SetParent(Sheet);
            // Buttons sit in one row starting 2 pixels in, each ButtonSize (28) wide; the button
            // at I = 3 starts at x = 2 + 84 = 86.
            B->SetBounds(2 + int(I) * ButtonSize, 2, ButtonSize, ButtonSize);
            TBitmap Picture;
            LoadPalettePicture(Classes[I], Picture);
            B->SetGlyph(&Picture);
            B->SetHint(Classes[I].empty() ? String("Select") : Classes[I]);
            B->SetShowHint(FDesigner.ShowHints());
            B->OnClick = TNotifyEvent(this, [this](TObject *Sender) { ButtonClick(Sender); });
            FButtons.emplace_back(B, Classes[I]);
        }
    }
    // After a rebuild, this puts down the button of the designer's current placing class.
    PlacingChanged();
}

void TPaletteWindow::UpdateHints()
{
    for (const auto &Entry : FButtons)
        Entry.first->SetShowHint(FDesigner.ShowHints());
}

void TPaletteWindow::ButtonClick(TObject *Sender)
{
    for (const auto &[B, Class] : FButtons)
        if (B == Sender)
            FDesigner.SetPlacingClass(Class);
}

void TPaletteWindow::PlacingChanged()
{
    for (const auto &[B, Class] : FButtons)
        B->SetDown(SameText(Class, FDesigner.PlacingClass()));
}

TSpeedButton *TPaletteWindow::ButtonOf(const String &ClassName) const
{
    // A class can appear on several pages, so the button on the active page is preferred;
    // otherwise the first match on any page is returned.
    for (const auto &[B, Class] : FButtons)
        if (SameText(Class, ClassName) && B->Parent() == FPages->ActivePage())
            return B;
    for (const auto &[B, Class] : FButtons)
        if (SameText(Class, ClassName))
            return B;
    return nullptr;
}
