// Flashes as the accessibility guideline counts them. A general flash is a pair of opposing
// changes in relative luminance of at least a tenth of the largest relative luminance (1.0)
// where the darker state is below 0.80; a red flash is a pair of opposing changes of a saturated
// red (red at least 80 % of red + green + blue in linear light, (R - G - B) x 320 changing by
// more than 20). A change counts when the pixels making it together cover more than a quarter
// of a 10-degree field of view.
//
// The field of view is taken as a 341 x 256 pixel rectangle (10 degrees of a 1024 x 768 screen
// seen from the usual distance), placed anywhere on the banner; its quarter is 21,824 pixels.
// The pixels that change are counted in the densest such rectangle (clipped to the banner, so
// the whole of a banner smaller than the field). Changes in the same direction one after the
// other are one change (dark to grey to white is one rise); a flash is two opposing changes, so
// N flashes in a second are 2N opposing changes within one second of each other.
#pragma once

#include "AdAnimation.h"

#include <vector>

constexpr int FlashFieldWidth = 341, FlashFieldHeight = 256;
constexpr int64_t FlashAreaLimit = int64_t(FlashFieldWidth) * FlashFieldHeight / 4;

// The relative luminance of an sRGB colour, 0..1.
double RelativeLuminance(uint8_t R, uint8_t G, uint8_t B);

struct TFlashCount {
    int Flashes = 0;          // the most in any one second
    std::vector<int> Frames;  // the frames (from 0) whose appearance makes the changes of that second
};

struct TFlashResult {
    TFlashCount General, Red;
};

// Counts over the whole play, every play included (a looping banner is followed through two
// plays, enough for a second that spans the loop).
TFlashResult CountFlashes(const TAdAnimation &A);
