/*
 * Gives buffered pixel access to the bitmap a TImage shows. SetImage creates a TRemoveNotifier on
 * the image; its destructor calls ImageRemoveNotification, so this object drops its pointers when
 * the image goes away. The outermost BeginUpdate copies the whole bitmap into FPixels (GetDIB) and
 * records the bitmap and its size (ShootImage). GetPixel and SetPixel then work on that buffer,
 * and SetPixel widens the dirty rows FLowRow..FHighRow. The outermost EndUpdate, or Detach, writes
 * those rows back only while SameBitmap still finds the same bitmap at the same size; otherwise
 * the buffer is released instead.
 */
#include "DIBAccess.h"

#include "platform/graphics/BitmapPixels.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <algorithm>

TRemoveNotifier::~TRemoveNotifier()
{
    if (Access)
        Access->ImageRemoveNotification();
}

PLAKORA_PUBLISH(TRemoveNotifier, P) {}

PLAKORA_PUBLISH(TDIBAccess, P)
{
    P.Component("Image", &TDIBAccess::Image, &TDIBAccess::SetImage);
}

TDIBAccess::TDIBAccess(TComponent *AOwner) : TComponent(AOwner) {}

TDIBAccess::~TDIBAccess()
{
    Detach();
}

TBitmap *TDIBAccess::GetBitmap() const
{
    return FImage ? dynamic_cast<TBitmap *>(FImage->Picture()->Graphic()) : nullptr;
}

int TDIBAccess::GetWidth() const
{
    return FImage ? FImage->Width() : 0;
}

int TDIBAccess::GetHeight() const
{
    return FImage ? FImage->Height() : 0;
}

void TDIBAccess::Detach()
{
    if (!FImage)
        return;
    // Access is cleared first so that the notifier's destructor does not call
    // ImageRemoveNotification on this object while it is detaching.
    if (FNotifier) {
        FNotifier->Access = nullptr;
        delete FNotifier;
        FNotifier = nullptr;
    }
    if (FUpdateCount > 0 && SameBitmap())
        SetDIB();
    ReleaseBuffers();
}

void TDIBAccess::SetImage(TImage *Value)
{
    if (Value == FImage)
        return;
    Detach();
    FImage = Value;
    if (Value) {
        FNotifier = new TRemoveNotifier(Value);
        FNotifier->Access = this;
    }
}

void TDIBAccess::ImageRemoveNotification()
{
    ReleaseBuffers();
    // This runs from the notifier's own destructor, so the pointer is only dropped, never deleted
    // here.
    FNotifier = nullptr;
    FImage = nullptr;
}

void TDIBAccess::ReleaseBuffers()
{
    FPixels.clear();
    FPixels.shrink_to_fit();
    FShotValid = false;
}

void TDIBAccess::ShootImage()
{
    const TBitmap *B = GetBitmap();
    FShotBitmap = B;
    FShotWidth = B ? B->Width() : 0;
    FShotHeight = B ? B->Height() : 0;
    FShotValid = true;
}

bool TDIBAccess::SameBitmap()
{
    const TBitmap *B = GetBitmap();
    // A different bitmap object or a new size invalidates the snapshot and releases the buffer.
    // From then on, buffered reads give 0 and writes are ignored until the next outermost
    // BeginUpdate refills it.
    if (FShotValid && B == FShotBitmap && B && B->Width() == FShotWidth && B->Height() == FShotHeight)
        return true;
    ReleaseBuffers();
    return false;
}

bool TDIBAccess::GetDIB()
{
    const TBitmap *B = GetBitmap();
    if (!B)
        return false;
    const int W = B->Width(), H = B->Height();
    FPixels.assign(size_t(W) * size_t(H), 0);
    const PixelRowReader Reader(B->BitsPerPixel(), B->Palette());
    std::vector<TPixelValue> Row(static_cast<size_t>(W));
    for (int Y = 0; Y < H; ++Y) {
        Reader.Read(B->ScanLine(Y), Row);
        for (int X = 0; X < W; ++X)
            FPixels[size_t(Y) * size_t(W) + size_t(X)] = uint32_t(Row[size_t(X)].Color);
    }
    ++FReads;
    // FHighRow 0 with FLowRow H is an empty dirty range (high below low), which SetDIB skips. For
    // example, on a 16-row bitmap, writes on rows 7 and 3 leave FLowRow 3 and FHighRow 7.
    FHighRow = 0;
    FLowRow = H;
    ShootImage();
    return true;
}

bool TDIBAccess::SetDIB()
{
    if (FHighRow < FLowRow)
        return true;
    TBitmap *B = GetBitmap();
    if (!B)
        return false;
    // Only the rows written since the buffer was filled go back, straight into the bitmap's rows,
    // so that it announces one change (Modify) rather than one for every pixel.
    const int W = B->Width();
    PixelRowWriter Writer(B->BitsPerPixel(), B->Palette());
    for (int Y = FLowRow; Y <= FHighRow; ++Y) {
        uint8_t *Line = B->ScanLine(Y);
        for (int X = 0; X < W; ++X)
            Writer.PutColor(Line, X, ColorToRGB(TColor(FPixels[size_t(Y) * size_t(W) + size_t(X)])));
    }
    B->Modify();
    ++FWriteBacks;
    FHighRow = 0;
    FLowRow = B->Height();
    return true;
}

void TDIBAccess::BeginUpdate()
{
    if (FUpdateCount == 0 && GetBitmap())
        GetDIB();
    ++FUpdateCount;
}

void TDIBAccess::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && SameBitmap())
        SetDIB();
}

TColor TDIBAccess::GetPixel(int X, int Y)
{
    TBitmap *B = GetBitmap();
    if (!B)
        return 0;
    if (FUpdateCount == 0) {
        const TColor C = B->PixelColor(X, Y);
        // A clNone answer from the bitmap is reported as 0, like the buffered path's out-of-range
        // result.
        return C == clNone ? 0 : C;
    }
    if (!SameBitmap() || X < 0 || Y < 0 || X >= FShotWidth || Y >= FShotHeight)
        return 0;
    return TColor(FPixels[size_t(Y) * size_t(FShotWidth) + size_t(X)]);
}

void TDIBAccess::SetPixel(int X, int Y, TColor Color)
{
    TBitmap *B = GetBitmap();
    if (!B)
        return;
    if (FUpdateCount == 0) {
        B->SetPixelColor(X, Y, Color);
        return;
    }
    if (!SameBitmap() || X < 0 || Y < 0 || X >= FShotWidth || Y >= FShotHeight)
        return;
    // ColorToRGB turns system colour constants into plain RGB before they enter the buffer, so
    // SetDIB and GetPixel see real colours.
    FPixels[size_t(Y) * size_t(FShotWidth) + size_t(X)] = uint32_t(ColorToRGB(Color));
    FHighRow = std::max(FHighRow, Y);
    FLowRow = std::min(FLowRow, Y);
}
