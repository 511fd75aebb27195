/*
 * Looks a class's PNG up in the compiled picture table by exact name, with the empty class name
 * standing for the arrow, and decodes it onto a 24-bit 24×24 bitmap filled with the button-face
 * colour; a class with no entry of its own gets the "Generic" picture instead.
 */
#include "PalettePictures.h"

#include "PalettePictureData.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"

#include <algorithm>

namespace {

const TPalettePictureData *Find(const String &Name)
{
    const TPalettePictureData *End = PalettePictureData + PalettePictureDataCount;
    const TPalettePictureData *It =
        std::find_if(PalettePictureData, End, [&](const TPalettePictureData &P) { return Name == P.Name; });
    return It == End ? nullptr : It;
}

String PictureName(const String &ClassName)
{
    return ClassName.empty() ? String("Arrow") : ClassName;
}

} // namespace

bool HasPalettePicture(const String &ClassName)
{
    return Find(PictureName(ClassName)) != nullptr;
}

void LoadPalettePicture(const String &ClassName, TBitmap &Glyph)
{
    const TPalettePictureData *Data = Find(PictureName(ClassName));
    if (!Data)
        Data = Find("Generic");
    TMemoryStream Stream;
    Stream.Write(Data->Bytes, int64_t(Data->Size));
    Stream.Seek(0, soBeginning);
    TPngImage Png;
    Png.LoadFromStream(Stream);
    Glyph.SetPixelFormat(pf24bit);
    Glyph.SetSize(PalettePictureSize, PalettePictureSize);
    TCanvas &Canvas = *Glyph.Canvas();
    // The face is filled before the PNG is drawn, so any transparent pixels of the PNG end up in
    // the face colour, including the bottom-left pixel that the glyph takes as its transparent
    // colour.
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect(Bounds(0, 0, PalettePictureSize, PalettePictureSize));
    Canvas.Draw(0, 0, &Png);
}
