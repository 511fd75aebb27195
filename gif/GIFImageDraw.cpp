// The document on the display: drawing, the painters that play it, its bitmap, and the
// clipboard.
#include "GIFPainter.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipboard.h"

#include <algorithm>

namespace {

// Painters whose document was destroyed by one of their own handlers while they ran.
std::vector<std::unique_ptr<TGIFPainter>> &OrphanedPainters()
{
    // A function-local static that outlives every document; PurgePainters of any document destroys
    // the orphans that have ended.
    static std::vector<std::unique_ptr<TGIFPainter>> List;
    return List;
}

// A colour that no table of the document holds, nor Also: it marks the parts of the painters'
// bitmap that show the canvas underneath. clNone when every candidate is taken.
TColor UnusedDocumentColor(TGIFImage &Image, TColor Also)
{
    std::vector<bool> Taken(256 * 4, false); // candidates (1 + G, 254 - G, B) for G < 4
    auto Mark = [&Taken](TGIFColor C) {
        if (C.Red >= 1 && C.Red <= 4 && C.Green == 255 - C.Red)
            Taken[size_t((C.Red - 1) * 256 + C.Blue)] = true;
    };
    // The paint background is marked too, so the key can never equal the colour the painters fill
    // with.
    Mark(GIFColorFromValue(uint32_t(ColorToRGB(Also))));
    auto MarkAll = [&Mark](const TGIFColorMap &Map) {
        for (int I = 0; I < Map.Count(); ++I)
            Mark(Map.Data()[I]);
    };
    MarkAll(Image.GlobalColorMap());
    for (int I = 0; I < Image.Images().Count(); ++I)
        MarkAll(Image.Images().GetImage(I)->ColorMap());
    // The first candidate no table and not Also holds wins.
    for (size_t I = 0; I < Taken.size(); ++I)
        if (!Taken[I])
            return RGB(uint8_t(1 + I / 256), uint8_t(254 - I / 256), uint8_t(I % 256));
    return clNone;
}

} // namespace

void TGIFImage::Changed()
{
    // The composed bitmaps go first, so watchers told by the base Changed draw from a fresh
    // bitmap.
    FreeBitmap();
    TGraphic::Changed();
}

void TGIFImage::Draw(TCanvas &Canvas, const TRect &Rect)
{
    // FDrawing stops re-entry: a painter handler that draws the document during this call returns
    // here at once.
    if (FDrawing || PaintLocked() || Empty() || Rect.IsEmpty())
        return;
    // A painter's handler may destroy the document during this call; then nothing of it is
    // touched afterwards.
    const std::weak_ptr<int> Alive = FAlive;
    FDrawing = true;
    try {
        // A single frame, or drawing without goAnimate, shows the first frame still; otherwise a
        // held time picks DrawHeld and the default plays a timed painter.
        if (Images().Count() == 1 || !FDrawOptions.Contains(goAnimate))
            DrawFrame(*Images().GetImage(0), Canvas, Rect, FDrawOptions.Contains(goTransparent), FDrawOptions.Contains(goTile));
        else if (FAnimationTime >= 0)
            DrawHeld(Canvas, Rect);
        else
            DrawAnimated(Canvas, Rect);
    } catch (...) {
        // The flag is reset only if the document survived; touching a destroyed document's member
        // is avoided.
        if (!Alive.expired())
            FDrawing = false;
        throw;
    }
    if (!Alive.expired())
        FDrawing = false;
}

void TGIFImage::NewPaintBitmap(const TRect &Rect)
{
    const TRect Local{0, 0, Rect.Width(), Rect.Height()};
    FPaintBitmap = std::make_unique<TBitmap>(Rect.Width(), Rect.Height(), pf24bit);
    // With no free key colour the bitmap is filled with the background and left opaque, so the
    // canvas does not show through.
    const TColor Key = UnusedDocumentColor(*this, GIFPaintBackground(*this));
    FPaintBitmap->Canvas()->Brush()->SetColor(Key == clNone ? GIFPaintBackground(*this) : Key);
    FPaintBitmap->Canvas()->FillRect(Local);
    if (Key != clNone) {
        FPaintBitmap->SetTransparentColor(Key);
        FPaintBitmap->SetTransparent(true);
    }
}

// The painter plays on a bitmap of Rect's size that starts out in a colour no frame uses; the
// canvas is given that bitmap with that colour left out, so it shows through wherever no frame
// has painted, as it would under a still document. With goDirectDraw the painter plays on the
// canvas itself.
void TGIFImage::DrawAnimated(TCanvas &Canvas, const TRect &Rect)
{
    const std::weak_ptr<int> Alive = FAlive;
    const bool Direct = FDrawOptions.Contains(goDirectDraw);
    // The existing paint bitmap is reused only when its size matches Rect exactly.
    const bool Fits = FPaintBitmap && FPaintBitmap->Width() == Rect.Width() && FPaintBitmap->Height() == Rect.Height();
    if (Direct || !Fits) {
        // A new painter starts only when the size changed or no current painter plays for this
        // canvas and rect; otherwise the running painter keeps playing and Draw only shows its
        // bitmap.
        if (!Fits || !FPainter || FPainter->Origin() != &Canvas || FPainter->OriginRect() != Rect) {
            StopDraw();
            if (Alive.expired())
                return;
            if (Direct) {
                // With goDirectDraw the painter paints the canvas itself, so nothing is copied
                // afterwards.
                InternalPaint(true, Canvas, Rect, FDrawOptions, &Canvas, Rect);
                return;
            }
            NewPaintBitmap(Rect);
            // The painter targets the bitmap but records Canvas and Rect as its origin, which
            // DrawAnimated compares on the next Draw and which makes NotifyTarget fire OnChange.
            InternalPaint(true, *FPaintBitmap->Canvas(), {0, 0, Rect.Width(), Rect.Height()}, FDrawOptions, &Canvas,
                          Rect);
            if (Alive.expired())
                return;
        }
        if (Direct)
            return;
    }
    // The bitmap has Rect's size, so this stretch copies it one to one, the key colour left out.
    if (FPaintBitmap)
        Canvas.StretchDraw(Rect, FPaintBitmap.get());
}

// The frame a timed painter shows at the held time, composed once per time and size by a
// painter that plays there without waiting.
void TGIFImage::DrawHeld(TCanvas &Canvas, const TRect &Rect)
{
    // The composed frame is reused while the size fits; SetAnimationTime frees the bitmap, so a
    // new time recomposes.
    const bool Fits = FPaintBitmap && FPaintBitmap->Width() == Rect.Width() && FPaintBitmap->Height() == Rect.Height();
    if (!Fits) {
        const std::weak_ptr<int> Alive = FAlive;
        StopDraw();
        if (Alive.expired())
            return;
        NewPaintBitmap(Rect);
        TGIFDrawOptions Options = FDrawOptions;
        // goAsync gives the painter the timed painter's delays; PlayTo's FClocked keeps it from
        // ever arming a timer.
        Options.Include(goAsync); // the timing of the timed painter, without its timer
        Options.Exclude(goDirectDraw);
        TCanvas *Target = FPaintBitmap->Canvas();
        const TRect Local{0, 0, Rect.Width(), Rect.Height()};
        // Ended painters are destroyed before the new one joins the list.
        PurgePainters();
        TGIFPainter *Painter;
        {
            std::lock_guard Lock(FPainterLock);
            FPainters.push_back(std::make_unique<TGIFPainter>(*this, *Target, Local, Options, Target, Local));
            Painter = FPainters.back().get();
            FPainter = Painter;
        }
        // PlayTo paints every frame up to the held time synchronously, inside this call.
        Painter->PlayTo(FAnimationTime);
        if (Alive.expired())
            return;
        FAnimationNextChange = Painter->NextChange();
        // The painter is stopped and purged; the bitmap keeps the last frame it painted.
        StopDraw(); // the bitmap keeps the frame; nothing plays on
        if (Alive.expired())
            return;
    }
    if (FPaintBitmap)
        Canvas.StretchDraw(Rect, FPaintBitmap.get());
}

void TGIFImage::SetAnimationTime(int Time)
{
    // Any value below -1 becomes -1; an unchanged time returns without a redraw.
    Time = std::max(Time, -1);
    if (Time == FAnimationTime)
        return;
    FAnimationTime = Time;
    FAnimationNextChange = -1;
    // Freeing the bitmap stops its painter and makes the next Draw compose afresh.
    FreeBitmap();
    // A control showing the document draws it again.
    OnChange(this);
}

TGIFPainter *TGIFImage::Paint(TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options)
{
    return InternalPaint(false, Canvas, Rect, Options, &Canvas, Rect);
}

TGIFPainter *TGIFImage::InternalPaint(bool Current, TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options,
                                      TCanvas *Origin, const TRect &OriginRect)
{
    if (Empty() || Rect.IsEmpty() || PaintLocked())
        return nullptr;
    // A single frame is painted once, synchronously, with no animation.
    if (Images().Count() == 1) {
        Options.Exclude(goAsync);
        Options.Exclude(goAnimate);
    }
    PurgePainters();
    TGIFPainter *Painter;
    {
        std::lock_guard Lock(FPainterLock);
        FPainters.push_back(std::make_unique<TGIFPainter>(*this, Canvas, Rect, Options, Origin, OriginRect));
        Painter = FPainters.back().get();
        if (Current)
            FPainter = Painter;
    }
    const std::weak_ptr<int> Alive = FAlive;
    // Without goAsync, Execute plays the whole animation in this call, sleeping between frames,
    // and null is returned.
    if (!Options.Contains(goAsync)) {
        Painter->Execute();
        return nullptr;
    }
    // Start paints the first frame now; a handler may end the painter or destroy the document in
    // that step.
    Painter->Start();
    if (Alive.expired())
        return nullptr;
    // The returned painter stays owned by FPainters and is valid until a purge after it finishes.
    return Painter->Finished() ? nullptr : Painter;
}

void TGIFImage::PainterEnded(TGIFPainter *Painter)
{
    std::lock_guard Lock(FPainterLock);
    // Only the current-painter pointer is cleared; the painter stays in the list until
    // PurgePainters finds it ended and not busy.
    if (FPainter == Painter)
        FPainter = nullptr;
}

void TGIFImage::PurgePainters()
{
    // A painter may be destroyed only when it has finished and none of its operations is still on
    // the stack.
    const auto Ended = [](const std::unique_ptr<TGIFPainter> &P) { return P->Finished() && !P->Busy(); };
    std::erase_if(OrphanedPainters(), Ended);
    std::lock_guard Lock(FPainterLock);
    std::erase_if(FPainters, Ended);
}

void TGIFImage::ReleasePainters()
{
    std::lock_guard Lock(FPainterLock);
    for (auto &Painter : FPainters) {
        // Each painter forgets the document; those still inside a call move to the orphan list and
        // live until that call returns, the rest are destroyed by the clear.
        Painter->Detach();
        if (Painter->Busy())
            OrphanedPainters().push_back(std::move(Painter));
    }
    FPainters.clear();
}

template <class F>
void TGIFImage::ForEachPainter(F Action)
{
    // Pointers are copied so the lock is not held during an action; each is checked against the
    // list again, since an earlier action may have purged it.
    const std::weak_ptr<int> Alive = FAlive;
    std::vector<TGIFPainter *> Snapshot;
    {
        std::lock_guard Lock(FPainterLock);
        for (auto &P : FPainters)
            Snapshot.push_back(P.get());
    }
    for (TGIFPainter *P : Snapshot) {
        if (Alive.expired())
            return;
        {
            std::lock_guard Lock(FPainterLock);
            // A painter no longer in the list may already be destroyed, so it is skipped.
            if (std::none_of(FPainters.begin(), FPainters.end(), [P](const auto &Q) { return Q.get() == P; }))
                continue;
        }
        Action(*P);
    }
}

void TGIFImage::PaintStart()
{
    ForEachPainter([](TGIFPainter &P) {
        // Resume schedules a paused, started timed painter; Start then starts one not yet started
        // and does nothing otherwise.
        P.Resume();
        P.Start();
    });
}

void TGIFImage::PaintPause()
{
    ForEachPainter([](TGIFPainter &P) { P.Pause(); });
}

void TGIFImage::PaintResume()
{
    // Resuming is the same as starting: paused painters play on, unstarted ones begin.
    PaintStart();
}

void TGIFImage::PaintRestart()
{
    ForEachPainter([](TGIFPainter &P) { P.Restart(); });
}

void TGIFImage::PaintStop()
{
    const std::weak_ptr<int> Alive = FAlive;
    ForEachPainter([](TGIFPainter &P) { P.Stop(); });
    if (Alive.expired())
        return;
    // With every painter stopped, the current pointer is cleared, ended painters are destroyed and
    // both bitmaps dropped.
    FPainter = nullptr;
    PurgePainters();
    FPaintBitmap.reset();
    FBitmap.reset();
}

void TGIFImage::StopDraw()
{
    TGIFPainter *Current;
    {
        // The pointer is taken and cleared under the lock, so PainterEnded called from inside Stop
        // finds nothing left to clear.
        std::lock_guard Lock(FPainterLock);
        Current = FPainter;
        FPainter = nullptr;
    }
    const std::weak_ptr<int> Alive = FAlive;
    if (Current)
        Current->Stop();
    if (!Alive.expired())
        PurgePainters();
}

int TGIFImage::PainterCount()
{
    std::lock_guard Lock(FPainterLock);
    // Finished painters still waiting for a purge are not counted.
    return int(std::count_if(FPainters.begin(), FPainters.end(), [](const auto &P) { return !P->Finished(); }));
}

// ---- the document's bitmap ---------------------------------------------------------------------

TBitmap *TGIFImage::GetBitmap()
{
    // The bitmap is cached; an empty or zero-sized document answers null each time.
    if (FBitmap || Empty() || Width() == 0 || Height() == 0)
        return FBitmap.get();
    auto Bitmap = std::make_unique<TBitmap>(Width(), Height(), pf24bit);
    TCanvas *Canvas = Bitmap->Canvas();
    Canvas->Brush()->SetColor(GIFPaintBackground(*this));
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect({0, 0, Width(), Height()});
    // The first frame is drawn through its transparency onto the background fill, untiled, at
    // logical-screen size.
    DrawFrame(*Images().GetImage(0), *Canvas, {0, 0, Width(), Height()}, true, false);
    FBitmap = std::move(Bitmap);
    return FBitmap.get();
}

void TGIFImage::FreeBitmap()
{
    // Only a paint bitmap has a painter playing on it that must stop first; that painter's
    // handlers may destroy the document.
    if (FPaintBitmap) {
        const std::weak_ptr<int> Alive = FAlive;
        StopDraw();
        if (Alive.expired())
            return;
    }
    FPaintBitmap.reset();
    FBitmap.reset();
}

void TGIFImage::FreeFrameBitmaps()
{
    // The composed bitmap is built from frame bitmaps, so it goes too.
    FFrameBitmaps.clear();
    FBitmap.reset();
}

void TGIFImage::AssignTo(TPersistent *Dest) const
{
    auto *Bitmap = dynamic_cast<TBitmap *>(Dest);
    if (!Bitmap)
        return TGraphic::AssignTo(Dest);
    // GetBitmap caches, so it needs a non-const document.
    Bitmap->Assign(const_cast<TGIFImage *>(this)->GetBitmap());
}

// ---- clipboard ---------------------------------------------------------------------------------

void TGIFImage::SaveToClipboardFormat(TClipboardFormat &Format, std::vector<uint8_t> &Data)
{
    if (Empty())
        return;
    TBitmap *Bitmap = GetBitmap();
    // The caller receives the first frame as a DIB, while the GIF stream goes straight onto the
    // clipboard.
    Format = CF_DIB;
    Data = Bitmap ? Bitmap->SaveToDIB() : std::vector<uint8_t>();
    TMemoryStream Stream;
    SaveToStream(Stream);
    const auto *Bytes = static_cast<const uint8_t *>(Stream.Memory());
    try {
        // Any std::exception from the clipboard becomes GIFException sFailedPaste; the format is
        // checked again afterwards, with the same error.
        Clipboard().SetAsBytes(CF_GIF(), std::vector<uint8_t>(Bytes, Bytes + Stream.Size()));
    } catch (const std::exception &) {
        throw GIFException(sFailedPaste);
    }
    if (!Clipboard().HasFormat(CF_GIF()))
        throw GIFException(sFailedPaste);
}

void TGIFImage::LoadFromClipboardFormat(TClipboardFormat Format, const std::vector<uint8_t> &Data)
{
    // Empty Data reads the clipboard's current contents in Format.
    const std::vector<uint8_t> Bytes = Data.empty() ? Clipboard().GetAsBytes(Format) : Data;
    if (Format == CF_GIF()) {
        TBytesStream Stream(Bytes.data(), int64_t(Bytes.size()));
        LoadFromStream(Stream);
    } else if (Format == CF_BITMAP || Format == CF_DIB) {
        TBitmap Bitmap;
        Bitmap.LoadFromDIB(Bytes.data(), int64_t(Bytes.size()));
        // The cast selects the TGraphic pointer overload, so the bitmap becomes the document's
        // only frame.
        Assign(static_cast<const TGraphic *>(&Bitmap));
    } else {
        throw GIFException(sUnknownClipboardFormat);
    }
}
