// The GIF document's toolkit face: TGIFImage, the document as a platform graphic that renders its
// frames, draws itself, plays its animation with painters and goes on the clipboard.
#pragma once

#include "gif/codec/GIFDocument.h"

#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Graphics.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TBitmap;
class TCanvas;
class TGIFPainter;

// The painters' events receive the painter as Sender.
using TGIFPainterEvent = std::function<void(TGIFPainter *Sender)>;

// The clipboard format "GIF Image", registered when the unit starts.
TClipboardFormat CF_GIF();

// The document as a platform graphic: it opens ".gif" pictures, draws itself (playing its animation
// with painters), renders its frames as bitmaps and goes on the clipboard.
class TGIFImage : public TGraphic, public TGIFDocument {
public:
    TGIFImage();
    ~TGIFImage() override;

    // Stops every painter first.
    void Clear() override;
    using TGIFDocument::Add;
    // Appends a new frame made from a platform graphic (GIFBitmap); the document is unchanged when
    // the conversion fails.
    int Add(const TGraphic &Source);
    using TGIFDocument::Assign;
    // Copies the document and its drawing settings.
    void Assign(const TGIFImage &Source);
    // Another document is copied; any other graphic becomes the only frame (GIFBitmap).
    void Assign(const TGraphic *Source) override;

    bool Empty() const override { return TGIFDocument::Empty(); }
    int Width() const override { return TGIFDocument::Width(); }
    int Height() const override { return TGIFDocument::Height(); }
    void SetWidth(int Value) override { TGIFDocument::SetWidth(Value); }
    void SetHeight(int Value) override { TGIFDocument::SetHeight(Value); }
    bool DoDither() const;

    void SaveToStream(TStream &Stream) override { TGIFDocument::SaveToStream(Stream); }
    // Renders every frame afterwards when GIFImageRenderOnLoad is set.
    void LoadFromStream(TStream &Stream) override;

    // Drops the document's bitmap (stopping the painter that plays on it), marks the document
    // modified and fires OnChange.
    void Changed() override;
    // Drop what was rendered of the frames that changed.
    void FrameChanged(const TGIFSubImage &Frame) override;
    void FramesChanged() override;
    // While the model is rewritten every painter stops, drawing and painting do nothing, and every
    // frame's rendered bitmap is dropped when it ends.
    void BeginRewrite() override;
    void EndRewrite() override;

    TGIFDrawOptions DrawOptions() const { return FDrawOptions; }
    void SetDrawOptions(TGIFDrawOptions Value);
    int AnimationSpeed() const { return FAnimationSpeed; }
    void SetAnimationSpeed(int Value); // clamped to 0..1000; the current painter follows

    // ---- painting (GIFImageDraw) ----
    // Draws the document onto Rect, which stands for the logical screen. A still document (or
    // one drawn without goAnimate) shows its first frame at once, through its transparency. An
    // animated one starts a painter that plays on the document's bitmap (or straight on Canvas
    // with goDirectDraw) and shows that bitmap; each frame the painter paints fires OnChange, so
    // a control showing the document draws again. Nothing happens while the document is being
    // drawn already or its model is being rewritten (BeginRewrite).
    void Draw(TCanvas &Canvas, const TRect &Rect) override;
    // Starts a painter on Rect of Canvas; answers it while it plays on (goAsync), null when it
    // has played through in this call or there is nothing to play.
    TGIFPainter *Paint(TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options);
    // Every painter: start (or resume), hold, go back to the first frame.
    void PaintStart();
    void PaintPause();
    void PaintResume();
    void PaintRestart();
    // Stops every painter, then frees the document's bitmap. StopDraw stops the current painter.
    void PaintStop();
    void StopDraw();
    // The painter that Draw started (null when none plays).
    TGIFPainter *Painter() const { return FPainter; }
    // Painters that still play.
    int PainterCount();
    // Holds the animation at Time milliseconds after its first frame: every Draw shows the frame
    // a timed painter would show then (TGIFPainter::PlayTo), whatever the time and the load of
    // the machine. -1 lets it play on its timer again. Setting it stops the painters.
    void SetAnimationTime(int Time);
    int AnimationTime() const { return FAnimationTime; }
    // After a Draw at a held time: when the next frame would be painted, in milliseconds after
    // the first frame; -1 when the animation stands still from there on or was not drawn.
    int AnimationNextChange() const { return FAnimationNextChange; }
    // Whether the painter list is held (BeginRewrite).
    bool PaintLocked() const { return FPaintLocks > 0; }

    // The first frame composed on the logical screen over the painters' background colour, as a
    // 24-bit bitmap the document keeps; null for an empty document.
    TBitmap *GetBitmap();
    // Frees the document's bitmap, stopping the painter that plays on it.
    void FreeBitmap();
    // Drops every frame's rendered bitmap.
    void FreeFrameBitmaps();

    // ---- frames on the display (GIFRender) ----
    // The frame as an 8-bit bitmap of its size, dithered to the web palette when the document
    // dithers; null for an empty frame. Kept until the pixels, the tables, the transparency or the
    // draw options change. A transparent frame's bitmap gives the transparent index a colour no
    // other entry has and is marked transparent with it, so drawing it leaves exactly the
    // transparent pixels out.
    TBitmap *FrameBitmap(const TGIFSubImage &Frame);
    // Whether the frame is drawn through a transparency mask.
    bool FrameHasMask(const TGIFSubImage &Frame);
    // The frame's rendered bitmap's palette; before rendering, the palette it will get.
    TPalette FramePalette(const TGIFSubImage &Frame);
    // Draws the frame at its place inside Rect (Rect stands for the logical screen), or tiled.
    void DrawFrame(const TGIFSubImage &Frame, TCanvas &Canvas, const TRect &Rect, bool DoTransparent, bool DoTile);
    // Draws the frame's bitmap stretched onto Rect, or repeated over Rect once per logical screen
    // with the frame at its own place in each repetition.
    void StretchDrawFrame(const TGIFSubImage &Frame, TCanvas &Canvas, const TRect &Rect, bool DoTransparent,
                          bool DoTile);
    // A bitmap receives GetBitmap; other destinations cannot take a document.
    void AssignTo(TPersistent *Dest) const override;

    // Puts the document on the clipboard as a GIF stream under CF_GIF and answers its first frame
    // as a packed device-independent bitmap under CF_DIB, for the caller to add. Raises
    // GIFException "Failed to store GIF on clipboard" when the clipboard does not take it.
    void SaveToClipboardFormat(TClipboardFormat &Format, std::vector<uint8_t> &Data);
    // Reads the document from clipboard data of Format (CF_GIF, or a bitmap as CF_BITMAP/CF_DIB);
    // empty Data means the clipboard's current data of Format.
    void LoadFromClipboardFormat(TClipboardFormat Format, const std::vector<uint8_t> &Data);

    // Copied into each painter when it is created.
    TGIFPainterEvent OnPaintBegin;
    TGIFPainterEvent OnFramePaint;
    TGIFPainterEvent OnFramePainted;
    TGIFPainterEvent OnLoopRestart;
    TGIFPainterEvent OnPaintDone;

    int ThreadPriority = GIFImageDefaultThreadPriority;
    TColor DrawBackgroundColor = clNone;

private:
    friend class TGIFPainter;
    void RenderFrame(const TGIFSubImage &Frame, TBitmap &Bitmap);
    void RenderDitheredFrame(const TGIFSubImage &Frame, TBitmap &Bitmap);
    TGIFPainter *InternalPaint(bool Current, TCanvas &Canvas, const TRect &Rect, TGIFDrawOptions Options,
                               TCanvas *Origin, const TRect &OriginRect);
    void DrawAnimated(TCanvas &Canvas, const TRect &Rect);
    void DrawHeld(TCanvas &Canvas, const TRect &Rect);
    // A bitmap of Rect's size for the painter, in a colour no frame uses that drawing leaves out.
    void NewPaintBitmap(const TRect &Rect);
    // A painter has ended: it is no longer current; it is destroyed at the next safe point.
    void PainterEnded(TGIFPainter *Painter);
    // Destroys the painters that have ended.
    void PurgePainters();
    // On the way out: painters forget the document; one still running (its handler destroys the
    // document) is freed once it has returned.
    void ReleasePainters();
    // Runs Action on every painter still in the list when its turn comes, without holding the
    // list: an action may start or end painters, or destroy the document.
    template <class F>
    void ForEachPainter(F Action);

    std::recursive_mutex FPainterLock;
    std::vector<std::unique_ptr<TGIFPainter>> FPainters;
    TGIFPainter *FPainter = nullptr;
    std::unique_ptr<TBitmap> FBitmap;      // GetBitmap
    std::unique_ptr<TBitmap> FPaintBitmap; // what Draw's painter plays on
    bool FDrawing = false;
    int FPaintLocks = 0;
    int FAnimationTime = -1;
    int FAnimationNextChange = -1;
    // Expires with the document: a Draw whose painter's handler destroyed it touches it no more.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
    TGIFDrawOptions FDrawOptions = GIFImageDefaultDrawOptions;
    int FAnimationSpeed = GIFImageDefaultAnimationSpeed;
    std::map<const TGIFSubImage *, std::unique_ptr<TBitmap>> FFrameBitmaps;
};
