// The script editor's highlighters, one per script language: which words are reserved, how
// comments and strings are written, and what else a language marks (directives, sigils).
//
// All four share one line scanner driven by a table of the language's rules; what a table cannot
// say (Pascal character codes, Perl sigils and documentation blocks, the Basic REM statement) each
// parser adds in ScanSpecial.
#pragma once

#include "platform/editor/SyntaxParser.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

class TLineScanner;

// A construct that opens and closes with fixed texts and may run over several lines.
struct TBlockRule {
    std::string_view Open;
    std::string_view Close;
    TTokenKind Kind = tkComment;
};

// How a string ends at the end of a line without its closing quote.
enum TQuoteContinuation {
    qcEndsAtLineEnd,     // the string stops there, unterminated
    qcAfterBackslash,    // it continues on the next line when the line ends in a backslash
    qcSpansLines,        // it simply continues
};

struct TQuoteRule {
    char Quote = '"';
    bool BackslashEscapes = false;   // \x takes the next character literally
    bool DoubledQuote = false;       // two quotes stand for one
    TQuoteContinuation Continuation = qcEndsAtLineEnd;
};

struct TSyntaxRules {
    std::span<const std::string_view> Keywords;   // lower case when not CaseSensitive
    bool CaseSensitive = true;
    std::span<const std::string_view> LineComments;
    std::span<const TBlockRule> Blocks;            // tried in order: longer openings first
    std::span<const TQuoteRule> Quotes;
    bool DollarInIdentifiers = false;
};

// The shared scanner. Line states: 0 code, 1 + i inside block rule i, QuoteState + i inside an
// unfinished string of quote rule i; parsers number their own states from OwnState.
class TScriptSyntaxParser : public TSyntaxParser {
    PLAKORA_CLASS(TScriptSyntaxParser, TSyntaxParser)
public:
    TLineState ParseLine(std::string_view Line, TLineState State, std::vector<TSyntaxToken> &Tokens) const override;
    bool IsKeyword(std::string_view Word) const;

protected:
    static constexpr TLineState QuoteState = 100;
    static constexpr TLineState OwnState = 200;

    TScriptSyntaxParser(TComponent *AOwner, const TSyntaxRules &Rules);
    // Scans a construct of the language's own at the scanner's position. Answers false when there
    // is none there; otherwise emits its tokens and may set State to a state the line ends in.
    virtual bool ScanSpecial(TLineScanner &Scan, TLineState &State) const;
    // Continues a state of the parser's own (OwnState and above) from the line's start.
    virtual TLineState ContinueOwnState(TLineScanner &Scan, TLineState State) const;
    // Scans a number (decimal with fraction and exponent, or 0x hexadecimal).
    void ScanNumber(TLineScanner &Scan) const;
    void ScanWord(TLineScanner &Scan) const;

private:
    TLineState ContinueState(TLineScanner &Scan, TLineState State) const;
    TLineState ScanToken(TLineScanner &Scan) const;
    TLineState ScanBlock(TLineScanner &Scan, size_t Rule, size_t Start) const;
    TLineState ScanQuoted(TLineScanner &Scan, size_t Rule, size_t Start) const;

    const TSyntaxRules &FRules;
    std::unordered_set<std::string> FKeywords;
};

class TDelphiParser : public TScriptSyntaxParser {
    PLAKORA_CLASS(TDelphiParser, TScriptSyntaxParser)
public:
    explicit TDelphiParser(TComponent *AOwner);

protected:
    bool ScanSpecial(TLineScanner &Scan, TLineState &State) const override;
};

class TJavaScriptParser : public TScriptSyntaxParser {
    PLAKORA_CLASS(TJavaScriptParser, TScriptSyntaxParser)
public:
    explicit TJavaScriptParser(TComponent *AOwner);

protected:
    bool ScanSpecial(TLineScanner &Scan, TLineState &State) const override;
};

class TPerlParser : public TScriptSyntaxParser {
    PLAKORA_CLASS(TPerlParser, TScriptSyntaxParser)
public:
    explicit TPerlParser(TComponent *AOwner);

protected:
    bool ScanSpecial(TLineScanner &Scan, TLineState &State) const override;
    TLineState ContinueOwnState(TLineScanner &Scan, TLineState State) const override;
};

class TVBScriptParser : public TScriptSyntaxParser {
    PLAKORA_CLASS(TVBScriptParser, TScriptSyntaxParser)
public:
    explicit TVBScriptParser(TComponent *AOwner);

protected:
    bool ScanSpecial(TLineScanner &Scan, TLineState &State) const override;
};
