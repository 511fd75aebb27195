// The text form of component streams to binary.
#include "Filer.h"
#include "ObjectText.h"
#include "TextBytes.h"

#include <charconv>
#include <cmath>

namespace {

enum TTokenKind { tkEnd, tkSymbol, tkInteger, tkFloat, tkString, tkChar };

// The value of a string token or of strings joined with '+'. Characters are kept as bytes until
// one needs more than a byte; a single quoted piece without doubled quotes is only a view of the
// text, so a long string is not copied on its way to the binary form.
struct TStringValue {
    std::string_view Plain; // the characters while Viewed
    bool Viewed = false;
    String Bytes;           // the characters while neither Viewed nor Wide
    std::u16string Units;   // the characters once Wide
    bool Wide = false;

    // Copies a viewed value into Bytes, for appending.
    void Own()
    {
        if (Viewed) {
            Bytes.assign(Plain);
            Viewed = false;
        }
    }
    void AppendBytes(std::string_view Text)
    {
        Own();
        if (!Wide) {
            Bytes.append(Text);
            return;
        }
        for (char C : Text)
            Units += char16_t((unsigned char)C);
    }
    // From bytes to units, each byte one unit.
    void Widen()
    {
        Own();
        if (Wide)
            return;
        Units.clear();
        for (char C : Bytes)
            Units += char16_t((unsigned char)C);
        String().swap(Bytes);
        Wide = true;
    }
    void AppendUnit(char16_t U)
    {
        if (U > 255)
            Widen();
        if (Wide) {
            Units += U;
        } else {
            Own();
            Bytes += char(U);
        }
    }
    void Append(const TStringValue &Other)
    {
        if (Other.Wide) {
            Widen();
            Units += Other.Units;
        } else {
            AppendBytes(Other.Narrow());
        }
    }
    std::string_view Narrow() const { return Viewed ? Plain : std::string_view(Bytes); }
};

struct TToken {
    TTokenKind Kind = tkEnd;
    String Text;            // symbol name or the character
    int64_t Integer = 0;
    long double Float = 0;
    char FloatSuffix = 0;   // 's', 'c', 'd' or 0
    TStringValue Value;     // string value
    int Line = 1;
};

// Splits the text form into tokens; a string token joins adjacent 'quoted' and #nnn pieces.
class TLexer {
public:
    explicit TLexer(const String &Text) : FText(Text) { Next(); }

    const TToken &Token() const { return FToken; }
    // The value of the current string token, to be moved out before Next.
    TStringValue &StringValue() { return FToken.Value; }
    [[noreturn]] void Error(const String &Message) const { ErrorAt(FToken.Line, Message); }
    [[noreturn]] void ErrorAt(int Line, const String &Message) const
    {
        throw EParserError("Line " + IntToStr(Line) + ": " + Message);
    }
    String Describe() const
    {
        switch (FToken.Kind) {
        case tkEnd: return "end of text";
        case tkString: return "a string";
        case tkInteger: case tkFloat: return "number " + FToken.Text;
        default: return "'" + FToken.Text + "'";
        }
    }
    [[noreturn]] void Expected(const String &What) const { Error(What + " expected but " + Describe() + " found"); }

    bool IsChar(char C) const { return FToken.Kind == tkChar && FToken.Text[0] == C; }
    bool IsSymbol(std::string_view Name) const { return FToken.Kind == tkSymbol && SameText(FToken.Text, Name); }
    void SkipChar(char C)
    {
        if (!IsChar(C))
            Expected(String("'") + C + "'");
        Next();
    }
    String TakeSymbol(const String &What)
    {
        if (FToken.Kind != tkSymbol)
            Expected(What);
        String S = FToken.Text;
        Next();
        return S;
    }

    void Next();
    // At '{': the hex digits up to '}', read raw since the ordinary rules would split them.
    std::vector<uint8_t> TakeHex();

private:
    char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }
    void SkipBlanks();
    void ReadSymbol();
    void ReadNumber();
    void ReadString();

    const String &FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FToken;
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Decimal text straight to long double, so an extended value gets all its precision.
long double ParseFloat(const String &Text)
{
    const char *Begin = Text.data() + (!Text.empty() && Text[0] == '+' ? 1 : 0);
    long double Value = 0;
    const auto [End, Error] = std::from_chars(Begin, Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size())
        throw EConvertError("'" + Text + "' is not a valid floating point value");
    return Value;
}
bool IsHexDigit(char C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsIdentChar(char C) { return IsDigit(C) || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }

void TLexer::SkipBlanks()
{
    while (!AtEnd() && (unsigned char)Peek() <= ' ') {
        if (Peek() == '\n')
            ++FLine;
        ++FPos;
    }
}

void TLexer::Next()
{
    SkipBlanks();
    FToken = TToken();
    FToken.Line = FLine;
    if (AtEnd())
        return;
    const char C = Peek();
    if (IsIdentChar(C) && !IsDigit(C))
        ReadSymbol();
    else if (IsDigit(C) || C == '$' || ((C == '-' || C == '+') && (IsDigit(Peek(1)) || Peek(1) == '$')))
        ReadNumber();
    else if (C == '\'' || C == '#')
        ReadString();
    else {
        FToken.Kind = tkChar;
        FToken.Text = String(1, C);
        ++FPos;
    }
}

void TLexer::ReadSymbol()
{
    // Dotted names ("Font.Style", "Form2.Button1") are one symbol.
    const size_t Start = FPos;
    while (IsIdentChar(Peek()) || (Peek() == '.' && IsIdentChar(Peek(1)) && !IsDigit(Peek(1))))
        ++FPos;
    FToken.Kind = tkSymbol;
    FToken.Text = FText.substr(Start, FPos - Start);
}

void TLexer::ReadNumber()
{
    const size_t Start = FPos;
    if (Peek() == '-' || Peek() == '+')
        ++FPos;
    bool Float = false;
    if (Peek() == '$') {
        ++FPos;
        while (IsHexDigit(Peek()))
            ++FPos;
    } else {
        while (IsDigit(Peek()))
            ++FPos;
        if (Peek() == '.' && IsDigit(Peek(1))) {
            Float = true;
            for (++FPos; IsDigit(Peek());)
                ++FPos;
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
            Float = true;
            for (FPos += 2; IsDigit(Peek());)
                ++FPos;
        }
    }
    FToken.Text = FText.substr(Start, FPos - Start);
    const char Suffix = char(Peek() | 0x20);
    if ((Suffix == 's' || Suffix == 'c' || Suffix == 'd') && !IsIdentChar(Peek(1)) && FToken.Text.find('$') == String::npos) {
        Float = true;
        FToken.FloatSuffix = Suffix;
        ++FPos;
    }
    try {
        if (Float) {
            FToken.Kind = tkFloat;
            FToken.Float = ParseFloat(FToken.Text);
        } else {
            FToken.Kind = tkInteger;
            FToken.Integer = StrToInt64(FToken.Text);
        }
    } catch (const EConvertError &) {
        Error("invalid number " + FToken.Text);
    }
}

void TLexer::ReadString()
{
    FToken.Kind = tkString;
    bool First = true;
    while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '#') {
            ++FPos;
            const size_t Start = FPos;
            if (Peek() == '$')
                ++FPos;
            while (IsHexDigit(Peek()))
                ++FPos;
            int64_t Code = -1;
            try {
                Code = StrToInt64(FText.substr(Start, FPos - Start));
            } catch (const EConvertError &) {
            }
            if (Code < 0 || Code > 0xFFFF)
                Error("invalid character code #" + FText.substr(Start, FPos - Start));
            FToken.Value.AppendUnit(char16_t(Code));
            First = false;
            continue;
        }
        // A quoted piece: runs of characters up to a quote, where a doubled quote stands for one.
        ++FPos;
        for (;;) {
            const size_t Start = FPos;
            while (!AtEnd() && Peek() != '\'' && Peek() != '\n' && Peek() != '\r')
                ++FPos;
            if (AtEnd() || Peek() != '\'')
                Error("unterminated string");
            const std::string_view Run(FText.data() + Start, FPos - Start);
            const bool Closing = Peek(1) != '\'';
            if (Closing && First) {
                FToken.Value.Plain = Run;
                FToken.Value.Viewed = true;
            } else {
                FToken.Value.AppendBytes(Run);
                if (!Closing)
                    FToken.Value.AppendBytes("'");
            }
            First = false;
            FPos += Closing ? 1 : 2;
            if (Closing)
                break;
        }
    }
}

std::vector<uint8_t> TLexer::TakeHex()
{
    std::vector<uint8_t> Data;
    int Pending = -1;
    while (true) {
        SkipBlanks();
        if (AtEnd())
            Error("'}' expected but end of text found");
        const char C = FText[FPos++];
        if (C == '}')
            break;
        if (!IsHexDigit(C))
            Error(String("invalid hex digit '") + C + "' in binary data");
        const int V = IsDigit(C) ? C - '0' : (C | 0x20) - 'a' + 10;
        if (Pending < 0)
            Pending = V;
        else {
            Data.push_back(uint8_t(Pending * 16 + V));
            Pending = -1;
        }
    }
    if (Pending >= 0)
        Error("odd number of hex digits in binary data");
    Next();
    return Data;
}

class TTextParser {
public:
    TTextParser(const String &Text, TStream &Output) : FLex(Text), FWriter(Output) {}

    void ParseRoot()
    {
        FWriter.WriteSignature();
        ParseObject(0);
        if (FLex.Token().Kind != tkEnd)
            FLex.Expected("end of text");
    }

private:
    bool AtObject() const { return FLex.IsSymbol("object") || FLex.IsSymbol("inherited") || FLex.IsSymbol("inline"); }

    // object Name: TClass [n] ... end
    void ParseObject(int Depth)
    {
        // As deep as a component stream is read back (TReader), so no text makes one it refuses.
        if (Depth >= 100)
            FLex.Error("objects nested too deeply");
        if (!AtObject())
            FLex.Expected("'object'");
        uint8_t Flags = FLex.IsSymbol("inherited") ? ffInherited : FLex.IsSymbol("inline") ? ffInline : 0;
        const int Line = FLex.Token().Line;
        FLex.Next();
        String Name, ClassName = FLex.TakeSymbol("object name");
        if (FLex.IsChar(':')) {
            FLex.Next();
            Name = ClassName;
            ClassName = FLex.TakeSymbol("class name");
        }
        int ChildPos = 0;
        if (FLex.IsChar('[')) {
            FLex.Next();
            if (FLex.Token().Kind != tkInteger || FLex.Token().Integer < INT32_MIN || FLex.Token().Integer > INT32_MAX)
                FLex.Expected("child position");
            ChildPos = int(FLex.Token().Integer);
            Flags |= ffChildPos;
            FLex.Next();
            FLex.SkipChar(']');
        }
        CheckName(ClassName, "class name", Line);
        // Without a flags prefix the class name's length byte comes first, and 0xF0 and above read
        // as that prefix.
        if (Flags == 0 && ClassName.size() >= 0xF0)
            FLex.ErrorAt(Line, "class name longer than 239 characters");
        CheckName(Name, "object name", Line);
        FWriter.BeginComponent(Flags, ChildPos, ClassName, Name);
        while (!FLex.IsSymbol("end") && !AtObject())
            ParseProperty(Depth);
        FWriter.WriteListEnd();
        while (!FLex.IsSymbol("end"))
            ParseObject(Depth + 1);
        FWriter.WriteListEnd();
        FLex.Next();
    }

    // Names are checked once read, so Line is where they stood.
    void CheckName(const String &Name, const String &What, int Line)
    {
        if (Name.size() > 255)
            FLex.ErrorAt(Line, What + " longer than 255 characters");
    }

    void ParseProperty(int Depth)
    {
        const int Line = FLex.Token().Line;
        const String Name = FLex.TakeSymbol("property name");
        CheckName(Name, "property name", Line);
        FWriter.BeginProperty(Name);
        FLex.SkipChar('=');
        ParseValue(Depth);
    }

    void ParseValue(int Depth)
    {
        if (Depth > 200)
            FLex.Error("values nested too deeply");
        const TToken &T = FLex.Token();
        switch (T.Kind) {
        case tkInteger:
            FWriter.WriteInteger(T.Integer);
            return FLex.Next();
        case tkFloat:
            WriteFloat(T);
            return FLex.Next();
        case tkString:
            return ParseString();
        case tkSymbol:
            CheckName(T.Text, "identifier", T.Line);
            FWriter.WriteIdent(T.Text);
            return FLex.Next();
        case tkChar:
            break;
        case tkEnd:
            FLex.Expected("value");
        }
        if (FLex.IsChar('{'))
            return WriteBinary();
        const char C = T.Text[0];
        FLex.Next();
        switch (C) {
        case '[': return ParseSet();
        case '(': return ParseList(Depth);
        case '<': return ParseCollection(Depth);
        default: FLex.Error("invalid value '" + String(1, C) + "'");
        }
    }

    void WriteFloat(const TToken &T)
    {
        switch (T.FloatSuffix) {
        case 's': return FWriter.WriteSingle(float(T.Float));
        case 'd': return FWriter.WriteDate(double(T.Float));
        case 'c': {
            // Currency is written in its scaled form: "123400c" is 12.34, held as 123400.
            const long double Scaled = std::nearbyint(T.Float);
            if (!(std::fabs(Scaled) < 9.2e18L))
                FLex.Error("currency value out of range");
            return FWriter.WriteCurrency(int64_t(Scaled));
        }
        default: return FWriter.WriteExtended(T.Float);
        }
    }

    // 'abc' + 'def': one string; single bytes unless a character needs more.
    void ParseString()
    {
        TStringValue Value = std::move(FLex.StringValue());
        FLex.Next();
        while (FLex.IsChar('+')) {
            FLex.Next();
            if (FLex.Token().Kind != tkString)
                FLex.Expected("string");
            Value.Append(FLex.Token().Value);
            FLex.Next();
        }
        if (Value.Wide)
            return FWriter.WriteWideString(Value.Units);
        FWriter.WriteString(Value.Narrow());
    }

    void ParseSet()
    {
        std::vector<String> Names;
        while (!FLex.IsChar(']')) {
            if (!Names.empty())
                FLex.SkipChar(',');
            const int Line = FLex.Token().Line;
            Names.push_back(FLex.TakeSymbol("set element"));
            CheckName(Names.back(), "set element", Line);
        }
        FLex.Next();
        FWriter.WriteSet(Names);
    }

    void ParseList(int Depth)
    {
        FWriter.WriteListBegin();
        while (!FLex.IsChar(')'))
            ParseValue(Depth + 1);
        FLex.Next();
        FWriter.WriteListEnd();
    }

    void WriteBinary()
    {
        const std::vector<uint8_t> Data = FLex.TakeHex();
        FWriter.WriteBinary(Data.data(), int64_t(Data.size()));
    }

    // < item [n] Name = Value ... end ... >
    void ParseCollection(int Depth)
    {
        FWriter.WriteValue(vaCollection);
        while (!FLex.IsChar('>')) {
            if (!FLex.IsSymbol("item"))
                FLex.Expected("'item'");
            FLex.Next();
            if (FLex.IsChar('[')) {
                FLex.Next();
                if (FLex.Token().Kind != tkInteger || FLex.Token().Integer < INT32_MIN ||
                    FLex.Token().Integer > INT32_MAX)
                    FLex.Expected("item index");
                FWriter.WriteInteger(FLex.Token().Integer);
                FLex.Next();
                FLex.SkipChar(']');
            }
            FWriter.WriteListBegin();
            while (!FLex.IsSymbol("end"))
                ParseProperty(Depth + 1);
            FLex.Next();
            FWriter.WriteListEnd();
        }
        FLex.Next();
        FWriter.WriteListEnd();
    }

    TLexer FLex;
    TBinaryObjectWriter FWriter;
};

// The text, without a UTF-8 byte-order mark before it.
String ReadAll(TStream &Input)
{
    String Text(size_t(std::max<int64_t>(Input.Remaining(), 0)), '\0');
    Input.ReadBuffer(Text.data(), int64_t(Text.size()));
    // In place: a copy would double the memory a long text needs.
    Text.erase(0, Text.size() - SkipUtf8Bom(Text).size());
    return Text;
}

} // namespace

void ObjectTextToBinary(TStream &Input, TStream &Output)
{
    String Text = ReadAll(Input);
    TMemoryStream Binary;
    // The binary form is about as long as the text; without room for it, the stream would double
    // (and copy) itself when a long string has been written.
    Binary.Reserve(int64_t(Text.size()) + int64_t(Text.size() / 4) + 4096);
    TTextParser(Text, Binary).ParseRoot();
    String().swap(Text); // strings of the binary form no longer point into it
    Output.WriteBuffer(Binary.Memory(), Binary.Size());
}

void ObjectTextToResource(TStream &Input, TStream &Output, const String &ResName)
{
    String Text = ReadAll(Input);
    TMemoryStream Binary;
    // The binary form is about as long as the text; without room for it, the stream would double
    // (and copy) itself when a long string has been written.
    Binary.Reserve(int64_t(Text.size()) + int64_t(Text.size() / 4) + 4096);
    TTextParser(Text, Binary).ParseRoot();
    String().swap(Text);
    const int64_t LengthPosition = WriteResourceHeader(Output, ResName);
    Output.WriteBuffer(Binary.Memory(), Binary.Size());
    FixupResourceHeader(Output, LengthPosition);
}
