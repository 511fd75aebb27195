// Tokens of DelphiScript and VBScript source text.
#pragma once

#include "platform/core/SysUtils.h"

#include <vector>

namespace Interp {

enum TTokenKind { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkSymbol, tkNewLine };

struct TToken {
    TTokenKind Kind = tkEnd;
    String Text;  // identifiers as written, symbols, string contents
    String Key;   // identifiers and symbols in lower case
    int64_t Int = 0;
    double Float = 0;
    int Line = 1;
};

// Both raise EScriptSyntaxError with the line for text they cannot read.
std::vector<TToken> LexDelphi(const String &Text);
// VBScript: line ends are tokens (tkNewLine), a '_' at the end of a line joins it to the next.
std::vector<TToken> LexVB(const String &Text);

// A token for messages: 'end', end of script, end of line.
String Describe(const TToken &T);

} // namespace Interp
