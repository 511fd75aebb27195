// TDCMemo editing: caret and selection, clipboard, undo, find, tab stops, keys and templates.
#include "DCMemo.h"

#include "DCMemoQt.h"

// ---- caret and selection ----------------------------------------------------------------------------

namespace {

// The document position of (Column, Line), kept inside the document and the line.
long PositionOf(const TMemoWidget &W, TPoint P)
{
    // Clamps the line into the document, then the column into that line. With the line spanning
    // bytes 10 to 15, X = 20 gives 15 and X = -3 gives 10.
    const int Line = std::clamp(P.Y, 0, W.LineCount() - 1);
    const long Start = W.LineStart(Line);
    return Start + std::clamp<long>(P.X, 0, W.LineEnd(Line) - Start);
}

// X is a byte offset within the line, not a display column, so a tab counts as 1.
TPoint PointOf(const TMemoWidget &W, long Pos)
{
    const int Line = W.LineOf(Pos);
    return {int(Pos - W.LineStart(Line)), Line};
}

// Bytes 0x80 and above count as word bytes, so the bytes of a non-ASCII character are never split
// from its word.
bool IsWordByte(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
           static_cast<unsigned char>(C) >= 0x80;
}

} // namespace

// The column is in bytes, the same unit SetCaretPos takes.
TPoint TDCMemo::CaretPos() const
{
    return PointOf(*Editor(), Editor()->Caret());
}

// Anchor and caret at the same position collapse any selection.
void TDCMemo::SetCaretPos(TPoint Value)
{
    const long Pos = PositionOf(*Editor(), Value);
    Editor()->SetSelectionBytes(Pos, Pos);
}

// From becomes the anchor and To the caret, each clamped like SetCaretPos.
void TDCMemo::Select(TPoint From, TPoint To)
{
    Editor()->SetSelectionBytes(PositionOf(*Editor(), From), PositionOf(*Editor(), To));
}

// The text between the two ends, whichever way the selection was made.
String TDCMemo::SelText() const
{
    return Editor()->Bytes(Editor()->SelectionStart(), Editor()->SelectionEnd());
}

void TDCMemo::SelectAll()
{
    Editor()->selectAll(true);
}

void TDCMemo::ClearSelection()
{
    Editor()->removeSelectedText();
}

void TDCMemo::CutToClipboard()
{
    // With soForceCutCopy and nothing selected, the whole caret line is cut.
    if (Editor()->hasSelectedText() || !FStringsOptions.Contains(soForceCutCopy))
        Editor()->cut();
    else
        Editor()->SendScintilla(QsciScintillaBase::SCI_LINECUT);
}

void TDCMemo::CopyToClipboard()
{
    // With soForceCutCopy and nothing selected, the whole caret line is copied.
    if (Editor()->hasSelectedText() || !FStringsOptions.Contains(soForceCutCopy))
        Editor()->copy();
    else
        Editor()->SendScintilla(QsciScintillaBase::SCI_LINECOPY);
}

void TDCMemo::PasteFromClipboard()
{
    Editor()->paste();
}

String TDCMemo::WordAtCursor() const
{
    const TMemoWidget &W = *Editor();
    const int Line = W.LineOf(W.Caret());
    const long LineStart = W.LineStart(Line);
    const String Text = W.Bytes(LineStart, W.LineEnd(Line));
    // Both ends start at the caret's byte offset in its line and spread outward over word bytes.
    // In "foo_bar baz" with the caret at 4, the result is "foo_bar"; between two blanks it is
    // empty.
    size_t Start = size_t(W.Caret() - LineStart), End = Start;
    while (Start > 0 && IsWordByte(Text[Start - 1]))
        --Start;
    while (End < Text.size() && IsWordByte(Text[End]))
        ++End;
    return Text.substr(Start, End - Start);
}

// ---- undo -----------------------------------------------------------------------------------------------

void TDCMemo::Undo()
{
    Editor()->undo();
}

void TDCMemo::Redo()
{
    Editor()->redo();
}

bool TDCMemo::CanUndo() const
{
    return Editor()->isUndoAvailable();
}

bool TDCMemo::CanRedo() const
{
    return Editor()->isRedoAvailable();
}

void TDCMemo::ClearUndo()
{
    // Afterwards CanUndo is false until the next edit.
    Editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void TDCMemo::BeginUndoGroup()
{
    // Must be paired with EndUndoGroup; edits in between undo as one step.
    Editor()->beginUndoAction();
}

void TDCMemo::EndUndoGroup()
{
    Editor()->endUndoAction();
}

// ---- find -------------------------------------------------------------------------------------------------

bool TDCMemo::FindText(const String &Text, TMemoFindOptions Options)
{
    // Stored before the empty check, so FindNext repeats exactly the last request.
    FLastFind = Text;
    FLastFindOptions = Options;
    if (Text.empty())
        return false;
    TMemoWidget &W = *Editor();
    int Flags = 0;
    if (Options.Contains(mfMatchCase))
        Flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (Options.Contains(mfWholeWord))
        Flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    // Only case and whole-word are set, so searches are otherwise case-insensitive.
    W.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(Flags));
    const bool Backward = Options.Contains(mfBackward);
    // Forward starts at the selection end so the current match is not found again; backward starts
    // at the selection start.
    const long From = Backward ? W.SelectionStart() : W.SelectionEnd();
    // Far is the document end in the search direction, and Near is the other end, used when
    // wrapping. With length 100 and selection 40..45, forward tries 45..100 then 0..45, and
    // backward tries 40..0 then 100..40.
    const long Far = Backward ? 0 : W.Length(), Near = Backward ? W.Length() : 0;
    // A target range whose start is past its end searches backward; the lambda answers the match
    // start, or -1.
    auto Search = [&](long Start, long End) {
        W.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(Start), End);
        return W.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<uintptr_t>(Text.size()),
                               Text.c_str());
    };
    long Found = Search(From, Far);
    if (Found < 0 && Options.Contains(mfWrapAround))
        Found = Search(Near, From);
    if (Found < 0)
        return false;
    // Selects the match with the caret after it, which is where the next forward search starts.
    W.SetSelectionBytes(Found, Found + long(Text.size()));
    W.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    return true;
}

bool TDCMemo::FindNext()
{
    // On a first F3 with soFindTextAtCursor, the word at the caret becomes the search text, with
    // the stored options.
    if (FLastFind.empty() && FStringsOptions.Contains(soFindTextAtCursor))
        FLastFind = WordAtCursor();
    return FindText(FLastFind, FLastFindOptions);
}

// ---- tab stops ------------------------------------------------------------------------------------------

// The next tab stop after Column (columns from 0; a stop at n puts the caret after n columns).
int TDCMemo::NextTabStop(int Column) const
{
    // Stops are scanned in order, and the first stop past Column wins.
    for (int Stop : FTabStopColumns)
        if (Stop > Column)
            return Stop;
    // Past the last stop, stops repeat at the gap between the last two, or at the last stop's own
    // value when there is only one. With stops {4, 8} and column 13, this gives 8 + (5/4 + 1) * 4
    // = 16. The list must not be empty.
    const int Last = FTabStopColumns.back();
    const int Step = FTabStopColumns.size() > 1 ? Last - FTabStopColumns[FTabStopColumns.size() - 2] : Last;
    return Last + ((Column - Last) / Step + 1) * Step;
}

// Under the start of the next word of the nearest non-blank line above, beyond Column; -1 when
// that line has no word there.
int TDCMemo::SmartTabColumn(int Column) const
{
    const TMemoWidget &W = *Editor();
    // Blank lines above are skipped; only the nearest line with text is examined.
    for (int Line = W.LineOf(W.Caret()) - 1; Line >= 0; --Line) {
        const long Start = W.LineStart(Line), End = W.LineEnd(Line);
        const String Text = W.Bytes(Start, End);
        if (Text.find_first_not_of(" \t") == String::npos)
            continue;
        // A word start is a non-blank byte after a blank, so a word flush with the line start
        // never counts. With "  if x then" above and Column 0, the answer is 2.
        bool InBlank = false;
        for (long Pos = Start; Pos < End; ++Pos) {
            const bool Blank = Text[size_t(Pos - Start)] == ' ' || Text[size_t(Pos - Start)] == '\t';
            // Column expands tabs, so the result is a display column like the caret's.
            if (!Blank && InBlank && W.Column(Pos) > Column)
                return W.Column(Pos);
            InBlank = Blank;
        }
        // There is no fallback to lines further up: -1 lets TabToNextStop use the tab stops.
        return -1;
    }
    return -1;
}

// Tab without a selection: spaces up to the next stop. Selections are indented by the editor.
bool TDCMemo::TabToNextStop()
{
    TMemoWidget &W = *Editor();
    // Answering false leaves the Tab key to the editor.
    if (W.hasSelectedText() || W.isReadOnly())
        return false;
    const int Column = W.Column(W.Caret());
    int Target = FStringsOptions.Contains(soSmartTab) ? SmartTabColumn(Column) : -1;
    if (Target < 0)
        Target = NextTabStop(Column);
    // Both targets lie past Column, so at least one space is inserted; column 5 with target 8
    // inserts 3 spaces.
    const long Caret = W.Replace(W.Caret(), W.Caret(), String(size_t(Target - Column), ' '));
    W.SetSelectionBytes(Caret, Caret);
    return true;
}

// ---- keys ---------------------------------------------------------------------------------------------------

constexpr uint16_t VK_F3 = VK_F1 + 2;

void TDCMemo::KeyDown(uint16_t &Key, TShiftState Shift)
{
    // The base handler runs first; if it clears Key, none of the cases below match.
    TWinControl::KeyDown(Key, Shift);
    // Ctrl held together with Alt is not treated as Ctrl.
    const bool Ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    const bool Plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !Shift.Contains(ssShift);
    if (Key == 'J' && Ctrl && !Shift.Contains(ssShift)) {
        ShowTemplates();
        Key = 0;
    } else if (Key == 'F' && Ctrl && !Shift.Contains(ssShift)) {
        ShowFindWindow();
        Key = 0;
    } else if (Key == VK_F3 && Plain) {
        FindNext();
        Key = 0;
    } else if ((Key == 'C' || Key == 'X') && Ctrl && !Editor()->hasSelectedText() &&
               FStringsOptions.Contains(soForceCutCopy)) {
        Key == 'C' ? CopyToClipboard() : CutToClipboard();
        Key = 0;
    } else if (Key == VK_TAB && !FWantTabs) {
        Key = 0;
        if (QWidget *Next = Widget()->nextInFocusChain())
            Next->setFocus(Qt::TabFocusReason);
    } else if (Key == VK_TAB && Plain && !Editor()->isListActive() && TabToNextStop()) {
        Key = 0;
    }
}

void TDCMemo::WndProc(TMessage &Message)
{
    // When soGroupUndo is off, each typed character becomes its own undo step.
    if (Message.Msg != WM_CHAR || FStringsOptions.Contains(soGroupUndo)) {
        TWinControl::WndProc(Message);
        return;
    }
    // An undo bracket of its own keeps the editor from joining this character to the ones before.
    BeginUndoGroup();
    TWinControl::WndProc(Message);
    EndUndoGroup();
}

// ---- templates ------------------------------------------------------------------------------------------------

namespace {

// The word right before Pos on its line, and where it starts.
String WordBefore(const TMemoWidget &W, long Pos, long &Start)
{
    // Scans left from Pos to the line start. Start ends at Pos, and the word is empty, when the
    // byte before Pos is not a word byte.
    const long LineStart = W.LineStart(W.LineOf(Pos));
    const String Text = W.Bytes(LineStart, Pos);
    size_t I = Text.size();
    while (I > 0 && IsWordByte(Text[I - 1]))
        --I;
    Start = LineStart + long(I);
    return Text.substr(I);
}

bool StartsWithText(std::string_view S, std::string_view Prefix)
{
    // The comparison ignores case, and an empty prefix matches every name.
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

constexpr int TemplateListId = 1;
// List items are "name - description", and TemplateChosen cuts the name at the first space, so
// names must not contain spaces.
constexpr char TemplateSeparator = ' ';

} // namespace

void TDCMemo::ShowTemplates()
{
    long Start = 0;
    const String Prefix = WordBefore(*Editor(), Editor()->Caret(), Start);
    QStringList Items;
    const TCodeTemplate *Only = nullptr;
    for (const TCodeTemplate &T : CodeTemplates(FTemplatesType)) {
        if (!StartsWithText(T.Name, Prefix))
            continue;
        // An exact match inserts at once, even if longer names share the prefix. The prefix "if"
        // lists four templates, while "ifs" inserts directly.
        if (!Prefix.empty() && SameText(T.Name, Prefix)) {
            Only = &T;
            break;
        }
        Items << QStr(String(T.Name) + TemplateSeparator + "- " + T.Description);
    }
    if (Only)
        InsertTemplate(Only->Name);
    else if (Items.size() == 1)
        TemplateChosen(Str(Items.front()));
    else if (!Items.isEmpty()) {
        // The default separator is a space, which would split the descriptions into pieces.
        Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
        Editor()->showUserList(TemplateListId, Items);
    }
}

bool TDCMemo::TemplateListShowing() const
{
    // True for any active editor list, not only the template list.
    return Editor()->isListActive();
}

void TDCMemo::TemplateChosen(const String &Item)
{
    // When there is no separator, the whole item is taken as the name.
    InsertTemplate(Item.substr(0, Item.find(TemplateSeparator)));
}

bool TDCMemo::InsertTemplate(const String &Name)
{
    const TCodeTemplate *Found = nullptr;
    for (const TCodeTemplate &T : CodeTemplates(FTemplatesType))
        if (SameText(T.Name, Name))
            Found = &T;
    if (!Found || ReadOnly())
        return false;
    TMemoWidget &W = *Editor();
    long Start = 0;
    const String Prefix = WordBefore(W, W.Caret(), Start);
    // The typed word is replaced only when it begins the template's name and nothing is selected;
    // otherwise the selection is replaced.
    if (!StartsWithText(Found->Name, Prefix) || W.hasSelectedText())
        Start = W.SelectionStart();
    // Following lines line up with where the template starts: the text before it on its line,
    // with everything but tabs turned into spaces.
    String Indent = W.Bytes(W.LineStart(W.LineOf(Start)), Start);
    // Tabs stay tabs so the indent matches in display columns.
    for (char &C : Indent)
        if (C != '\t')
            C = ' ';
    String Code;
    for (const char *C = Found->Code; *C; ++C) {
        Code += *C;
        // No indent follows a newline that starts an empty line or ends the text, so blank lines
        // get no trailing spaces. "begin\n\nend;" with an indent of two spaces becomes "begin\n
        // \n  end;" with only the last line indented.
        if (*C == '\n' && C[1] != '\n' && C[1] != '\0')
            Code += Indent;
    }
    // Only the first '|' is removed; its offset already includes the added indents.
    const size_t Caret = Code.find('|');
    if (Caret != String::npos)
        Code.erase(Caret, 1);
    BeginUndoGroup();
    const long End = W.Replace(Start, W.SelectionEnd(), Code);
    EndUndoGroup();
    // Without a '|', the caret goes after the inserted text.
    const long CaretPos = Caret == String::npos ? End : Start + long(Caret);
    W.SetSelectionBytes(CaretPos, CaretPos);
    return true;
}
