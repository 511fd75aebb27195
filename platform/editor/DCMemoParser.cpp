// Syntax colouring: the editor's lexer runs the memo's TSyntaxParser line by line and keeps each
// line's end state with the line, so a change restyles from the changed line on.
#include "DCMemo.h"

#include "platform/graphics/CanvasQt.h"
#include "DCMemoQt.h"

#include <Qsci/qscilexercustom.h>

PLAKORA_PUBLISH(TSyntaxParser, P) {}

namespace {

// The fixed classic scheme: reserved words bold, comments italic navy, strings and numbers blue,
// directives green, sigil variables maroon; everything else in the editor's font colour.
struct TTokenStyle {
    TColor Color;   // clNone: the font's colour
    bool Bold;
    bool Italic;
};

constexpr TTokenStyle TokenStyles[TokenKindCount] = {
    {clNone, false, false},  // tkText
    {clNone, true, false},   // tkKeyword
    {clNone, false, false},  // tkIdentifier
    {clBlue, false, false},  // tkNumber
    {clBlue, false, false},  // tkString
    {clNavy, false, true},   // tkComment
    {clNone, false, false},  // tkSymbol
    {clGreen, false, false}, // tkDirective
    {clMaroon, false, false} // tkVariable
};

} // namespace

class TDCMemo::TParserLexer : public QsciLexerCustom {
public:
    explicit TParserLexer(TDCMemo &Memo, QObject *Parent) : QsciLexerCustom(Parent), FMemo(Memo) {}

    const char *language() const override { return "Script"; }
    QString description(int Style) const override
    {
        return Style >= 0 && Style < TokenKindCount ? QStr(EnumTypeInfo<TTokenKind>().Names[size_t(Style)]) : QString();
    }
    void styleText(int Start, int End) override
    {
        TMemoWidget *W = FMemo.Editor();
        const int Last = W->LineOf(std::max(Start, End - 1));
        for (int Line = W->LineOf(Start); Line <= Last; ++Line)
            StyleLine(*W, Line);
    }

private:
    void StyleLine(TMemoWidget &W, int Line)
    {
        const long LineStart = W.LineStart(Line), LineEnd = W.LineEnd(Line);
        const long Next = Line + 1 < W.LineCount() ? W.LineStart(Line + 1) : W.Length();
        startStyling(int(LineStart));
        TSyntaxParser *Parser = FMemo.FOptions.Contains(moColorSyntax) ? FMemo.FParser : nullptr;
        if (!Parser) {
            setStyling(int(Next - LineStart), tkText);
            return;
        }
        const TLineState Before = Line > 0 ? TLineState(W.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, Line - 1)) : lsCode;
        FTokens.clear();
        const String Text = W.Bytes(LineStart, LineEnd);
        const TLineState After = Parser->ParseLine(Text, Before, FTokens);
        int At = 0;
        for (const TSyntaxToken &T : FTokens) {
            // A parser's tokens are trusted only as far as they stay in order inside the line.
            if (T.Start < At || T.Length <= 0 || T.Start + T.Length > int(Text.size()))
                continue;
            setStyling(T.Start - At, tkText);
            setStyling(T.Length, T.Kind);
            At = T.Start + T.Length;
        }
        setStyling(int(Next - LineStart) - At, tkText);
        W.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(Line), long(After));
    }

    TDCMemo &FMemo;
    std::vector<TSyntaxToken> FTokens;
};

void TDCMemo::CreateLexer()
{
    FLexer = new TParserLexer(*this, Editor());
    Editor()->setLexer(FLexer);
    ApplyStyles();
}

void TDCMemo::ApplyStyles()
{
    if (!FLexer)
        return;
    const QFont Base = EditorFont(*Font(), *Editor());
    const QColor Text = ToQColor(ColorToRGB(Font()->Color())), Paper = ToQColor(ColorToRGB(Color()));
    FLexer->setDefaultFont(Base);
    FLexer->setDefaultColor(Text);
    FLexer->setDefaultPaper(Paper);
    for (int Kind = 0; Kind < TokenKindCount; ++Kind) {
        const TTokenStyle &S = TokenStyles[Kind];
        QFont F = Base;
        F.setBold(S.Bold);
        F.setItalic(S.Italic);
        FLexer->setFont(F, Kind);
        FLexer->setColor(S.Color == clNone ? Text : ToQColor(S.Color), Kind);
        FLexer->setPaper(Paper, Kind);
    }
    Editor()->recolor();
}

void TDCMemo::SetParser(TSyntaxParser *Value)
{
    if (Value == FParser)
        return;
    if (FParser)
        FParser->RemoveFreeNotification(this);
    FParser = Value;
    if (FParser)
        FParser->FreeNotification(this);
    if (FLexer)
        Editor()->recolor();
}

void TDCMemo::Notification(TComponent *AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FParser) {
        FParser = nullptr;
        if (FLexer)
            Editor()->recolor();
    }
}
