/*
 * Re-encodes captured frames into GIF bytes and searches for settings that make the file fit a
 * byte budget. CaptureBudgetFrame keeps a 24-bit copy of each frame. EncodeFrames can merge
 * near-identical frames and map all frames onto one shared palette before running them through
 * TFramePipeline, and it keeps an optimized rewrite when that is no larger. BudgetSteps builds a
 * cumulative list of ever smaller settings. FitToBudget encodes each step from the original frames
 * in turn and writes the first result within the budget into Bytes; BudgetMessage puts the outcome
 * into words.
 */
#include "ByteBudget.h"

#include "FrameCost.h"
#include "GifAnimation.h"

#include "gif/FramePipeline.h"
#include "gif/GIFImage.h"
#include "gif/codec/ColorReduction.h"
#include "gif/codec/GIFFrameDifferences.h"
#include "gif/codec/Quantize.h"
#include "platform/graphics/Bitmap.h"

#include <cstring>
#include <sstream>

namespace {

TRGBImageView ViewOf(const TBitmap &B)
{
    // Wraps the bitmap's rows in place, with its row stride, without copying pixels.
    return {B.Width(), B.Height(), B.ScanLine(0), std::ptrdiff_t(B.RowBytes())};
}

// Every frame in the colours of one palette made for all of them.
std::vector<TBudgetFrame> WithSharedPalette(const std::vector<TBudgetFrame> &Frames, int Colors)
{
    std::vector<TRGBImageView> Views;
    for (const TBudgetFrame &F : Frames)
        Views.push_back(ViewOf(*F.Image));
    // One palette is built from all frames together, so every frame maps onto the same colours.
    const TPalette Palette = CreateOptimizedPalette(Views, Colors, 8, false);
    std::vector<TBudgetFrame> Result;
    for (const TBudgetFrame &F : Frames) {
        TIndexedImage Indexed;
        // Maps each pixel to the nearest palette colour, with no dithering; a failed reduction
        // throws.
        if (!ReduceColorBuffer(ViewOf(*F.Image), rmPalette, dmNearest, 8, &Palette, Indexed))
            throw GIFException(sInvalidReduction);
        auto Image = std::make_shared<TBitmap>(F.Image->Width(), F.Image->Height(), pf24bit);
        for (int Y = 0; Y < Image->Height(); ++Y) {
            uint8_t *Row = Image->ScanLine(Y);
            const uint8_t *Index = Indexed.Pixels.data() + size_t(Y) * size_t(Indexed.Width);
            for (int X = 0; X < Image->Width(); ++X, Row += 3) {
                const TPaletteEntry &E = Indexed.Palette[Index[X]];
                // Bitmap rows store blue, green, red, so each palette entry is written in that
                // order.
                Row[0] = E.peBlue;
                Row[1] = E.peGreen;
                Row[2] = E.peRed;
            }
        }
        Image->Modify();
        Result.push_back({Image, F.Period});
    }
    return Result;
}

int64_t DifferentPixels(const TBitmap &A, const TBitmap &B)
{
    // Frames of different sizes return INT64_MAX instead of a count.
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return INT64_MAX;
    int64_t Count = 0;
    for (int Y = 0; Y < A.Height(); ++Y) {
        const uint8_t *P = A.ScanLine(Y), *Q = B.ScanLine(Y);
        for (int X = 0; X < A.Width(); ++X, P += 3, Q += 3)
            Count += (P[0] != Q[0]) | (P[1] != Q[1]) | (P[2] != Q[2]);
    }
    return Count;
}

// Leaves out each frame that differs from the frame kept before it in fewer than PerMille
// thousandths of its pixels, adding its delay to that frame.
std::vector<TBudgetFrame> MergeSimilar(const std::vector<TBudgetFrame> &Frames, int PerMille)
{
    std::vector<TBudgetFrame> Kept;
    for (const TBudgetFrame &F : Frames) {
        if (!Kept.empty()) {
            const int64_t Pixels = int64_t(F.Image->Width()) * F.Image->Height();
            // Each frame is compared with the last kept frame, not with the previous original, so
            // a slow drift is merged until it adds up to the threshold. Example: 300x250 = 75000
            // pixels at PerMille 10 merges a frame that differs in fewer than 750 pixels.
            if (DifferentPixels(*Kept.back().Image, *F.Image) * 1000 < Pixels * PerMille) {
                // Capped at 655350 ms, the largest GIF delay: 65535 hundredths of a second.
                Kept.back().Period = int(std::min<int64_t>(int64_t(Kept.back().Period) + F.Period, 655350));
                continue;
            }
        }
        Kept.push_back(F);
    }
    return Kept;
}

void Save(TGIFDocument &Gif, int Plays, TMemoryStream &Out)
{
    // Plays 0 leaves the document's own loop setting untouched. Out is cleared so it holds only
    // this save.
    if (Plays != 0)
        SetGifPlays(Gif, Plays);
    Out.Clear();
    Gif.SaveToStream(Out);
}

} // namespace

TBudgetFrame CaptureBudgetFrame(const TBitmap &Image, int Period)
{
    // The copy keeps later changes to the caller's bitmap out of the budget frames. It is
    // converted to 24 bits, the format DifferentPixels and WithSharedPalette read.
    auto Copy = std::make_shared<TBitmap>();
    Copy->Assign(&Image);
    Copy->SetPixelFormat(pf24bit);
    return {Copy, Period};
}

void EncodeFrames(const std::vector<TBudgetFrame> &Frames, const TGifSettings &S, TMemoryStream &Out)
{
    // Merging runs first, so the shared palette is built only from the frames that remain.
    std::vector<TBudgetFrame> Shaped = S.MergeBelow > 0 ? MergeSimilar(Frames, S.MergeBelow) : Frames;
    if (S.Colors > 0)
        Shaped = WithSharedPalette(Shaped, S.Colors);
    TGIFDocument Gif;
    // A shared palette is applied already: its colours become the table as they are.
    Gif.ColorReduction = S.Colors > 0 ? rmNone : S.Reduction;
    Gif.DitherMode = S.Dither;
    Gif.SetReductionBits(S.Bits);
    TFramePipeline Pipeline(Gif);
    for (const TBudgetFrame &F : Shaped) {
        TBitmap Image; // the pipeline turns later frames into differences in place
        Image.Assign(F.Image.get());
        Pipeline.AddFrame(Image, F.Period);
    }
    Pipeline.Finish();
    if (S.Rle)
        Gif.Compression = gcRLE;
    Save(Gif, S.Plays, Out);
    if (!S.Optimize)
        return;
    // The same smaller format as encode --optimize.
    if (!RewriteAsSmallestDifferences(Gif))
        Gif.Optimize({ooCrop, ooMerge, ooCleanup}, Gif.ColorReduction, S.Dither, S.Bits);
    TMemoryStream Optimized;
    Save(Gif, S.Plays, Optimized);
    // The optimized file replaces the plain one when it is no larger; a tie goes to the optimized
    // file.
    if (Optimized.Size() <= Out.Size()) {
        Out.Clear();
        Out.WriteBuffer(Optimized.Memory(), Optimized.Size());
    }
}

std::vector<TBudgetStep> BudgetSteps(const TGifSettings &Base)
{
    std::vector<TBudgetStep> Steps;
    TGifSettings S = Base;
    String Changes;
    auto Add = [&](const String &Change) {
        Changes += (Changes.empty() ? "" : ", ") + Change;
        Steps.push_back({Changes, S});
    };
    // Each step keeps the settings of the steps before it, and Changes accumulates their
    // descriptions.
    if (!S.Optimize) {
        S.Optimize = true;
        Add("the smaller frame format");
    }
    if (S.Dither != dmNearest) {
        S.Dither = dmNearest;
        Add("dithering off");
    }
    const String BeforeColours = Changes;
    // The colour steps replace one another. Changes is reset so its text names only the current
    // count, while S keeps the count. After this loop S holds 16 colours, which the merge steps
    // inherit.
    for (const int Colors : {128, 64, 32, 16}) {
        S.Colors = Colors;
        Changes = BeforeColours;
        Add(std::to_string(Colors) + " colours");
    }
    const String BeforeMerge = Changes;
    // Example with a plain, dithered Base: eight steps. The last reads "the smaller frame format,
    // dithering off, 16 colours, frames differing in under 5 % of their pixels merged".
    for (const auto &[PerMille, Words] : {std::pair{10, "1 %"}, std::pair{50, "5 %"}}) {
        S.MergeBelow = PerMille;
        Changes = BeforeMerge;
        Add(String("frames differing in under ") + Words + " of their pixels merged");
    }
    return Steps;
}

TBudgetOutcome FitToBudget(const std::vector<TBudgetFrame> &Frames, const TGifSettings &Base, int64_t MaxBytes,
                           TMemoryStream &Bytes)
{
    TBudgetOutcome Outcome;
    // All three sizes start as the file as made; SmallestBytes then falls with each smaller try.
    Outcome.MadeBytes = Outcome.SmallestBytes = Outcome.WrittenBytes = Bytes.Size();
    if (Bytes.Size() <= MaxBytes) {
        Outcome.Fits = true;
        return Outcome;
    }
    for (const TBudgetStep &Step : BudgetSteps(Base)) {
        TMemoryStream Try;
        // Each step encodes from the captured frames, not from the previous try.
        EncodeFrames(Frames, Step.Settings, Try);
        Outcome.SmallestBytes = std::min(Outcome.SmallestBytes, Try.Size());
        if (Try.Size() <= MaxBytes) {
            Bytes.Clear();
            Bytes.WriteBuffer(Try.Memory(), Try.Size());
            Outcome.Fits = true;
            Outcome.Changes = Step.Changes;
            Outcome.WrittenBytes = Try.Size();
            return Outcome;
        }
    }
    // Nothing fits: which frames of the file as made weigh most.
    TGIFDocument Made;
    // Bytes is rewound and the made file reloaded from it so that its frames can be weighed.
    Bytes.SetPosition(0);
    Made.LoadFromStream(Bytes);
    std::vector<TFrameCost> Costs = FrameCosts(Made, TAdAnimation{});
    // Frame indices are 0-based here; BudgetMessage shows them from 1.
    for (const int I : BiggestFrames(Costs, 3))
        Outcome.BiggestFrames.emplace_back(I, Costs[size_t(I)].Bytes);
    return Outcome;
}

String BudgetMessage(const TBudgetOutcome &O, int64_t MaxBytes)
{
    std::ostringstream S;
    // Nothing is reported when the file fitted as made.
    if (O.Fits && O.Changes.empty())
        return {};
    S << O.MadeBytes << " bytes is over the budget of " << MaxBytes << " bytes; ";
    if (O.Fits) {
        S << "wrote " << O.WrittenBytes << " bytes with " << O.Changes;
        return S.str();
    }
    S << "nothing fits (the smallest try was " << O.SmallestBytes << " bytes), nothing was written. Biggest frames:";
    for (size_t I = 0; I < O.BiggestFrames.size(); ++I)
        S << (I ? "," : "") << " frame " << O.BiggestFrames[I].first + 1 << " (" << O.BiggestFrames[I].second
          << " bytes)";
    return S.str();
}
