// The pictures on the component palette's buttons: one 24×24 picture per component class, drawn
// for the palette in one style (design/palette/*.svg, rendered to PNG when the program is built).
#pragma once

#include "platform/core/SysUtils.h"

class TBitmap;

// Size of a palette picture, in pixels, both ways.
constexpr int PalettePictureSize = 24;

// Whether ClassName has a picture of its own ("" is the palette's arrow, which selects).
bool HasPalettePicture(const String &ClassName);

// Makes Glyph the picture of ClassName, or the generic component picture when the class has
// none, drawn over the button face so that its bottom-left pixel, the face colour, is the
// transparent colour a button glyph takes from there.
void LoadPalettePicture(const String &ClassName, TBitmap &Glyph);
