#include "Graphics.h"

#include "platform/core/Filer.h"
#include "platform/core/Properties.h"

#include <array>
#include <climits>

namespace {

// The classic Windows Standard scheme, indexed by system colour number.
constexpr std::array<TColor, 31> ClassicSystemColors = {
    RGB(192, 192, 192), // 0 scroll bar
    RGB(0, 128, 128),   // 1 desktop background
    RGB(0, 0, 128),     // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(192, 192, 192), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(192, 192, 192), // 10 active border
    RGB(192, 192, 192), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(0, 0, 128),     // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(192, 192, 192), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 gray text
    RGB(0, 0, 0),       // 18 button text
    RGB(192, 192, 192), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(0, 0, 0),       // 21 3D dark shadow
    RGB(192, 192, 192), // 22 3D light
    RGB(0, 0, 0),       // 23 info text
    RGB(255, 255, 225), // 24 info background
    RGB(180, 180, 180), // 25 (unused slot)
    RGB(0, 0, 128),     // 26 hot light
    RGB(16, 132, 208),  // 27 gradient active caption
    RGB(181, 181, 181), // 28 gradient inactive caption
    RGB(0, 0, 128),     // 29 menu highlight
    RGB(192, 192, 192), // 30 menu bar
};

TPalette FromColors(std::initializer_list<TColor> Colors)
{
    TPalette Result;
    for (TColor C : Colors)
        Result.push_back(PaletteEntry(C));
    return Result;
}

} // namespace

TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const unsigned Index = unsigned(Color) & 0xFF;
    return Index < ClassicSystemColors.size() ? ClassicSystemColors[Index] : clBlack;
}

TPaletteEntry PaletteEntry(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return {GetRValue(C), GetGValue(C), GetBValue(C), 0};
}

TColor PaletteColor(const TPaletteEntry &Entry)
{
    return RGB(Entry.peRed, Entry.peGreen, Entry.peBlue);
}

int NearestPaletteIndex(const TPalette &Palette, uint8_t R, uint8_t G, uint8_t B)
{
    int Best = -1;
    int BestDistance = INT_MAX;
    for (size_t I = 0; I < Palette.size() && BestDistance != 0; ++I) {
        const int DR = Palette[I].peRed - R;
        const int DG = Palette[I].peGreen - G;
        const int DB = Palette[I].peBlue - B;
        const int Distance = DR * DR + DG * DG + DB * DB;
        if (Distance < BestDistance) {
            BestDistance = Distance;
            Best = int(I);
        }
    }
    return Best;
}

TPalette MonochromePalette()
{
    return FromColors({clBlack, clWhite});
}

TPalette SystemPalette16()
{
    return FromColors({RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
                       RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128),
                       RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                       RGB(0, 255, 255), RGB(255, 255, 255)});
}

TPalette SystemPalette20()
{
    return FromColors({RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
                       RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(192, 220, 192),
                       RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128),
                       RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                       RGB(0, 255, 255), RGB(255, 255, 255)});
}

TPalette DefaultPalette(int Bits)
{
    if (Bits == 1)
        return MonochromePalette();
    TPalette Result = SystemPalette16();
    if (Bits == 8)
        for (int R = 0; R < 6; ++R)
            for (int G = 0; G < 6; ++G)
                for (int B = 0; B < 6; ++B)
                    Result.push_back({uint8_t(R * 51), uint8_t(G * 51), uint8_t(B * 51), 0});
    return Result;
}

PLAKORA_PUBLISH(TGraphic, P) {}

void TGraphic::SetTransparent(bool Value)
{
    if (Value != FTransparent) {
        FTransparent = Value;
        Changed();
    }
}

void TGraphic::SetModified(bool Value)
{
    if (Value)
        Changed();
    else
        FModified = false;
}

void TGraphic::Assign(const TGraphic *Source)
{
    // A graphic that knows how to become this class does so (a GIF document into a bitmap).
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(Source);
}

void TGraphic::Assign(TPersistent *Source)
{
    if (Source == nullptr || dynamic_cast<TGraphic *>(Source))
        Assign(static_cast<const TGraphic *>(dynamic_cast<TGraphic *>(Source)));
    else
        TPersistent::Assign(Source);
}

void TGraphic::Draw(TCanvas &Canvas, const TRect &Rect) {}

void TGraphic::LoadFromFile(const String &FileName)
{
    TFileStream Stream(FileName, fmOpenRead);
    LoadFromStream(Stream);
}

void TGraphic::SaveToFile(const String &FileName)
{
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(Stream);
}

void TGraphic::DefineProperties(TFiler &Filer)
{
    const bool HasData = Filer.Ancestor() ? DataBytes(this) != DataBytes(dynamic_cast<TGraphic *>(Filer.Ancestor()))
                                          : !Empty();
    Filer.DefineBinaryProperty(
        "Data", [this](TStream &S) { ReadData(S); }, [this](TStream &S) { WriteData(S); }, HasData);
}

String TGraphic::DataBytes(TGraphic *Graphic)
{
    if (!Graphic || Graphic->Empty())
        return {};
    TMemoryStream S;
    Graphic->WriteData(S);
    return String(reinterpret_cast<const char *>(S.Memory()), size_t(S.Size()));
}

void TGraphic::Changed()
{
    FModified = true;
    OnChange(this);
}
