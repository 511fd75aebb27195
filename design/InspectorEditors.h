// The inspector's dialog editors: the colour, font and picture dialogs and the string list
// editor. Every dialog is put to the user through the platform's dialog handler, or for the
// string list editor through a replaceable runner, so tests answer them.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <functional>

class TFont;

// Each answers true when the user confirmed a choice, which is then in the argument.
bool ChooseColor(TColor &Color);
bool ChooseFont(TFont &Font);
// An existing picture file of a registered format.
bool ChoosePictureFile(String &FileName);

// The string list editor: a modal window with the lines in a memo, OK and Cancel.
class TStringsEditorDialog : public TForm {
    PLAKORA_CLASS(TStringsEditorDialog, TForm)
public:
    explicit TStringsEditorDialog(TComponent *AOwner);
    TMemo *Memo() const { return FMemo; }
    TButton *OkButton() const { return FOk; }
    TButton *CancelButton() const { return FCancel; }

private:
    TMemo *FMemo;
    TButton *FOk;
    TButton *FCancel;
};

// Lets the user edit Lines; true (and Lines changed) on OK.
bool EditStrings(TStrings &Lines);
// What EditStrings runs: the modal dialog unless replaced (tests answer it); returns the runner
// it replaced. A null runner restores the dialog.
using TStringsEditorRunner = std::function<bool(TStrings &Lines)>;
TStringsEditorRunner SetStringsEditorRunner(TStringsEditorRunner Runner);
