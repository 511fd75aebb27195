// The inspector's dialog editors.
#include "InspectorEditors.h"

#include "platform/controls/Dialogs.h"
#include "platform/graphics/GraphicsTools.h"
#include "platform/graphics/Picture.h"

bool ChooseColor(TColor &Color)
{
    // The dialog starts at the current colour. On cancel, Color is left as it was.
    TColorDialog Dialog(nullptr);
    Dialog.SetColor(Color);
    if (!Dialog.Execute())
        return false;
    Color = Dialog.Color();
    return true;
}

bool ChooseFont(TFont &Font)
{
    TFontDialog Dialog(nullptr);
    // The dialog starts from Font. Only on OK does Font take the dialog's font.
    Dialog.SetFont(&Font);
    if (!Dialog.Execute())
        return false;
    Font.Assign(Dialog.Font());
    return true;
}

bool ChoosePictureFile(String &FileName)
{
    TOpenDialog Dialog(nullptr);
    // The filter lists the graphic formats the platform knows, and the chosen file must exist.
    // FileName is both the starting name and the result.
    Dialog.SetFilter(GraphicFilter());
    Dialog.SetOptions(Dialog.Options() + ofFileMustExist);
    Dialog.SetFileName(FileName);
    if (!Dialog.Execute())
        return false;
    FileName = Dialog.FileName();
    return true;
}

// ---- the string list editor ----------------------------------------------------------------------

PLAKORA_PUBLISH(TStringsEditorDialog, P) {}

TStringsEditorDialog::TStringsEditorDialog(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("String List Editor");
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetClientSize(360, 260);
    FMemo = new TMemo(this);
    FMemo->SetParent(this);
    FMemo->SetBounds(8, 8, 344, 208);
    FMemo->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    FMemo->SetScrollBars(ssBoth);
    FMemo->SetWordWrap(false);
    FOk = new TButton(this);
    FOk->SetParent(this);
    FOk->SetCaption("OK");
    FOk->SetBounds(196, 226, 75, 25);
    FOk->SetAnchors(TAnchors{akRight, akBottom});
    FOk->SetModalResult(mrOk);
    FCancel = new TButton(this);
    FCancel->SetParent(this);
    FCancel->SetCaption("Cancel");
    FCancel->SetBounds(277, 226, 75, 25);
    FCancel->SetAnchors(TAnchors{akRight, akBottom});
    FCancel->SetModalResult(mrCancel);
    FCancel->SetCancel(true);
}

namespace {

TStringsEditorRunner &Runner()
{
    // A single runner serves the whole program. It starts empty, so EditStrings falls back to the
    // dialog.
    static TStringsEditorRunner Current;
    return Current;
}

bool RunStringsDialog(TStrings &Lines)
{
    TStringsEditorDialog Dialog(nullptr);
    // The memo gets a copy of Lines, so Lines changes only on OK.
    Dialog.Memo()->Lines()->Assign(&Lines);
    if (Dialog.ShowModal() != mrOk)
        return false;
    Lines.Assign(Dialog.Memo()->Lines());
    return true;
}

} // namespace

bool EditStrings(TStrings &Lines)
{
    // A runner, once set, replaces the dialog entirely.
    return Runner() ? Runner()(Lines) : RunStringsDialog(Lines);
}

TStringsEditorRunner SetStringsEditorRunner(TStringsEditorRunner Replacement)
{
    // The old runner is moved out before the new one goes in. Passing an empty runner restores the
    // dialog.
    TStringsEditorRunner Previous = std::move(Runner());
    Runner() = std::move(Replacement);
    return Previous;
}
