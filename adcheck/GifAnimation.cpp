/*
 * Turns a decoded GIF into the composed animation the checks use, and reads or writes its play
 * count. ComposeGif paints the frames onto one 24-bit bitmap with the GIF painter. Each time the
 * painter reports a painted frame, the bitmap is copied into an RGB frame, so disposal and
 * transparency are as the painter applies them. The play count lives in a loop application
 * extension on the first subimage, which GifPlays and SetGifPlays reach through LoopExtension. The
 * stream entry points load the bytes from their start, then compose or cost them.
 */
#include "GifAnimation.h"

#include "FrameCost.h"

#include "gif/GIFImage.h"
#include "gif/GIFPainter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The composed frames of a check are held in memory together; banners are far smaller.
constexpr int64_t MaxComposedBytes = int64_t(1) << 30;

// Searches only the first subimage's extensions; Index receives the position so SetGifPlays can
// delete that entry.
TGIFAppExtNSLoop *LoopExtension(const TGIFDocument &Gif, int *Index = nullptr)
{
    if (Gif.Images().Count() == 0)
        return nullptr;
    const TGIFExtensionList &List = Gif.Images().GetImage(0)->Extensions();
    for (int I = 0; I < List.Count(); ++I)
        if (auto *Loop = dynamic_cast<TGIFAppExtNSLoop *>(List.GetExtension(I))) {
            if (Index)
                *Index = I;
            return Loop;
        }
    return nullptr;
}

void CopyFrame(TBitmap &Screen, TAdFrame &Frame)
{
    const int W = Screen.Width(), H = Screen.Height();
    Frame.Rgb.resize(size_t(W) * size_t(H) * 3);
    uint8_t *Out = Frame.Rgb.data();
    for (int Y = 0; Y < H; ++Y) {
        const uint8_t *Row = std::as_const(Screen).ScanLine(Y); // blue, green, red
        for (int X = 0; X < W; ++X, Row += 3, Out += 3) {
            // Stored into Frame.Rgb in red, green, blue order.
            Out[0] = Row[2];
            Out[1] = Row[1];
            Out[2] = Row[0];
        }
    }
}

} // namespace

int GifPlays(const TGIFDocument &Gif)
{
    const TGIFAppExtNSLoop *Loop = LoopExtension(Gif);
    if (!Loop)
        return 1;
    // A loop count of 0 means forever and maps to 0 plays; otherwise the extension does not count
    // the first play, so a count of 2 gives 3 plays.
    return Loop->Loops == 0 ? 0 : Loop->Loops + 1;
}

void SetGifPlays(TGIFDocument &Gif, int Plays)
{
    if (Gif.Images().Count() == 0)
        return;
    TGIFSubImage *First = Gif.Images().GetImage(0);
    int Index = -1;
    TGIFAppExtNSLoop *Loop = LoopExtension(Gif, &Index);
    if (Plays == 1) {
        if (Loop)
            First->Extensions().Delete(Index);
        return;
    }
    if (!Loop) {
        Loop = new TGIFAppExtNSLoop(First);
        First->Extensions().Insert(0, Loop);
    }
    // The count field is 16 bits, so large play counts are clamped: 70,000 plays store 65,535.
    Loop->Loops = uint16_t(Plays == 0 ? 0 : std::min(Plays - 1, 65535));
}

TAdAnimation ComposeGif(TGIFImage &Gif)
{
    TAdAnimation A;
    A.Width = Gif.Width();
    A.Height = Gif.Height();
    A.Plays = GifPlays(Gif);
    if (Gif.Empty() || A.Width <= 0 || A.Height <= 0)
        return A;
    const int64_t FrameBytes = int64_t(A.Width) * A.Height * 3;
    // For example, 100 frames of 1024 x 768 need 100 x 2,359,296 = 235,929,600 bytes, under the 1
    // GiB bound.
    if (FrameBytes * Gif.Images().Count() > MaxComposedBytes)
        throw EInvalidGraphic("the GIF is too large to check (" + IntToStr(Gif.Images().Count()) + " frames of " +
                              IntToStr(A.Width) + "x" + IntToStr(A.Height) + ")");
    // The colours as the file holds them: no dithering to a display palette.
    TGIFDrawOptions Options = Gif.DrawOptions();
    Options.Exclude(goDither);
    Gif.SetDrawOptions(Options);
    TBitmap Screen(A.Width, A.Height, pf24bit);
    // The bitmap starts filled with the background colour, so the first frame's transparent pixels
    // show it.
    Screen.Canvas()->Brush()->SetColor(GIFPaintBackground(Gif));
    Screen.Canvas()->FillRect({0, 0, A.Width, A.Height});
    const TRect Rect{0, 0, A.Width, A.Height};
    // One play, without waiting: each Step paints the next frame.
    TGIFPainter Painter(Gif, *Screen.Canvas(), Rect, TGIFDrawOptions{goAnimate, goTransparent}, Screen.Canvas(), Rect);
    Painter.OnFramePainted = [&](TGIFPainter *P) {
        const TGIFSubImage &S = *Gif.Images().GetImage(P->ActiveImage());
        TAdFrame Frame;
        const TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
        // GIF delays are in hundredths of a second and the frame keeps milliseconds; a frame
        // without a control extension gets delay 0.
        Frame.Delay = GCE ? GCE->Delay() * 10 : 0;
        CopyFrame(Screen, Frame);
        A.Frames.push_back(std::move(Frame));
    };
    // Stops when the painter has nothing more to paint or once one frame per subimage is captured,
    // so a looping GIF yields a single play.
    while (Painter.Step() && int(A.Frames.size()) < Gif.Images().Count()) {
    }
    return A;
}

int64_t GifPassDuration(const TGIFDocument &Gif)
{
    int64_t Sum = 0;
    for (int I = 0; I < Gif.Images().Count(); ++I) {
        const TGIFGraphicControlExtension *GCE = Gif.Images().GetImage(I)->GraphicControlExtension();
        // Each stored delay is passed through ShownDelay before summing, so the total is the shown
        // length rather than the raw stored delays.
        Sum += ShownDelay(GCE ? GCE->Delay() * 10 : 0);
    }
    return Sum;
}

namespace {

void LoadBytes(TGIFImage &Gif, TMemoryStream &Bytes)
{
    // Rewinds first, so a stream that was already read or written still loads from its beginning.
    Bytes.SetPosition(0);
    Gif.LoadFromStream(Bytes);
}

} // namespace

TAdAnimation ComposeGifBytes(TMemoryStream &Bytes)
{
    TGIFImage Gif;
    LoadBytes(Gif, Bytes);
    TAdAnimation A = ComposeGif(Gif);
    A.FileBytes = Bytes.Size();
    return A;
}

std::vector<TFrameCost> GifFrameCosts(TMemoryStream &Bytes)
{
    TGIFImage Gif;
    LoadBytes(Gif, Bytes);
    return FrameCosts(Gif, ComposeGif(Gif));
}
