// A GIF as the ad checks see it: every frame composed on the banner by the animation painter,
// exactly as the designer and pictures show it, with its delay and the number of plays.
#pragma once

#include "AdAnimation.h"

#include <vector>

class TGIFDocument;
class TGIFImage;

// Composes every frame the painter shows in one play. Raises EInvalidGraphic when the frames
// together would take more memory than a check may use.
TAdAnimation ComposeGif(TGIFImage &Gif);

// The number of plays the loop extension of the first frame gives (see TAdAnimation::Plays).
int GifPlays(const TGIFDocument &Gif);
// Sets the plays: 0 forever (loop count 0), 1 without a loop extension, N a loop count of N - 1.
void SetGifPlays(TGIFDocument &Gif, int Plays);

class TMemoryStream;
struct TFrameCost;

// One play's length from the delays the frames give, as browsers show them.
int64_t GifPassDuration(const TGIFDocument &Gif);
// Reads a whole GIF file's bytes and composes it; FileBytes is their count. Raises what the
// reader raises on a damaged file.
TAdAnimation ComposeGifBytes(TMemoryStream &Bytes);
// The cost of each frame of a whole GIF file's bytes.
std::vector<TFrameCost> GifFrameCosts(TMemoryStream &Bytes);
