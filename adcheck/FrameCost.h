// What each frame of a GIF costs: its bytes in the file, the pixels it changes on the banner and
// the colours it uses, so the frame that makes a file big can be found.
#pragma once

#include "AdAnimation.h"

#include "platform/core/SysUtils.h"

#include <cstdint>
#include <vector>

class TGIFDocument;

struct TFrameCost {
    int64_t Bytes = 0;         // extensions, descriptor, local table and image data
    int64_t ChangedPixels = 0; // against the frame shown before (the first: every pixel)
    int Colors = 0;            // distinct colours among the frame's own visible pixels
};

// Gif's frames with their composition Composed (the frames as shown, one per frame of Gif).
std::vector<TFrameCost> FrameCosts(TGIFDocument &Gif, const TAdAnimation &Composed);
// A table, one line per frame numbered from 1, with the bytes' share of the file.
String FrameCostText(const std::vector<TFrameCost> &Costs, int64_t FileBytes);
// The frames (from 0) with the most bytes, the biggest first, at most Count.
std::vector<int> BiggestFrames(const std::vector<TFrameCost> &Costs, size_t Count);
