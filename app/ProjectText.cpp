/*
 * Converts a project between its binary parts and a line-based text form. ProjectToText builds the
 * whole text in one string and writes it at the end: first the script block, then one frame line
 * per frame. A frame's state is written as object text when StateText proves the round trip exact,
 * otherwise as hex. ProjectFromText reads the rest of the input and hands it to
 * TProjectTextReader. That reader splits the text into lines and moves one cursor through them,
 * sending each section to ReadScript or ReadFrame. QuotedText is shared by both directions, and
 * the reader's Quoted undoes it.
 */
#include "ProjectText.h"

#include "platform/core/ObjectText.h"

#include <cctype>

// A quote opens or closes only when the kind of byte changes, so "a", tab, "b" becomes 'a'#9'b'.
String QuotedText(const String &Value)
{
    String R;
    bool Open = false;
    for (const char C : Value) {
        const auto B = uint8_t(C);
        if (B < 32 || B == 127) {
            if (Open)
                R += '\'';
            Open = false;
            R += '#' + IntToStr(B);
            continue;
        }
        if (!Open)
            R += '\'';
        Open = true;
        // A quote inside the text is doubled, as the reader's Quoted expects.
        R += C == '\'' ? String("''") : String(1, C);
    }
    if (Open)
        R += '\'';
    // An empty value still gives '' so the reader always finds a quoted piece.
    return R.empty() ? String("''") : R;
}

// ---- Writing ------------------------------------------------------------------------------------

namespace {

// The script is split only at CR LF pairs, so a lone CR or LF stays inside a line and forces the
// quoted form. For "a\r\nb" the output is "| a", "| b" and then "~", because the last piece has no
// break after it. "a\r\n" ends with "| a" and no "~".
void WriteScript(String &Out, const String &Script)
{
    Out += "script\n";
    for (size_t Start = 0; Start < Script.size();) {
        size_t End = Script.find("\r\n", Start);
        const bool Break = End != String::npos;
        if (!Break)
            End = Script.size();
        const String Line = Script.substr(Start, End - Start);
        if (Line.find_first_of("\r\n") != String::npos)
            Out += QuotedText(Line) + "\n";
        else
            Out += Line.empty() ? String("|\n") : "| " + Line + "\n";
        if (!Break) {
            Out += "~\n";
            break;
        }
        Start = End + 2;
    }
    Out += "end\n";
}

// The resource name of a state that starts with a form-resource header, "" without one.
bool ResourceName(const std::vector<uint8_t> &Bytes, String &Name)
{
    Name.clear();
    if (Bytes.size() < 3 || Bytes[0] != 0xFF || Bytes[1] != 0x0A || Bytes[2] != 0)
        return true;
    for (size_t I = 3; I < Bytes.size(); ++I) {
        if (Bytes[I] == 0)
            return !Name.empty();
        Name += char(Bytes[I]);
    }
    return false;
}

// The state's text form, when converting that text back gives exactly the same bytes.
bool StateText(const std::vector<uint8_t> &Bytes, String &ResName, String &Text)
{
    if (!ResourceName(Bytes, ResName))
        return false;
    try {
        TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
        TMemoryStream Out;
        // The bytes are converted as a whole whether or not a header was found; the comparison
        // below decides whether the text is usable.
        ObjectResourceToText(In, Out);
        Text.assign(Out.Bytes().begin(), Out.Bytes().end());
        TBytesStream Back(Text.data(), int64_t(Text.size()));
        TMemoryStream Again;
        // This converts back the same way ReadState will for "form" or "resource", so the check
        // covers exactly the path the text takes when read.
        if (ResName.empty())
            ObjectTextToBinary(Back, Again);
        else
            ObjectTextToResource(Back, Again, ResName);
        // Any byte that differs, even one trailing the component, makes WriteFrame fall back to
        // hex.
        return Again.Bytes() == Bytes;
    } catch (const Exception &) {
        return false;
    }
}

// Each line gets the two-space indent that Block strips again. A final newline in Text adds no
// empty line.
void WriteIndented(String &Out, const String &Text)
{
    for (size_t Start = 0; Start < Text.size();) {
        size_t End = Text.find('\n', Start);
        if (End == String::npos)
            End = Text.size();
        Out += "  " + Text.substr(Start, End - Start) + "\n";
        Start = End + 1;
    }
}

void WriteHex(String &Out, const std::vector<uint8_t> &Bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    // A line holds at most 32 bytes, so 70 bytes give lines of 64, 64 and 12 hex digits.
    for (size_t I = 0; I < Bytes.size(); I += 32) {
        Out += "  ";
        for (size_t J = I; J < std::min(Bytes.size(), I + 32); ++J) {
            Out += Digits[Bytes[J] >> 4];
            Out += Digits[Bytes[J] & 15];
        }
        Out += '\n';
    }
}

void WriteFrame(String &Out, const String &Name, const TFrame &Frame)
{
    Out += "frame " + QuotedText(Name) + " " + IntToStr(Frame.Period);
    const std::vector<uint8_t> &Bytes = Frame.Stream->Bytes();
    String ResName, Text;
    // An empty state gets its own kind, so it is never passed to the object-text converters.
    if (Bytes.empty()) {
        Out += " empty\n";
    } else if (StateText(Bytes, ResName, Text)) {
        Out += ResName.empty() ? String(" form\n") : " resource " + QuotedText(ResName) + "\n";
        WriteIndented(Out, Text);
    } else {
        Out += " bytes\n";
        WriteHex(Out, Bytes);
    }
}

} // namespace

void ProjectToText(TStream &Output, const String &Script, const TProjectFrames &Frames)
{
    // The reader skips lines starting with "#", so this header line is ignored when the text is
    // read back.
    String Out = "# Plakora project as text; plakora-cli pack makes the project file of it\n";
    WriteScript(Out, Script);
    for (const auto &[Name, Frame] : Frames)
        WriteFrame(Out, Name, *Frame);
    Output.WriteBuffer(Out.data(), int64_t(Out.size()));
}

// ---- Reading ------------------------------------------------------------------------------------

namespace {

// Keeps the input's lines and one cursor, FLine. Each read method starts at FLine and leaves it on
// the first line it did not consume; ReadFrame takes that line from FBlockEnd, which Block sets.
class TProjectTextReader {
public:
    TProjectTextReader(const String &Text, TProject &Out) : FOut(Out) { SplitLines(Text); }

    void Read()
    {
        bool HaveScript = false;
        // Blank lines and "#" lines are skipped between sections. One script is accepted, before
        // or after any number of frames.
        while (FLine < FLines.size()) {
            const String &L = FLines[FLine];
            if (L.empty() || L[0] == '#') {
                ++FLine;
            } else if (L == "script") {
                if (HaveScript)
                    Fail("a second script");
                HaveScript = true;
                ReadScript();
            } else if (L.rfind("frame ", 0) == 0) {
                ReadFrame();
            } else {
                Fail("expected \"script\" or \"frame\"");
            }
        }
    }

private:
    [[noreturn]] void Fail(const String &Message) const
    {
        // Lines are counted from one. While a frame's state is read the cursor is still on the
        // frame line, so state errors name that line.
        throw EParserError("Line " + IntToStr(int64_t(FLine) + 1) + ": " + Message);
    }

    void SplitLines(const String &Text)
    {
        // A trailing newline adds no empty last line: "a\nb\n" gives "a" and "b".
        for (size_t Start = 0; Start < Text.size();) {
            size_t End = Text.find('\n', Start);
            if (End == String::npos)
                End = Text.size();
            String Line = Text.substr(Start, End - Start);
            if (!Line.empty() && Line.back() == '\r') // text edited with CR LF line breaks
                Line.pop_back();
            FLines.push_back(std::move(Line));
            Start = End + 1;
        }
    }

    // One or more quoted pieces and #nnn codes from Pos on.
    String Quoted(const String &S, size_t &Pos) const
    {
        String R;
        const size_t Begin = Pos;
        while (Pos < S.size() && (S[Pos] == '\'' || S[Pos] == '#')) {
            if (S[Pos] == '#') {
                size_t End = ++Pos;
                while (End < S.size() && std::isdigit(uint8_t(S[End])) && End - Pos < 3)
                    ++End;
                // With no digit the code becomes 256, so the range check rejects a bare "#". At
                // most three digits are read, so "#1000" yields code 100 and leaves Pos on the
                // last "0".
                const int Code = End > Pos ? std::stoi(S.substr(Pos, End - Pos)) : 256;
                if (Code > 255)
                    Fail("a character code must be #0 to #255");
                R += char(Code);
                Pos = End;
                continue;
            }
            for (++Pos;; ++Pos) {
                if (Pos >= S.size())
                    Fail("unterminated string");
                if (S[Pos] == '\'') {
                    // A doubled quote inside a quoted piece stands for one quote and does not end
                    // the piece.
                    if (Pos + 1 < S.size() && S[Pos + 1] == '\'') {
                        R += '\'';
                        ++Pos;
                        continue;
                    }
                    ++Pos;
                    break;
                }
                R += S[Pos];
            }
        }
        // Nothing at Pos began with a quote or "#", so no piece was read.
        if (Pos == Begin)
            Fail("expected a quoted string");
        return R;
    }

    void ReadScript()
    {
        String &Script = FOut.Script;
        // Every "|" line and quoted line is appended with CR LF, matching the line breaks
        // WriteScript split on.
        for (++FLine; FLine < FLines.size(); ++FLine) {
            const String &L = FLines[FLine];
            if (L == "end") {
                ++FLine;
                return;
            }
            if (!L.empty() && L[0] == '|') {
                Script += L.substr(L.size() > 1 && L[1] == ' ' ? 2 : 1) + "\r\n";
            } else if (!L.empty() && (L[0] == '\'' || L[0] == '#')) {
                size_t Pos = 0;
                Script += Quoted(L, Pos) + "\r\n";
                if (Pos != L.size())
                    Fail("text after the quoted line");
            } else if (L == "~") {
                // Directly after a line the script ends in the CR LF that line added, so this
                // drops exactly that pair. Before any line it fails.
                if (Script.size() < 2)
                    Fail("\"~\" without a line before it");
                Script.resize(Script.size() - 2);
            } else {
                Fail("a script line starts with \"|\", a quote, \"~\", or is \"end\"");
            }
        }
        // Reached only when the lines run out, so the reported line is one past the last.
        Fail("the script has no \"end\"");
    }

    // The indented lines after the frame line, without their two leading spaces.
    String Block()
    {
        // Takes blank lines and lines starting with a space, up to the first non-blank line that
        // starts otherwise. Last marks the last non-blank one, so blank lines trailing the block
        // are left for Read to skip.
        String Text;
        size_t Last = FLine;
        for (size_t I = FLine + 1; I < FLines.size(); ++I) {
            const String &L = FLines[I];
            if (!L.empty() && L[0] != ' ')
                break;
            if (!L.empty())
                Last = I;
        }
        for (size_t I = FLine + 1; I <= Last; ++I) {
            const String &L = FLines[I];
            // A line with fewer than two leading spaces is trimmed instead, and a blank line
            // inside the block becomes an empty line.
            Text += (L.rfind("  ", 0) == 0 ? L.substr(2) : Trim(L)) + "\n";
        }
        // Without any block lines Last is still FLine, so FBlockEnd points just past the frame
        // line.
        FBlockEnd = Last + 1;
        return Text;
    }

    // Whitespace is skipped anywhere, so a digit pair may be split across lines. An odd number of
    // digits, as in "FF0A0", sets Ok to false.
    static std::vector<uint8_t> Hex(const String &Text, bool &Ok)
    {
        std::vector<uint8_t> Bytes;
        int High = -1;
        Ok = true;
        for (const char C : Text) {
            if (std::isspace(uint8_t(C)))
                continue;
            if (!std::isxdigit(uint8_t(C))) {
                Ok = false;
                return {};
            }
            // Lower-case digits are accepted; toupper maps them onto the same values.
            const int D = std::isdigit(uint8_t(C)) ? C - '0' : (std::toupper(uint8_t(C)) - 'A' + 10);
            if (High < 0) {
                High = D;
            } else {
                Bytes.push_back(uint8_t(High << 4 | D));
                High = -1;
            }
        }
        Ok = High < 0;
        return Bytes;
    }

    String Word(const String &L, size_t &Pos) const
    {
        while (Pos < L.size() && L[Pos] == ' ')
            ++Pos;
        const size_t Start = Pos;
        while (Pos < L.size() && L[Pos] != ' ')
            ++Pos;
        return L.substr(Start, Pos - Start);
    }

    void ReadFrame()
    {
        const String &L = FLines[FLine];
        // Parsing starts right after "frame ", which Read has already matched.
        size_t Pos = 6;
        while (Pos < L.size() && L[Pos] == ' ')
            ++Pos;
        TProjectEntry Entry;
        Entry.Name = Quoted(L, Pos);
        // This is the same limit WriteProject enforces, so such a name is refused here with a line
        // number.
        if (Entry.Name.size() > size_t(MaxFrameNameLength))
            Fail("a frame name is at most " + IntToStr(MaxFrameNameLength) + " bytes");
        Entry.Frame = std::make_unique<TFrame>();
        try {
            Entry.Frame->Period = StrToInt(Word(L, Pos));
        } catch (const EConvertError &E) {
            Fail(String("period: ") + E.what());
        }
        const String Kind = Word(L, Pos);
        String ResName;
        // A resource name follows only the "resource" kind.
        if (Kind == "resource") {
            while (Pos < L.size() && L[Pos] == ' ')
                ++Pos;
            ResName = Quoted(L, Pos);
        }
        if (!Trim(L.substr(Pos)).empty())
            Fail("unexpected text at the end of the frame line");
        // ReadState runs before the cursor moves, so errors in the state report the frame line.
        ReadState(Kind, ResName, *Entry.Frame->Stream);
        FOut.Frames.push_back(std::move(Entry));
        FLine = FBlockEnd;
    }

    void ReadState(const String &Kind, const String &ResName, TMemoryStream &State)
    {
        // Block is read for every kind, so an "empty" frame followed by indented lines is refused.
        const String Text = Block();
        if (Kind == "empty") {
            if (!Text.empty())
                Fail("an empty frame has no state lines");
        } else if (Kind == "bytes") {
            bool Ok;
            const std::vector<uint8_t> Bytes = Hex(Text, Ok);
            if (!Ok)
                Fail("the state bytes are pairs of hexadecimal digits");
            State.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
        } else if (Kind == "resource" || Kind == "form") {
            try {
                TBytesStream In(Text.data(), int64_t(Text.size()));
                // "form" produces a bare component stream; "resource" adds the header holding
                // ResName. These are the two reverse paths StateText checks.
                if (Kind == "form")
                    ObjectTextToBinary(In, State);
                else
                    ObjectTextToResource(In, State, ResName);
            } catch (const Exception &E) {
                Fail(String("frame state: ") + E.what());
            }
        } else {
            Fail("the state is \"empty\", \"resource\", \"form\" or \"bytes\"");
        }
        // Rewinds the state so the frame reads it from the start.
        State.SetPosition(0);
    }

    TProject &FOut;
    std::vector<String> FLines;
    size_t FLine = 0;
    // The index just past the last line Block took, where ReadFrame moves the cursor.
    size_t FBlockEnd = 0;
};

} // namespace

void ProjectFromText(TStream &Input, TProject &Out)
{
    Out.Script.clear();
    Out.Frames.clear();
    // The input is read from its current position to its end; a negative Remaining is treated as
    // nothing left.
    String Text(size_t(std::max<int64_t>(Input.Remaining(), 0)), '\0');
    Input.ReadBuffer(Text.data(), int64_t(Text.size()));
    TProjectTextReader(Text, Out).Read();
}
