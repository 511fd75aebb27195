// A banner as the checks see it: every frame composed on the whole banner as a viewer shows it,
// with the delay that follows it, the number of plays and the file's size. Built from a GIF by
// GifAnimation (the painter's composition) or by hand in tests.
#pragma once

#include <cstdint>
#include <vector>

struct TAdFrame {
    int Delay = 0;            // milliseconds, as the file gives it (hundredths times ten)
    std::vector<uint8_t> Rgb; // Width x Height pixels of red, green, blue bytes, rows top down
};

struct TAdAnimation {
    int Width = 0, Height = 0;
    std::vector<TAdFrame> Frames;
    // How often the frames play: 0 forever. A GIF without a loop extension plays once; with a
    // loop count of N it plays N + 1 times, as web browsers show it (0 is forever).
    int Plays = 1;
    int64_t FileBytes = 0;
};

// Browsers show delays under 20 ms as 100 ms.
constexpr int ShortDelayLimit = 20;
inline int ShownDelay(int Delay)
{
    return Delay < ShortDelayLimit ? 100 : Delay;
}
// One play's length as browsers show it, in milliseconds.
int64_t PassDuration(const TAdAnimation &A);
// Every play counted; -1 when the animation plays forever.
int64_t TotalDuration(const TAdAnimation &A);
