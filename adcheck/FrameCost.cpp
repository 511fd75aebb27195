/*
 * Measures each GIF frame for the cost table. FrameCosts re-encodes every subimage alone into a
 * memory stream to count its bytes. It pairs that count with the number of composed pixels that
 * differ from the previous composed frame, and with the number of palette indices the frame's data
 * uses. FrameCostText formats these records as a fixed-width table, and BiggestFrames ranks their
 * indices by bytes. The subimage index is used as the composed frame index, so Composed must list
 * frames in subimage order.
 */
#include "FrameCost.h"

#include "gif/codec/GIFDocument.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace {

int FrameColors(const TGIFSubImage &S)
{
    // One flag for each possible value of an 8-bit pixel, so any byte of Data can index it
    // directly.
    std::array<bool, 256> Used{};
    const TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
    const int Transparent = GCE && GCE->Transparent() ? GCE->TransparentColorIndex() : -1;
    const uint8_t *P = S.Data();
    for (int64_t I = 0; I < S.DataSize(); ++I)
        Used[P[I]] = true;
    // The transparent index shows what lies beneath, so it is not counted as a colour: indices {0,
    // 3, 7} with 7 transparent give 2.
    if (Transparent >= 0)
        Used[size_t(Transparent)] = false;
    return int(std::count(Used.begin(), Used.end(), true));
}

int64_t ChangedPixels(const TAdAnimation &A, size_t Index)
{
    const size_t Pixels = size_t(A.Width) * size_t(A.Height);
    // The first frame, and any index past the composed frames, counts as changing every pixel: 300
    // x 250 gives 75,000.
    if (Index == 0 || Index >= A.Frames.size())
        return int64_t(Pixels);
    const uint8_t *P = A.Frames[Index - 1].Rgb.data(), *Q = A.Frames[Index].Rgb.data();
    int64_t Changed = 0;
    for (size_t I = 0; I < Pixels; ++I, P += 3, Q += 3)
        Changed += (P[0] != Q[0]) | (P[1] != Q[1]) | (P[2] != Q[2]);
    return Changed;
}

} // namespace

std::vector<TFrameCost> FrameCosts(TGIFDocument &Gif, const TAdAnimation &Composed)
{
    std::vector<TFrameCost> Costs;
    const int Bits = Gif.BitsPerPixel();
    for (int I = 0; I < Gif.Images().Count(); ++I) {
        TGIFSubImage &S = *Gif.Images().GetImage(I);
        TMemoryStream Stream;
        S.SaveToStream(Stream, Bits);
        Costs.push_back({Stream.Size(), ChangedPixels(Composed, size_t(I)), FrameColors(S)});
    }
    return Costs;
}

String FrameCostText(const std::vector<TFrameCost> &Costs, int64_t FileBytes)
{
    std::ostringstream S;
    S << "frame      bytes  share  changed pixels  colours\n";
    for (size_t I = 0; I < Costs.size(); ++I) {
        char Line[96];
        // With an unknown or zero file size the share reads 0 instead of dividing by zero.
        const double Share = FileBytes > 0 ? 100.0 * double(Costs[I].Bytes) / double(FileBytes) : 0.0;
        std::snprintf(Line, sizeof Line, "%5zu %10lld %5.1f%% %15lld %8d\n", I + 1, (long long)Costs[I].Bytes, Share,
                      (long long)Costs[I].ChangedPixels, Costs[I].Colors);
        S << Line;
    }
    return S.str();
}

std::vector<int> BiggestFrames(const std::vector<TFrameCost> &Costs, size_t Count)
{
    std::vector<int> Order(Costs.size());
    std::iota(Order.begin(), Order.end(), 0);
    // stable_sort keeps frames of equal size in frame order, so on a tie the earlier frame is
    // listed first.
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Costs[size_t(A)].Bytes > Costs[size_t(B)].Bytes; });
    Order.resize(std::min(Count, Order.size()));
    return Order;
}
