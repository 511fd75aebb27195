/*
 * Keeps the images of one list size as BGRA pixel buffers with the transparency in the alpha byte,
 * cut from source bitmaps by Split, which every add, insert and replace goes through. Each change
 * of contents or size ends in Change, which runs OnChange and then every registered TChangeLink. A
 * link and its list point at each other, and whichever is destroyed first clears or removes the
 * other's reference. The images are saved as the binary "Bitmap" property through WriteImages and
 * ReadImages.
 */
#include "ImgList.h"

#include "platform/graphics/CanvasQt.h"
#include "ControlsPaint.h"
#include "platform/core/Filer.h"
#include "platform/core/Properties.h"
#include "platform/graphics/QtBridge.h"

#include <algorithm>

namespace {

// "Bitmap" data: a 32-bit version, width, height and count, then each image's pixels.
constexpr int32_t ImagesVersion = 1;

} // namespace

// The defaults given here are the same as the field initialisers in ImgList.h.
PLAKORA_PUBLISH(TCustomImageList, P)
{
    P.Integer("AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy, 4);
    P.Color("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone);
    P.Enum("DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle, dsNormal);
    P.Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16);
    P.Enum("ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType, itImage);
    P.Boolean("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked, true);
    P.Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16);
    P.Event("OnChange", &TCustomImageList::OnChange, &TCustomImageList::OnChange);
}

PLAKORA_PUBLISH(TImageList, P) {}

TCustomImageList::TCustomImageList(TComponent *AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent *AOwner, int AWidth, int AHeight) : TComponent(AOwner)
{
    SetSize(AWidth, AHeight);
}

TCustomImageList::~TCustomImageList()
{
    // Clearing Sender keeps each link's own destructor from calling UnRegisterChanges on a list
    // that no longer exists.
    for (TChangeLink *L : FLinks)
        L->Sender = nullptr;
}

void TCustomImageList::Change()
{
    OnChange(this);
    // Runs over a copy because a handler may register or unregister links, which would invalidate
    // iterators into FLinks.
    const std::vector<TChangeLink *> Links = FLinks;
    for (TChangeLink *L : Links)
        L->OnChange(this);
}

void TCustomImageList::RegisterChanges(TChangeLink *Link)
{
    // A link is listed at most once; registering it again only sets Sender.
    if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end())
        FLinks.push_back(Link);
    Link->Sender = this;
}

void TCustomImageList::UnRegisterChanges(TChangeLink *Link)
{
    std::erase(FLinks, Link);
    // Sender is cleared only when it names this list, so a link that has since registered with
    // another list keeps that one.
    if (Link->Sender == this)
        Link->Sender = nullptr;
}

TChangeLink::~TChangeLink()
{
    if (Sender)
        Sender->UnRegisterChanges(this);
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    // Validated before the equality test, so a bad size throws even when nothing would change.
    // Setting the current size keeps the images with no change event; SetWidth(32) on a 16 x 16
    // list empties it.
    if (AWidth < 1 || AHeight < 1 || AWidth > MaxImageListSide || AHeight > MaxImageListSide)
        throw EInvalidOperation("Invalid image size");
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
    Change();
}

void TCustomImageList::SetBkColor(TColor Value)
{
    FBkColor = Value;
    Change();
}

void TCustomImageList::SetMasked(bool Value)
{
    FMasked = Value;
    Change();
}

void TCustomImageList::CheckIndex(int Index, bool AllowEnd) const
{
    // AllowEnd admits Index == Count for insertion: with 3 images, Insert accepts 0..3 and the
    // other calls 0..2; on an empty list, Delete(0) throws.
    if (Index < 0 || Index > Count() - (AllowEnd ? 0 : 1))
        throw EInvalidOperation("Invalid image list index");
}

// Cuts Image into list-sized images; pixels outside the source stay transparent.
std::vector<TCustomImageList::TEntry> TCustomImageList::Split(const TBitmap *Image, const TBitmap *Mask,
                                                              TColor MaskColor, bool UseColor) const
{
    if (!Image || Image->Empty())
        throw EInvalidOperation("Invalid image");
    if (UseColor && MaskColor == clDefault)
        MaskColor = Image->PixelColor(0, Image->Height() - 1);
    const TColor Key = UseColor ? ColorToRGB(MaskColor) : clNone;
    // A 40-wide bitmap on a 16-wide list gives 2 images and drops the last 8 columns; a 10-wide
    // bitmap gives 1 image whose right 6 columns stay zero, so they are transparent.
    const int Parts = std::max(1, Image->Width() / FWidth);
    std::vector<TEntry> Result(static_cast<size_t>(Parts));
    for (int Part = 0; Part < Parts; ++Part) {
        std::vector<uint8_t> &Px = Result[size_t(Part)].Pixels;
        Px.assign(size_t(FWidth) * size_t(FHeight) * 4, 0);
        const int Width = std::min(FWidth, Image->Width() - Part * FWidth);
        const int Height = std::min(FHeight, Image->Height());
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X) {
                const int SX = Part * FWidth + X;
                const TColor C = Image->PixelColor(SX, Y);
                // A pixel is transparent when it matches the key colour or its mask pixel is
                // white; with Masked false every pixel is opaque.
                bool Clear = UseColor ? C == Key : Mask && Mask->PixelColor(SX, Y) == clWhite;
                Clear = Clear && FMasked;
                // Row-major, 4 bytes per pixel: in a 16-wide list, pixel (2, 1) starts at byte (1
                // * 16 + 2) * 4 = 72.
                uint8_t *P = &Px[(size_t(Y) * size_t(FWidth) + size_t(X)) * 4];
                P[0] = GetBValue(C);
                P[1] = GetGValue(C);
                P[2] = GetRValue(C);
                P[3] = Clear ? 0 : 255;
            }
    }
    return Result;
}

int TCustomImageList::Add(const TBitmap *Image, const TBitmap *Mask)
{
    const int First = Count();
    Insert(First, Image, Mask);
    return First;
}

int TCustomImageList::AddMasked(const TBitmap *Image, TColor MaskColor)
{
    const int First = Count();
    InsertMasked(First, Image, MaskColor);
    return First;
}

void TCustomImageList::Insert(int Index, const TBitmap *Image, const TBitmap *Mask)
{
    CheckIndex(Index, true);
    std::vector<TEntry> New = Split(Image, Mask, clNone, false);
    FImages.insert(FImages.begin() + Index, New.begin(), New.end());
    Change();
}

void TCustomImageList::InsertMasked(int Index, const TBitmap *Image, TColor MaskColor)
{
    CheckIndex(Index, true);
    std::vector<TEntry> New = Split(Image, nullptr, MaskColor, true);
    FImages.insert(FImages.begin() + Index, New.begin(), New.end());
    Change();
}

void TCustomImageList::Replace(int Index, const TBitmap *Image, const TBitmap *Mask)
{
    CheckIndex(Index);
    // Only the first image cut from the bitmap is used; any others are dropped.
    FImages[size_t(Index)] = Split(Image, Mask, clNone, false).front();
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, const TBitmap *NewImage, TColor MaskColor)
{
    CheckIndex(Index);
    FImages[size_t(Index)] = Split(NewImage, nullptr, MaskColor, true).front();
    Change();
}

void TCustomImageList::Delete(int Index)
{
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // Both indices are below Count, so after the erase NewIndex still fits: with 3 images, Move(0,
    // 2) erases to 2 entries and inserts at the end.
    TEntry E = std::move(FImages[size_t(CurIndex)]);
    FImages.erase(FImages.begin() + CurIndex);
    FImages.insert(FImages.begin() + NewIndex, std::move(E));
    Change();
}

void TCustomImageList::Clear()
{
    FImages.clear();
    Change();
}

void TCustomImageList::GetBitmap(int Index, TBitmap *Image) const
{
    CheckIndex(Index);
    Image->SetPixelFormat(pf24bit);
    Image->SetSize(FWidth, FHeight);
    // Transparent pixels get BkColor, or black when BkColor is clNone.
    const TColor Ground = FBkColor == clNone ? clBlack : FBkColor;
    const std::vector<uint8_t> &Px = FImages[size_t(Index)].Pixels;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            const uint8_t *P = &Px[(size_t(Y) * size_t(FWidth) + size_t(X)) * 4];
            Image->SetPixelColor(X, Y, P[3] ? RGB(P[2], P[1], P[0]) : Ground);
        }
    Image->Modify();
}

void TCustomImageList::GetMask(int Index, TBitmap *Mask) const
{
    CheckIndex(Index);
    Mask->SetMonochrome(true);
    Mask->SetSize(FWidth, FHeight);
    const std::vector<uint8_t> &Px = FImages[size_t(Index)].Pixels;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            Mask->SetPixelColor(X, Y, Px[(size_t(Y) * size_t(FWidth) + size_t(X)) * 4 + 3] ? clBlack : clWhite);
    Mask->Modify();
}

void TCustomImageList::Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled) const
{
    // Unlike the other indexed calls, Draw ignores a null canvas or a bad index instead of
    // throwing.
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    // Qt's QImage reads the stored bytes in place, and ARGB32 on a little-endian machine is B, G,
    // R, A in memory, as the entries hold them; copy() gives the drawing its own buffer.
    QImage Image(FImages[size_t(Index)].Pixels.data(), FWidth, FHeight, FWidth * 4, QImage::Format_ARGB32);
    Image = Enabled ? Image.copy() : EmbossedImage(Image);
    // Paints the image over a solid BkColor so that transparent pixels show that colour rather
    // than the destination.
    if (FBkColor != clNone) {
        QImage Ground(Image.size(), QImage::Format_ARGB32);
        Ground.fill(ToQColor(FBkColor));
        QPainter P(&Ground);
        P.drawImage(0, 0, Image);
        P.end();
        Image = Ground;
    }
    DrawImage(*Canvas, Bounds(X, Y, FWidth, FHeight), Image);
}

void TCustomImageList::Assign(TPersistent *Source)
{
    auto *Other = dynamic_cast<TCustomImageList *>(Source);
    if (!Other)
        return TComponent::Assign(Source);
    FWidth = Other->FWidth;
    FHeight = Other->FHeight;
    FImages = Other->FImages;
    FBkColor = Other->FBkColor;
    FMasked = Other->FMasked;
    FDrawingStyle = Other->FDrawingStyle;
    FImageType = Other->FImageType;
    FAllocBy = Other->FAllocBy;
    // Change runs once, after all fields are copied; the source's change links are not taken over.
    Change();
}

void TCustomImageList::DefineProperties(TFiler &Filer)
{
    auto Bytes = [](const TCustomImageList *L) {
        TMemoryStream S;
        if (L)
            L->WriteImages(S);
        return S.Bytes();
    };
    const auto *Ancestor = dynamic_cast<TCustomImageList *>(Filer.Ancestor());
    // Against an ancestor, the data is stored only when the serialised bytes (sizes included)
    // differ; without one, only when the list has images.
    const bool HasData = Ancestor ? Bytes(this) != Bytes(Ancestor) : Count() > 0;
    Filer.DefineBinaryProperty(
        "Bitmap", [this](TStream &S) { ReadImages(S); }, [this](TStream &S) { WriteImages(S); }, HasData);
}

void TCustomImageList::WriteImages(TStream &Stream) const
{
    // Layout: four int32 values (version, width, height, count), then Count * Width * Height * 4
    // pixel bytes.
    Stream.WriteInt32(ImagesVersion);
    Stream.WriteInt32(FWidth);
    Stream.WriteInt32(FHeight);
    Stream.WriteInt32(Count());
    for (const TEntry &E : FImages)
        Stream.WriteBuffer(E.Pixels.data(), int64_t(E.Pixels.size()));
}

// Sizes and count are checked against the data before anything is allocated from them.
void TCustomImageList::ReadImages(TStream &Stream)
{
    // 16 bytes is the four-int32 header.
    if (Stream.Remaining() < 16)
        throw EReadError("Image list data cut short");
    const int32_t Version = Stream.ReadInt32();
    const int32_t W = Stream.ReadInt32(), H = Stream.ReadInt32(), N = Stream.ReadInt32();
    if (Version != ImagesVersion)
        throw EReadError("Unknown image list data version " + IntToStr(Version));
    if (W < 1 || H < 1 || W > MaxImageListSide || H > MaxImageListSide || N < 0)
        throw EReadError("Image list size out of range");
    // Computed in 64 bits: 1024 * 1024 * 4 bytes per image times a count near 2^31 would overflow
    // 32 bits.
    const int64_t ImageBytes = int64_t(W) * H * 4;
    // The rest of the stream must match exactly, so trailing bytes are rejected as well as missing
    // ones.
    if (Stream.Remaining() != ImageBytes * N)
        throw EReadError("Image list data does not match its count of images");
    std::vector<TEntry> Images(static_cast<size_t>(N));
    for (TEntry &E : Images) {
        E.Pixels.resize(size_t(ImageBytes));
        Stream.ReadBuffer(E.Pixels.data(), ImageBytes);
    }
    // The list is changed only after every image has been read, so a failure while reading leaves
    // it as it was.
    FWidth = W;
    FHeight = H;
    FImages = std::move(Images);
    Change();
}
