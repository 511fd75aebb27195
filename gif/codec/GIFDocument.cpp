// The document model: header, frames and document operations that neither read nor write streams.
#include "GIFDocument.h"

#include <algorithm>
#include <new>

// ---- colour maps: warnings go to the owner's document --------------------------------------

void TGIFGlobalColorMap::Warning(TGIFSeverity Severity, const String &Message)
{
    // Warnings are dropped when the map has no header or the header has no document.
    if (FHeader && FHeader->Image())
        FHeader->Image()->Warning(this, Severity, Message);
}

void TGIFGlobalColorMap::Changed()
{
    // Frames without a table of their own are rendered from this one.
    if (FHeader && FHeader->Image())
        FHeader->Image()->FramesChanged();
}

void TGIFLocalColorMap::Warning(TGIFSeverity Severity, const String &Message)
{
    if (FSubImage && FSubImage->Image())
        FSubImage->Image()->Warning(this, Severity, Message);
}

void TGIFLocalColorMap::Changed()
{
    // A change to a frame's own table is reported through the frame, which passes it to its
    // document.
    if (FSubImage)
        FSubImage->Changed();
}

// ---- header -------------------------------------------------------------------------------

void TGIFHeader::Assign(const TGIFHeader &Source)
{
    if (&Source == this)
        return;
    // Only the colour map and the screen descriptor are copied; the header keeps its own document
    // link.
    FColorMap.Assign(Source.FColorMap);
    FLogicalScreenDescriptor = Source.FLogicalScreenDescriptor;
}

void TGIFHeader::AssignColorMap(const TGIFColorMap &Source)
{
    // Clear also resets the screen descriptor to a value-initialised one, so only the table is
    // taken from Source.
    Clear();
    FColorMap.Assign(Source);
}

void TGIFHeader::Clear()
{
    FColorMap.Clear();
    FLogicalScreenDescriptor = TLogicalScreenDescriptor{};
}

TGIFVersion TGIFHeader::GetVersion() const
{
    // A sorted table or a nonzero aspect ratio needs 89a; anything else is written as 87a.
    return FColorMap.Optimized() || FLogicalScreenDescriptor.AspectRatio != 0 ? gv89a : gv87a;
}

void TGIFHeader::SetBackgroundColorIndex(int Index)
{
    // An out-of-range index is warned about and replaced by 0 only when a table exists; with an
    // empty table the value is stored as given, cut to a byte.
    if (FColorMap.Count() != 0 && (Index < 0 || Index >= FColorMap.Count())) {
        Warning(gsWarning, sBadColorIndex);
        Index = 0;
    }
    FLogicalScreenDescriptor.BackgroundColorIndex = uint8_t(Index);
}

uint32_t TGIFHeader::BackgroundColor()
{
    // GetColor falls back to entry 0 for an index outside the table and throws only for an empty
    // table.
    return GIFColorToValue(FColorMap.GetColor(FLogicalScreenDescriptor.BackgroundColorIndex));
}

void TGIFHeader::SetBackgroundColor(uint32_t Color)
{
    // An absent colour is added, so setting a background can grow the global table; Add throws
    // when 256 entries are present.
    FLogicalScreenDescriptor.BackgroundColorIndex = uint8_t(FColorMap.AddUnique(GIFColorFromValue(Color)));
}

// ---- frame --------------------------------------------------------------------------------

TGIFSubImage::TGIFSubImage(TGIFDocument *Image) : TGIFItem(Image), FColorMap(this), FExtensions(Image)
{
}

TGIFSubImage::~TGIFSubImage()
{
    // The frame leaves its document's list before its pixels and extensions are dropped.
    if (FImage)
        FImage->Images().Remove(this);
    Clear();
}

void TGIFSubImage::Clear()
{
    Changed();
    FExtensions.Clear();
    FColorMap.Clear();
    FreeImage();
    // The size goes straight to 0: a cleared frame must not grow the logical screen.
    FImageDescriptor.Height = 0;
    FImageDescriptor.Width = 0;
    FTransparent = false;
    FGCE = nullptr;
}

void TGIFSubImage::Assign(const TGIFSubImage &Source)
{
    if (&Source == this)
        return;
    Clear();
    // DoSetBounds runs on the cleared frame, so a nonzero source size allocates a zeroed buffer
    // and may grow the logical screen; the descriptor copy then also takes the packed fields.
    DoSetBounds(Source.Left(), Source.Top(), Source.Width(), Source.Height());
    FImageDescriptor = Source.FImageDescriptor;
    FTransparent = Source.FTransparent;
    FCodeSize = Source.FCodeSize;
    FLastCode = Source.FLastCode;
    if (!Source.FData.empty()) {
        // The account swaps the zeroed buffer's bytes for the copy's before the copy is made, so
        // the limit is checked first.
        FImage->ReservePixelMemory(int64_t(FData.size()), int64_t(Source.FData.size()));
        FData = Source.FData;
    }
    FColorMap.Assign(Source.FColorMap);
    // Extensions are copied through their stream form, so every kind copies itself.
    TMemoryStream Buffer;
    // The separator written after the extensions is what follows a frame's extensions in a GIF
    // stream, so the list is read back as from a file.
    const_cast<TGIFExtensionList &>(Source.FExtensions).SaveToStream(Buffer);
    Buffer.WriteByte(bsImageSeparator);
    Buffer.SetPosition(0);
    FExtensions.LoadFromStream(Buffer, this);
}

TGIFVersion TGIFSubImage::GetVersion() const
{
    // A sorted local table needs 89a; otherwise the answer is the highest version any extension
    // needs, 87a with none.
    if (FColorMap.Optimized())
        return gv89a;
    TGIFVersion Result = gv87a;
    for (int I = 0; I < FExtensions.Count(); ++I)
        Result = std::max(Result, FExtensions.GetExtension(I)->GetVersion());
    return Result;
}

int TGIFSubImage::GetBounds(int Index) const
{
    // Indexes 1 to 4 select left, top, width and height; any other index reads 0, and SetBounds
    // ignores it.
    switch (Index) {
    case 1: return FImageDescriptor.Left;
    case 2: return FImageDescriptor.Top;
    case 3: return FImageDescriptor.Width;
    case 4: return FImageDescriptor.Height;
    default: return 0;
    }
}

void TGIFSubImage::SetBounds(int Index, int Value)
{
    const TImageDescriptor &D = FImageDescriptor;
    switch (Index) {
    case 1: DoSetBounds(Value, D.Top, D.Width, D.Height); break;
    case 2: DoSetBounds(D.Left, Value, D.Width, D.Height); break;
    case 3: DoSetBounds(D.Left, D.Top, Value, D.Height); break;
    case 4: DoSetBounds(D.Left, D.Top, D.Width, Value); break;
    default: break;
    }
}

static uint16_t ClampWord(int Value)
{
    // Descriptor fields are 16-bit: negatives become 0, and 70000 becomes 65535.
    return uint16_t(std::clamp(Value, 0, 0xFFFF));
}

void TGIFSubImage::DoSetBounds(int Left, int Top, int Width, int Height)
{
    // The comparison uses unclamped values, so asking for 70000 on a 65535-wide frame counts as a
    // change and reallocates.
    const bool SizeChanged = Width != FImageDescriptor.Width || Height != FImageDescriptor.Height;
    FImageDescriptor.Left = ClampWord(Left);
    FImageDescriptor.Top = ClampWord(Top);
    FImageDescriptor.Width = ClampWord(Width);
    FImageDescriptor.Height = ClampWord(Height);
    // A new size discards the pixels and allocates a zeroed buffer; a move alone keeps them.
    if (SizeChanged)
        NewImage();
    if (!FImage)
        return;
    // A larger frame grows the logical screen; only a first frame does so silently.
    TLogicalScreenDescriptor &Screen = FImage->Header().Descriptor();
    bool Warned = false;
    const int Right = FImageDescriptor.Left + FImageDescriptor.Width;
    const int Bottom = FImageDescriptor.Top + FImageDescriptor.Height;
    if (Screen.ScreenWidth < Right) {
        // A screen size of 0 counts as unset: a frame at left 10, 100 wide, sets a 0-wide screen
        // to 110 silently but warns on a 50-wide one.
        const bool WasSet = Screen.ScreenWidth != 0;
        Screen.ScreenWidth = ClampWord(Right);
        if (WasSet) {
            Warning(gsWarning, sBadWidth);
            Warned = true;
        }
    }
    if (Screen.ScreenHeight < Bottom) {
        const bool WasSet = Screen.ScreenHeight != 0;
        Screen.ScreenHeight = ClampWord(Bottom);
        if (WasSet) {
            Warning(gsWarning, sBadHeight);
            Warned = true;
        }
    }
    // One summary warning follows the per-axis ones.
    if (Warned)
        Warning(gsWarning, sScreenSizeExceeded);
}

void TGIFSubImage::SetInterlaced(bool Value)
{
    // Bit 0x40 of the packed fields is the interlace flag.
    if (Value)
        FImageDescriptor.PackedFields |= 0x40;
    else
        FImageDescriptor.PackedFields &= uint8_t(~0x40);
}

void TGIFSubImage::NewImage()
{
    FreeImage();
    Changed();
    const int64_t Size = int64_t(Width()) * Height();
    if (Size == 0)
        return;
    // The memory is reserved before allocating, and the reservation is undone if allocation fails,
    // so the account matches what is held.
    if (FImage)
        FImage->ReservePixelMemory(0, Size);
    try {
        FData.assign(size_t(Size), 0);
    } catch (const std::bad_alloc &) {
        if (FImage)
            FImage->ReservePixelMemory(Size, 0);
        throw GIFException(sOutOfPixelMemory);
    }
}

void TGIFSubImage::TakeImage(std::vector<uint8_t> &&Pixels)
{
    const int64_t Size = int64_t(Width()) * Height();
    // Pixels must be exactly Width x Height bytes; the vector's storage is moved in, not copied.
    if (int64_t(Pixels.size()) != Size)
        throw GIFException(sBadDimension);
    FreeImage();
    Changed();
    if (Size == 0)
        return;
    if (FImage)
        FImage->ReservePixelMemory(0, Size);
    FData = std::move(Pixels);
}

void TGIFSubImage::FreeImage()
{
    Changed();
    FCodeSize = 0;
    FLastCode = 0;
    if (FData.empty())
        return;
    if (FImage)
        FImage->ReservePixelMemory(int64_t(FData.size()), 0);
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<uint8_t>().swap(FData);
}

void TGIFSubImage::NeedImage()
{
    if (FData.empty())
        NewImage();
    // A frame of zero width or height gets no buffer, so asking for its pixels throws.
    if (FData.empty())
        throw GIFException(sEmptyImage);
}

uint8_t *TGIFSubImage::GetScanline(int Y)
{
    if (Y < 0 || Y >= Height())
        throw GIFException(sBadPixelCoordinates);
    NeedImage();
    // The writable scanline counts as a change because the caller may write through it; the const
    // overload reports nothing.
    Changed();
    return FData.data() + size_t(Y) * size_t(Width());
}

const uint8_t *TGIFSubImage::GetScanline(int Y) const
{
    if (Y < 0 || Y >= Height())
        throw GIFException(sBadPixelCoordinates);
    if (FData.empty())
        throw GIFException(sEmptyImage);
    return FData.data() + size_t(Y) * size_t(Width());
}

uint8_t TGIFSubImage::GetPixel(int X, int Y) const
{
    if (X < 0 || X >= Width() || Y < 0 || Y >= Height())
        throw GIFException(sBadPixelCoordinates);
    // A frame whose pixels were freed reads as the zeroes it would be given.
    return FData.empty() ? 0 : GetScanline(Y)[X];
}

bool TGIFSubImage::Empty() const
{
    return FData.empty() || Width() == 0 || Height() == 0;
}

void TGIFSubImage::Changed()
{
    if (FImage)
        FImage->FrameChanged(*this);
}

TRect TGIFSubImage::ScaleRect(const TRect &Rect) const
{
    // The frame is mapped from screen coordinates into Rect; with no document or a zero screen,
    // the frame's own size, at least 1, stands for the screen.
    const int64_t ScreenWidth = FImage && FImage->Width() > 0 ? FImage->Width() : std::max(Width(), 1);
    const int64_t ScreenHeight = FImage && FImage->Height() > 0 ? FImage->Height() : std::max(Height(), 1);
    const int64_t W = Rect.Width();
    const int64_t H = Rect.Height();
    // Example: screen 200 wide, frame left 50 and 100 wide, Rect 0 to 400 gives 100 to 300;
    // products are 64-bit, so large coordinates do not overflow.
    return {Rect.Left + int(Left() * W / ScreenWidth), Rect.Top + int(Top() * H / ScreenHeight),
            Rect.Left + int((Left() + Width()) * W / ScreenWidth), Rect.Top + int((Top() + Height()) * H / ScreenHeight)};
}

TGIFColorMap &TGIFSubImage::ActiveColorMap()
{
    // A frame with no colours of its own uses the global table when that has any; otherwise its
    // own empty table.
    if (FColorMap.Count() == 0 && FImage && FImage->GlobalColorMap().Count() != 0)
        return FImage->GlobalColorMap();
    return FColorMap;
}

const TGIFColorMap &TGIFSubImage::ActiveColorMap() const
{
    if (FColorMap.Count() == 0 && FImage && FImage->GlobalColorMap().Count() != 0)
        return FImage->GlobalColorMap();
    return FColorMap;
}

// ---- document -----------------------------------------------------------------------------

TGIFDocument::TGIFDocument() : FImages(this), FHeader(this)
{
    NewImage();
}

TGIFDocument::~TGIFDocument()
{
    // The qualified call runs this class's Clear, not an override, during destruction.
    TGIFDocument::Clear();
}

void TGIFDocument::Clear()
{
    FImages.Clear();
    FHeader.ColorMap().Clear();
    FHeader.Descriptor().ScreenWidth = 0;
    FHeader.Descriptor().ScreenHeight = 0;
    FHeader.Prepare();
}

int TGIFDocument::Add(TGIFSubImage *SubImage)
{
    // A null frame is rejected before the list sees it.
    if (!SubImage)
        throw GIFException(sUnsupportedClass);
    const int Index = FImages.Add(SubImage);
    Changed();
    return Index;
}

void TGIFDocument::Assign(const TGIFDocument &Source)
{
    if (&Source == this)
        return;
    Clear();
    FHeader.Assign(Source.FHeader);
    ColorReduction = Source.ColorReduction;
    DitherMode = Source.DitherMode;
    // The source's handlers report the copy.
    const TGIFProgress SavedProgress = OnProgress;
    const TGIFWarning SavedWarning = OnWarning;
    OnProgress = Source.OnProgress;
    OnWarning = Source.OnWarning;
    try {
        const int Count = Source.FImages.Count();
        for (int I = 0; I < Count; ++I) {
            // Each copy is built against this document, so its memory and warnings count here; a
            // frame whose Assign throws is deleted before reaching the list, while frames already
            // added stay.
            auto *SubImage = new TGIFSubImage(this);
            try {
                SubImage->Assign(*Source.FImages.GetImage(I));
            } catch (...) {
                delete SubImage;
                throw;
            }
            Add(SubImage);
            // Example: 3 frames report 33, 66 and 100 percent.
            Progress(psRunning, (I + 1) * 100 / Count, false, sProgressCopying);
        }
    } catch (...) {
        // The caller's handlers are restored on failure as well as on success.
        OnProgress = SavedProgress;
        OnWarning = SavedWarning;
        throw;
    }
    OnProgress = SavedProgress;
    OnWarning = SavedWarning;
}

void TGIFDocument::SetWidth(int Value)
{
    for (int I = 0; I < FImages.Count(); ++I) {
        const TGIFSubImage *S = FImages.GetImage(I);
        // Every frame is checked before anything changes, so a throw leaves the width as it was;
        // values above 65535 are stored clamped.
        if (S->Left() + S->Width() > Value)
            throw GIFException(sBadWidth);
    }
    if (Value != Width()) {
        FHeader.Descriptor().ScreenWidth = ClampWord(Value);
        Changed();
    }
}

void TGIFDocument::SetHeight(int Value)
{
    for (int I = 0; I < FImages.Count(); ++I) {
        const TGIFSubImage *S = FImages.GetImage(I);
        if (S->Top() + S->Height() > Value)
            throw GIFException(sBadHeight);
    }
    if (Value != Height()) {
        FHeader.Descriptor().ScreenHeight = ClampWord(Value);
        Changed();
    }
}

TGIFVersion TGIFDocument::GetVersion() const
{
    TGIFVersion Result = gvUnknown;
    // The loop stops at 89a, the highest; with no frames the answer is gvUnknown, since the
    // header's own version is not consulted here.
    for (int I = 0; I < FImages.Count() && Result != gv89a; ++I)
        Result = std::max(Result, FImages.GetImage(I)->GetVersion());
    return Result;
}

int TGIFDocument::ColorResolution() const
{
    // The header's figure is raised to the largest any frame needs.
    int Result = FHeader.ColorResolution();
    for (int I = 0; I < FImages.Count(); ++I)
        Result = std::max(Result, FImages.GetImage(I)->ColorResolution());
    return Result;
}

int TGIFDocument::BitsPerPixel() const
{
    int Result = FHeader.BitsPerPixel();
    for (int I = 0; I < FImages.Count(); ++I)
        Result = std::max(Result, FImages.GetImage(I)->BitsPerPixel());
    return Result;
}

bool TGIFDocument::IsTransparent() const
{
    for (int I = 0; I < FImages.Count(); ++I) {
        const TGIFGraphicControlExtension *GCE = FImages.GetImage(I)->GraphicControlExtension();
        if (GCE && GCE->Transparent())
            return true;
    }
    return false;
}

void TGIFDocument::Pack()
{
    FramesChanged();
    // With one frame and no global table, the frame's table moves to the header; clearing the
    // local map makes the frame render from the global one.
    if (FHeader.ColorMap().Count() == 0 && FImages.Count() == 1) {
        TGIFSubImage *Only = FImages.GetImage(0);
        FHeader.ColorMap().Assign(Only->ColorMap());
        Only->ColorMap().Clear();
    }
}

void TGIFDocument::Warning(const void *Sender, TGIFSeverity Severity, const String &Message)
{
    if (OnWarning)
        OnWarning(Sender, Severity, Message);
}

void TGIFDocument::Progress(TGIFProgressStage Stage, int Percent, bool RedrawNow, const String &Message)
{
    if (OnProgress)
        OnProgress(Stage, Percent, RedrawNow, Message);
}

void TGIFDocument::SetReductionBits(int Value)
{
    // Only 3 to 8 bits are accepted.
    if (Value < 3 || Value > 8)
        throw GIFException(sInvalidBitSize);
    FReductionBits = Value;
}

void TGIFDocument::ReservePixelMemory(int64_t OldBytes, int64_t NewBytes)
{
    // A compare-exchange loop keeps concurrent updates atomic: on failure Held is reloaded and the
    // total recomputed.
    int64_t Held = FPixelMemory.load();
    int64_t Total;
    do {
        Total = Held - OldBytes + NewBytes;
        // Only growth is refused at the limit; releasing always succeeds, and the stored total
        // never goes below 0.
        if (NewBytes > OldBytes && Total > PixelMemoryLimit)
            throw GIFException(sPixelMemoryLimit);
    } while (!FPixelMemory.compare_exchange_weak(Held, std::max<int64_t>(Total, 0)));
}
