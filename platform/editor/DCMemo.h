// TDCMemo: the code editor. A text editor for scripts with a gutter of line numbers, syntax
// colouring through a TSyntaxParser, auto-indent, tab stops, grouped undo, find, and code
// templates listed by Ctrl+J.
//
// Text is held as bytes. Lines() is a live view of the editor's lines; Text() gives the whole
// text with CR LF line breaks, and SetText accepts CR LF, LF or CR.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringList.h"
#include "SyntaxParser.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// What the editor shows: the gutter with line numbers, and colours from its highlighter. The text
// always follows the scroll bar's thumb while it is dragged (moThumbTracking is kept for streams).
enum TMemoOption { moDrawGutter, moThumbTracking, moColorSyntax };
PLAKORA_ENUM_NAMES(TMemoOption, "moDrawGutter", "moThumbTracking", "moColorSyntax")
using TMemoOptions = TSet<TMemoOption>;

// How the editor treats typing and the clipboard.
//   soBackUnindents   Backspace in a line's indentation goes back one block indent
//   soGroupUndo       consecutive typing is undone in one step, not character by character
//   soForceCutCopy    Cut and Copy without a selection take the caret's line
//   soAutoIndent      a new line starts with the indentation of the line before
//   soSmartTab        Tab moves under the next word of the line above when there is one
//   soFindTextAtCursor  the word at the caret is what a search starts with
//   soCreateBackups, soOverwriteBlocks  kept for the file commands of hosts; typing over a
//                     selection always replaces it
enum TStringsOption {
    soBackUnindents, soGroupUndo, soForceCutCopy, soAutoIndent, soSmartTab, soFindTextAtCursor,
    soCreateBackups, soOverwriteBlocks,
};
PLAKORA_ENUM_NAMES(TStringsOption, "soBackUnindents", "soGroupUndo", "soForceCutCopy", "soAutoIndent",
                   "soSmartTab", "soFindTextAtCursor", "soCreateBackups", "soOverwriteBlocks")
using TStringsOptions = TSet<TStringsOption>;

enum TMemoFindOption { mfMatchCase, mfWholeWord, mfBackward, mfWrapAround };
PLAKORA_ENUM_NAMES(TMemoFindOption, "mfMatchCase", "mfWholeWord", "mfBackward", "mfWrapAround")
using TMemoFindOptions = TSet<TMemoFindOption>;

// A code template: its name (what is typed before Ctrl+J), a description for the list, and the
// code, lines separated by "\n", with "|" where the caret goes.
struct TCodeTemplate {
    const char *Name;
    const char *Description;
    const char *Code;
};

// The templates of a template type ("Delphi"), or an empty list for a type without any.
std::span<const TCodeTemplate> CodeTemplates(std::string_view TemplatesType);

class TDCMemo : public TWinControl {
    PLAKORA_CLASS(TDCMemo, TWinControl)
public:
    explicit TDCMemo(TComponent *AOwner);
    ~TDCMemo() override;

    // ---- text -------------------------------------------------------------------------------
    // Changing lines through the view is undoable; a BeginUpdate/EndUpdate bracket is one undo
    // step and one OnChange. SetText (the Text property) starts a new document: it empties the
    // undo history.
    // Lines, CaretPos and SetCaretPos are virtual so that design-time tools writing into the code
    // (the thread editor's call pasting) reach them without linking the editor: a program that
    // only renders banners carries those tools but never loads the editing component.
    virtual TStrings *Lines() const;
    void SetLines(TStrings *Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    TNotifyEvent OnChange;

    // ---- caret and selection (lines from 0, columns as byte offsets in the line) ---------------
    virtual TPoint CaretPos() const;
    virtual void SetCaretPos(TPoint Value);
    String SelText() const;
    // Selects from (Line1, Col1) to (Line2, Col2); the caret ends at the second point.
    void Select(TPoint From, TPoint To);
    void SelectAll();
    void ClearSelection();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // The word the caret is in or just after; empty when none.
    String WordAtCursor() const;

    // ---- undo -------------------------------------------------------------------------------
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ClearUndo();
    // Edits between the two are undone in one step; brackets nest.
    void BeginUndoGroup();
    void EndUndoGroup();

    // ---- find -------------------------------------------------------------------------------
    // Searches from the caret (from the selection's start when backward) and selects the match.
    // With mfWrapAround a search that reaches the end goes on from the other end. False when the
    // text does not occur; the selection then stays. An empty Text finds nothing.
    bool FindText(const String &Text, TMemoFindOptions Options = {});
    // The last search again (F3).
    bool FindNext();
    // Ctrl+F: the find window, starting with the selected text, else the word at the caret
    // (soFindTextAtCursor), else the last search.
    void ShowFindWindow();

    // ---- colouring --------------------------------------------------------------------------
    // The highlighter the editor colours with; null for plain text. Not owned: the editor
    // forgets it when it is destroyed.
    TSyntaxParser *Parser() const { return FParser; }
    void SetParser(TSyntaxParser *Value);

    // ---- templates --------------------------------------------------------------------------
    // Ctrl+J: the templates whose names begin with the word before the caret. One exact match is
    // inserted at once; otherwise they are listed and the one chosen is inserted.
    void ShowTemplates();
    bool TemplateListShowing() const;
    // Replaces the word before the caret with template Name (when that word begins its name) and
    // puts the caret where the template's "|" stands. Lines after the first take the indentation
    // of the caret's column. False when the template type has no such template.
    bool InsertTemplate(const String &Name);

    // ---- settings ---------------------------------------------------------------------------
    TMemoOptions Options() const { return FOptions; }
    void SetOptions(TMemoOptions Value);
    TStringsOptions StringsOptions() const { return FStringsOptions; }
    void SetStringsOptions(TStringsOptions Value);
    // Columns where Tab stops, as ascending numbers ("3" or "4 8 12"); past the last one they
    // repeat at the last interval. EConvertError for anything else.
    String TabStops() const { return FTabStops; }
    void SetTabStops(const String &Value);
    // Width of a tab character in the text, in columns (1 to 32).
    int SpacesPerTab() const { return FSpacesPerTab; }
    void SetSpacesPerTab(int Value);
    // Columns one indent step moves a block (1 to 32).
    int BlockIndent() const { return FBlockIndent; }
    void SetBlockIndent(int Value);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    // The gutter's least width; it grows to fit the line numbers.
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int Value);
    TColor GutterColor() const { return FGutterColor; }
    void SetGutterColor(TColor Value);
    // The right margin line: its column (0 = none) and colour.
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value);
    TColor MarginColor() const { return FMarginColor; }
    void SetMarginColor(TColor Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // The key bindings in use; "Default" is the one there is (EConvertError for others).
    String KeyMapping() const { return FKeyMapping; }
    void SetKeyMapping(const String &Value);
    // Which template table Ctrl+J offers.
    String TemplatesType() const { return FTemplatesType; }
    void SetTemplatesType(const String &Value) { FTemplatesType = Value; }

    void Notification(TComponent *AComponent, TOperation Operation) override;

protected:
    String GetText() const override;
    void TextChanged(const String &Value) override;
    void KeyDown(uint16_t &Key, TShiftState Shift) override;
    // Without soGroupUndo each typed character is an undo step of its own.
    void WndProc(TMessage &Message) override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    class TMemoLines;
    class TParserLexer;
    friend class TMemoLines;
    friend class TParserLexer;
    class TMemoWidget *Editor() const;
    void Changed();
    void CreateLexer();
    void ApplyStyles();
    void UpdateGutter();
    bool TabToNextStop();
    int NextTabStop(int Column) const;
    int SmartTabColumn(int Column) const;
    void TemplateChosen(const String &Item);

    std::unique_ptr<TMemoLines> FLines;
    TParserLexer *FLexer = nullptr;           // owned by the widget
    TSyntaxParser *FParser = nullptr;
    TMemoOptions FOptions{moDrawGutter, moThumbTracking, moColorSyntax};
    TStringsOptions FStringsOptions{soBackUnindents,    soGroupUndo,        soForceCutCopy,  soAutoIndent,
                                    soSmartTab,         soFindTextAtCursor, soCreateBackups, soOverwriteBlocks};
    String FTabStops = "3";
    std::vector<int> FTabStopColumns{3};
    int FSpacesPerTab = 8;
    int FBlockIndent = 3;
    bool FWantTabs = true;
    int FGutterWidth = 16;
    TColor FGutterColor = clBtnFace;
    int FRightMargin = 80;
    TColor FMarginColor = clGrayText;
    TScrollStyle FScrollBars = ssBoth;
    String FKeyMapping = "Default";
    String FTemplatesType = "Delphi";
    String FLastFind;
    TMemoFindOptions FLastFindOptions;
    int FUpdating = 0;                        // open Lines updates: OnChange waits for the last
    bool FChangedWhileUpdating = false;
};
