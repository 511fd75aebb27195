// The Options page: seven inline property editors (the script editor's key mapping, the script
// language and five settings of the banner form's designer), kept in "options.dat" in the
// working directory; and the language editor's choice of syntax colouring.
#include "MainForm.h"

#include "DesignForm.h"
#include "OptionsFile.h"

#include "design/DreamDesigner.h"
#include "design/PropEditor.h"
#include "platform/editor/DCMemo.h"
#include "script/highlighters/SyntaxParsers.h"

#include <array>

namespace {

// The editors in their order in the options file.
std::array<TDCPropEditor *, OptionEditorCount> OptionEditors(const TMainForm &F)
{
    return {F.DCPropEditor1, F.DCPropEditor2, F.DCPropEditor3, F.DCPropEditor4,
            F.DCPropEditor5, F.DCPropEditor6, F.DCPropEditor7};
}

} // namespace

String TMainForm::OptionsFileName() const
{
    // Without a working directory there is no place for the file.
    return WorkingDirectory.empty() ? String() : WorkingDirectory + "/options.dat";
}

void TMainForm::BindOptionEditors()
{
    // The designer lives on the banner form, which is created after the main window.
    if (FOptionEditorsBound || !BannerForm)
        return;
    FOptionEditorsBound = true;
    TDreamDesigner *D = BannerForm->DreamDesigner;
    DCPropEditor3->Bind(D, "SnapToGrid");
    DCPropEditor4->Bind(D, "GridStepX");
    DCPropEditor5->Bind(D, "GridStepY");
    DCPropEditor6->Bind(D, "ShowGrid");
    DCPropEditor7->Bind(D, "ToolsOnTop");
}

void TMainForm::ReadOptions()
{
    BindOptionEditors();
    const String Name = OptionsFileName();
    if (Name.empty())
        return;
    std::vector<String> Texts;
    try {
        TFileStream File(Name, fmOpenRead);
        Texts = ReadOptionTexts(File);
    } catch (const std::exception &) {
        return;   // no file (the first run) leaves every default
    }
    const auto Editors = OptionEditors(*this);
    for (size_t I = 0; I < Texts.size(); ++I) {
        try {
            Editors[I]->SetText(Texts[I]);
        } catch (const std::exception &) {
            // A key mapping this editor does not know keeps the default one, and the settings
            // after it still count; any other text the property refuses ends the reading.
            if (Editors[I] != DCPropEditor1)
                return;
        }
    }
}

void TMainForm::WriteOptions()
{
    const String Name = OptionsFileName();
    if (Name.empty())
        return;
    std::vector<String> Texts;
    for (TDCPropEditor *E : OptionEditors(*this))
        Texts.push_back(E->Text());
    try {
        TMemoryStream Data;
        WriteOptionTexts(Data, Texts);
        Data.SaveToFile(Name);
    } catch (const std::exception &) {
        // Options are a convenience: a file that cannot be written is left as it is.
    }
}

void TMainForm::DCPropEditor2Change(TObject *)
{
    DCMemo1->SetParser(nullptr);
    SyntaxParser.reset();
    const String Language = DCPropEditor2->Text();
    if (Language == "DelphiScript")
        SyntaxParser = std::make_unique<TDelphiParser>(nullptr);
    else if (Language == "JavaScript")
        SyntaxParser = std::make_unique<TJavaScriptParser>(nullptr);
    else if (Language == "PerlScript")
        SyntaxParser = std::make_unique<TPerlParser>(nullptr);
    else if (Language == "VBScript")
        SyntaxParser = std::make_unique<TVBScriptParser>(nullptr);
    DCMemo1->SetParser(SyntaxParser.get());
}
