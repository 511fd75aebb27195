/*
 * Builds the built-in tables for the two languages: a group of functions both share, plus each
 * language's own constants, functions and flags. Each function is registered with a name, two
 * argument-count bounds and a handler that receives the call. Handlers read arguments through the
 * call, write results back into variables with Store, and report limits on strings and arrays as
 * EConvertError. Each table is built on first request and then kept for reuse. FormatLite is the
 * small percent-style formatter behind Format.
 */
#include "InterpLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Interp {

namespace {

using TCallRef = TBuiltinCall &;

// Wraps a string result after checking it against the script string length limit.
TScriptValue Str(String S)
{
    if (S.size() > MaxScriptStringLength)
        throw EConvertError("String too long");
    return TScriptValue(std::move(S));
}

// Part of S from the 1-based position From, at most Count characters (all when Count < 0).
String SubString(const String &S, int64_t From, int64_t Count)
{
    // Positions below 1 count as 1, so Copy('abc', 0, 2) gives 'ab'.
    if (From < 1)
        From = 1;
    // A start past the end, or a zero count, gives an empty string.
    if (From > int64_t(S.size()) || Count == 0)
        return String();
    const size_t Start = size_t(From - 1);
    return Count < 0 ? S.substr(Start) : S.substr(Start, size_t(Count));
}

// Removes every leading byte up to and including the space, control characters among them.
String TrimLeftOf(const String &S)
{
    size_t I = 0;
    while (I < S.size() && uint8_t(S[I]) <= ' ')
        ++I;
    return S.substr(I);
}

String TrimRightOf(const String &S)
{
    size_t N = S.size();
    while (N > 0 && uint8_t(S[N - 1]) <= ' ')
        --N;
    return S.substr(0, N);
}

// Returns a 1-based position, or 0 when nothing is found: Sub 'b' in 'abc' gives 2. Start may be
// one past the end, and a start outside that range gives 0.
int64_t FindFrom(const String &Sub, const String &S, int64_t Start)
{
    if (Start < 1 || Start > int64_t(S.size()) + 1)
        return 0;
    const size_t P = S.find(Sub, size_t(Start - 1));
    return P == String::npos ? 0 : int64_t(P) + 1;
}

// Without an argument, returns a float in [0, 1). With N, returns the integer part of X times N,
// so Random(10) lies in 0 to 9, and N of 0 or less gives 0.
TScriptValue RandomValue(TCallRef C)
{
    std::uniform_real_distribution<double> Unit(0.0, 1.0);
    const double X = Unit(C.Runtime.Random());
    if (C.Count() == 0)
        return TScriptValue(X);
    const int64_t Range = C.Int(0);
    return TScriptValue(Range <= 0 ? int64_t(0) : int64_t(X * double(Range)));
}

// Seeds the runtime's generator from the steady clock and ignores any argument.
TScriptValue Randomize(TCallRef C)
{
    C.Runtime.Random().seed(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    return TScriptValue();
}

TScriptValue CharOf(TCallRef C)
{
    const int64_t Code = C.Int(0);
    if (Code < 0 || Code > 255)
        throw EConvertError("Character code " + IntToStr(Code) + " is out of range");
    return TScriptValue(String(1, char(Code)));
}

// A string gives its first byte as 0 to 255, and an empty string raises; any other value is
// converted to an integer.
TScriptValue CodeOf(TCallRef C)
{
    const TScriptValue V = C.Arg(0);
    if (V.Kind() == svString) {
        const String S = V.AsString();
        if (S.empty())
            throw EConvertError("Empty string has no character code");
        return TScriptValue(int64_t(uint8_t(S[0])));
    }
    return TScriptValue(V.AsInteger());
}

// Arrays give their element count, and any other value gives the length of its string form.
TScriptValue LengthOf(TCallRef C)
{
    const TScriptValue V = C.Arg(0);
    if (V.Kind() == svArray)
        return TScriptValue(int64_t(V.AsArray().size()));
    return TScriptValue(int64_t(V.AsString().size()));
}

// Inc(x) adds 1 and Inc(x, 5) adds 5, while Dec negates the amount first; the sum is stored back
// into the first argument.
TScriptValue Step(TCallRef C, int Sign)
{
    const TScriptValue By = C.Count() > 1 ? C.Arg(1) : TScriptValue(1);
    const TScriptValue Delta = Sign < 0 ? ScriptNegate(By) : By;
    C.Store(0, ScriptBinary(opAdd, C.Arg(0), Delta));
    return TScriptValue();
}

// Digits is clamped to a minimum width of 0 to 16, and the value is printed as unsigned 64 bits in
// upper case, so -1 gives sixteen F digits.
String Hex(int64_t Value, int Digits)
{
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "%0*llX", Digits < 0 ? 0 : (Digits > 16 ? 16 : Digits),
                  static_cast<unsigned long long>(Value));
    return Buf;
}

TScriptValue Extreme(TCallRef C, bool Greatest)
{
    TScriptValue Best = C.Arg(0);
    for (size_t I = 1; I < C.Count(); ++I) {
        const TScriptValue V = C.Arg(I);
        // The second test keeps the earlier of two equal values; without it, Min would also
        // replace on a tie, because (0 > 0) == false holds.
        if ((ScriptCompare(V, Best) > 0) == Greatest && ScriptCompare(V, Best) != 0)
            Best = V;
    }
    return Best;
}

// Functions both languages know under the same name.
void AddCommon(TLibrary &L)
{
    L.Add("Trim", 1, 1, [](TCallRef C) { return Str(Trim(C.Str(0))); });
    L.Add("Chr", 1, 1, CharOf);
    L.Add("Abs", 1, 1, [](TCallRef C) {
        const TScriptValue V = C.Arg(0);
        return ScriptCompare(V, TScriptValue(0)) < 0 ? ScriptNegate(V) : V;
    });
    // The rounding comes from the integer conversion of the argument.
    L.Add("Round", 1, 1, [](TCallRef C) { return TScriptValue(C.Int(0)); });
    L.Add("Randomize", 0, 1, Randomize);
    L.Add("Sin", 1, 1, [](TCallRef C) { return TScriptValue(std::sin(C.Float(0))); });
    L.Add("Cos", 1, 1, [](TCallRef C) { return TScriptValue(std::cos(C.Float(0))); });
    L.Add("Exp", 1, 1, [](TCallRef C) { return TScriptValue(std::exp(C.Float(0))); });
    // Red goes in the low byte and each part is masked to 0 to 255: RGB(0, 0, 255) gives 0xFF0000.
    L.Add("RGB", 3, 3, [](TCallRef C) {
        return TScriptValue((C.Int(0) & 255) | ((C.Int(1) & 255) << 8) | ((C.Int(2) & 255) << 16));
    });
}

TLibrary MakeDelphi()
{
    TLibrary L;
    L.ResultVariable = true;
    AddCommon(L);
    // Constant names are written in lower case, the form that token keys take.
    L.Constants = {{"true", TScriptValue(true)}, {"false", TScriptValue(false)}, {"nil", TScriptValue()},
                   {"pi", TScriptValue(M_PI)}, {"maxint", TScriptValue(int64_t(2147483647))}};
    L.Add("IntToStr", 1, 1, [](TCallRef C) { return TScriptValue(IntToStr(C.Int(0))); });
    L.Add("StrToInt", 1, 1, [](TCallRef C) { return TScriptValue(int64_t(StrToInt(C.Str(0)))); });
    // Any EConvertError from the conversion gives back the second argument unchanged.
    L.Add("StrToIntDef", 2, 2, [](TCallRef C) {
        try {
            return TScriptValue(int64_t(StrToInt(C.Str(0))));
        } catch (const EConvertError &) {
            return C.Arg(1);
        }
    });
    L.Add("FloatToStr", 1, 1, [](TCallRef C) { return TScriptValue(FloatToStr(C.Float(0))); });
    L.Add("StrToFloat", 1, 1, [](TCallRef C) { return TScriptValue(StrToFloat(C.Str(0))); });
    L.Add("IntToHex", 2, 2, [](TCallRef C) { return TScriptValue(Hex(C.Int(0), int(C.Int(1)))); });
    // The optional second argument is accepted but ignored.
    L.Add("BoolToStr", 1, 2, [](TCallRef C) { return TScriptValue(C.Arg(0).AsBoolean() ? "True" : "False"); });
    L.Add("Format", 2, 2, [](TCallRef C) {
        const TScriptValue Args = C.Arg(1);
        // A second argument that is not an array is used as the only format argument.
        return Str(FormatLite(C.Str(0), Args.Kind() == svArray ? Args.AsArray() : TScriptArray{Args}));
    });
    L.Add("Copy", 2, 3, [](TCallRef C) {
        // A negative count acts as 0 and gives an empty string, and without a count the rest of
        // the string is returned.
        return TScriptValue(SubString(C.Str(0), C.Int(1), C.Count() > 2 ? std::max<int64_t>(C.Int(2), 0) : -1));
    });
    L.Add("Length", 1, 1, LengthOf);
    L.Add("Pos", 2, 2, [](TCallRef C) { return TScriptValue(FindFrom(C.Str(0), C.Str(1), 1)); });
    L.Add("UpperCase", 1, 1, [](TCallRef C) { return TScriptValue(UpperCase(C.Str(0))); });
    L.Add("LowerCase", 1, 1, [](TCallRef C) { return TScriptValue(LowerCase(C.Str(0))); });
    L.Add("TrimLeft", 1, 1, [](TCallRef C) { return TScriptValue(TrimLeftOf(C.Str(0))); });
    L.Add("TrimRight", 1, 1, [](TCallRef C) { return TScriptValue(TrimRightOf(C.Str(0))); });
    // A start outside the string, or a count of 0 or less, leaves the string unchanged. A count
    // past the end is cut off by erase, so Delete(s, 2, 100) on 'abcdef' leaves 'a'. The result is
    // written back into the first argument.
    L.Add("Delete", 3, 3, [](TCallRef C) {
        String S = C.Str(0);
        const int64_t From = C.Int(1), Count = C.Int(2);
        if (From >= 1 && From <= int64_t(S.size()) && Count > 0)
            S.erase(size_t(From - 1), size_t(Count));
        C.Store(0, TScriptValue(S));
        return TScriptValue();
    });
    L.Add("Insert", 3, 3, [](TCallRef C) {
        String S = C.Str(1);
        // The position is clamped to 1 up to length + 1, so a position of 99 appends.
        const int64_t At = std::clamp<int64_t>(C.Int(2), 1, int64_t(S.size()) + 1);
        S.insert(size_t(At - 1), C.Str(0));
        C.Store(1, Str(S));
        return TScriptValue();
    });
    L.Add("StringOfChar", 2, 2, [](TCallRef C) {
        const String Ch = C.Str(0);
        const int64_t N = C.Int(1);
        if (N > int64_t(MaxScriptStringLength))
            throw EConvertError("String too long");
        // Only the first character is repeated, and an empty character or a count of 0 or less
        // gives an empty string.
        return TScriptValue(String(N > 0 && !Ch.empty() ? size_t(N) : 0, Ch.empty() ? ' ' : Ch[0]));
    });
    L.Add("Random", 0, 1, RandomValue);
    L.Add("Inc", 1, 2, [](TCallRef C) { return Step(C, 1); });
    L.Add("Dec", 1, 2, [](TCallRef C) { return Step(C, -1); });
    L.Add("Ord", 1, 1, CodeOf);
    L.Add("Succ", 1, 1, [](TCallRef C) { return TScriptValue(C.Int(0) + 1); });
    L.Add("Pred", 1, 1, [](TCallRef C) { return TScriptValue(C.Int(0) - 1); });
    L.Add("Odd", 1, 1, [](TCallRef C) { return TScriptValue((C.Int(0) & 1) != 0); });
    L.Add("Trunc", 1, 1, [](TCallRef C) { return TScriptValue(TScriptValue(std::trunc(C.Float(0))).AsInteger()); });
    L.Add("Frac", 1, 1, [](TCallRef C) { return TScriptValue(C.Float(0) - std::trunc(C.Float(0))); });
    L.Add("Int", 1, 1, [](TCallRef C) { return TScriptValue(std::trunc(C.Float(0))); });
    L.Add("Sqr", 1, 1, [](TCallRef C) { return ScriptBinary(opMul, C.Arg(0), C.Arg(0)); });
    L.Add("Sqrt", 1, 1, [](TCallRef C) { return TScriptValue(std::sqrt(C.Float(0))); });
    L.Add("Min", 2, -1, [](TCallRef C) { return Extreme(C, false); });
    L.Add("Max", 2, -1, [](TCallRef C) { return Extreme(C, true); });
    // Length minus one, so an empty string or array gives -1; Low always returns 0.
    L.Add("High", 1, 1, [](TCallRef C) { return TScriptValue(LengthOf(C).AsInteger() - 1); });
    L.Add("Low", 1, 1, [](TCallRef C) { return TScriptValue(0); });
    return L;
}

TLibrary MakeVB()
{
    TLibrary L;
    L.ImplicitVariables = true;
    AddCommon(L);
    // The colour constants put red in the low byte, matching RGB, so vbRed equals RGB(255, 0, 0).
    L.Constants = {{"true", TScriptValue(true)},      {"false", TScriptValue(false)},
                   {"empty", TScriptValue()},         {"nothing", TScriptValue()},
                   {"null", TScriptValue()},          {"vbcrlf", TScriptValue("\r\n")},
                   {"vbcr", TScriptValue("\r")},      {"vblf", TScriptValue("\n")},
                   {"vbtab", TScriptValue("\t")},     {"vbnewline", TScriptValue("\r\n")},
                   {"vbred", TScriptValue(0x0000FF)}, {"vbgreen", TScriptValue(0x00FF00)},
                   {"vbblue", TScriptValue(0xFF0000)}, {"vbblack", TScriptValue(0)},
                   {"vbwhite", TScriptValue(0xFFFFFF)}, {"vbyellow", TScriptValue(0x00FFFF)}};
    L.Add("CStr", 1, 1, [](TCallRef C) { return TScriptValue(C.Str(0)); });
    auto ToInt = [](TCallRef C) {
        const TScriptValue V = C.Arg(0);
        // True converts to -1, and CInt and CLng share this handler.
        return TScriptValue(V.Kind() == svBoolean ? (V.AsBoolean() ? int64_t(-1) : 0) : V.AsInteger());
    };
    L.Add("CInt", 1, 1, ToInt);
    L.Add("CLng", 1, 1, ToInt);
    L.Add("CDbl", 1, 1, [](TCallRef C) { return TScriptValue(C.Float(0)); });
    L.Add("CSng", 1, 1, [](TCallRef C) { return TScriptValue(C.Float(0)); });
    L.Add("CBool", 1, 1, [](TCallRef C) { return TScriptValue(C.Arg(0).AsBoolean()); });
    L.Add("Len", 1, 1, LengthOf);
    L.Add("Mid", 2, 3, [](TCallRef C) {
        return TScriptValue(SubString(C.Str(0), C.Int(1), C.Count() > 2 ? std::max<int64_t>(C.Int(2), 0) : -1));
    });
    L.Add("Left", 2, 2, [](TCallRef C) { return TScriptValue(SubString(C.Str(0), 1, std::max<int64_t>(C.Int(1), 0))); });
    L.Add("Right", 2, 2, [](TCallRef C) {
        const String S = C.Str(0);
        // The count is clamped to the string length, so Right('abc', 5) gives 'abc'.
        const int64_t N = std::clamp<int64_t>(C.Int(1), 0, int64_t(S.size()));
        return TScriptValue(S.substr(S.size() - size_t(N)));
    });
    // With three arguments the first one is the start: InStr(2, 'abcabc', 'a') gives 4.
    L.Add("InStr", 2, 3, [](TCallRef C) {
        if (C.Count() == 3)
            return TScriptValue(FindFrom(C.Str(2), C.Str(1), C.Int(0)));
        return TScriptValue(FindFrom(C.Str(1), C.Str(0), 1));
    });
    L.Add("UCase", 1, 1, [](TCallRef C) { return TScriptValue(UpperCase(C.Str(0))); });
    L.Add("LCase", 1, 1, [](TCallRef C) { return TScriptValue(LowerCase(C.Str(0))); });
    L.Add("LTrim", 1, 1, [](TCallRef C) { return TScriptValue(TrimLeftOf(C.Str(0))); });
    L.Add("RTrim", 1, 1, [](TCallRef C) { return TScriptValue(TrimRightOf(C.Str(0))); });
    L.Add("Space", 1, 1, [](TCallRef C) {
        const int64_t N = C.Int(0);
        if (N > int64_t(MaxScriptStringLength))
            throw EConvertError("String too long");
        return TScriptValue(String(N > 0 ? size_t(N) : 0, ' '));
    });
    L.Add("Replace", 3, 3, [](TCallRef C) {
        const String S = C.Str(0), From = C.Str(1), To = C.Str(2);
        // An empty search string returns the input unchanged.
        if (From.empty())
            return TScriptValue(S);
        String Out;
        for (size_t I = 0; I < S.size();) {
            // Scans left to right without overlap, and the length is checked after each step, so
            // an oversized result fails early.
            if (S.compare(I, From.size(), From) == 0) {
                Out += To;
                I += From.size();
            } else {
                Out += S[I++];
            }
            if (Out.size() > MaxScriptStringLength)
                throw EConvertError("String too long");
        }
        return TScriptValue(Out);
    });
    L.Add("StrReverse", 1, 1, [](TCallRef C) {
        String S = C.Str(0);
        return TScriptValue(String(S.rbegin(), S.rend()));
    });
    // Any argument is ignored.
    L.Add("Rnd", 0, 1, [](TCallRef C) {
        std::uniform_real_distribution<double> Unit(0.0, 1.0);
        return TScriptValue(Unit(C.Runtime.Random()));
    });
    // Int rounds down and Fix rounds toward zero: -1.5 gives -2 and -1 respectively.
    L.Add("Int", 1, 1, [](TCallRef C) { return TScriptValue(TScriptValue(std::floor(C.Float(0))).AsInteger()); });
    L.Add("Fix", 1, 1, [](TCallRef C) { return TScriptValue(TScriptValue(std::trunc(C.Float(0))).AsInteger()); });
    L.Add("Sqr", 1, 1, [](TCallRef C) { return TScriptValue(std::sqrt(C.Float(0))); });
    L.Add("Asc", 1, 1, CodeOf);
    L.Add("Hex", 1, 1, [](TCallRef C) { return TScriptValue(Hex(C.Int(0), 0)); });
    L.Add("IsNumeric", 1, 1, [](TCallRef C) {
        const TScriptValue V = C.Arg(0);
        // Numbers are always numeric; any other value counts only if it is a string that converts
        // to a float.
        if (V.IsNumber())
            return TScriptValue(true);
        try {
            V.AsFloat();
            return TScriptValue(V.Kind() == svString);
        } catch (const EConvertError &) {
            return TScriptValue(false);
        }
    });
    L.Add("IsEmpty", 1, 1, [](TCallRef C) { return TScriptValue(C.Arg(0).IsEmpty()); });
    L.Add("IsObject", 1, 1, [](TCallRef C) { return TScriptValue(C.Arg(0).Kind() == svObject); });
    L.Add("IsArray", 1, 1, [](TCallRef C) { return TScriptValue(C.Arg(0).Kind() == svArray); });
    L.Add("Array", 0, -1, [](TCallRef C) {
        TScriptArray Items;
        for (size_t I = 0; I < C.Count(); ++I)
            Items.push_back(C.Arg(I));
        return TScriptValue::Array(std::move(Items));
    });
    // Size minus one, so an empty array gives -1.
    L.Add("UBound", 1, 1, [](TCallRef C) { return TScriptValue(int64_t(C.Arg(0).AsArray().size()) - 1); });
    L.Add("LBound", 1, 1, [](TCallRef C) {
        // Called only for its effect on an argument that is not an array; the result is always 0.
        C.Arg(0).AsArray();
        return TScriptValue(0);
    });
    L.Add("Split", 1, 2, [](TCallRef C) {
        // The separator defaults to a space, and an empty separator gives the whole string as one
        // part.
        const String S = C.Str(0), Sep = C.Count() > 1 ? C.Str(1) : String(" ");
        // The parts are counted before any is made.
        int64_t Count = 1;
        for (size_t P = 0; !Sep.empty() && (P = S.find(Sep, P)) != String::npos; P += Sep.size())
            if (++Count > MaxArrayLength)
                throw EConvertError("Split would make more than " + IntToStr(MaxArrayLength) + " parts");
        TScriptArray Parts;
        Parts.reserve(size_t(Count));
        size_t Start = 0;
        while (!Sep.empty()) {
            const size_t P = S.find(Sep, Start);
            if (P == String::npos)
                break;
            Parts.emplace_back(S.substr(Start, P - Start));
            Start = P + Sep.size();
        }
        Parts.emplace_back(S.substr(Start));
        return TScriptValue::Array(std::move(Parts));
    });
    L.Add("Join", 1, 2, [](TCallRef C) {
        const TScriptArray Items = C.Arg(0).AsArray();
        // Each item is joined in its string form, with a space as the default separator.
        const String Sep = C.Count() > 1 ? C.Str(1) : String(" ");
        String Out;
        for (size_t I = 0; I < Items.size(); ++I) {
            Out += (I ? Sep : String()) + Items[I].AsString();
            if (Out.size() > MaxScriptStringLength)
                throw EConvertError("String too long");
        }
        return TScriptValue(Out);
    });
    return L;
}

} // namespace

// Handles %d, %s, %f, %n and %x in either case, each with an optional .precision; %% gives one
// '%', and a '%' at the very end is copied as is. Arguments are used in order, and too few raise.
// Width digits are not accepted: '%5d' raises because '5' is not a type letter.
String FormatLite(const String &Pattern, const TScriptArray &Args)
{
    String Out;
    size_t Next = 0;
    for (size_t I = 0; I < Pattern.size(); ++I) {
        if (Pattern[I] != '%' || I + 1 >= Pattern.size()) {
            Out += Pattern[I];
            continue;
        }
        size_t J = I + 1;
        if (Pattern[J] == '%') {
            Out += '%';
            I = J;
            continue;
        }
        int Precision = -1;
        if (Pattern[J] == '.') {
            Precision = 0;
            // Digits are read while the value stays under 100; a longer precision leaves J on a
            // digit, which is then rejected as the type letter.
            while (++J < Pattern.size() && std::isdigit(uint8_t(Pattern[J])) && Precision < 100)
                Precision = Precision * 10 + (Pattern[J] - '0');
        }
        if (J >= Pattern.size())
            throw EConvertError("Format '" + Pattern + "' is invalid");
        if (Next >= Args.size())
            throw EConvertError("Format '" + Pattern + "' needs more arguments");
        const TScriptValue &A = Args[Next++];
        char Buf[128];
        switch (std::tolower(uint8_t(Pattern[J]))) {
        case 'd':
            Out += IntToStr(A.AsInteger());
            break;
        case 's':
            Out += A.AsString();
            break;
        case 'f':
        case 'n':
            // The default precision is 2 and the cap is 30, so Format('%.3f', [1.5]) gives
            // '1.500'.
            std::snprintf(Buf, sizeof Buf, "%.*f", Precision < 0 ? 2 : std::min(Precision, 30), A.AsFloat());
            Out += Buf;
            break;
        case 'x':
            // For %x, the precision is the minimum digit count, and Hex clamps it to 16.
            Out += Hex(A.AsInteger(), Precision);
            break;
        default:
            throw EConvertError("Format '" + Pattern + "' is invalid");
        }
        if (Out.size() > MaxScriptStringLength)
            throw EConvertError("String too long");
        // Continues after the type letter.
        I = J;
    }
    return Out;
}

const TLibrary &DelphiLibrary()
{
    // Built once, on the first call, and then shared by every engine that asks for it.
    static const TLibrary L = MakeDelphi();
    return L;
}

const TLibrary &VBLibrary()
{
    static const TLibrary L = MakeVB();
    return L;
}

} // namespace Interp
