/*
 * Converts components to and from the text form of component streams for the clipboard. Copying
 * writes each component alone as a binary stream and converts that to text, one object after
 * another. Pasting checks the size and splits the text into top-level object blocks by counting
 * object, item and end lines, refusing anything that is not a new object. It then converts each
 * block back into its own binary stream, and every problem becomes an EDesignError.
 */
#include "DesignClipboard.h"

#include "DreamDesigner.h"
#include "platform/core/Filer.h"
#include "platform/core/ObjectText.h"
#include "platform/core/TextBytes.h"

namespace {

String Trimmed(const String &Line)
{
    const size_t First = Line.find_first_not_of(" \t\r");
    if (First == String::npos)
        return String();
    const size_t Last = Line.find_last_not_of(" \t\r");
    return Line.substr(First, Last - First + 1);
}

// The prefix is compared case-insensitively and must then end the line or be followed by a space,
// '[' or '>': "object Button1: TButton" and "end>" match, while "objects" and "items = <" do not,
// so the '>' lets "end>" close the last collection item.
bool StartsWithWord(const String &Line, std::string_view Word)
{
    if (Line.size() < Word.size() || !SameText(std::string_view(Line).substr(0, Word.size()), Word))
        return false;
    return Line.size() == Word.size() || Line[Word.size()] == ' ' || Line[Word.size()] == '[' ||
           Line[Word.size()] == '>';
}

bool OpensObject(const String &Line)
{
    return StartsWithWord(Line, "object");
}

// An inherited or inline object would be read into a component the form already has.
bool RefersToExisting(const String &Line)
{
    return StartsWithWord(Line, "inherited") || StartsWithWord(Line, "inline");
}

// Splits Text into its top-level objects by their object ... end lines. Collection items
// (item ... end) nest the same way; strings and binary data never start a line with these words.
std::vector<String> SplitObjects(const String &Text)
{
    std::vector<String> Blocks;
    String Block;
    int Depth = 0, LineNo = 0;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == String::npos)
            End = Text.size();
        // Lines are trimmed and blank ones are skipped but still counted, so the number in an
        // error is the line of the clipboard text.
        const String Line = Trimmed(Text.substr(Start, End - Start));
        Start = End + 1;
        ++LineNo;
        if (Line.empty())
            continue;
        // Outside any object only an object line may start a line; an inherited or inline line is
        // refused at any depth.
        if ((Depth == 0 && !OpensObject(Line)) || RefersToExisting(Line))
            throw EDesignError("The clipboard does not hold new components (line " + IntToStr(LineNo) + ")");
        if (OpensObject(Line) || StartsWithWord(Line, "item"))
            ++Depth;
        else if (StartsWithWord(Line, "end"))
            --Depth;
        Block += Line;
        Block += '\n';
        if (Depth == 0) {
            Blocks.push_back(std::move(Block));
            Block.clear();
        }
    }
    // Empty or all-blank text gives no blocks at all, and the caller turns that into its own
    // error.
    if (Depth != 0)
        throw EDesignError("The clipboard does not hold components: an object has no end");
    return Blocks;
}

} // namespace

String ComponentsToText(const std::vector<TComponent *> &List, TComponent *Root)
{
    String Text;
    for (TComponent *C : List) {
        TMemoryStream Binary;
        {
            TWriter Writer(Binary);
            Writer.WriteComponentAlone(C, Root);
            Writer.Flush();
        }
        Binary.SetPosition(0);
        TMemoryStream Out;
        ObjectBinaryToText(Binary, Out);
        Text.append(reinterpret_cast<const char *>(Out.Memory()), size_t(Out.Size()));
    }
    return Text;
}

std::vector<String> TextToComponentStreams(const String &Text)
{
    // The size is checked before any splitting, so an oversized text is never parsed.
    if (Text.size() > MaxComponentText)
        throw EDesignError("The clipboard text is too large to hold components");
    const std::vector<String> Blocks = SplitObjects(String(SkipUtf8Bom(Text)));
    if (Blocks.empty())
        throw EDesignError("The clipboard does not hold components");
    std::vector<String> Streams;
    for (const String &B : Blocks) {
        TBytesStream In(B.data(), int64_t(B.size()));
        TMemoryStream Out;
        try {
            ObjectTextToBinary(In, Out);
        } catch (const Exception &E) {
            throw EDesignError("The clipboard does not hold components: " + E.Message());
        }
        Streams.emplace_back(reinterpret_cast<const char *>(Out.Memory()), size_t(Out.Size()));
    }
    return Streams;
}
