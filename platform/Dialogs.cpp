/*
 * Publishes the dialog properties and runs the open, save and colour dialogs through the dialog
 * handler. TOpenDialog::Execute copies its settings into a request, fires OnShow, then asks the
 * handler for a name over and over: each answer gets the default extension and is checked by
 * Acceptable, and a rejected name is offered again as the starting name. Only an accepted name and
 * its filter index are kept, and OnClose fires on both the cancel and the accept path.
 * TColorDialog keeps the chosen colour only when the handler answers one.
 */
#include "Dialogs.h"

#include "Application.h"

#include <filesystem>

namespace fs = std::filesystem;

// ---- TOpenDialog ------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TCommonDialog, P)
{
    P.Event("OnClose", &TCommonDialog::OnClose, &TCommonDialog::OnClose);
    P.Event("OnShow", &TCommonDialog::OnShow, &TCommonDialog::OnShow);
}

PLAKORA_PUBLISH(TOpenDialog, P)
{
    P.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    P.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    P.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    P.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
    P.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    P.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly, ofEnableSizing});
    P.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

PLAKORA_PUBLISH(TSaveDialog, P) {}

TOpenDialog::TOpenDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}

void TOpenDialog::SetDefaultExt(const String &Value)
{
    // A leading dot is dropped, so ".txt" and "txt" both store "txt" and WithDefaultExt adds
    // exactly one dot.
    FDefaultExt = !Value.empty() && Value.front() == '.' ? Value.substr(1) : Value;
}

String TOpenDialog::WithDefaultExt(const String &Name) const
{
    // Example: with DefaultExt "txt", "notes" becomes "notes.txt" while "notes.md" stays as it is.
    if (FDefaultExt.empty() || fs::path(Name).has_extension())
        return Name;
    return Name + "." + FDefaultExt;
}

bool TOpenDialog::Acceptable(const String &Name) const
{
    const String Caption = FTitle.empty() ? String(IsSave() ? "Save As" : "Open") : FTitle;
    // With Ec the checks report failure instead of throwing, so a path that cannot be examined
    // counts as missing.
    std::error_code Ec;
    const bool Exists = fs::exists(fs::path(Name), Ec);
    if (FOptions.Contains(ofFileMustExist) && !Exists) {
        Application->MessageBox(Name + "\nFile not found.\nPlease verify the correct file name was given.", Caption,
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    const fs::path Folder = fs::path(Name).parent_path();
    // A bare name has no folder part, so the path check is skipped for it.
    if (FOptions.Contains(ofPathMustExist) && !Folder.empty() && !fs::is_directory(Folder, Ec)) {
        Application->MessageBox(Name + "\nPath does not exist.\nPlease verify the correct path was given.", Caption,
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    // Answering no to the replace prompt returns false, and Execute then asks for another name.
    if (IsSave() && FOptions.Contains(ofOverwritePrompt) && Exists)
        return Application->MessageBox(Name + " already exists.\nDo you want to replace it?", Caption,
                                       MB_YESNO | MB_ICONWARNING) == IDYES;
    return true;
}

bool TOpenDialog::Execute()
{
    TFileDialogRequest R;
    R.Save = IsSave();
    R.Title = FTitle;
    R.InitialDir = FInitialDir;
    R.FileName = FFileName;
    R.Filter = FFilter;
    R.FilterIndex = FFilterIndex;
    R.DefaultExt = FDefaultExt;
    OnShow(this);
    for (;;) {
        // A fresh copy each round, so a cancelled or rejected answer leaves FFilterIndex as it
        // was.
        int Index = FFilterIndex;
        const std::optional<String> Answer = DialogHandler().FileName(R, Index);
        // An empty name counts as cancel.
        if (!Answer || Answer->empty()) {
            OnClose(this);
            return false;
        }
        const String Name = WithDefaultExt(*Answer);
        R.FileName = Name;
        if (!Acceptable(Name))
            continue;
        FFileName = Name;
        FFilterIndex = Index;
        OnClose(this);
        return true;
    }
}

// ---- TColorDialog ------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TColorDialog, P)
{
    P.Color("Color", &TColorDialog::Color, &TColorDialog::SetColor, clBlack);
}

bool TColorDialog::Execute()
{
    OnShow(this);
    const std::optional<TColor> C = DialogHandler().Color(FColor);
    if (C)
        FColor = *C;
    OnClose(this);
    return C.has_value();
}

void ShowMessage(const String &Text)
{
    Application->MessageBox(Text, "", MB_OK);
}
