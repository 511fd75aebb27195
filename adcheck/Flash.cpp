/*
 * Counts flashes in a banner. For each frame it derives a luminance and a saturated-red measure
 * per pixel, then marks the pixels that rise or fall enough against the frame before. A direction
 * counts only when its marked pixels fill enough of some field-sized rectangle. Transitions plays
 * the frames through several passes to list changes of direction in time. MostInOneSecond then
 * finds the one-second window with the most transitions, two making one flash, separately for
 * general and red flashes.
 */
#include "Flash.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<float, 256> &LinearTable()
{
    // Built once on first use; maps each sRGB byte to linear light with the sRGB transfer curve.
    static const std::array<float, 256> Table = [] {
        std::array<float, 256> T{};
        for (int I = 0; I < 256; ++I) {
            const double C = I / 255.0;
            T[size_t(I)] = float(C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
        }
        return T;
    }();
    return Table;
}

// The two quantities a frame's pixels are compared by.
struct TFrameLight {
    std::vector<float> Luminance;
    std::vector<float> Red; // (R - G - B) x 320 of a saturated red, else 0
};

TFrameLight FrameLight(const TAdFrame &F, size_t Pixels)
{
    const auto &Lin = LinearTable();
    TFrameLight Light;
    Light.Luminance.resize(Pixels);
    Light.Red.resize(Pixels);
    const uint8_t *P = F.Rgb.data();
    // F.Rgb must hold at least 3 x Pixels bytes.
    for (size_t I = 0; I < Pixels; ++I, P += 3) {
        const float R = Lin[P[0]], G = Lin[P[1]], B = Lin[P[2]];
        Light.Luminance[I] = 0.2126f * R + 0.7152f * G + 0.0722f * B;
        const float Sum = R + G + B;
        // Red counts only where red is at least 80 % of the linear sum. Pure red (1, 0, 0) gives
        // 320; a pixel whose G + B reach R gives 0.
        Light.Red[I] = Sum > 0 && R / Sum >= 0.8f ? std::max(0.0f, (R - G - B) * 320.0f) : 0.0f;
    }
    return Light;
}

// The most pixels of Mask inside any field-sized rectangle (clipped to the banner).
int64_t DensestField(const std::vector<uint8_t> &Mask, int W, int H)
{
    // The field shrinks to the banner when the banner is smaller, so at least one placement
    // exists.
    const int FW = std::min(W, FlashFieldWidth), FH = std::min(H, FlashFieldHeight);
    // Summed-area table with a zero row and column in front.
    std::vector<int64_t> Sum(size_t(W + 1) * size_t(H + 1), 0);
    auto At = [&](int X, int Y) -> int64_t & { return Sum[size_t(Y) * size_t(W + 1) + size_t(X)]; };
    for (int Y = 0; Y < H; ++Y) {
        int64_t Row = 0;
        for (int X = 0; X < W; ++X) {
            Row += Mask[size_t(Y) * size_t(W) + size_t(X)];
            // At(X+1, Y+1) holds the mask sum over columns 0..X and rows 0..Y; a 2x2 mask of ones
            // gives 4 at At(2, 2).
            At(X + 1, Y + 1) = At(X + 1, Y) + Row;
        }
    }
    int64_t Best = 0;
    for (int Y = 0; Y + FH <= H; ++Y)
        for (int X = 0; X + FW <= W; ++X)
            Best = std::max(Best, At(X + FW, Y + FH) - At(X, Y + FH) - At(X + FW, Y) + At(X, Y));
    return Best;
}

enum : unsigned { Rise = 1, Fall = 2 };

// Which directions of change between two frames cover enough of a field to count.
template <class Qualifies>
unsigned ChangeDirections(const std::vector<float> &A, const std::vector<float> &B, int W, int H, Qualifies Q)
{
    std::vector<uint8_t> Up(A.size()), Down(A.size());
    bool AnyUp = false, AnyDown = false;
    for (size_t I = 0; I < A.size(); ++I) {
        const int D = Q(A[I], B[I]);
        Up[I] = D > 0;
        Down[I] = D < 0;
        AnyUp |= D > 0;
        AnyDown |= D < 0;
    }
    unsigned Result = 0;
    // DensestField is skipped when no pixel moved in that direction.
    if (AnyUp && DensestField(Up, W, H) > FlashAreaLimit)
        Result |= Rise;
    if (AnyDown && DensestField(Down, W, H) > FlashAreaLimit)
        Result |= Fall;
    return Result;
}

int GeneralChange(float A, float B)
{
    // No change when both values are at least 0.8 or they differ by less than 0.1; 0.2 to 0.5 is a
    // rise.
    if (std::min(A, B) >= 0.8f || std::fabs(B - A) < 0.1f)
        return 0;
    return B > A ? 1 : -1;
}

int RedChange(float A, float B)
{
    // Red values must differ by more than 20, on FrameLight's 0..320 scale.
    if (std::fabs(B - A) <= 20.0f)
        return 0;
    return B > A ? 1 : -1;
}

struct TTransition {
    int64_t Time;
    int Frame;
};

// Follows the changes through the plays: runs of changes in one direction are one transition.
std::vector<TTransition> Transitions(const TAdAnimation &A, const std::vector<unsigned> &Into)
{
    const int N = int(A.Frames.size());
    const int64_t Pass = PassDuration(A);
    // At least two passes, plus enough to cover a second beyond one pass. A 300 ms pass gives 1000
    // / 300 + 2 = 5, but a finite play count caps it: Plays 2 gives 2.
    int Passes = std::max(2, int(1000 / std::max<int64_t>(Pass, 1)) + 2);
    if (A.Plays > 0)
        Passes = std::min(Passes, A.Plays);
    std::vector<TTransition> List;
    int Last = 0;
    int64_t Time = 0;
    for (int P = 0; P < Passes; ++P)
        for (int I = 0; I < N; ++I) {
            // The very first frame has nothing before it on screen, so its wrap change counts only
            // from the second pass on.
            if (P > 0 || I > 0) {
                const unsigned D = Into[size_t(I)];
                int Direction = D == Rise ? 1 : D == Fall ? -1 : 0;
                // When rise and fall both qualify, the direction flips from the last one, so such
                // a frame always adds a transition.
                if (D == (Rise | Fall))
                    Direction = Last == 0 ? 1 : -Last; // parts rise while others fall
                // Only a change of direction is recorded, so several rising frames in a row give
                // one transition.
                if (Direction != 0 && Direction != Last) {
                    List.push_back({Time, I});
                    Last = Direction;
                }
            }
            Time += ShownDelay(A.Frames[size_t(I)].Delay);
        }
    return List;
}

TFlashCount MostInOneSecond(const std::vector<TTransition> &List)
{
    TFlashCount Count;
    size_t BestFirst = 0, BestEnd = 0;
    for (size_t First = 0, End = 0; First < List.size(); ++First) {
        End = std::max(End, First);
        // End only moves forward. The window holds the transitions from First's time up to, but
        // not including, 1000 ms later; on a tie the earliest largest window is kept.
        while (End < List.size() && List[End].Time < List[First].Time + 1000)
            ++End;
        if (End - First > BestEnd - BestFirst) {
            BestFirst = First;
            BestEnd = End;
        }
    }
    // Two transitions make one flash, so 5 in the window give 2.
    Count.Flashes = int((BestEnd - BestFirst) / 2);
    // Frames are listed only when there is at least one flash, sorted and without duplicates.
    for (size_t I = BestFirst; I < BestEnd && Count.Flashes > 0; ++I)
        Count.Frames.push_back(List[I].Frame);
    std::sort(Count.Frames.begin(), Count.Frames.end());
    Count.Frames.erase(std::unique(Count.Frames.begin(), Count.Frames.end()), Count.Frames.end());
    return Count;
}

} // namespace

double RelativeLuminance(uint8_t R, uint8_t G, uint8_t B)
{
    const auto &Lin = LinearTable();
    return 0.2126 * Lin[R] + 0.7152 * Lin[G] + 0.0722 * Lin[B];
}

TFlashResult CountFlashes(const TAdAnimation &A)
{
    TFlashResult Result;
    const int N = int(A.Frames.size());
    // Fewer than two frames cannot flash, so both counts stay empty.
    if (N < 2)
        return Result;
    const size_t Pixels = size_t(A.Width) * size_t(A.Height);
    std::vector<TFrameLight> Light;
    Light.reserve(size_t(N));
    for (const TAdFrame &F : A.Frames)
        Light.push_back(FrameLight(F, Pixels));
    // Into[I]: the change that frame I's appearance makes (frame 0's: from the last, on a loop).
    std::vector<unsigned> General(static_cast<size_t>(N)), Red(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I) {
        // Frame 0 is compared with the last frame, the change it makes when the animation loops.
        const TFrameLight &From = Light[size_t((I + N - 1) % N)], &To = Light[size_t(I)];
        General[size_t(I)] = ChangeDirections(From.Luminance, To.Luminance, A.Width, A.Height, GeneralChange);
        Red[size_t(I)] = ChangeDirections(From.Red, To.Red, A.Width, A.Height, RedChange);
    }
    Result.General = MostInOneSecond(Transitions(A, General));
    Result.Red = MostInOneSecond(Transitions(A, Red));
    return Result;
}
