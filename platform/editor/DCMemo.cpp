// TDCMemo: the editor widget, its lines, its text and its settings.
#include "DCMemo.h"

#include "platform/graphics/CanvasQt.h"
#include "DCMemoQt.h"
#include "platform/core/TextBytes.h"

#include <QFontMetrics>

// ---- byte access to the editor's document ---------------------------------------------------------

String TMemoWidget::Bytes(long Start, long End) const
{
    // An empty or reversed range returns an empty string without asking the editor for anything.
    if (End <= Start)
        return {};
    // The buffer has one byte more than the range so the editor can write its terminating NUL; the
    // resize then drops that byte. For Start 10 and End 14 the buffer holds 5 bytes and the result
    // 4.
    String Result(size_t(End - Start) + 1, '\0');   // the range call writes a terminating NUL
    SendScintilla(SCI_GETTEXTRANGE, Start, End, Result.data());
    Result.resize(size_t(End - Start));
    return Result;
}

// Returns the position just after the inserted bytes, whatever End was: replacing from 5 with
// "abc" gives 8. A read-only editor is unlocked for the edit and locked again afterwards.
long TMemoWidget::Replace(long Start, long End, const String &Text)
{
    // Read-only stops the user, not the program.
    const bool Locked = isReadOnly();
    if (Locked)
        SendScintilla(SCI_SETREADONLY, 0UL);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(Start), End);
    // The byte count is passed with the text, so Scintilla takes exactly Text.size() bytes and
    // does not stop at an embedded NUL.
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(Text.size()), Text.c_str());
    if (Locked)
        SendScintilla(SCI_SETREADONLY, 1UL);
    return Start + long(Text.size());
}

QFont EditorFont(const TFont &Font, const QWidget &Widget)
{
    QFont F = ToQFont(Font);
    // A font sized in pixels is turned into points at the widget's logical DPI: 13 pixels at 96
    // dpi gives 9.75 points. The max with 1 keeps a zero DPI from dividing by zero.
    if (F.pixelSize() > 0)
        F.setPointSizeF(F.pixelSize() * 72.0 / std::max(Widget.logicalDpiY(), 1));
    return F;
}

// Turns CR LF and a lone CR into LF and leaves LF as it is, so "a\r\nb\rc" becomes "a\nb\nc".
String ToDocumentBreaks(std::string_view Text)
{
    String Result;
    Result.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '\r') {
            Result += Text[I];
            continue;
        }
        Result += '\n';
        // The LF after a CR is skipped so that CR LF gives one break, not two.
        if (I + 1 < Text.size() && Text[I + 1] == '\n')
            ++I;
    }
    return Result;
}

// ---- the lines view -----------------------------------------------------------------------------------

// Every line of the document ends in LF except perhaps the last; an empty document has no lines
// and a final LF does not start one. Lines added at the end get their LF, as a list's text would.
class TDCMemo::TMemoLines : public TStrings {
public:
    explicit TMemoLines(TDCMemo &Memo) : FMemo(Memo) {}

    int Count() const override
    {
        const TMemoWidget *W = FMemo.Editor();
        const int N = W->LineCount();
        // Scintilla counts a line after a final LF, and an empty document as one line. When the
        // last line starts at the document's end it is that empty tail and is not counted.
        // "a\nb\n" has 3 editor lines but a count of 2; an empty document has a count of 0.
        return W->LineStart(N - 1) == W->Length() ? N - 1 : N;
    }
    String Get(int Index) const override
    {
        CheckIndex(Index, Count());
        const String Shown = FMemo.Editor()->Bytes(FMemo.Editor()->LineStart(Index), FMemo.Editor()->LineEnd(Index));
        // A line with kept bytes is given through KeptText with its shown text; the other lines
        // are given as shown.
        return size_t(Index) < FKept.size() ? KeptText(Shown, FKept[size_t(Index)]) : Shown;
    }
    void Put(int Index, const String &S) override
    {
        CheckIndex(Index, Count());
        Change(S, [&](std::vector<String> *L, TMemoWidget *W) {
            // Only the line's content is replaced and its break stays. The editor gets the shown,
            // LF-only form of S, while the kept list stores S unchanged.
            W->Replace(W->LineStart(Index), W->LineEnd(Index), ToDocumentBreaks(ShownText(S)));
            if (L)
                (*L)[size_t(Index)] = S;
        });
    }
    void Insert(int Index, const String &S) override
    {
        const int N = Count();
        CheckIndex(Index, N + 1);
        Change(S, [&](std::vector<String> *L, TMemoWidget *W) {
            const String Shown = ToDocumentBreaks(ShownText(S));
            if (L)
                L->insert(L->begin() + Index, S);
            // Inserting before an existing line puts the new text and its LF at the start of that
            // line.
            if (Index < N) {
                W->Replace(W->LineStart(Index), W->LineStart(Index), Shown + "\n");
                return;
            }
            const long End = W->Length();
            // When appending to a document whose last line has no LF, one is added first so that
            // line keeps its own break. "a" with "b" appended becomes "a\nb\n"; an empty document
            // becomes "b\n".
            const bool NeedsBreak = End > 0 && W->Bytes(End - 1, End) != "\n";
            W->Replace(End, End, (NeedsBreak ? "\n" : "") + Shown + "\n");
        });
    }
    void Delete(int Index) override
    {
        const int N = Count();
        CheckIndex(Index, N);
        Change({}, [&](std::vector<String> *L, TMemoWidget *W) {
            if (L)
                L->erase(L->begin() + Index);
            long Start = W->LineStart(Index);
            // The range runs to the next line's start, so the line's break goes with it; the last
            // line runs to the document's end.
            const long End = Index + 1 < W->LineCount() ? W->LineStart(Index + 1) : W->Length();
            if (Index == N - 1 && Index > 0 && End == W->Length() && W->Bytes(End - 1, End) != "\n")
                Start = W->LineEnd(Index - 1);   // the last line had no break of its own: take the one before
            W->Replace(Start, End, {});
        });
    }
    void Clear() override
    {
        // Raising FKeeping makes the textChanged signal from the replace count as the program's
        // change rather than the user's.
        ++FKeeping;
        FKept.clear();
        FMemo.Editor()->Replace(0, FMemo.Editor()->Length(), {});
        --FKeeping;
    }

    // Shows the text, each line by the rule of TextBytes.h, and keeps its lines' bytes.
    void SetText(const String &Value)
    {
        const String Doc = ToDocumentBreaks(Value);
        std::vector<String> Lines;
        String Shown;
        // Each LF ends a line, and a final LF starts no new one because the loop stops once Start
        // reaches the end. "x\ny\n" gives the lines x and y.
        for (size_t Start = 0; Start < Doc.size();) {
            const size_t Break = std::min(Doc.find('\n', Start), Doc.size());
            Lines.push_back(Doc.substr(Start, Break - Start));
            Shown += ShownText(Lines.back());
            if (Break < Doc.size())
                Shown += '\n';
            Start = Break + 1;
        }
        // The replace signals textChanged, and FKeeping stops UserChanged from clearing the kept
        // lines; FKept then takes the lines exactly as given.
        ++FKeeping;
        FMemo.Editor()->Replace(0, FMemo.Editor()->Length(), Shown);
        FKept = std::move(Lines);
        --FKeeping;
    }
    // The text with CR LF breaks: the kept bytes of lines not changed since they were given.
    String Text() const
    {
        const String Doc = FMemo.Editor()->AllBytes();
        String Result;
        // With no kept lines, each LF of the document becomes CR LF: "a\nb" gives "a\r\nb".
        if (FKept.empty()) {
            Result.reserve(Doc.size() + Doc.size() / 16);
            for (char C : Doc)
                Result += C == '\n' ? String("\r\n") : String(1, C);
            return Result;
        }
        const int N = Count();
        for (int I = 0; I < N; ++I)
            Result += Get(I) + (I + 1 < N || (!Doc.empty() && Doc.back() == '\n') ? "\r\n" : "");
        return Result;
    }
    // A change the user made: the whole text is written as shown from now on.
    void UserChanged()
    {
        // Only edits made outside a program change drop the kept bytes.
        if (FKeeping == 0)
            FKept.clear();
    }

protected:
    void SetUpdateState(bool Updating) override
    {
        // Brackets nest on FUpdating, and each one opens an undo group.
        if (Updating) {
            ++FMemo.FUpdating;
            FMemo.BeginUndoGroup();
            return;
        }
        FMemo.EndUndoGroup();
        // The change is reported once, when the outermost bracket closes and some change happened
        // inside it. Two Puts between BeginUpdate and EndUpdate give one OnChange and one undo
        // step.
        if (--FMemo.FUpdating == 0 && FMemo.FChangedWhileUpdating) {
            FMemo.FChangedWhileUpdating = false;
            FMemo.Changed();
        }
    }

private:
    // Applies a change the program makes with the bytes S. While lines keep bytes other than
    // those shown, or S is such bytes, Apply gets the lines' bytes to change alike.
    template <class F>
    void Change(const String &S, F &&Apply)
    {
        // Bytes are tracked while lines already keep bytes, or when S is not valid UTF-8. The
        // current lines are copied through Get before the edit so Apply can change that copy the
        // same way.
        const bool Keeping = !FKept.empty() || !IsUtf8(S);
        std::vector<String> Lines;
        if (Keeping)
            for (int I = 0, N = Count(); I < N; ++I)
                Lines.push_back(Get(I));
        ++FKeeping;
        // Apply gets null when nothing is tracked and then edits only the widget.
        Apply(Keeping ? &Lines : nullptr, FMemo.Editor());
        --FKeeping;
        // A text with line breaks of its own adds lines: its bytes are no longer matched line by line.
        FKept = Keeping && int(Lines.size()) == Count() ? std::move(Lines) : std::vector<String>{};
    }

    TDCMemo &FMemo;
    std::vector<String> FKept;   // bytes of the lines as given, while the user has not changed the text
    int FKeeping = 0;            // open changes made by the program
};

// ---- the control --------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TDCMemo, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppColor | ppEnabled | ppFont | ppParentColor | ppParentFont | ppHints |
                               ppPopupMenu | ppTab | ppVisible | ppClick | ppDblClick | ppFocus | ppKeys | ppMouse,
                        {clWindow, false, true});
    // Each default given here equals the member's initial value in the header.
    P.Integer("BlockIndent", &TDCMemo::BlockIndent, &TDCMemo::SetBlockIndent, 3);
    P.Color("GutterColor", &TDCMemo::GutterColor, &TDCMemo::SetGutterColor, clBtnFace);
    P.Integer("GutterWidth", &TDCMemo::GutterWidth, &TDCMemo::SetGutterWidth, 16);
    P.String("KeyMapping", &TDCMemo::KeyMapping, &TDCMemo::SetKeyMapping);
    P.Object("Lines", &TDCMemo::Lines, &TDCMemo::SetLines);
    P.Color("MarginColor", &TDCMemo::MarginColor, &TDCMemo::SetMarginColor, clGrayText);
    P.Set("Options", &TDCMemo::Options, &TDCMemo::SetOptions, TMemoOptions{moDrawGutter, moThumbTracking, moColorSyntax});
    P.Boolean("ReadOnly", &TDCMemo::ReadOnly, &TDCMemo::SetReadOnly, false);
    P.Integer("RightMargin", &TDCMemo::RightMargin, &TDCMemo::SetRightMargin, 80);
    P.Enum("ScrollBars", &TDCMemo::ScrollBars, &TDCMemo::SetScrollBars, ssBoth);
    P.Integer("SpacesPerTab", &TDCMemo::SpacesPerTab, &TDCMemo::SetSpacesPerTab, 8);
    P.Set("StringsOptions", &TDCMemo::StringsOptions, &TDCMemo::SetStringsOptions,
          TStringsOptions{soBackUnindents, soGroupUndo, soForceCutCopy, soAutoIndent, soSmartTab, soFindTextAtCursor,
                          soCreateBackups, soOverwriteBlocks});
    P.String("TabStops", &TDCMemo::TabStops, &TDCMemo::SetTabStops);
    P.String("TemplatesType", &TDCMemo::TemplatesType, &TDCMemo::SetTemplatesType);
    P.Boolean("WantTabs", &TDCMemo::WantTabs, &TDCMemo::SetWantTabs, true);
    P.Event("OnChange", &TDCMemo::OnChange, &TDCMemo::OnChange);
}

TDCMemo::TDCMemo(TComponent *AOwner) : TWinControl(AOwner)
{
    auto *W = new TMemoWidget(this);
    // The document is UTF-8 with LF breaks only, and pasted line ends are converted, so the lines
    // view finds nothing but LF in it. Margin 0 shows the line numbers and margin 1 is hidden.
    W->setUtf8(true);
    W->setEolMode(QsciScintilla::EolUnix);
    W->SendScintilla(QsciScintillaBase::SCI_SETPASTECONVERTENDINGS, 1L);
    W->setIndentationsUseTabs(false);
    W->setTabIndents(true);
    W->setMarginLineNumbers(0, true);
    W->setMarginWidth(1, 0);
    // The lines view exists before the textChanged handler that calls it is connected.
    FLines = std::make_unique<TMemoLines>(*this);
    FControlStyle -= csSetCaption;   // the text is the script, never the control's name
    SetWidget(W, W);
    CreateLexer();
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetParentFont(false);
    Font()->SetName("Courier New");
    Font()->SetHeight(-13);
    SetBounds(0, 0, 185, 89);
    // Each setter is called with the field's current value to push that setting into the new
    // widget.
    SetOptions(FOptions);
    SetStringsOptions(FStringsOptions);
    SetSpacesPerTab(FSpacesPerTab);
    SetBlockIndent(FBlockIndent);
    SetRightMargin(FRightMargin);
    SetScrollBars(FScrollBars);
    // A user edit drops the kept bytes, and while a Lines update is open OnChange is put off until
    // the update ends.
    QObject::connect(W, &QsciScintilla::textChanged, [this] {
        FLines->UserChanged();
        if (FUpdating > 0)
            FChangedWhileUpdating = true;
        else
            Changed();
    });
    // The gutter is resized whenever the number of lines changes, since its width depends on how
    // many digits the line count has.
    QObject::connect(W, &QsciScintilla::linesChanged, [this] { UpdateGutter(); });
    QObject::connect(W, &QsciScintilla::userListActivated,
                     [this](int, const QString &Item) { TemplateChosen(Str(Item)); });
}

TDCMemo::~TDCMemo()
{
    SetParser(nullptr);
    // The widget outlives this part of the control; what it signals from now on has no one to hear it.
    Editor()->blockSignals(true);
}

TMemoWidget *TDCMemo::Editor() const
{
    // The cast relies on the constructor having installed a TMemoWidget as the widget.
    return static_cast<TMemoWidget *>(Widget());
}

void TDCMemo::Changed()
{
    // The control is notified through CM_TEXTCHANGED first, then OnChange is called.
    Perform(CM_TEXTCHANGED);
    OnChange(this);
}

TStrings *TDCMemo::Lines() const
{
    return FLines.get();
}

void TDCMemo::SetLines(TStrings *Value)
{
    FLines->Assign(Value);
}

String TDCMemo::GetText() const
{
    return FLines->Text();
}

void TDCMemo::TextChanged(const String &Value)
{
    // Setting the text starts a new document: the caret moves to the start and the undo history is
    // emptied.
    FLines->SetText(Value);
    Editor()->SetSelectionBytes(0, 0);
    ClearUndo();
}

bool TDCMemo::ReadOnly() const
{
    return Editor()->isReadOnly();
}

void TDCMemo::SetReadOnly(bool Value)
{
    Editor()->setReadOnly(Value);
}

// ---- settings ---------------------------------------------------------------------------------------------------

namespace {

int CheckedSetting(const char *Name, int Value, int Min, int Max)
{
    // A value out of range throws, for example "SpacesPerTab must lie between 1 and 32, not 40";
    // otherwise the value is returned unchanged.
    if (Value < Min || Value > Max)
        throw EConvertError(String(Name) + " must lie between " + IntToStr(Min) + " and " + IntToStr(Max) + ", not " +
                            IntToStr(Value));
    return Value;
}

// "3", "4 8 12" or "4,8,12": ascending columns from 1 to 1000.
std::vector<int> ParseTabStops(const String &Text)
{
    std::vector<int> Stops;
    size_t I = 0;
    while (I < Text.size()) {
        if (Text[I] == ' ' || Text[I] == ',') {
            ++I;
            continue;
        }
        int Value = 0;
        const size_t Start = I;
        // Reading digits stops as soon as the value passes 1000, which keeps it from overflowing.
        // For "12345" it stops at 1234, and the check below rejects that.
        while (I < Text.size() && Text[I] >= '0' && Text[I] <= '9' && Value <= 1000)
            Value = Value * 10 + (Text[I++] - '0');
        // Rejects a token with no digits, a value outside 1 to 1000, a value not above the
        // previous one ("4 4"), and digits followed by anything other than a space or comma
        // ("4x").
        if (I == Start || Value < 1 || Value > 1000 || (!Stops.empty() && Value <= Stops.back()) ||
            (I < Text.size() && Text[I] != ' ' && Text[I] != ','))
            throw EConvertError("Invalid tab stops: \"" + Text + "\"");
        Stops.push_back(Value);
    }
    // An empty string or one with only separators has no stops and is rejected.
    if (Stops.empty())
        throw EConvertError("Invalid tab stops: \"" + Text + "\"");
    return Stops;
}

} // namespace

void TDCMemo::SetOptions(TMemoOptions Value)
{
    FOptions = Value;
    UpdateGutter();
    ApplyStyles();
}

void TDCMemo::SetStringsOptions(TStringsOptions Value)
{
    FStringsOptions = Value;
    TMemoWidget *W = Editor();
    W->setBackspaceUnindents(Value.Contains(soBackUnindents));
    W->setAutoIndent(Value.Contains(soAutoIndent));
}

void TDCMemo::SetTabStops(const String &Value)
{
    // Parsing comes first, so an invalid string throws and leaves both fields unchanged.
    FTabStopColumns = ParseTabStops(Value);
    FTabStops = Value;
}

void TDCMemo::SetSpacesPerTab(int Value)
{
    // The range check throws before the field or the widget changes.
    FSpacesPerTab = CheckedSetting("SpacesPerTab", Value, 1, 32);
    Editor()->setTabWidth(Value);
}

void TDCMemo::SetBlockIndent(int Value)
{
    FBlockIndent = CheckedSetting("BlockIndent", Value, 1, 32);
    Editor()->setIndentationWidth(Value);
}

void TDCMemo::SetGutterWidth(int Value)
{
    FGutterWidth = CheckedSetting("GutterWidth", Value, 0, 200);
    UpdateGutter();
}

void TDCMemo::SetGutterColor(TColor Value)
{
    FGutterColor = Value;
    Editor()->setMarginsBackgroundColor(ToQColor(ColorToRGB(Value)));
}

void TDCMemo::SetRightMargin(int Value)
{
    FRightMargin = CheckedSetting("RightMargin", Value, 0, 1000);
    // A margin of 0 turns the edge line off.
    Editor()->setEdgeMode(Value > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    Editor()->setEdgeColumn(Value);
}

void TDCMemo::SetMarginColor(TColor Value)
{
    FMarginColor = Value;
    Editor()->setEdgeColor(ToQColor(ColorToRGB(Value)));
}

void TDCMemo::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    // ssHorizontal shows only the horizontal bar, ssVertical only the vertical, and ssBoth both;
    // any other value hides both.
    const bool H = Value == ssHorizontal || Value == ssBoth, V = Value == ssVertical || Value == ssBoth;
    Editor()->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, static_cast<unsigned long>(H));
    Editor()->SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, static_cast<unsigned long>(V));
}

void TDCMemo::SetKeyMapping(const String &Value)
{
    // Only "Default" is accepted, and a rejected name leaves FKeyMapping as it was.
    if (Value != "Default")
        throw EConvertError("Unknown key mapping \"" + Value + "\"");
    FKeyMapping = Value;
}

// The gutter shows the line numbers; it is at least GutterWidth wide and wide enough for the
// largest number with a digit's room to spare.
void TDCMemo::UpdateGutter()
{
    TMemoWidget *W = Editor();
    if (!FOptions.Contains(moDrawGutter)) {
        W->setMarginWidth(0, 0);
        return;
    }
    const QFontMetrics M(EditorFont(*Font(), *W));
    // One digit is added to the line count's width: 250 lines gives 4 digits, so the margin is at
    // least four widths of '9'. An empty document counts as one line.
    const int Digits = int(QString::number(std::max(W->LineCount(), 1)).size()) + 1;
    W->setMarginWidth(0, std::max(FGutterWidth, M.horizontalAdvance(QLatin1Char('9')) * Digits));
}

void TDCMemo::FontChanged()
{
    TWinControl::FontChanged();
    // Until a lexer exists only the base handling runs.
    if (!FLexer)
        return;
    Editor()->setMarginsFont(EditorFont(*Font(), *Editor()));
    Editor()->setMarginsForegroundColor(ToQColor(ColorToRGB(clWindowText)));
    ApplyStyles();
    UpdateGutter();
}

void TDCMemo::ColorChanged()
{
    TWinControl::ColorChanged();
    // The styles are rebuilt so the new colour reaches the editor.
    ApplyStyles();
}
