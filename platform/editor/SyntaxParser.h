// TSyntaxParser: the tokenizer a code editor colours its text with. The editor hands it one line
// at a time together with the state the previous line ended in, so constructs that run over
// several lines (block comments, long strings) are coloured on every line they cover.
#pragma once

#include "platform/core/Classes.h"

#include <string_view>
#include <vector>

enum TTokenKind {
    tkText,        // anything the language gives no meaning (also the gaps between tokens)
    tkKeyword,
    tkIdentifier,
    tkNumber,
    tkString,
    tkComment,
    tkSymbol,
    tkDirective,   // compiler directives and similar instructions to the language's tools
    tkVariable,    // names marked as variables by the language itself (sigils)
};
PLAKORA_ENUM_NAMES(TTokenKind, "tkText", "tkKeyword", "tkIdentifier", "tkNumber", "tkString", "tkComment",
                   "tkSymbol", "tkDirective", "tkVariable")
constexpr int TokenKindCount = int(tkVariable) + 1;

// One token of a line: its byte offset, its length in bytes and its kind.
struct TSyntaxToken {
    int Start = 0;
    int Length = 0;
    TTokenKind Kind = tkText;
    friend bool operator==(const TSyntaxToken &, const TSyntaxToken &) = default;
};

// What a line ends inside of, handed to the next line. 0 is plain code; each parser numbers its
// other states itself.
using TLineState = int;
constexpr TLineState lsCode = 0;

class TSyntaxParser : public TComponent {
    PLAKORA_CLASS(TSyntaxParser, TComponent)
public:
    explicit TSyntaxParser(TComponent *AOwner) : TComponent(AOwner) {}

    // Splits Line (its bytes, without the line break) into tokens, starting in State, the state
    // the previous line ended in. Tokens come in order, do not overlap and stay inside the line;
    // bytes they leave out are blanks. Answers the state at the end of the line.
    virtual TLineState ParseLine(std::string_view Line, TLineState State, std::vector<TSyntaxToken> &Tokens) const = 0;
};
