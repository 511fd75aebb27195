// plakora-cli encode: image files to an animated GIF through the banner generator's frame
// pipeline (first image whole, later images as transparent differences against it). Binary
// pixmaps are encoded here, without the toolkit; any other image and --max-bytes go to
// plakora-cli-render, which reads images through the picture system and fits budgets.
#include "AddFrameFiles.h"
#include "CliCommand.h"
#include "EncodeOptions.h"
#include "PixmapFiles.h"
#include "RenderLaunch.h"

#include "gif/codec/DifferenceFrames.h"

#include "platform/core/Streams.h"

namespace {

int Encode(const std::vector<std::string> &Args)
{
    TEncodeOptions O;
    if (!ParseEncodeArguments(Args, O))
        return CliUsageError("encode");
    if (O.MaxBytes > 0)
        return RunCliRender("encode", Args);
    TGIFDocument Gif;
    Gif.ColorReduction = O.Reduction;
    Gif.DitherMode = O.Dither;
    Gif.SetReductionBits(O.Bits);
    TDifferenceFrames Frames(Gif);
    try {
        TProgressLine Progress("encode", O.Images.size());
        AddFrameFiles<TPixmapReader>(Frames, O.Images, O.Periods(), O.Threads, Progress);
    } catch (const ENotPixmap &) {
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
