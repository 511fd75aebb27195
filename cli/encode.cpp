// plakora-cli encode: image files to an animated GIF through the banner generator's frame
// pipeline (first image whole, later images as transparent differences against it). Plain images
// (binary pixmaps, 24-bit bitmaps) are encoded here, without the toolkit; any other image and
// --max-bytes go to plakora-cli-render, which reads images through the picture system and fits
// budgets.
#include "AddFrameFiles.h"
#include "CliCommand.h"
#include "EncodeOptions.h"
#include "PlainImageFiles.h"
#include "ProcessMemory.h"
#include "RenderLaunch.h"

#include "gif/codec/DifferenceFrames.h"

#include "platform/core/Streams.h"

#include <algorithm>
#include <filesystem>

namespace {

// About what encoding the images of O keeps or reuses: every frame's indexes (a third of an
// image file's bytes), an image being read and a repeat mask on each thread, and a margin for the
// compressed frames and the file.
size_t FrameMemory(const TEncodeOptions &O)
{
    std::error_code Failed;
    const uintmax_t First = std::filesystem::file_size(O.Images.front(), Failed);
    if (Failed)
        return 0;
    return size_t(First / 3 * (O.Images.size() + 1) + First * uintmax_t(O.Threads + 1) + (16 << 20));
}

int Encode(const std::vector<std::string> &Args)
{
    TEncodeOptions O;
    if (!ParseEncodeArguments(Args, O))
        return CliUsageError("encode");
    // Images by other names go through the picture system, and so does the whole command; a plain
    // image's name that turns out to hold something else is handed on when it is reached.
    const bool PlainNames = std::all_of(O.Images.begin(), O.Images.end(), [](const std::string &Name) {
        return HasExtension(Name, "ppm") || HasExtension(Name, "bmp");
    });
    if (O.MaxBytes > 0 || !PlainNames)
        return RunCliRender("encode", Args);
    TGIFDocument Gif;
    Gif.ColorReduction = O.Reduction;
    Gif.DitherMode = O.Dither;
    Gif.SetReductionBits(O.Bits);
    TDifferenceFrames Frames(Gif);
    PrepareHeapForFrames(FrameMemory(O));
    try {
        TProgressLine Progress("encode", O.Images.size());
        AddFrameFiles<TPlainImageReader>(Frames, O.Images, O.Periods(), O.Threads, Progress);
    } catch (const ENotPlainImage &) {
        // Nothing is written yet: plakora-cli-render does the whole command.
        return RunCliRender("encode", Args);
    }
    Frames.Finish();
    TMemoryStream Plain, Optimized;
    EncodeDocument(Gif, O, Plain, Optimized).SaveToFile(O.Output);
    return 0;
}

} // namespace

PLAKORA_CLI_COMMAND("encode", EncodeUsage, EncodeSummary, Encode);
