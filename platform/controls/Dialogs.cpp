/*
 * Implements the common dialogs: it publishes their properties and runs each one through the
 * dialog handler. The open and save dialogs ask for a name in a loop, add the default extension,
 * and check the name with Acceptable, showing a message box and asking again when a check fails.
 * The colour and font dialogs ask once and keep the old value on cancel. OnShow fires before the
 * first question and OnClose after every outcome.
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
    // The published default of 1 matches the field's initial value in Dialogs.h, as the option
    // set's default does.
    P.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
    P.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    P.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly, ofEnableSizing});
    P.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

PLAKORA_PUBLISH(TSaveDialog, P) {}

TOpenDialog::TOpenDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}

void TOpenDialog::SetDefaultExt(const String &Value)
{
    // Only one leading dot is dropped: ".txt" becomes "txt".
    FDefaultExt = !Value.empty() && Value.front() == '.' ? Value.substr(1) : Value;
}

String TOpenDialog::WithDefaultExt(const String &Name) const
{
    // With DefaultExt "txt", "report" becomes "report.txt" while "report.csv" is kept. Under
    // std::filesystem ".profile" has no extension, so it gets ".txt" too.
    if (FDefaultExt.empty() || fs::path(Name).has_extension())
        return Name;
    return Name + "." + FDefaultExt;
}

bool TOpenDialog::Acceptable(const String &Name) const
{
    const String Caption = FTitle.empty() ? String(IsSave() ? "Save As" : "Open") : FTitle;
    // The error_code overloads report filesystem failures as a missing file or folder rather than
    // throwing.
    std::error_code Ec;
    const bool Exists = fs::exists(fs::path(Name), Ec);
    if (FOptions.Contains(ofFileMustExist) && !Exists) {
        Application->MessageBox(Name + "\nFile not found.\nPlease verify the correct file name was given.", Caption,
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    const fs::path Folder = fs::path(Name).parent_path();
    // A bare name has an empty parent path and passes this check.
    if (FOptions.Contains(ofPathMustExist) && !Folder.empty() && !fs::is_directory(Folder, Ec)) {
        Application->MessageBox(Name + "\nPath does not exist.\nPlease verify the correct path was given.", Caption,
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    // Only save dialogs ask about overwriting; answering No sends Execute back to ask again.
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
        // The handler works on a copy of the filter index, so a cancelled or rejected answer
        // leaves FFilterIndex unchanged.
        int Index = FFilterIndex;
        const std::optional<String> Answer = DialogHandler().FileName(R, Index);
        // An empty answer counts as a cancel.
        if (!Answer || Answer->empty()) {
            OnClose(this);
            return false;
        }
        const String Name = WithDefaultExt(*Answer);
        // A rejected name is shown again in the next question.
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
    // No value means the user cancelled, and FColor is kept.
    const std::optional<TColor> C = DialogHandler().Color(FColor);
    if (C)
        FColor = *C;
    OnClose(this);
    return C.has_value();
}

// ---- TFontDialog -------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TFontDialog, P)
{
    P.Object("Font", &TFontDialog::Font, &TFontDialog::SetFont);
    P.Integer("MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize, 0);
    P.Integer("MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize, 0);
    P.Set("Options", &TFontDialog::Options, &TFontDialog::SetOptions, TFontDialogOptions{fdEffects});
}

TFontDialog::TFontDialog(TComponent *AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    TFontChoice Initial;
    Initial.Name = FFont->Name();
    Initial.Height = FFont->Height();
    Initial.Size = FFont->Size();
    Initial.Bold = FFont->Style().Contains(fsBold);
    Initial.Italic = FFont->Style().Contains(fsItalic);
    Initial.Underline = FFont->Style().Contains(fsUnderline);
    Initial.StrikeOut = FFont->Style().Contains(fsStrikeOut);
    Initial.Color = FFont->Color();
    OnShow(this);
    const std::optional<TFontChoice> Chosen = DialogHandler().Font(Initial);
    if (Chosen)
        Take(*Chosen);
    OnClose(this);
    return Chosen.has_value();
}

void TFontDialog::Take(const TFontChoice &Choice)
{
    const bool Effects = FOptions.Contains(fdEffects);
    // An empty name keeps the current one. A nonzero height wins over the size, and a size of 0 or
    // less is ignored.
    if (!Choice.Name.empty())
        FFont->SetName(Choice.Name);
    if (Choice.Height != 0)
        FFont->SetHeight(Choice.Height);
    else if (Choice.Size > 0)
        FFont->SetSize(Choice.Size);
    if (FOptions.Contains(fdLimitSize)) {
        // Each bound applies only when above 0. With a minimum of 8 and a maximum of 12, a choice
        // of 14 becomes 12.
        if (FMinFontSize > 0 && FFont->Size() < FMinFontSize)
            FFont->SetSize(FMinFontSize);
        if (FMaxFontSize > 0 && FFont->Size() > FMaxFontSize)
            FFont->SetSize(FMaxFontSize);
    }
    TFontStyles Style;
    if (Choice.Bold)
        Style += fsBold;
    if (Choice.Italic)
        Style += fsItalic;
    const TFontStyles Old = FFont->Style();
    // Without fdEffects, the chosen underline and strike-out are ignored, the old ones are kept,
    // and the colour is not touched.
    if (Effects ? Choice.Underline : Old.Contains(fsUnderline))
        Style += fsUnderline;
    if (Effects ? Choice.StrikeOut : Old.Contains(fsStrikeOut))
        Style += fsStrikeOut;
    FFont->SetStyle(Style);
    if (Effects)
        FFont->SetColor(Choice.Color);
}

void ShowMessage(const String &Text)
{
    // A plain OK box; the caption argument is left empty.
    Application->MessageBox(Text, "", MB_OK);
}
