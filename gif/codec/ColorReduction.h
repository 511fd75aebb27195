// Colour reduction of 24-bit images to 8-bit palette indexes: the palette by method, the colour
// lookup, the dithering engine and the row loop, on plain buffers.
#pragma once

#include "ColorLookup.h"

#include <memory>

// The palette a method uses on Source; no palette for rmNone, rmPalette without CustomPalette and
// values outside TColorReduction.
std::unique_ptr<TPalette> CreateReductionPalette(const TRGBImageView &Source, TColorReduction Reduction,
                                                      int ReductionBits, const TPalette *CustomPalette);

// The lookup a method uses with Palette.
std::unique_ptr<TColorLookup> CreateReductionLookup(TColorReduction Reduction, const TPalette &Palette);

// Reduces Source to indexes into the method's palette, dithered by DitherMode. Answers false,
// leaving Result empty, when the method, its palette or the dither mode cannot be used (rmNone
// included: keeping 24 bits is the bitmap edge's business). A source of width or height 0 raises
// GIFException "Invalid image dimensions"; ReductionBits outside 1..8 for rmQuantize raises
// "Invalid Bits Per Pixel value".
bool ReduceColorBuffer(const TRGBImageView &Source, TColorReduction Reduction, TDitherMode DitherMode,
                       int ReductionBits, const TPalette *CustomPalette, TIndexedImage &Result);
