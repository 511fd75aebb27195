/*
 * Loads the ad rule sets from INI-like text. ParseAdPresets splits the text into trimmed lines and
 * hands them one by one to TPresetParser, which starts a set at each [name] line and fills that
 * set's fields from the KEY=VALUE lines after it. LoadAdPresets reads the shipped file first and
 * the user's file second into the same map. A user set therefore replaces a shipped set of the
 * same name, because each [name] line starts its set afresh. Every error is thrown as
 * EAdPresetError, carrying the file name and, for a bad line, its number.
 */
#include "AdPresets.h"

#include "platform/core/ProgramDirectory.h"
#include "platform/core/Streams.h"
#include "platform/core/UserFolders.h"

#include <filesystem>
#include <functional>

namespace {

// A presets file is a few kilobytes; a larger one is refused before it is read.
constexpr int64_t MaxPresetsFileSize = 256 * 1024;
// Upper bound that Number accepts for every key: 2 to the 40th.
constexpr int64_t MaxLimit = int64_t(1) << 40;

// Parser state is the set being filled (FCurrent) and the number of the current line (FLine),
// which Fail puts into every message.
class TPresetParser {
public:
    TPresetParser(const String &FileName, TAdPresets &Presets) : FFileName(FileName), FPresets(Presets) {}

    // The line arrives already trimmed. Blank lines and lines starting with # or ; are skipped. A
    // key before any [name] fails because FCurrent is still null. Key and value are split at the
    // first =, so a value may itself contain =.
    void Line(int Number, const String &Text)
    {
        FLine = Number;
        if (Text.empty() || Text[0] == '#' || Text[0] == ';')
            return;
        if (Text.front() == '[') {
            Section(Text);
            return;
        }
        const size_t Eq = Text.find('=');
        if (Eq == String::npos)
            Fail("a line that is neither [name] nor KEY=VALUE");
        if (!FCurrent)
            Fail("\"" + Trim(Text.substr(0, Eq)) + "\" before the first [name]");
        Key(Trim(Text.substr(0, Eq)), Trim(Text.substr(Eq + 1)));
    }

private:
    [[noreturn]] void Fail(const String &What) const
    {
        throw EAdPresetError(FFileName + ":" + IntToStr(FLine) + ": " + What);
    }

    void Section(const String &Text)
    {
        // Name stays empty unless the text ends with ], so "[a" and "[]" both fail; "[ web ]"
        // gives "web".
        const String Name = Text.size() >= 2 && Text.back() == ']' ? Trim(Text.substr(1, Text.size() - 2)) : String();
        if (Name.empty() || Name.find_first_of(" \t\"") != String::npos)
            Fail("a bad set name: " + Text);
        // Assigning a fresh TAdPreset discards every field of an earlier set with this name, from
        // this file or from one loaded before. The pointer stays valid because std::map does not
        // move its elements when others are inserted.
        FCurrent = &(FPresets[Name] = TAdPreset{});
        FCurrent->Name = Name;
    }

    // A conversion failure becomes a message naming the key. Values outside Min..MaxLimit fail;
    // MaxBytes=0, for example, is below its Min of 1.
    int64_t Number(const String &Key, const String &Value, int64_t Min) const
    {
        int64_t N = 0;
        try {
            N = StrToInt64(Value);
        } catch (const EConvertError &) {
            Fail(Key + " needs a whole number, not \"" + Value + "\"");
        }
        if (N < Min || N > MaxLimit)
            Fail(Key + " is out of range: " + Value);
        return N;
    }

    std::vector<std::pair<int, int>> SizeList(const String &Value) const
    {
        std::vector<std::pair<int, int>> Sizes;
        size_t Start = 0;
        // Splits at commas. The <= lets the text after the last comma be read, so "300x250,
        // 728x90" yields two pairs. An empty value or a trailing comma gives an empty item, which
        // fails for lacking an x.
        while (Start <= Value.size()) {
            size_t Comma = Value.find(',', Start);
            if (Comma == String::npos)
                Comma = Value.size();
            const String Item = Trim(Value.substr(Start, Comma - Start));
            const size_t X = Item.find_first_of("xX");
            if (X == String::npos)
                Fail("Sizes needs WIDTHxHEIGHT items, not \"" + Item + "\"");
            // Both sides go through Number with Min 1, so "0x250" fails.
            Sizes.emplace_back(int(Number("Sizes", Item.substr(0, X), 1)), int(Number("Sizes", Item.substr(X + 1), 1)));
            Start = Comma + 1;
        }
        return Sizes;
    }

    void Key(const String &Key, const String &Value)
    {
        TAdPreset &P = *FCurrent;
        if (SameText(Key, "Title"))
            P.Title = Value;
        else if (SameText(Key, "MaxBytes"))
            P.MaxBytes = Number(Key, Value, 1);
        else if (SameText(Key, "Sizes"))
            P.Sizes = SizeList(Value);
        else if (SameText(Key, "MaxDuration"))
            P.MaxDuration = Number(Key, Value, 0);
        else if (SameText(Key, "MaxPlays"))
            P.MaxPlays = int(std::min<int64_t>(Number(Key, Value, 1), 65536));
        else if (SameText(Key, "MaxFrameRate"))
            P.MaxFrameRate = int(std::min<int64_t>(Number(Key, Value, 1), 1000));
        else if (SameText(Key, "MaxFlashes"))
            P.MaxFlashes = int(std::min<int64_t>(Number(Key, Value, 0), 1000));
        else if (SameText(Key, "MaxMotion"))
            P.MaxMotion = Number(Key, Value, 0);
        else
            Fail("unknown key \"" + Key + "\" (known: Title, MaxBytes, Sizes, MaxDuration, MaxPlays, MaxFrameRate, "
                                          "MaxFlashes, MaxMotion)");
    }

    // A reference to the caller's string, so the parser must not outlive it.
    const String &FFileName;
    TAdPresets &FPresets;
    TAdPreset *FCurrent = nullptr;
    int FLine = 0;
};

String ReadPresetsFile(const String &FileName)
{
    TFileStream File(FileName, fmOpenRead);
    const int64_t Size = File.Size();
    // The size is checked before the buffer is allocated, so an oversized file is refused without
    // being read.
    if (Size > MaxPresetsFileSize)
        throw EAdPresetError(FileName + ": larger than " + IntToStr(MaxPresetsFileSize) + " bytes");
    String Text(size_t(Size), '\0');
    File.ReadBuffer(Text.data(), Size);
    return Text;
}

void LoadFile(const String &FileName, TAdPresets &Presets)
{
    String Text;
    try {
        Text = ReadPresetsFile(FileName);
    } catch (const EStreamError &E) {
        throw EAdPresetError(FileName + ": " + E.Message());
    }
    ParseAdPresets(Text, FileName, Presets);
}

// Beside the program in the build tree; in share/plakora of an installation, whose programs lie
// in bin/ (plakora-cli) or libexec/plakora/ (the designer).
String ShippedPresetsFile()
{
    const String Dir = ProgramDirectory();
    // Tried in this order, and the first regular file wins: beside the program, then one and then
    // two levels up.
    for (const char *Place : {"adpresets.ini", "../share/plakora/adpresets.ini", "../../share/plakora/adpresets.ini"}) {
        std::error_code Error;
        if (std::filesystem::is_regular_file(Dir + Place, Error))
            return Dir + Place;
    }
    throw EAdPresetError("the ad presets file adpresets.ini is missing beside the program (" + Dir + ")");
}

} // namespace

void ParseAdPresets(std::string_view Text, const String &FileName, TAdPresets &Presets)
{
    TPresetParser Parser(FileName, Presets);
    size_t Start = 0;
    // Lines are numbered from 1. A final newline ends the loop without an extra empty line.
    for (int Number = 1; Start < Text.size(); ++Number) {
        size_t End = Text.find('\n', Start);
        if (End == std::string_view::npos)
            End = Text.size();
        Parser.Line(Number, Trim(Text.substr(Start, End - Start)));
        Start = End + 1;
    }
}

String UserAdPresetsFile()
{
    const String Folder = UserConfigFolder();
    // Empty when there is no configuration folder, which LoadAdPresets treats as having no user
    // file.
    return Folder.empty() ? String() : Folder + "/adpresets.ini";
}

TAdPresets LoadAdPresets()
{
    TAdPresets Presets;
    LoadFile(ShippedPresetsFile(), Presets);
    const String User = UserAdPresetsFile();
    std::error_code Error;
    // The error_code overload of exists returns false on failure instead of throwing, so an
    // unreadable path just means there is no user file.
    if (!User.empty() && std::filesystem::exists(User, Error))
        LoadFile(User, Presets);
    return Presets;
}

String AdPresetNames(const TAdPresets &Presets)
{
    String Names;
    // std::map iterates in ascending key order, so the names come out sorted.
    for (const auto &[Name, P] : Presets)
        Names += (Names.empty() ? "" : ", ") + Name;
    return Names;
}
