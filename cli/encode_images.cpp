// plakora-cli encode in plakora-cli-render: images of any format the picture system reads, and
// --max-bytes. plakora-cli hands the command over when it meets either.
#include "AddFrameFiles.h"
#include "CliCommand.h"
#include "EncodeBudget.h"
#include "EncodeOptions.h"
#include "FrameFiles.h"

#include "gif/FramePipeline.h"

namespace {

int Encode(const std::vector<std::string> &Args)
{
    TEncodeOptions O;
    if (!ParseEncodeArguments(Args, O))
        return CliUsageError("encode");
    TGIFDocument Gif;
    Gif.ColorReduction = O.Reduction;
    Gif.DitherMode = O.Dither;
    Gif.SetReductionBits(O.Bits);
    TFramePipeline Pipeline(Gif);
    std::vector<TBudgetFrame> Frames; // kept for a budget
    TProgressLine Progress("encode", O.Images.size());
    const std::vector<int> Periods = O.Periods();
    if (O.MaxBytes > 0) {
        // A budget may encode the frames again with other settings, so each is kept as read.
        TFrameReader Reader;
        for (size_t I = 0; I < O.Images.size(); ++I) {
            Progress.Show(I + 1);
            TBitmap &Image = Reader.Load(O.Images[I]);
            Frames.push_back(CaptureBudgetFrame(Image, Periods[I]));
            Pipeline.AddFrame(Image, Periods[I]);
        }
    } else {
        AddFrameFiles<TFrameReader>(Pipeline, O.Images, Periods, O.Threads, Progress);
    }
    Pipeline.Finish();
    TMemoryStream Plain, Optimized;
    TMemoryStream &Made = EncodeDocument(Gif, O, Plain, Optimized);
    if (O.MaxBytes > 0)
        return WriteWithinBudget(Frames, {O.Reduction, O.Dither, O.Bits, O.Rle, O.Optimize}, O.MaxBytes, Made, O.Output);
    Made.SaveToFile(O.Output);
    return 0;
}

} // namespace

PLAKORA_CLI_COMMAND("encode", EncodeUsage, EncodeSummary, Encode);
