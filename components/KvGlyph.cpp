/*
 * Renders, caches and draws the state images of a button glyph, and lays out a button face. A
 * TButtonGlyph takes its picture either from its bitmap, holding FNumGlyphs equal-width images
 * side by side, or from a linked image list. Each state's image and mask is rendered once into a
 * TGlyphList and its slot kept in FIndexes: disabled in list 0, other states in list 1. Lists are
 * shared through one static TGlyphCache. Any change to picture, count, list or index runs
 * Invalidate, so the next draw rebuilds. DrawFace measures the caption, places everything with
 * ComputeLayout, then draws it.
 */
#include "KvGlyph.h"

#include "KvDraw.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <limits>

bool HasPressedLook(TShapedButtonState State)
{
    // Down and exclusive states, hot or not, get the pressed look, with relief colours and caption
    // relief reversed.
    return State == bsDown || State == bsExclusive || State == bsExclusiveHot || State == bsDownHot;
}

bool IsHotState(TShapedButtonState State)
{
    // Hot states brighten the glyph, and the caption is drawn in the hot-track colour.
    return State == bsExclusiveHot || State == bsDownHot || State == bsHot;
}

namespace {

// 32-bit pixels as 0x00RRGGBB (blue in the low byte, as the bitmap stores them).
uint32_t *Row(TBitmap &B, int Y)
{
    return reinterpret_cast<uint32_t *>(B.ScanLine(Y));
}

uint32_t Pixel32(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    // Reorders TColor's red-low-byte layout into the bitmap's blue-low layout. For example, pure
    // red 0x0000FF becomes 0xFF0000.
    return uint32_t(GetBValue(C)) | uint32_t(GetGValue(C)) << 8 | uint32_t(GetRValue(C)) << 16;
}

void Fill(TBitmap &B, uint32_t P)
{
    for (int Y = 0; Y < B.Height(); ++Y)
        std::fill_n(Row(B, Y), B.Width(), P);
}

// A mask bitmap: white where transparent, black where opaque.
void NewMask(TBitmap &Mask, int W, int H)
{
    Mask.SetPixelFormat(pf32bit);
    Mask.SetSize(W, H);
    Fill(Mask, 0xFFFFFF);
}

// Puts the ink pixels of Picture on Image (and opaque on Mask) at (X, Y), in Colour when it is
// given, else in their own colours.
void Stamp(TBitmap &Image, TBitmap &Mask, TBitmap &Picture, const std::vector<bool> &Ink, int X, int Y,
           const uint32_t *Colour)
{
    for (int PY = 0; PY < Picture.Height(); ++PY) {
        const int TY = Y + PY;
        if (TY < 0 || TY >= Image.Height())
            continue;
        const uint32_t *Src = Row(Picture, PY);
        uint32_t *Dst = Row(Image, TY);
        uint32_t *M = Row(Mask, TY);
        for (int PX = 0; PX < Picture.Width(); ++PX) {
            const int TX = X + PX;
            if (TX < 0 || TX >= Image.Width() || !Ink[size_t(PY) * size_t(Picture.Width()) + size_t(PX)])
                continue;
            // The top byte is masked off so stored pixels stay 0x00RRGGBB. Every inked pixel is
            // also made opaque in the mask.
            Dst[TX] = Colour ? *Colour : Src[PX] & 0xFFFFFF;
            M[TX] = 0;
        }
    }
}

// One relief pass: the outline stamped in Colour along an L-shaped run of Extent pixels from the
// base, and along the fourth side too when Flag is set.
void StampPass(TBitmap &Image, TBitmap &Mask, TBitmap &Picture, const std::vector<bool> &Ink, bool Flag, int X0,
               int Y0, int Extent, uint32_t Colour)
{
    // With Extent 2 the loop runs K = 0, 1, 2 and stamps at offsets (K, 2), (K, K) and (2, K) from
    // (X0, Y0), plus (K - 2, K) with Flag. A negative Extent counts down to it, and 0 stamps once
    // at the base.
    const int Step = Extent < 1 ? -1 : 1;
    for (int K = 0;; K += Step) {
        if (Flag)
            Stamp(Image, Mask, Picture, Ink, X0 + K - Extent, Y0 + K, &Colour);
        Stamp(Image, Mask, Picture, Ink, X0 + K, Y0 + Extent, &Colour);
        Stamp(Image, Mask, Picture, Ink, X0 + K, Y0 + K, &Colour);
        Stamp(Image, Mask, Picture, Ink, X0 + Extent, Y0 + K, &Colour);
        if (K == Extent)
            break;
    }
}

uint8_t Brighten(uint8_t B)
{
    // Raises a channel by a quarter, capped at 255, and lifts 0 to 50 so black ink still
    // brightens. For example, 200 becomes 250 and 240 becomes 255.
    return B == 0 ? 50 : uint8_t(std::min(B + B / 4, 255));
}

TGlyphCache *&CacheSlot()
{
    // The single cache pointer, shared by every glyph. GlyphCount counts live TButtonGlyph objects
    // so that the last one destroyed can delete the cache.
    static TGlyphCache *Cache = nullptr;
    return Cache;
}

int GlyphCount = 0;

} // namespace

// ---- TGlyphList ----------------------------------------------------------------------------------

PLAKORA_PUBLISH(TGlyphList, P) {}

TGlyphList::TGlyphList(int AWidth, int AHeight, int AReliefSize)
    : TImageList(nullptr, AWidth, AHeight), FReliefSize(AReliefSize)
{
}

int TGlyphList::AllocateSlot()
{
    // Reuses the lowest free slot, whose old image the caller's Replace overwrites. Only when none
    // is free does the list grow by a blank image, so FUsed keeps one flag per image.
    auto Free = std::find(FUsed.begin(), FUsed.end(), false);
    const int Index = int(Free - FUsed.begin());
    if (Free == FUsed.end()) {
        TBitmap Blank(Width(), Height(), pf32bit);
        Add(&Blank, nullptr);
        FUsed.push_back(true);
    } else
        *Free = true;
    return Index;
}

int TGlyphList::AddWithMask(const TBitmap *Image, const TBitmap *Mask)
{
    const int Index = AllocateSlot();
    Replace(Index, Image, Mask);
    ++FCount;
    return Index;
}

int TGlyphList::AddMaskedCentred(const TBitmap *Image, TColor MaskColor)
{
    // clDefault takes the transparent colour from the image's bottom-left pixel. The image is
    // centred on a list-sized bitmap filled with it; for example, 17x17 on 21x21 lands at (2, 2).
    MaskColor = MaskColor == clDefault ? Image->PixelColor(0, Image->Height() - 1) : ColorToRGB(MaskColor);
    TBitmap Work(Width(), Height(), pf32bit);
    Fill(Work, Pixel32(MaskColor));
    Work.Canvas()->Draw((Width() - Image->Width()) / 2, (Height() - Image->Height()) / 2,
                        const_cast<TBitmap *>(Image));
    const int Index = AllocateSlot();
    try {
        ReplaceMasked(Index, &Work, MaskColor);
    } catch (const Exception &) {
        // A failed masked replace frees the slot again before reporting, so the slot is not
        // counted as used.
        FUsed[size_t(Index)] = false;
        throw EInvalidOperation("Replace Image");
    }
    ++FCount;
    return Index;
}

void TGlyphList::DeleteSlot(int Index)
{
    // Out-of-range or already free indexes are ignored, so FCount falls only for slots that were
    // taken.
    if (Index >= 0 && Index < int(FUsed.size()) && FUsed[size_t(Index)]) {
        FUsed[size_t(Index)] = false;
        --FCount;
    }
}

// ---- TGlyphCache ---------------------------------------------------------------------------------

TGlyphCache::~TGlyphCache()
{
    for (TGlyphList *L : FLists)
        delete L;
}

TGlyphCache *TGlyphCache::Instance()
{
    return CacheSlot();
}

TGlyphList *TGlyphCache::GetList(int AWidth, int AHeight, int AReliefSize)
{
    // Matches on width and height only, newest list first. The relief size matters only when a new
    // list is created.
    for (auto It = FLists.rbegin(); It != FLists.rend(); ++It)
        if ((*It)->Width() == AWidth && (*It)->Height() == AHeight)
            return *It;
    FLists.push_back(new TGlyphList(AWidth, AHeight, AReliefSize));
    return FLists.back();
}

void TGlyphCache::ReturnList(TGlyphList *List)
{
    // A list with images still in use stays cached for other glyphs; only an unused one is removed
    // and deleted.
    if (!List || List->UsedCount() != 0)
        return;
    std::erase(FLists, List);
    delete List;
}

// ---- TButtonGlyph --------------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() : FOriginal(std::make_unique<TBitmap>())
{
    // -1 marks a state with no cached image in either list.
    std::fill(&FIndexes[0][0], &FIndexes[0][0] + 2 * ShapedButtonStateCount, -1);
    // Bitmap changes come back with the bitmap as Sender, so GlyphChanged re-reads the transparent
    // colour. Image list changes arrive through FImageLink.
    FOriginal->OnChange = TNotifyEvent(nullptr, [this](TObject *Sender) { GlyphChanged(Sender); });
    FImageLink.OnChange = TNotifyEvent(nullptr, [this](TObject *) { ImagesChanged(); });
    ++GlyphCount;
    if (!CacheSlot())
        CacheSlot() = new TGlyphCache;
}

TButtonGlyph::~TButtonGlyph()
{
    // This glyph's slots are freed first so that the cache can count as empty. The cache itself is
    // deleted only with the last glyph.
    Invalidate();
    --GlyphCount;
    if (CacheSlot() && CacheSlot()->Empty() && GlyphCount == 0) {
        delete CacheSlot();
        CacheSlot() = nullptr;
    }
}

void TButtonGlyph::Invalidate()
{
    // Frees every cached state slot in both lists and hands each list back to the cache, which
    // deletes it if no slot is in use. The next BuildStateImage then renders from scratch.
    for (int L = 0; L < 2; ++L) {
        for (int &Index : FIndexes[L]) {
            if (Index >= 0 && FLists[L])
                FLists[L]->DeleteSlot(Index);
            Index = -1;
        }
        if (FLists[L] && CacheSlot())
            CacheSlot()->ReturnList(FLists[L]);
        FLists[L] = nullptr;
    }
}

void TButtonGlyph::GlyphChanged(TObject *Sender)
{
    // Only a change of the bitmap itself re-reads the transparent colour from its bottom-left
    // pixel. Count, list and index changes keep the old one.
    if (Sender == FOriginal.get() && !FOriginal->Empty())
        FTransparentColor = FOriginal->PixelColor(0, FOriginal->Height() - 1);
    Invalidate();
    OnChange(nullptr);
}

void TButtonGlyph::SetGlyph(const TBitmap *Value)
{
    Invalidate();
    const TBitmap Empty;
    // Null clears the picture by assigning an empty bitmap. The image count is then derived again
    // from the new shape.
    FOriginal->Assign(Value ? Value : &Empty);
    UpdateImageCount();
}

void TButtonGlyph::UpdateImageCount()
{
    int N = 1;
    const int W = FOriginal->Width(), H = FOriginal->Height();
    // A bitmap whose width is a whole multiple of its height holds that many square images; for
    // example, 64x16 gives 4. Otherwise, or past the short range, it holds 1.
    if (W > 0 && H > 0 && W % H == 0)
        N = W / H <= std::numeric_limits<short>::max() ? W / H : 1;
    SetImageCount(N);
}

void TButtonGlyph::SetNumGlyphs(int Value)
{
    if (Value != FNumGlyphs)
        SetImageCount(Value);
}

void TButtonGlyph::SetImageCount(int Value)
{
    Invalidate();
    // With an image list there is a single image for every state; otherwise the count is kept
    // within 1..32767.
    FNumGlyphs = Images() ? 1 : std::clamp(Value, 1, int(std::numeric_limits<short>::max()));
    GlyphChanged(nullptr);
}

void TButtonGlyph::SetImages(TCustomImageList *Value)
{
    if (FImageLink.Sender)
        FImageLink.Sender->UnRegisterChanges(&FImageLink);
    if (Value)
        Value->RegisterChanges(&FImageLink);
    UpdateImageCount();
}

void TButtonGlyph::SetImageIndex(int Value)
{
    // The index matters only with an image list, so only then are the cached images dropped.
    FImageIndex = Value;
    if (Images())
        GlyphChanged(nullptr);
}

void TButtonGlyph::ImagesChanged()
{
    GlyphChanged(nullptr);
}

TPoint TButtonGlyph::GlyphSize() const
{
    if (Images())
        return {Images()->Width(), Images()->Height()};
    // The bitmap's width is shared by its images; for example, 64x16 with 4 images gives 16x16.
    // The max guards a zero count.
    return {FOriginal->Width() / std::max(FNumGlyphs, 1), FOriginal->Height()};
}

// The image of State as 32-bit pixels of IW x IH, and which of its pixels are ink (not
// transparent).
void TButtonGlyph::BuildPicture(TShapedButtonState State, int IW, int IH, TBitmap &Picture, std::vector<bool> &Ink)
{
    Picture.SetPixelFormat(pf32bit);
    Picture.SetSize(IW, IH);
    Ink.assign(size_t(IW) * size_t(IH), false);
    if (Images()) {
        TBitmap Image, Mask;
        Images()->GetBitmap(FImageIndex, &Image);
        Images()->GetMask(FImageIndex, &Mask);
        Picture.Canvas()->Draw(0, 0, &Image);
        for (int Y = 0; Y < IH; ++Y)
            for (int X = 0; X < IW; ++X)
                Ink[size_t(Y) * size_t(IW) + size_t(X)] = ColorToRGB(Mask.PixelColor(X, Y)) != clWhite;
        return;
    }
    // Picks image State from the strip at column Number * IW, falling back to image 0 when the
    // strip has no image for that state.
    const int Number = int(State) < FNumGlyphs ? int(State) : 0;
    TBitmap Source;
    Source.Assign(FOriginal.get());
    Source.SetPixelFormat(pf32bit);
    const uint32_t Transparent = Pixel32(FTransparentColor);
    for (int Y = 0; Y < IH; ++Y) {
        const uint32_t *S = Row(Source, Y) + size_t(Number) * size_t(IW);
        uint32_t *D = Row(Picture, Y);
        for (int X = 0; X < IW; ++X) {
            D[X] = S[X] & 0xFFFFFF;
            // Pixels equal to the transparent colour are not ink, so they never reach the list
            // image.
            Ink[size_t(Y) * size_t(IW) + size_t(X)] = D[X] != Transparent;
        }
    }
}

TButtonGlyph::TStateImage TButtonGlyph::BuildStateImage(TShapedButtonState State, int R, bool Designing)
{
    TStateImage Out;
    // A state already built in either list is returned at once, list 1 checked first.
    for (int L : {1, 0})
        if (FIndexes[L][State] >= 0)
            return {FLists[L], FIndexes[L][State]};
    // No picture (an invalid list index or an empty bitmap) or a zero size gives an empty result,
    // which DrawFace skips.
    if (Images() ? FImageIndex < 0 || FImageIndex >= Images()->Count() : FOriginal->Empty())
        return Out;
    const TPoint Size = GlyphSize();
    if (Size.X <= 0 || Size.Y <= 0)
        return Out;
    // Every image leaves R pixels around the glyph for relief, and disabled images are one pixel
    // larger for the embossed highlight. For example, 16x16 with R 2 uses a 20x20 list, or 21x21
    // when disabled.
    const int D = State == bsDisabled ? 1 : 0;
    const int Selector = State == bsDisabled ? 0 : 1;
    if (!FLists[Selector]) {
        if (!CacheSlot())
            CacheSlot() = new TGlyphCache;
        FLists[Selector] = CacheSlot()->GetList(Size.X + D + 2 * R, Size.Y + D + 2 * R, R);
    }
    TGlyphList &List = *FLists[Selector];
    if (State == bsDisabled)
        BuildDisabled(List, Size.X, Size.Y, R, Out);
    else if (State == bsUp)
        BuildUp(List, Size.X, Size.Y, R, Designing, Out);
    else
        BuildRelief(List, State, Size.X, Size.Y, R, Out);
    Out.List = &List;
    FIndexes[Selector][State] = Out.Index;
    return Out;
}

void TButtonGlyph::BuildDisabled(TGlyphList &List, int IW, int IH, int R, TStateImage &Out)
{
    TBitmap Picture;
    std::vector<bool> Ink;
    const uint32_t Face = Pixel32(clBtnFace), Light = Pixel32(clBtnHighlight), Shadow = Pixel32(clBtnShadow);
    if (FNumGlyphs >= 2 && !Images()) {
        // The supplied disabled image: white shows as the highlight, mid-grey as the shadow.
        BuildPicture(bsDisabled, IW, IH, Picture, Ink);
        for (int Y = 0; Y < IH; ++Y) {
            uint32_t *P = Row(Picture, Y);
            for (int X = 0; X < IW; ++X)
                P[X] = P[X] == 0xFFFFFF ? Light : P[X] == 0x808080 ? Shadow : P[X];
        }
        TBitmap Image(List.Width(), List.Height(), pf32bit), Mask;
        Fill(Image, Pixel32(FTransparentColor));
        NewMask(Mask, List.Width(), List.Height());
        // Stamped at (R, R), as the other states' images are.
        Stamp(Image, Mask, Picture, Ink, R, R, nullptr);
        Out.Index = List.AddWithMask(&Image, &Mask);
        return;
    }
    // Generated: the ink of image 0 embossed, highlight one pixel down-right under shadow.
    BuildPicture(bsUp, IW, IH, Picture, Ink);
    for (int Y = 0; Y < IH; ++Y) {
        const uint32_t *P = Row(Picture, Y);
        for (int X = 0; X < IW; ++X) {
            const size_t I = size_t(Y) * size_t(IW) + size_t(X);
            // In the old style only pure black pixels are embossed; otherwise every ink pixel
            // except white and light grey 0xC0C0C0.
            Ink[I] = FOldDisabledStyle ? P[X] == 0 : Ink[I] && P[X] != 0xFFFFFF && P[X] != 0xC0C0C0;
        }
    }
    TBitmap Image(IW + 1, IH + 1, pf32bit), Mask;
    Fill(Image, Face);
    NewMask(Mask, IW + 1, IH + 1);
    // Highlight at (1, 1) first, then shadow at (0, 0) over it, so the highlight shows only below
    // and right of the ink.
    Stamp(Image, Mask, Picture, Ink, 1, 1, &Light);
    Stamp(Image, Mask, Picture, Ink, 0, 0, &Shadow);
    // clBtnFace marks the transparent part when the embossed image is centred into the list.
    Out.Index = List.AddMaskedCentred(&Image, clBtnFace);
}

void TButtonGlyph::BuildRelief(TGlyphList &List, TShapedButtonState State, int IW, int IH, int R, TStateImage &Out)
{
    TBitmap Picture;
    std::vector<bool> Ink;
    BuildPicture(State, IW, IH, Picture, Ink);
    // Raised draws highlight up-left and shadow down-right; the pressed look swaps the two
    // colours.
    const bool Pressed = HasPressedLook(State);
    const uint32_t C1 = Pixel32(Pressed ? clBtnShadow : clBtnHighlight);
    const uint32_t C2 = Pixel32(Pressed ? clBtnHighlight : clBtnShadow);
    // Every colour byte of each 4-byte pixel is raised and the top byte skipped. Transparent
    // pixels change too, but they stay non-ink because Ink was set before.
    if (IsHotState(State))
        for (int Y = 0; Y < IH; ++Y) {
            uint8_t *P = Picture.ScanLine(Y);
            for (int X = 0; X < IW * 4; ++X)
                if (X % 4 != 3)
                    P[X] = Brighten(P[X]);
        }
    TBitmap Image(List.Width(), List.Height(), pf32bit), Mask;
    Fill(Image, Pixel32(FTransparentColor));
    NewMask(Mask, List.Width(), List.Height());
    // Outer passes run at distance R, then inner passes at R - 1 over them, then the picture in
    // its own colours on top. With R 1 the inner passes stamp once at the base, where the picture
    // covers them.
    StampPass(Image, Mask, Picture, Ink, true, R, R, R, C2);
    StampPass(Image, Mask, Picture, Ink, false, R, R, -R, C1);
    StampPass(Image, Mask, Picture, Ink, true, R, R, -(R - 1), C1);
    StampPass(Image, Mask, Picture, Ink, false, R, R, R - 1, C2);
    Stamp(Image, Mask, Picture, Ink, R, R, nullptr);
    Out.Index = List.AddWithMask(&Image, &Mask);
}

void TButtonGlyph::BuildUp(TGlyphList &List, int IW, int IH, int R, bool Designing, TStateImage &Out)
{
    TBitmap Picture;
    std::vector<bool> Ink;
    BuildPicture(bsUp, IW, IH, Picture, Ink);
    // Outside design time the normal image is shown in grey, weighting red, green and blue 77, 150
    // and 29 over 256. For example, pure red gives 76 in every channel. Ink was taken before, so
    // transparency is unaffected.
    if (!Designing)
        for (int Y = 0; Y < IH; ++Y) {
            uint32_t *P = Row(Picture, Y);
            for (int X = 0; X < IW; ++X) {
                const uint32_t B = P[X] & 0xFF, G = (P[X] >> 8) & 0xFF, Rd = (P[X] >> 16) & 0xFF;
                const uint32_t Grey = (29 * B + 150 * G + 77 * Rd) >> 8;
                P[X] = Grey | Grey << 8 | Grey << 16;
            }
        }
    // Only the ink is copied: the grey of the transparent colour would otherwise show as a box.
    TBitmap Image(List.Width(), List.Height(), pf32bit), Mask;
    Fill(Image, Pixel32(FTransparentColor));
    NewMask(Mask, List.Width(), List.Height());
    Stamp(Image, Mask, Picture, Ink, R, R, nullptr);
    Out.Index = List.AddWithMask(&Image, &Mask);
}

// ---- layout and drawing ------------------------------------------------------------------------------

TFaceLayout ComputeLayout(const TRect &Client, TPoint Offset, TPoint GlyphSize, TPoint TextSize, bool DropArrow,
                          TButtonLayout Layout, int Margin, int Spacing, int R)
{
    const int CW = Client.Width(), CH = Client.Height();
    const int GW = GlyphSize.X, GH = GlyphSize.Y;
    const int TW = TextSize.X, TH = TextSize.Y;
    // The drop arrow takes 9 pixels across.
    const int AW = DropArrow ? 9 : 0;
    const bool HasGlyph = GW > 0 && GH > 0;
    const bool HasText = TW > 0 && TH > 0;
    bool LeftRight = Layout == blGlyphLeft || Layout == blGlyphRight;
    // Without a glyph, a top or bottom layout falls back to glyph-left so the text is placed along
    // the row.
    if (!LeftRight && !HasGlyph) {
        Layout = blGlyphLeft;
        LeftRight = true;
    }
    TPoint G, T, A;
    // The cross axis is centred first, the glyph moved back R for the relief border of its list
    // image. Across a column, the arrow follows the glyph, or the text when there is no glyph.
    if (LeftRight) {
        G.Y = (CH - GH + 1) / 2 - R;
        T.Y = (CH - TH + 1) / 2;
    } else {
        G.X = (CW - GW - AW + 1) / 2 - R;
        T.X = (CW - TW + 1) / 2;
        A.X = HasGlyph ? G.X + GW : T.X + TW;
    }
    // Spacing applies only between a glyph and text.
    if (!HasText || !HasGlyph)
        Spacing = 0;
    const int Client1 = LeftRight ? CW : CH;
    const int Glyph1 = LeftRight ? GW : GH;
    const int Text1 = LeftRight ? TW : TH;
    const int Arrow1 = LeftRight ? AW : 0;
    // -1 means automatic. Both automatic split the free length in three; for example, client 100,
    // glyph 16, text 44 and no arrow give 13 each. An automatic margin centres the group, and
    // automatic spacing takes half of what follows the margin, glyph, arrow and text.
    if (Margin == -1 && Spacing == -1) {
        const int Total = Glyph1 + Text1 + Arrow1;
        Margin = Spacing = (Client1 - Total) / 3;
    } else if (Margin == -1) {
        const int Total = Glyph1 + Spacing + Text1 + Arrow1;
        Margin = (Client1 - Total + 1) / 2 - R;
    } else if (Spacing == -1) {
        Spacing = ((Client1 - Margin - Glyph1 - Arrow1) - Text1) / 2;
    }
    switch (Layout) {
    case blGlyphLeft:
        G.X = Margin;
        // The text starts after the glyph, the spacing and the relief on both sides of the glyph
        // image. blGlyphRight mirrors this from the arrow at the right margin.
        T.X = G.X + GW + Spacing + 2 * R;
        A.X = T.X + TW;
        break;
    case blGlyphRight:
        A.X = CW - Margin - AW;
        G.X = A.X - GW - R;
        T.X = G.X - Spacing - TW;
        break;
    case blGlyphTop:
        G.Y = Margin;
        T.Y = G.Y + GH + Spacing;
        break;
    case blGlyphBottom:
        G.Y = CH - Margin - GH - R;
        T.Y = G.Y - Spacing - TH;
        break;
    }
    // The arrow is centred vertically on the glyph, or on the text when there is no glyph.
    A.Y = HasGlyph ? G.Y + (GH - 3) / 2 : T.Y + (TH - 3) / 2;
    // Everything so far is relative to the client area; its origin plus Offset shifts all three
    // positions.
    const int DX = Client.Left + Offset.X, DY = Client.Top + Offset.Y;
    TFaceLayout L;
    L.Glyph = {G.X + DX, G.Y + DY};
    L.Arrow = {A.X + DX, A.Y + DY};
    L.Text = {T.X + DX, T.Y + DY, T.X + DX + TW, T.Y + DY + TH};
    return L;
}

TRect TButtonGlyph::DrawFace(TCanvas &Canvas, const TRect &Client, TPoint Offset, const String &Caption,
                             bool WordWrap, TAlignment Alignment, TButtonLayout Layout, int Margin, int Spacing,
                             bool DropArrow, TShapedButtonState State, int R, TColor HotTrackColor, bool Designing,
                             bool DrawGlyph, bool DrawText)
{
    const TPoint Glyph = DrawGlyph ? GlyphSize() : TPoint{};
    const bool HasGlyph = Glyph.X > 0 && Glyph.Y > 0;
    const bool LeftRight = Layout == blGlyphLeft || Layout == blGlyphRight || !HasGlyph;
    TPoint Text;
    if (DrawText && !Caption.empty()) {
        // The wrap width drops the arrow and, when wrapping, the glyph with its relief and spacing
        // (4 if automatic), plus margins on both sides. For example, client 100, glyph 16, R 2,
        // both automatic and no arrow give 100 - 24 - 8 = 68, never below 1.
        int Width = Client.Width() - (LeftRight && DropArrow ? 9 : 0);
        if (WordWrap) {
            if (HasGlyph && LeftRight)
                Width -= Glyph.X + 2 * R + (Spacing == -1 ? 4 : Spacing);
            Width -= 2 * (Margin != -1 ? Margin : Spacing != -1 ? Spacing : 4);
        }
        Text = MeasureCaption(Canvas, Caption, std::max(Width, 1), WordWrap);
    }
    const TFaceLayout L = ComputeLayout(Client, Offset, Glyph, Text, DropArrow, Layout, Margin, Spacing, R);
    if (HasGlyph) {
        const TStateImage Image = BuildStateImage(State, R, Designing);
        if (Image.List && Image.Index >= 0)
            Image.List->Draw(&Canvas, L.Glyph.X, L.Glyph.Y, Image.Index, true);
    }
    if (DrawText && !Caption.empty())
        DrawCaption(Canvas, L.Text, Caption, WordWrap, Alignment, State, R, HotTrackColor);
    if (DropArrow)
        DrawDropArrow(Canvas, L.Arrow.X, L.Arrow.Y, State);
    return L.Text;
}

void TButtonGlyph::DrawCaption(TCanvas &Canvas, const TRect &TextRect, const String &Caption, bool WordWrap,
                               TAlignment Alignment, TShapedButtonState State, int R, TColor HotTrackColor)
{
    const TColor FontColor = Canvas.Font()->Color();
    // Draws the caption shifted by (DX, DY) in Color. Every path restores the original font colour
    // at the end.
    auto At = [&](int DX, int DY, TColor Color) {
        Canvas.Font()->SetColor(Color);
        const TRect Moved{TextRect.Left + DX, TextRect.Top + DY, TextRect.Right + DX, TextRect.Bottom + DY};
        DrawCaptionText(Canvas, Moved, Caption, Alignment, WordWrap);
    };
    // A relief pass: the caption along an L-shaped run of Extent pixels, and the fourth side when
    // Flag is set.
    auto Pass = [&](bool Flag, int Extent, TColor Color) {
        const int Step = Extent <= 0 ? -1 : 1;
        for (int K = 0;; K += Step) {
            if (Flag)
                At(K - Extent, K, Color);
            At(K, Extent, Color);
            At(K, K, Color);
            At(Extent, K, Color);
            if (K == Extent)
                break;
        }
    };
    // Disabled text: highlight one pixel down-right under the shadow copy, matching the disabled
    // glyph.
    if (State == bsDisabled) {
        At(1, 1, clBtnHighlight);
        At(0, 0, clBtnShadow);
        Canvas.Font()->SetColor(FontColor);
        return;
    }
    // Pressed draws highlight down-right and shadow up-left. bsHot draws two raised rings with
    // shadow down-right. Other states draw only the text.
    if (HasPressedLook(State)) {
        Pass(true, R, clBtnHighlight);
        Pass(false, -R, clBtnShadow);
    } else if (State == bsHot) {
        Pass(true, R, clBtnShadow);
        Pass(false, -R, clBtnHighlight);
        Pass(true, 1 - R, clBtnHighlight);
        Pass(false, R - 1, clBtnShadow);
    }
    At(0, 0, IsHotState(State) ? HotTrackColor : FontColor);
    Canvas.Font()->SetColor(FontColor);
}

void TButtonGlyph::DrawDropArrow(TCanvas &Canvas, int X, int Y, TShapedButtonState State)
{
    Canvas.Pen()->SetStyle(psSolid);
    Canvas.Brush()->SetStyle(bsSolid);
    // A disabled arrow gets a highlight triangle one pixel right and down, then the shadow
    // triangle over it; otherwise the arrow takes the font colour.
    if (State == bsDisabled) {
        Canvas.Pen()->SetColor(clBtnHighlight);
        Canvas.Brush()->SetColor(clBtnHighlight);
        Canvas.Polygon({{X + 5, Y + 1}, {X + 9, Y + 1}, {X + 7, Y + 3}});
        Canvas.Pen()->SetColor(clBtnShadow);
        Canvas.Brush()->SetColor(clBtnShadow);
    } else {
        Canvas.Pen()->SetColor(Canvas.Font()->Color());
        Canvas.Brush()->SetColor(Canvas.Font()->Color());
    }
    Canvas.Polygon({{X + 4, Y}, {X + 8, Y}, {X + 6, Y + 2}});
}
