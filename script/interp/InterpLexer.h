// Tokens of DelphiScript and VBScript source text.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

namespace Interp {

enum TLexKind { lkEnd, lkIdent, lkInteger, lkFloat, lkString, lkSymbol, lkNewLine };

struct TLexToken {
    TLexKind Kind = lkEnd;
    String Text;  // identifiers as written, symbols, string contents
    String Key;   // identifiers and symbols in lower case
    int64_t Int = 0;
    double Float = 0;
    int Line = 1;
};

// Both raise EScriptSyntaxError with the line for text they cannot read.
std::vector<TLexToken> LexDelphi(const String &Text);
// VBScript: line ends are tokens (lkNewLine), a '_' at the end of a line joins it to the next.
std::vector<TLexToken> LexVB(const String &Text);

// A token for messages: 'end', end of script, end of line.
String Describe(const TLexToken &T);

} // namespace Interp
