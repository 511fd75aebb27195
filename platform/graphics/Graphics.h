// Colours, palettes and the abstract graphic.
//
// TColor values are 0x00BBGGRR; negative values name system colours, which ColorToRGB turns into
// the fixed classic scheme (never the desktop theme) so that images look the same everywhere.
// A palette is a plain list of up to 256 entries, owned by whoever holds it.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"
#include "platform/core/ControlsTypes.h"
#include "platform/core/Streams.h"

#include <cstdint>
#include <vector>

// A system colour (any negative TColor, index in the low byte) becomes its classic RGB value;
// other colours pass unchanged.
TColor ColorToRGB(TColor Color);

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry &, const TPaletteEntry &) = default;
};

constexpr int MaxPaletteEntries = 256;
using TPalette = std::vector<TPaletteEntry>;

TPaletteEntry PaletteEntry(TColor Color);           // flags 0; system colours resolved
TColor PaletteColor(const TPaletteEntry &Entry);
// Index of the entry closest to R, G, B (squared distance, first wins on ties); -1 when empty.
int NearestPaletteIndex(const TPalette &Palette, uint8_t R, uint8_t G, uint8_t B);

// Black and white, the 16 colours of the classic VGA palette, and the 20 static colours of a
// classic 256-colour display (ten at each end of its palette).
TPalette MonochromePalette();
TPalette SystemPalette16();
TPalette SystemPalette20();
// The palette a bitmap of Bits (1, 4 or 8) bits per pixel gets when it has none of its own:
// black/white, the VGA 16, or the VGA 16 followed by the 216-colour cube (R, G, B in steps of 51).
TPalette DefaultPalette(int Bits);

class TCanvas;

// An image that can be drawn, streamed and measured. Descendants: TBitmap, the QImage-backed
// formats, and the GIF document.
class TGraphic : public TPersistent {
    PLAKORA_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual bool Empty() const = 0;
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // Copies Source's image; a null Source empties this graphic. Raises EConvertError when the
    // two classes cannot be converted.
    virtual void Assign(const TGraphic *Source);
    // The persistent form: graphics (and null) go to Assign(const TGraphic *).
    void Assign(TPersistent *Source) override;

    // Draws the image into Rect of the canvas (stretched to it). The default draws nothing.
    virtual void Draw(TCanvas &Canvas, const TRect &Rect);

    // Reads the graphic's own file format from the stream's position.
    virtual void LoadFromStream(TStream &Stream) = 0;
    virtual void SaveToStream(TStream &Stream) = 0;
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName);
    // The graphic's data inside a picture's form-stream property; by default its file format.
    virtual void ReadData(TStream &Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream &Stream) { SaveToStream(Stream); }
    // A graphic held as a published property (a button's Glyph) keeps its data in "Data", written
    // when the graphic is not empty and differs from the ancestor's.
    void DefineProperties(TFiler &Filer) override;
    // The bytes WriteData writes; empty for a null or empty graphic.
    static String DataBytes(TGraphic *Graphic);

    TNotifyEvent OnChange;

protected:
    // Marks the graphic modified and fires OnChange.
    virtual void Changed();

private:
    bool FTransparent = false;
    bool FModified = false;
};
