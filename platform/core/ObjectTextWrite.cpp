// Binary component streams to their text form.
#include "Filer.h"
#include "ObjectText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Objects, lists and collections nest at most this deep (more than the text parser accepts).
constexpr int MaxDepth = 250;
// Up to 64 characters of a string go on one line before it is continued with +.
constexpr int LineLength = 64;
constexpr int BytesPerLine = 32;

class TTextConverter {
public:
    TTextConverter(TStream &Input, String &Out) : FReader(Input), FOut(Out) {}

    void ConvertRoot()
    {
        FReader.ReadSignature();
        ConvertObject(0);
    }

private:
    class TNesting {
    public:
        explicit TNesting(TTextConverter &Owner) : FOwner(Owner)
        {
            // Each object, list and collection enters through TNesting, so the count rises and
            // falls with the recursion of ConvertObject and ConvertValue; opening more than
            // MaxDepth levels reports the reader's Error.
            if (++FOwner.FDepth > MaxDepth)
                FOwner.FReader.Error("Values nested too deeply");
        }
        // The destructor restores the count, and it also runs during stack unwinding.
        ~TNesting() { --FOwner.FDepth; }

    private:
        TTextConverter &FOwner;
    };

    // Indents two spaces per level, so level 3 gives a newline followed by six spaces.
    void NewLine(int Level)
    {
        FOut += '\n';
        FOut.append(size_t(Level) * 2, ' ');
    }

    void ConvertObject(int Level)
    {
        TNesting Nesting(*this);
        uint8_t Flags;
        int ChildPos;
        String ClassName, Name;
        FReader.BeginComponent(Flags, ChildPos, ClassName, Name);
        FOut.append(size_t(Level) * 2, ' ');
        // Inherited wins when both flags are set; a header with neither flag is written as "object
        // ".
        FOut += (Flags & ffInherited) ? "inherited " : (Flags & ffInline) ? "inline " : "object ";
        // An unnamed object prints only its class, e.g. "object TFont", while a named one prints
        // "object Label1: TLabel".
        if (!Name.empty())
            FOut += Name + ": ";
        FOut += ClassName;
        // The position appears only when ffChildPos is set, e.g. "inherited Button1: TButton [2]".
        if (Flags & ffChildPos)
            FOut += " [" + IntToStr(ChildPos) + "]";
        FOut += '\n';
        // The properties come first and end with their own list terminator, followed by the child
        // objects and theirs. Both ReadListEnd calls are needed to keep the reader in step with
        // the stream.
        while (!FReader.EndOfList())
            ConvertProperty(Level + 1);
        FReader.ReadListEnd();
        while (!FReader.EndOfList())
            ConvertObject(Level + 1);
        FReader.ReadListEnd();
        FOut.append(size_t(Level) * 2, ' ');
        FOut += "end\n";
    }

    void ConvertProperty(int Level)
    {
        FOut.append(size_t(Level) * 2, ' ');
        // BeginProperty yields the property name. The value is converted at this same level, so a
        // list or collection inside it indents one level deeper.
        FOut += FReader.BeginProperty() + " = ";
        ConvertValue(Level);
        FOut += '\n';
    }

    void ConvertValue(int Level)
    {
        // The tag read here decides both how the payload is read and how it is printed.
        const TValueType Tag = FReader.ReadValue();
        switch (Tag) {
        case vaNull: FOut += "Null"; break;
        case vaFalse: FOut += "False"; break;
        case vaTrue: FOut += "True"; break;
        case vaNil: FOut += "nil"; break;
        case vaIdent: FOut += FReader.ReadStr(); break;
        // Every integer width prints as plain decimal.
        case vaInt8: case vaInt16: case vaInt32: case vaInt64: case vaQWord:
            FOut += IntToStr(FReader.ReadIntegerValue(Tag));
            break;
        case vaExtended: case vaDouble:
            FOut += FloatText(FReader.ReadFloatValue(Tag));
            break;
        // Single and date values use the short form with a suffix, e.g. 1.5 as "1.5s". Extended
        // and double use FloatText and take no suffix.
        case vaSingle: FOut += ShortFloatText<float>(FReader.ReadFloatValue(Tag)) + "s"; break;
        case vaDate: FOut += ShortFloatText<double>(FReader.ReadFloatValue(Tag)) + "d"; break;
        // Currency in its scaled form, as the classic text form writes it: 12.34 as "123400c".
        case vaCurrency: FOut += IntToStr(FReader.ReadCurrencyValue()) + "c"; break;
        // Each byte of a short string becomes one UTF-16 unit with the same code (0..255), so
        // bytes above 126 print as #code.
        case vaString: case vaLString: {
            std::u16string Units;
            for (unsigned char C : FReader.ReadStringValue(Tag))
                Units += char16_t(C);
            WriteString(Units, Level);
            break;
        }
        // The UTF-8 text is decoded first, so each non-ASCII character prints as one #code per
        // UTF-16 unit.
        case vaUTF8String: WriteString(Utf8ToUtf16(FReader.ReadStringValue(Tag)), Level); break;
        case vaWString: WriteString(FReader.ReadWideStringValue(), Level); break;
        case vaBinary: WriteBinary(FReader.ReadBinaryValue(), Level); break;
        case vaSet: WriteSet(FReader.ReadSetValue()); break;
        case vaList: ConvertList(Level); break;
        case vaCollection: ConvertCollection(Level); break;
        }
    }

    // Each element goes on its own line, one level deeper. The closing parenthesis follows the
    // last element directly: "(\n  1\n  2)".
    void ConvertList(int Level)
    {
        TNesting Nesting(*this);
        FOut += '(';
        while (!FReader.EndOfList()) {
            NewLine(Level + 1);
            ConvertValue(Level + 1);
        }
        FReader.ReadListEnd();
        FOut += ')';
    }

    void ConvertCollection(int Level)
    {
        TNesting Nesting(*this);
        FOut += '<';
        // Each item prints "item", then an optional "[index]", then its properties two levels
        // deeper, then "end". The closing ">" follows the last "end" directly.
        while (!FReader.EndOfList()) {
            NewLine(Level + 1);
            FOut += "item";
            // NextValue only peeks at the tag, which leaves ConvertValue free to read the index
            // and print it itself.
            const TValueType Next = FReader.NextValue();
            if (Next == vaInt8 || Next == vaInt16 || Next == vaInt32) {
                FOut += " [";
                ConvertValue(Level + 1);
                FOut += ']';
            }
            FOut += '\n';
            // An item's properties must start with a list tag and run until the end of that list.
            FReader.CheckValue(vaList);
            while (!FReader.EndOfList())
                ConvertProperty(Level + 2);
            FReader.ReadListEnd();
            FOut.append(size_t(Level + 1) * 2, ' ');
            FOut += "end";
        }
        FReader.ReadListEnd();
        FOut += '>';
    }

    void WriteSet(const std::vector<String> &Names)
    {
        FOut += '[';
        for (size_t I = 0; I < Names.size(); ++I)
            FOut += (I ? ", " : "") + Names[I];
        FOut += ']';
    }

    void WriteBinary(const std::vector<uint8_t> &Data, int Level)
    {
        static const char Hex[] = "0123456789ABCDEF";
        FOut += '{';
        for (size_t I = 0; I < Data.size(); ++I) {
            // A line break comes before byte 0 and before every 32nd byte after it. Non-empty data
            // therefore starts on its own line, while empty data prints "{}".
            if (I % BytesPerLine == 0)
                NewLine(Level + 1);
            // The high nibble comes first, in uppercase, so 0x3A prints as "3A".
            FOut += Hex[Data[I] >> 4];
            FOut += Hex[Data[I] & 15];
        }
        FOut += '}';
    }

    // Printable ASCII goes in quotes (a quote doubled), everything else as #code.
    void WriteString(const std::u16string &S, int Level)
    {
        if (S.empty()) {
            FOut += "''";
            return;
        }
        // A string longer than 64 units starts on its own line, so every continued piece lines up
        // at Level + 1.
        if (int(S.size()) > LineLength)
            NewLine(Level + 1);
        size_t LineStart = 0;
        bool Quoted = false;
        for (size_t I = 0; I < S.size(); ++I) {
            // Every 64 source units, the current piece is closed with " +" and continued on a new
            // line. For example, 70 printable characters give 64 in quotes, then "' +", then the
            // other 6.
            if (I - LineStart >= size_t(LineLength)) {
                FOut += Quoted ? "' +" : " +";
                Quoted = false;
                NewLine(Level + 1);
                LineStart = I;
            }
            const char16_t C = S[I];
            // Adjacent printable characters share one quoted run, so "a", tab, "b" becomes
            // 'a'#9'b'.
            if (C >= 32 && C < 127) {
                if (!Quoted)
                    FOut += '\'';
                Quoted = true;
                FOut += char(C);
                // A quote is doubled, so it's prints as 'it''s'.
                if (C == '\'')
                    FOut += '\'';
            } else {
                if (Quoted)
                    FOut += '\'';
                Quoted = false;
                FOut += '#' + IntToStr(int(C));
            }
        }
        if (Quoted)
            FOut += '\'';
    }

    // Sixteen significant digits, written with at least eighteen decimals as the classic text
    // form does ("1.500000000000000000"), or with an exponent when very large or small.
    static String FloatText(long double Value)
    {
        if (!std::isfinite(Value))
            return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
        char Buffer[96];
        // This first print only finds the decimal exponent of the value rounded to 16 significant
        // digits.
        std::snprintf(Buffer, sizeof Buffer, "%.15Le", Value);
        const int Exponent = std::atoi(std::strchr(Buffer, 'e') + 1);
        // Exponents from -4 to 14 use fixed notation; zero always does. Otherwise trailing zeros
        // are dropped from the mantissa, so 1.5e20 prints as "1.5E20".
        if (Value != 0 && (Exponent >= 15 || Exponent < -4)) {
            std::snprintf(Buffer, sizeof Buffer, "%.15LE", Value);
            String S = Buffer;
            const size_t E = S.find('E');
            String Mantissa = S.substr(0, E);
            while (Mantissa.back() == '0')
                Mantissa.pop_back();
            if (Mantissa.back() == '.')
                Mantissa.pop_back();
            return Mantissa + "E" + IntToStr(Exponent);
        }
        // Exponent is at most 14 here, so there is at least one decimal.
        const int Decimals = 15 - Exponent;
        std::snprintf(Buffer, sizeof Buffer, "%.*Lf", Decimals, Value);
        String S = Buffer;
        if (Decimals < 18)
            S.append(size_t(18 - Decimals), '0');
        return S;
    }

    // The value in 15 significant digits as the classic text form writes single and date values
    // ("1.5", "1.10000002384186", "1E-5"); up to 17 where 15 would not read back the same value.
    template <class T>
    static String ShortFloatText(long double Value)
    {
        if (!std::isfinite(Value))
            return FloatText(Value);
        char Buffer[64];
        // The loop tries 15, 16 and 17 digits and keeps the first that converts back to the same
        // T. If none does, Buffer keeps the 17-digit text.
        for (int Digits = 15; Digits <= 17; ++Digits) {
            std::snprintf(Buffer, sizeof Buffer, "%.*Le", Digits - 1, Value);
            if (T(std::strtold(Buffer, nullptr)) == T(Value))
                break;
        }
        const String Text = Buffer;
        const size_t E = Text.find('e');
        const int Exponent = std::atoi(Text.c_str() + E + 1);
        const bool Negative = Text[0] == '-';
        // The significant digits are kept without sign or point. Trailing zeros are trimmed, but
        // one digit always stays, so zero prints as "0".
        String Digits;
        for (size_t I = Negative ? 1 : 0; I < E; ++I)
            if (Text[I] != '.')
                Digits += Text[I];
        while (Digits.size() > 1 && Digits.back() == '0')
            Digits.pop_back();
        String Result = Negative ? "-" : "";
        if (Exponent < -4 || Exponent >= 15) {
            Result += Digits.substr(0, 1) + (Digits.size() > 1 ? "." + Digits.substr(1) : "");
            return Result + "E" + IntToStr(Exponent);
        }
        // Exponents -1 to -4 get leading zeros: 0.00123 has exponent -3 and digits "123", giving
        // "0.00123".
        if (Exponent < 0)
            return Result + "0." + String(size_t(-Exponent - 1), '0') + Digits;
        // Whole is the number of integer digits. 1200 with digits "12" is padded with two zeros,
        // and 12.5 splits into "12" "." "5".
        const size_t Whole = size_t(Exponent) + 1;
        if (Digits.size() <= Whole)
            return Result + Digits + String(Whole - Digits.size(), '0');
        return Result + Digits.substr(0, Whole) + "." + Digits.substr(Whole);
    }

    TBinaryObjectReader FReader;
    String &FOut;
    int FDepth = 0;
};

} // namespace

void ObjectBinaryToText(TStream &Input, TStream &Output)
{
    String Text;
    TTextConverter(Input, Text).ConvertRoot();
    // All the text is built in memory first, so nothing reaches Output until the whole component
    // has been converted.
    Output.WriteBuffer(Text.data(), int64_t(Text.size()));
}

void ObjectResourceToText(TStream &Input, TStream &Output)
{
    // The resource header is skipped so that the binary component stream that follows can be
    // converted.
    SkipResourceHeader(Input);
    ObjectBinaryToText(Input, Output);
}
