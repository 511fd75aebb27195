/*
 * Parses the arguments of plakora-cli encode into TEncodeOptions and encodes a document with them.
 * ParseEncodeArguments walks the arguments and passes each option that takes a value, with the
 * next argument, to ParseOption; other arguments become images, and the combination is checked at
 * the end. Periods gives one delay per image. EncodeDocument saves the plain file and, with
 * --optimize, also an optimised one, and answers the smaller.
 */
#include "EncodeOptions.h"

#include "adcheck/ByteBudget.h"

#include "gif/codec/GIFDocument.h"
#include "gif/codec/GIFFrameDifferences.h"

#include "platform/core/Streams.h"

#include <iostream>
#include <optional>

namespace {

// Each name's position is cast to the enum, so both lists must stay in the enums' order:
// "rmQuantize" becomes 7.
const char *const ReductionNames[] = {"rmNone",      "rmWindows20", "rmWindows256", "rmWindowsGray",     "rmMonochrome",
                                      "rmGrayScale", "rmNetscape",  "rmQuantize",   "rmQuantizeWindows", "rmPalette"};
const char *const DitherNames[] = {"dmNearest", "dmFloydSteinberg", "dmStucki", "dmSierra",
                                   "dmJaJuNI",  "dmSteveArche",     "dmBurkes"};

// Largest delay in milliseconds that the 16-bit delay field (hundredths) holds.
constexpr long MaxDelay = 655359;

template <size_t N>
std::optional<int> NameIndex(const char *const (&Names)[N], const std::string &Name)
{
    for (size_t I = 0; I < N; ++I)
        if (Name == Names[I])
            return int(I);
    return std::nullopt;
}

std::optional<long> ParseNumber(const std::string &Text, long Min, long Max)
{
    // At most 9 digits keep stol within a 32-bit long, since 999999999 is below 2^31; signs,
    // spaces and empty text are refused.
    if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long Value = std::stol(Text);
    if (Value < Min || Value > Max)
        return std::nullopt;
    return Value;
}

std::optional<std::vector<int>> ParseDelays(const std::string &Text)
{
    std::vector<int> Result;
    size_t Start = 0;
    while (true) {
        size_t Comma = Text.find(',', Start);
        // Without a comma the last piece runs to the end. An empty piece, as in "100,,200" or
        // after a trailing comma, fails the whole list; "100,250" gives {100, 250}.
        std::optional<long> Value = ParseNumber(Text.substr(Start, Comma - Start), 0, MaxDelay);
        if (!Value)
            return std::nullopt;
        Result.push_back(int(*Value));
        if (Comma == std::string::npos)
            return Result;
        Start = Comma + 1;
    }
}

// Reads one option with its value; answers false on a bad option or value (message on stderr).
bool ParseOption(const std::string &Name, const std::string &Value, TEncodeOptions &O)
{
    std::optional<long> Number;
    std::optional<int> Index;
    std::optional<std::vector<int>> List;
    // Each parsed value is kept in its optional. A value that does not parse or is out of range,
    // as with --bits 9, falls through to the error; --max-bytes must parse to more than zero.
    if (Name == "-o")
        O.Output = Value;
    else if (Name == "--delay" && (Number = ParseNumber(Value, 0, MaxDelay)))
        O.Delay = int(*Number);
    else if (Name == "--delays" && (List = ParseDelays(Value)))
        O.Delays = *List;
    else if (Name == "--reduction" && (Index = NameIndex(ReductionNames, Value)))
        O.Reduction = TColorReduction(*Index);
    else if (Name == "--dither" && (Index = NameIndex(DitherNames, Value)))
        O.Dither = TDitherMode(*Index);
    else if (Name == "--bits" && (Number = ParseNumber(Value, 3, 8)))
        O.Bits = int(*Number);
    else if (Name == "--max-bytes" && ParseByteBudget(Value) > 0)
        O.MaxBytes = ParseByteBudget(Value);
    else if (Name == "--threads" && (Number = ParseNumber(Value, 1, 64)))
        O.Threads = int(*Number);
    else {
        std::cerr << "plakora-cli encode: invalid value for " << Name << ": \"" << Value << "\"\n";
        return false;
    }
    return true;
}

} // namespace

bool ParseEncodeArguments(const std::vector<std::string> &Args, TEncodeOptions &O)
{
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string &A = Args[I];
        if (A == "--rle")
            O.Rle = true;
        else if (A == "--optimize")
            O.Optimize = true;
        else if (A == "-o" || A == "--delay" || A == "--delays" || A == "--reduction" || A == "--dither" || A == "--bits" ||
                   A == "--max-bytes" || A == "--threads") {
            // A missing value, as with "-o" as the last argument, fails without a message.
            if (I + 1 >= Args.size() || !ParseOption(A, Args[I + 1], O))
                return false;
            ++I;
        } else if (A.size() > 1 && A[0] == '-') {
            std::cerr << "plakora-cli encode: unknown option " << A << '\n';
            return false;
        } else
            O.Images.push_back(A);
    }
    // No message is printed here for a missing image or -o.
    if (O.Images.empty() || O.Output.empty())
        return false;
    if (O.Reduction == rmPalette) {
        std::cerr << "plakora-cli encode: rmPalette needs a palette, which the command line cannot give\n";
        return false;
    }
    // An empty --delays list means every image uses --delay.
    if (!O.Delays.empty() && O.Delays.size() != O.Images.size()) {
        std::cerr << "plakora-cli encode: --delays lists " << O.Delays.size() << " delays for " << O.Images.size()
                  << " images\n";
        return false;
    }
    return true;
}

// After parsing, Delays is empty or has one entry per image, so the result is either Delays or
// Delay repeated: 3 images with --delay 100 give {100, 100, 100}.
std::vector<int> TEncodeOptions::Periods() const
{
    std::vector<int> Result = Delays;
    Result.resize(Images.size(), Delay);
    return Result;
}

// The answer refers to Plain or Optimized, so it is valid only while the caller's streams live;
// optimising also changes Gif itself.
TMemoryStream &EncodeDocument(TGIFDocument &Gif, const TEncodeOptions &O, TMemoryStream &Plain,
                              TMemoryStream &Optimized)
{
    Gif.EncodeThreads = O.Threads;
    if (O.Rle)
        Gif.Compression = gcRLE;
    // Encoded in memory first; the output is replaced only by the complete file.
    Gif.SaveToStream(Plain);
    // Without --optimize, only the plain file is made. Otherwise the whole-document Optimize runs
    // only when RewriteAsSmallestDifferences answers false.
    if (!O.Optimize)
        return Plain;
    // Optimising can lose where the frames repeat little (each frame's own pixels compress no
    // better): the smaller file is written.
    if (!RewriteAsSmallestDifferences(Gif))
        Gif.Optimize({ooCrop, ooMerge, ooCleanup}, O.Reduction, O.Dither, O.Bits);
    Gif.SaveToStream(Optimized);
    // When both sizes are equal, the optimised file is taken.
    return Optimized.Size() <= Plain.Size() ? Optimized : Plain;
}
