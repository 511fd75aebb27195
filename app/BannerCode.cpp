/*
 * Implements the designer's method hooks over the main window's script editor. Each lookup parses
 * the editor's whole text again with ScriptProcedures in the scripter's current language, so no
 * list of procedures is kept between calls. Without a main form the queries answer false, an empty
 * list or null, and CreateMethod and RenameMethod throw EDesignError. Edits go through the memo's
 * lines and are followed by NotifySourceChanged. BannerCode() returns one function-local static
 * instance.
 */
#include "BannerCode.h"

#include "MainForm.h"

#include "design/DreamDesigner.h"
#include "platform/editor/DCMemo.h"
#include "script/ScriptMethods.h"
#include "script/Scripter.h"

TBannerCode::~TBannerCode()
{
    // Tells the designer's listeners it is closing; for the static instance this runs at program
    // exit.
    NotifyClosing();
}

TBannerCode &BannerCode()
{
    static TBannerCode Code;
    return Code;
}

String TBannerCode::Language() const
{
    // Empty when there is no main form.
    return MainForm ? MainForm->Scripter->Language() : String();
}

TDCMemo *TBannerCode::CodeEditor()
{
    return MainForm ? MainForm->DCMemo1 : nullptr;
}

void TBannerCode::ShowCodeEditor()
{
    if (!MainForm)
        return;
    MainForm->PageControl2->SetActivePage(MainForm->CodeSheet);
    if (MainForm->DCMemo1->CanFocus())
        MainForm->DCMemo1->SetFocus();
}

bool TBannerCode::MethodExists(const String &Name)
{
    TDCMemo *Memo = CodeEditor();
    if (!Memo)
        return false;
    const String Lang = Language();
    // Names are compared with SameProcedureName for the language, so the matching rules follow the
    // script language.
    for (const TScriptProcedure &P : ScriptProcedures(Lang, Memo->Text()))
        if (SameProcedureName(Lang, P.Name, Name))
            return true;
    return false;
}

std::vector<String> TBannerCode::GetMethods(const TMethodType &Type)
{
    std::vector<String> Names;
    if (TDCMemo *Memo = CodeEditor())
        for (const TScriptProcedure &P : ScriptProcedures(Language(), Memo->Text()))
            if (!P.IsFunction && P.ParamCount == int(Type.Params.size()))
                Names.push_back(P.Name);
    return Names;
}

// Appended line by line, so the editor can undo it in one step.
void TBannerCode::CreateMethod(const String &Name, const TMethodType &Type)
{
    TDCMemo *Memo = CodeEditor();
    if (!Memo)
        throw EDesignError("There is no script to add " + Name + " to");
    String Code;
    try {
        // The text is generated for an empty source, and a conversion error is rethrown as a
        // design error before the memo is touched.
        Code = AddScriptProcedure(Language(), String(), Name, Type.Params);
    } catch (const EConvertError &E) {
        throw EDesignError(E.Message());
    }
    TStrings *Lines = Memo->Lines();
    Lines->BeginUpdate();
    // A blank line separates the new procedure from a last line that has text.
    if (Lines->Count() > 0 && !Trim(Lines->Strings(Lines->Count() - 1)).empty())
        Lines->Add(String());
    // The code is added one piece per CRLF: for "a\r\nb\r\n" the lines a and b are added and Start
    // ends at 6, the size.
    for (size_t Start = 0; Start < Code.size();) {
        const size_t End = Code.find("\r\n", Start);
        Lines->Add(Code.substr(Start, End - Start));
        Start = End + 2;
    }
    Lines->EndUpdate();
    NotifySourceChanged();
}

void TBannerCode::RenameMethod(const String &CurName, const String &NewName)
{
    TDCMemo *Memo = CodeEditor();
    if (!Memo)
        throw EDesignError("There is no script");
    if (!IsProcedureName(NewName))
        throw EDesignError("'" + NewName + "' is not a valid procedure name");
    const String Lang = Language();
    for (const TScriptProcedure &P : ScriptProcedures(Lang, Memo->Text())) {
        if (!SameProcedureName(Lang, P.Name, CurName))
            continue;
        // Only the first matching procedure is renamed, by splicing NewName over the old name at
        // P.Column on P.Line; other occurrences of the old name are left as they are.
        const String Line = Memo->Lines()->Strings(P.Line);
        Memo->Lines()->SetStrings(P.Line, Line.substr(0, size_t(P.Column)) + NewName +
                                              Line.substr(size_t(P.Column) + P.Name.size()));
        NotifySourceChanged();
        return;
    }
    throw EDesignError("The script has no procedure " + CurName);
}

void TBannerCode::ShowMethod(const String &Name)
{
    TDCMemo *Memo = CodeEditor();
    if (!Memo)
        return;
    const String Lang = Language();
    for (const TScriptProcedure &P : ScriptProcedures(Lang, Memo->Text()))
        if (SameProcedureName(Lang, P.Name, Name)) {
            ShowCodeEditor();
            // After switching to the Script page, selects the name from P.Column to P.Column plus
            // its length; an unknown name does nothing.
            Memo->Select({P.Column, P.Line}, {P.Column + int(P.Name.size()), P.Line});
            return;
        }
}
