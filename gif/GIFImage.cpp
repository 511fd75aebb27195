// The document as a platform graphic: life, copying, loading and the notifications of its model.
#include "GIFImage.h"

#include "GIFPainter.h"

#include "GIFBitmap.h"

#include "platform/graphics/Picture.h"

#include <algorithm>

TGIFImage::TGIFImage() = default;

TGIFImage::~TGIFImage()
{
    // Painters are stopped while the document is still whole; ReleasePainters then makes any
    // painter still in a call forget the document before Clear empties it.
    PaintStop();
    ReleasePainters();
    Clear();
}

void TGIFImage::Clear()
{
    PaintStop();
    TGIFDocument::Clear();
}

void TGIFImage::Assign(const TGIFImage &Source)
{
    // Self-assignment is a no-op, so the model is never copied onto itself.
    if (&Source == this)
        return;
    ThreadPriority = Source.ThreadPriority;
    DrawBackgroundColor = Source.DrawBackgroundColor;
    FDrawOptions = Source.FDrawOptions;
    TGIFDocument::Assign(Source);
}

int TGIFImage::Add(const TGraphic &Source)
{
    return AddGraphicFrame(*this, Source);
}

void TGIFImage::Assign(const TGraphic *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    // Another GIF document goes through the typed overload, so its thread priority, background
    // colour and draw options come along with the model.
    if (const auto *Document = dynamic_cast<const TGIFImage *>(Source)) {
        Assign(*Document);
        return;
    }
    // The document is emptied first, so the converted graphic becomes its only frame; on
    // EConvertError the base class's Assign handles the source instead.
    Clear();
    try {
        Add(*Source);
    } catch (const EConvertError &) {
        TGraphic::Assign(Source);
    }
}

void TGIFImage::LoadFromStream(TStream &Stream)
{
    TGIFDocument::LoadFromStream(Stream);
    // Rendering every frame here fills the per-frame bitmap cache, so the first Draw does not pay
    // for it.
    if (GIFImageRenderOnLoad)
        for (int I = 0; I < Images().Count(); ++I)
            FrameBitmap(*Images().GetImage(I));
}

bool TGIFImage::DoDither() const
{
    // goDither alone dithers; with goAutoDither also set, dithering happens only while
    // DoAutoDither is true.
    return FDrawOptions.Contains(goDither) && (!FDrawOptions.Contains(goAutoDither) || DoAutoDither);
}

void TGIFImage::SetDrawOptions(TGIFDrawOptions Value)
{
    if (Value == FDrawOptions)
        return;
    // The current painter stops before the options change, and the composed bitmap is dropped, so
    // nothing painted under the old options is shown again.
    StopDraw();
    FDrawOptions = Value;
    FreeBitmap();
    Pack();
    Changed();
}

void TGIFImage::SetAnimationSpeed(int Value)
{
    // Out-of-range values are clamped: 1500 becomes 1000, -5 becomes 0. The clamped value is
    // passed on under the painter lock so the current painter cannot be swapped meanwhile.
    FAnimationSpeed = std::clamp(Value, 0, 1000);
    std::lock_guard Lock(FPainterLock);
    if (FPainter)
        FPainter->SetAnimationSpeed(FAnimationSpeed);
}

void TGIFImage::FrameChanged(const TGIFSubImage &Frame)
{
    // Only this frame's cached bitmap is dropped, keyed by address; FrameBitmap renders it again
    // on next use.
    FFrameBitmaps.erase(&Frame);
}

void TGIFImage::FramesChanged()
{
    FreeFrameBitmaps();
}

void TGIFImage::BeginRewrite()
{
    PaintStop();
    // The recursive lock stays held until EndRewrite, so BeginRewrite and EndRewrite must pair on
    // the same thread; FPaintLocks above zero makes PaintLocked true for painters and Draw.
    FPainterLock.lock();
    ++FPaintLocks;
}

void TGIFImage::EndRewrite()
{
    // The count drops before the lock is released, so no other thread sees the lock free while
    // PaintLocked still answers true.
    --FPaintLocks;
    FPainterLock.unlock();
    FreeFrameBitmaps();
}

// ---- Unit start-up and shut-down: the picture system opens ".gif" files as GIF documents, and
// the clipboard knows the "GIF Image" format.

TClipboardFormat CF_GIF()
{
    // A function-local static registers the format once, on the first call.
    static const TClipboardFormat Format = RegisterClipboardFormat(sGIFImageFile);
    return Format;
}

namespace {

struct TGIFUnitRegistration {
    TGIFUnitRegistration()
    {
        // Runs during static initialization, so ".gif" opens as a TGIFImage and the clipboard
        // format exists before any document is made.
        RegisterFileFormat("gif", sGIFImageFile, "TGIFImage", typeid(TGIFImage), [] { return std::make_unique<TGIFImage>(); });
        CF_GIF();
    }
    // The format is withdrawn again at static destruction.
    ~TGIFUnitRegistration() { UnregisterFileFormat<TGIFImage>(); }
};

const TGIFUnitRegistration GIFUnitRegistration;

} // namespace
