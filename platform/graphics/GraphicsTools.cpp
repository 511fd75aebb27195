/*
 * Font, pen and brush settings used by canvases and published to form streams. Each setter stores
 * through Update, so OnChange fires only when a value really changes. Each Assign copies every
 * field from a source of the same class; font and pen fire at most one OnChange for all of them,
 * while the brush fires on every Assign. Sources of another class go to TGraphicsObject::Assign,
 * and the property tables name the published properties and their defaults.
 */
#include "GraphicsTools.h"

#include "Bitmap.h"
#include "platform/core/Properties.h"

#include <cmath>

namespace {

// Assigns Value to Field and reports whether it changed.
template <class T>
bool Update(T &Field, const T &Value)
{
    // T needs == and assignment. An equal value is left untouched and reports false.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

PLAKORA_PUBLISH(TGraphicsObject, P) {}

void TGraphicsObject::Changed()
{
    OnChange(this);
}

const TIdentMap CharsetIdents = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// The character set keeps its number in form streams; the names serve the inspector and text access.
PLAKORA_PUBLISH(TFont, P)
{
    P.Integer("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdents, false);
    P.Color("Color", &TFont::Color, &TFont::SetColor);
    P.Integer("Height", &TFont::Height, &TFont::SetHeight);
    P.String("Name", &TFont::Name, &TFont::SetName);
    P.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault);
    // Size is derived from Height, so Stored(false) keeps the form stream from holding both.
    P.Integer("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    P.Set("Style", &TFont::Style, &TFont::SetStyle);
}

void TFont::SetName(const String &Value)
{
    // An empty name is ignored, and the previous family stays.
    if (!Value.empty() && Update(FName, Value))
        Changed();
}

void TFont::SetHeight(int Value)
{
    if (Update(FHeight, Value))
        Changed();
}

int TFont::Size() const
{
    // A negative Height is a character height in pixels, turned into points here: with 96 pixels
    // per inch, Height -16 gives Size 12. A positive Height gives a negative Size.
    return int(std::lround(-FHeight * 72.0 / ScreenPixelsPerInch));
}

void TFont::SetSize(int Value)
{
    // This is the reverse conversion: with 96 pixels per inch, Size 12 gives Height -16.
    SetHeight(-int(std::lround(Value * double(ScreenPixelsPerInch) / 72.0)));
}

void TFont::SetColor(TColor Value)
{
    if (Update(FColor, Value))
        Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Update(FStyle, Value))
        Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Update(FCharset, Value))
        Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Update(FPitch, Value))
        Changed();
}

void TFont::Assign(TPersistent *Source)
{
    auto *F = dynamic_cast<TFont *>(Source);
    if (!F)
        return TGraphicsObject::Assign(Source);
    // Comparing before copying lets one Changed cover all six fields, and none fires when the
    // source is equal.
    const bool Different = FName != F->FName || FHeight != F->FHeight || FColor != F->FColor ||
                           FStyle != F->FStyle || FCharset != F->FCharset || FPitch != F->FPitch;
    FName = F->FName;
    FHeight = F->FHeight;
    FColor = F->FColor;
    FStyle = F->FStyle;
    FCharset = F->FCharset;
    FPitch = F->FPitch;
    if (Different)
        Changed();
}

PLAKORA_PUBLISH(TPen, P)
{
    P.Color("Color", &TPen::Color, &TPen::SetColor, clBlack);
    P.Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy);
    P.Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid);
    P.Integer("Width", &TPen::Width, &TPen::SetWidth, 1);
}

void TPen::SetColor(TColor Value)
{
    if (Update(FColor, Value))
        Changed();
}

void TPen::SetWidth(int Value)
{
    // Widths below 1 are stored as 1, so SetWidth(0) on a pen of width 1 fires nothing.
    if (Update(FWidth, Value < 1 ? 1 : Value))
        Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Update(FStyle, Value))
        Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (Update(FMode, Value))
        Changed();
}

void TPen::Assign(TPersistent *Source)
{
    auto *Pen = dynamic_cast<TPen *>(Source);
    if (!Pen)
        return TGraphicsObject::Assign(Source);
    const bool Different = FColor != Pen->FColor || FWidth != Pen->FWidth || FStyle != Pen->FStyle || FMode != Pen->FMode;
    FColor = Pen->FColor;
    FWidth = Pen->FWidth;
    FStyle = Pen->FStyle;
    FMode = Pen->FMode;
    if (Different)
        Changed();
}

PLAKORA_PUBLISH(TBrush, P)
{
    P.Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite);
    P.Enum("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::SetColor(TColor Value)
{
    // A colour given to a clear brush makes it solid, as callers setting a colour expect to see it.
    const bool StyleChanged = FStyle == bsClear;
    // The style changes first, so a clear brush given its current colour still reports the change.
    if (StyleChanged)
        FStyle = bsSolid;
    if (Update(FColor, Value) || StyleChanged)
        Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Update(FStyle, Value))
        Changed();
}

void TBrush::SetBitmap(TBitmap *Value)
{
    // A null or empty bitmap drops the brush's own. Otherwise the brush holds a new TBitmap of its
    // own, assigned from Value.
    if (Value == nullptr || Value->Empty()) {
        FBitmap.reset();
    } else {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(Value);
    }
    // OnChange fires on every call, even when nothing differs.
    Changed();
}

void TBrush::Assign(TPersistent *Source)
{
    auto *B = dynamic_cast<TBrush *>(Source);
    if (!B)
        return TGraphicsObject::Assign(Source);
    FColor = B->FColor;
    FStyle = B->FStyle;
    // Colour and style are copied directly, so SetColor's clear-to-solid rule does not apply here.
    SetBitmap(B->FBitmap.get()); // fires OnChange
}
