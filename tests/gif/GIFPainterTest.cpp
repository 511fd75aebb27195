// Drawing documents: frames through their transparency, composed with their disposal methods,
// the animation played step by step with its delays and loop count, the document's bitmap, and
// the document on the clipboard.
#include "gif/GIFPainter.h"
#include "GIFTestUtil.h"

#include "platform/controls/Application.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipboard.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

const TGIFColor Black{0, 0, 0}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};
constexpr TColor Under = RGB(10, 20, 30);      // what the canvas held before drawing
constexpr TColor Backdrop = RGB(200, 200, 200); // the document's DrawBackgroundColor

TColor C(TGIFColor Color)
{
    return RGB(Color.Red, Color.Green, Color.Blue);
}

struct TFrameSpec {
    TRect Bounds;
    Bytes Pixels;
    int Transparent = -1;
    TDisposalMethod Disposal = dmNone;
    int Delay = 0;
    bool Control = true; // has a graphic control extension
};

// A document with a global table Black, Red, Green, Blue on a W x H screen; Loops >= 0 adds a
// loop extension to the first frame.
std::unique_ptr<TGIFImage> MakeDocument(int W, int H, const std::vector<TFrameSpec> &Frames, int Loops = -1)
{
    auto Doc = std::make_unique<TGIFImage>();
    for (TGIFColor Color : {Black, Red, Green, Blue})
        Doc->GlobalColorMap().Add(Color);
    Doc->Header().Descriptor().ScreenWidth = uint16_t(W);
    Doc->Header().Descriptor().ScreenHeight = uint16_t(H);
    Doc->DrawBackgroundColor = Backdrop;
    for (const TFrameSpec &F : Frames) {
        auto *S = new TGIFSubImage(Doc.get());
        S->DoSetBounds(F.Bounds.Left, F.Bounds.Top, F.Bounds.Width(), F.Bounds.Height());
        std::copy(F.Pixels.begin(), F.Pixels.end(), S->Data());
        if (Loops >= 0 && Doc->Images().Count() == 0) {
            auto *Loop = new TGIFAppExtNSLoop(S);
            Loop->Loops = uint16_t(Loops);
            S->Extensions().Add(Loop);
        }
        if (F.Control) {
            auto *GCE = new TGIFGraphicControlExtension(S);
            S->Extensions().Add(GCE);
            GCE->SetDisposal(F.Disposal);
            GCE->SetDelay(uint16_t(F.Delay));
            if (F.Transparent >= 0) {
                GCE->SetTransparent(true);
                GCE->SetTransparentColorIndex(F.Transparent);
            }
        }
        Doc->Add(S);
    }
    return Doc;
}

std::unique_ptr<TBitmap> Canvas(int W, int H, TColor Color = Under)
{
    auto Bitmap = std::make_unique<TBitmap>(W, H, pf24bit);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect({0, 0, W, H});
    return Bitmap;
}

std::vector<TColor> Row(const TBitmap &Bitmap, int Y, int Step = 1)
{
    std::vector<TColor> Result;
    for (int X = 0; X < Bitmap.Width(); X += Step)
        Result.push_back(Bitmap.PixelColor(X, Y));
    return Result;
}

TGIFDrawOptions Without(TGIFDrawOptions Options, TGIFDrawOption Option)
{
    return Options.Exclude(Option);
}

} // namespace

TEST(GIFDraw, StillFrameIsPlacedScaledAndDrawnThroughItsTransparency)
{
    // A 2x1 frame at (1, 0) of a 4x1 screen, its first pixel transparent; drawn twice as large.
    auto Doc = MakeDocument(4, 1, {{Bounds(1, 0, 2, 1), {0, 1}, 0}});
    auto Target = Canvas(8, 2);
    Target->Canvas()->StretchDraw({0, 0, 8, 2}, Doc.get());
    const std::vector<TColor> Expected{Under, Under, Under, Under, C(Red), C(Red), Under, Under};
    EXPECT_EQ(Row(*Target, 0), Expected);
    EXPECT_EQ(Row(*Target, 1), Expected);

    // Without goTransparent the transparent pixel shows its own table colour.
    Doc->SetDrawOptions(Without(Doc->DrawOptions(), goTransparent));
    Target = Canvas(4, 1);
    Target->Canvas()->StretchDraw({0, 0, 4, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{Under, C(Black), C(Red), Under}));
}

TEST(GIFDraw, TilingRepeatsTheLogicalScreenWithTheFrameInItsPlace)
{
    // A 2x1 frame at x = 1 of a 3x1 screen, tiled over 5 pixels: the second repetition is cut.
    auto Doc = MakeDocument(3, 1, {{Bounds(1, 0, 2, 1), {1, 2}}});
    Doc->SetDrawOptions(Doc->DrawOptions() + goTile);
    auto Target = Canvas(5, 1);
    Target->Canvas()->StretchDraw({0, 0, 5, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{Under, C(Red), C(Green), Under, C(Red)}));
}

TEST(GIFDraw, TilingAFrameThatUsesEveryIndexStillLeavesUncoveredPixelsAlone)
{
    // Indexes 0..255 (past the table's four read black) at x = 1 of a 258x1 screen, tiled over 260.
    Bytes All(256);
    std::iota(All.begin(), All.end(), 0);
    auto Doc = MakeDocument(258, 1, {{Bounds(1, 0, 256, 1), All}});
    Doc->SetDrawOptions(Doc->DrawOptions() + goTile);
    auto Target = Canvas(260, 1);
    Target->Canvas()->StretchDraw({0, 0, 260, 1}, Doc.get());
    const std::vector<TColor> Shown = Row(*Target, 0);
    EXPECT_EQ(std::vector<TColor>(Shown.begin(), Shown.begin() + 4), (std::vector<TColor>{Under, C(Black), C(Red), C(Green)}));
    EXPECT_EQ(std::vector<TColor>(Shown.begin() + 256, Shown.end()), (std::vector<TColor>{C(Black), Under, Under, C(Black)}));
}

TEST(GIFDraw, TransparencyLeavesOutOnlyTheTransparentIndexEvenWhenItsColourRepeats)
{
    // Index 0 and index 4 are both black; only index 0 is transparent.
    auto Doc = MakeDocument(3, 1, {{Bounds(0, 0, 3, 1), {0, 4, 1}, 0}});
    Doc->GlobalColorMap().Add(Black);
    auto Target = Canvas(3, 1);
    Target->Canvas()->StretchDraw({0, 0, 3, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{Under, C(Black), C(Red)}));
}

TEST(GIFDraw, DitheredFramesKeepTheirTransparency)
{
    auto Doc = MakeDocument(2, 1, {{Bounds(0, 0, 2, 1), {0, 1}, 0}});
    Doc->SetDrawOptions(Without(Doc->DrawOptions(), goAutoDither));
    ASSERT_TRUE(Doc->DoDither());
    auto Target = Canvas(2, 1);
    Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{Under, C(Red)}));
}

// Frame 0 covers the 4x1 screen with its first pixel transparent, frame 1 (2x1 at x = 1) has the
// disposal under test, frame 2 (1x1 at x = 3) follows.
struct TDisposalCase {
    TDisposalMethod Disposal;
    bool Transparent; // goTransparent
    std::vector<TColor> AfterFrame2;
};

class GIFDisposal : public testing::TestWithParam<TDisposalCase> {};

TEST_P(GIFDisposal, ComposesTheNextFrameOnWhatTheDisposalLeaves)
{
    const TDisposalCase &Case = GetParam();
    auto Doc = MakeDocument(4, 1, {{Bounds(0, 0, 4, 1), {0, 1, 1, 1}, 0},
                                   {Bounds(1, 0, 2, 1), {2, 2}, -1, Case.Disposal},
                                   {Bounds(3, 0, 1, 1), {3}}});
    TGIFDrawOptions Options{goAsync, goAnimate, goLoop};
    if (Case.Transparent)
        Options += goTransparent;
    auto Target = Canvas(4, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 4, 1}, Options);
    ASSERT_NE(Painter, nullptr);
    const TColor First = Case.Transparent ? Under : C(Black);
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{First, C(Red), C(Red), C(Red)}));
    ASSERT_TRUE(Painter->Step());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{First, C(Green), C(Green), C(Red)}));
    EXPECT_FALSE(Painter->Step()); // the last frame of the only pass
    EXPECT_EQ(Row(*Target, 0), Case.AfterFrame2);
    Doc->PaintStop();
}

INSTANTIATE_TEST_SUITE_P(
    Methods, GIFDisposal,
    testing::Values(TDisposalCase{dmNone, true, {Under, C(Green), C(Green), C(Blue)}},
                    TDisposalCase{dmNoDisposal, true, {Under, C(Green), C(Green), C(Blue)}},
                    // cleared to what the canvas held before painting began
                    TDisposalCase{dmBackground, true, {Under, Under, Under, C(Blue)}},
                    // cleared to the background colour
                    TDisposalCase{dmBackground, false, {C(Black), Backdrop, Backdrop, C(Blue)}},
                    // back to the state before frame 1
                    TDisposalCase{dmPrevious, true, {Under, C(Red), C(Red), C(Blue)}}));

// ---- the animation, step by step ----------------------------------------------------------

namespace {

struct TPlayLog {
    int Begins = 0, Restarts = 0, Dones = 0;
    std::vector<int> Frames; // active frame at each OnFramePainted
    std::vector<int> Delays; // the delay set for the wait after it
};

void Watch(TGIFImage &Doc, TPlayLog &Log)
{
    Doc.OnPaintBegin = [&Log](TGIFPainter *) { ++Log.Begins; };
    Doc.OnLoopRestart = [&Log](TGIFPainter *) { ++Log.Restarts; };
    Doc.OnPaintDone = [&Log](TGIFPainter *) { ++Log.Dones; };
    Doc.OnFramePainted = [&Log](TGIFPainter *P) {
        Log.Frames.push_back(P->ActiveImage());
        Log.Delays.push_back(P->Delay());
    };
}

// Frames with delays 1 (raised to the minimum), none (no control extension: the default) and 50.
std::unique_ptr<TGIFImage> ThreeFrames(int Loops)
{
    return MakeDocument(2, 1, {{Bounds(0, 0, 2, 1), {1, 1}, -1, dmNone, 1},
                               {Bounds(0, 0, 2, 1), {2, 2}, -1, dmNone, 0, false},
                               {Bounds(0, 0, 2, 1), {3, 3}, -1, dmNone, 50}},
                        Loops);
}

// Steps an asynchronous painter until it ends or MaxFrames frames are painted; answers the count.
int PlayOut(TGIFPainter *Painter, int MaxFrames)
{
    int Frames = 1; // Start painted the first frame
    Painter->OnFramePainted = [&Frames](TGIFPainter *) { ++Frames; };
    while (Frames < MaxFrames && Painter->Step()) {
    }
    return Frames;
}

} // namespace

TEST(GIFPainter, WaitsFollowTheDelayAndTheSpeed)
{
    EXPECT_EQ(GIFPainterWait(10, 100, 0), 120);
    EXPECT_EQ(GIFPainterWait(10, 200, 0), 60);
    EXPECT_EQ(GIFPainterWait(3, 100, 6), 30); // time already spent is taken off
    EXPECT_EQ(GIFPainterWait(1, 100, 50), 0);
}

TEST(GIFPainter, PlaysThePassesTheLoopCountAsksFor)
{
    auto Doc = ThreeFrames(3);
    TPlayLog Log;
    Watch(*Doc, Log);
    auto Target = Canvas(2, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_NE(Painter, nullptr);
    while (Painter->Step()) {
    }
    EXPECT_EQ(Log.Frames, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(std::vector<int>(Log.Delays.begin(), Log.Delays.begin() + 3), (std::vector<int>{3, 10, 50}));
    EXPECT_EQ(Log.Begins, 1);
    EXPECT_EQ(Log.Restarts, 2);
    EXPECT_EQ(Log.Dones, 1);
    EXPECT_TRUE(Painter->Finished());
    EXPECT_EQ(Doc->PainterCount(), 0);
    EXPECT_EQ(Target->PixelColor(0, 0), C(Blue)); // the last frame stays
}

TEST(GIFPainter, LoopOptionsDecideHowOftenItPlays)
{
    struct TCase {
        int Loops;
        TGIFDrawOptions Options;
        int Frames; // painted before it ends (100: still playing)
    } Cases[] = {
        {0, {goAsync, goAnimate, goLoop}, 100},                    // 0 means forever
        {2, {goAsync, goAnimate}, 3},                              // without goLoop: once
        {2, {goAsync, goAnimate, goLoop, goLoopContinously}, 100}, // regardless of the count
        {2, {goAsync, goLoop}, 1},                                 // without goAnimate: the first frame
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(testing::Message() << "Loops " << Case.Loops << " options " << Case.Options.Bits());
        auto Doc = ThreeFrames(Case.Loops);
        auto Target = Canvas(2, 1);
        TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, Case.Options);
        const int Played = Painter ? PlayOut(Painter, 100) : 1;
        EXPECT_EQ(Played, Case.Frames);
        Doc->PaintStop();
        EXPECT_EQ(Doc->PainterCount(), 0);
    }
}

TEST(GIFPainter, SynchronousPainterPlaysThroughInTheCallAndLoopsZeroMeansOnce)
{
    std::vector<int> Waits;
    GIFPainterSleep = [&Waits](int Milliseconds) {
        Waits.push_back(Milliseconds);
        return true;
    };
    auto Doc = ThreeFrames(0);
    TPlayLog Log;
    Watch(*Doc, Log);
    auto Target = Canvas(2, 1);
    EXPECT_EQ(Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAnimate, goLoop}), nullptr);
    GIFPainterSleep = nullptr;
    EXPECT_EQ(Log.Frames, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Log.Dones, 1);
    EXPECT_EQ(Waits.size(), 3u); // before each frame, none after the last
    EXPECT_EQ(Target->PixelColor(1, 0), C(Blue));
}

TEST(GIFPainter, OneFrameIsDrawnWithoutAPainterThatPlaysOn)
{
    auto Doc = MakeDocument(2, 1, {{Bounds(0, 0, 2, 1), {1, 2}}});
    auto Target = Canvas(2, 1);
    EXPECT_EQ(Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop}), nullptr);
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{C(Red), C(Green)}));
    EXPECT_EQ(Doc->PainterCount(), 0);
}

TEST(GIFPainter, SpeedZeroHoldsAnAsynchronousPainterUntilTheSpeedChanges)
{
    auto Doc = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_NE(Painter, nullptr);
    Painter->SetAnimationSpeed(0);
    ASSERT_TRUE(Painter->Step());
    EXPECT_EQ(Painter->NextWait(), -1);
    Painter->SetAnimationSpeed(200);
    EXPECT_EQ(Painter->NextWait(), 0); // woken: the next frame comes at once
    Doc->PaintStop();
}

TEST(GIFPainter, AHandlerThatEmptiesTheDocumentEndsThePainter)
{
    auto Doc = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_NE(Painter, nullptr);
    Painter->OnFramePaint = [&Doc](TGIFPainter *) { Doc->Clear(); };
    EXPECT_FALSE(Painter->Step());
    EXPECT_EQ(Doc->PainterCount(), 0);
    EXPECT_EQ(Target->PixelColor(0, 0), C(Red)); // nothing more was painted
}

TEST(GIFPainter, DrawLeavesADocumentAHandlerDestroyedAlone)
{
    // Each handler runs inside the Draw that starts the painter and destroys the document there;
    // nothing of it may be touched afterwards (AddressSanitizer watches).
    using TSlot = TGIFPainterEvent TGIFImage::*;
    for (TSlot Slot : {&TGIFImage::OnPaintBegin, &TGIFImage::OnFramePaint, &TGIFImage::OnFramePainted}) {
        auto Doc = ThreeFrames(0);
        (*Doc).*Slot = [&Doc](TGIFPainter *) { Doc.reset(); };
        auto Target = Canvas(2, 1);
        Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
        EXPECT_EQ(Doc, nullptr);
    }
    // A painter the document let go on its way out is freed at the next safe point.
    auto Other = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    Target->Canvas()->StretchDraw({0, 0, 2, 1}, Other.get());
    EXPECT_EQ(Other->PainterCount(), 1);
}

TEST(GIFPainter, RestartResumesAPausedPainterFromItsFirstFrame)
{
    auto Doc = ThreeFrames(0);
    TPlayLog Log;
    Watch(*Doc, Log);
    auto Target = Canvas(2, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_NE(Painter, nullptr);
    ASSERT_TRUE(Painter->Step());
    Doc->PaintPause();
    Doc->PaintRestart();
    EXPECT_EQ(Painter->NextWait(), 0); // the first frame comes at once
    ASSERT_TRUE(Painter->Step());
    EXPECT_EQ(Log.Frames, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Log.Begins, 2);
    EXPECT_EQ(Target->PixelColor(0, 0), C(Red));
    Doc->PaintStop();
}

TEST(GIFPainter, AnErrorInATimedStepIsKeptAndShownNotThrown)
{
    auto Doc = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    TGIFPainter *Painter = Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_NE(Painter, nullptr);
    Painter->OnFramePaint = [](TGIFPainter *) { throw std::logic_error("handler failed"); };
    std::vector<std::string> Shown;
    Application->OnException = TExceptionEvent(nullptr, [&Shown](TObject *, const std::exception &E) {
        Shown.push_back(E.what());
    });
    EXPECT_NO_THROW(Painter->TimerTick());
    Application->OnException = nullptr;
    EXPECT_EQ(Shown, std::vector<std::string>{"handler failed"});
    EXPECT_TRUE(Painter->Stopped());
    ASSERT_TRUE(Painter->Error());
    EXPECT_THROW(std::rethrow_exception(Painter->Error()), std::logic_error);
}

// ---- the document in a picture, as a bitmap, on the clipboard ------------------------------

TEST(GIFDraw, PictureShowsTheAnimationAndHearsEachNewFrame)
{
    auto Doc = ThreeFrames(0);
    TPicture Picture;
    Picture.SetGraphic(Doc.get());
    int Changes = 0;
    Picture.OnChange = TNotifyEvent(nullptr, [&Changes](TObject *) { ++Changes; });
    auto *Shown = static_cast<TGIFImage *>(Picture.Graphic());

    auto Target = Canvas(4, 2);
    Target->Canvas()->StretchDraw({0, 0, 4, 2}, Picture.Graphic());
    EXPECT_EQ(Target->PixelColor(3, 1), C(Red));
    ASSERT_NE(Shown->Painter(), nullptr);

    const int Before = Changes;
    ASSERT_TRUE(Shown->Painter()->Step());
    EXPECT_GT(Changes, Before); // a control showing the picture draws again
    Target->Canvas()->StretchDraw({0, 0, 4, 2}, Picture.Graphic());
    EXPECT_EQ(Target->PixelColor(3, 1), C(Green));
    EXPECT_EQ(Shown->PainterCount(), 1); // the same painter plays on
}

TEST(GIFDraw, ImageControlPlaysTheAnimationOverItsForm)
{
    // Frame 0: a transparent pixel, then red; frame 1: green over the second pixel.
    auto Doc = MakeDocument(2, 1, {{Bounds(0, 0, 2, 1), {0, 1}, 0}, {Bounds(1, 0, 1, 1), {2}}});
    TForm Form(nullptr);
    Form.SetClientSize(20, 10);
    Form.SetColor(clWhite);
    auto *Image = new TImage(&Form);
    Image->SetParent(&Form);
    Image->SetBounds(0, 0, 2, 1);
    Image->Picture()->SetGraphic(Doc.get());
    Form.Show();
    TBitmap Shot;
    Form.GetFormImage(Shot);
    EXPECT_EQ(Shot.PixelColor(0, 0), clWhite);
    EXPECT_EQ(Shot.PixelColor(1, 0), C(Red));

    auto *Shown = static_cast<TGIFImage *>(Image->Picture()->Graphic());
    ASSERT_NE(Shown->Painter(), nullptr);
    Shown->Painter()->Step();
    Form.GetFormImage(Shot);
    EXPECT_EQ(Shot.PixelColor(0, 0), clWhite);
    EXPECT_EQ(Shot.PixelColor(1, 0), C(Green));
}

TEST(GIFDraw, AnimationShowsTheCanvasThroughTransparentAndClearedAreas)
{
    // Frame 0 leaves its first pixel transparent and clears itself away; frame 1 covers x = 1.
    auto Doc = MakeDocument(2, 1, {{Bounds(0, 0, 2, 1), {0, 1}, 0, dmBackground}, {Bounds(1, 0, 1, 1), {2}}});
    auto Target = Canvas(2, 1);
    Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{Under, C(Red)}));
    ASSERT_NE(Doc->Painter(), nullptr);
    Doc->Painter()->Step();
    // Drawn over another background this time: the canvas shows wherever no frame is.
    Target = Canvas(2, 1, RGB(1, 2, 3));
    Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
    EXPECT_EQ(Row(*Target, 0), (std::vector<TColor>{RGB(1, 2, 3), C(Green)}));
}

TEST(GIFDraw, RenderedFramesFollowTheColourTablesWhenTheyAreRewritten)
{
    // Optimising rewrites tables and pixels while frames are rendered and a painter plays.
    auto Doc = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    Doc->Paint(*Target->Canvas(), {0, 0, 2, 1}, {goAsync, goAnimate, goLoop});
    ASSERT_EQ(Doc->PainterCount(), 1);
    Doc->OptimizeColorMap();
    EXPECT_EQ(Doc->PainterCount(), 0);
    ASSERT_NE(Doc->GlobalColorMap().Data()[0], Red); // the table did change

    Doc->SetDrawOptions(Without(Doc->DrawOptions(), goAnimate));
    Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
    EXPECT_EQ(Target->PixelColor(0, 0), C(Red));
}

TEST(GIFDraw, DrawingDuringOptimisationDoesNothing)
{
    auto Doc = ThreeFrames(0);
    auto Target = Canvas(2, 1);
    Doc->OnProgress = [&](TGIFProgressStage, int, bool, const String &) {
        Target->Canvas()->StretchDraw({0, 0, 2, 1}, Doc.get());
    };
    Doc->Optimize({ooColorMap, ooCleanup}, rmNone, dmNearest, 8);
    EXPECT_EQ(Target->PixelColor(0, 0), Under);
    EXPECT_EQ(Doc->PainterCount(), 0);
}

TEST(GIFBitmap, FirstFrameOfAnAnimationOnItsLogicalScreen)
{
    TPicture Picture;
    Picture.LoadFromFile(PLAKORA_TESTDATA "/gif-suite/giflib/pic/welcome2.gif");
    auto *Doc = dynamic_cast<TGIFImage *>(Picture.Graphic());
    ASSERT_NE(Doc, nullptr);
    ASSERT_GT(Doc->Images().Count(), 1);
    TBitmap Bitmap;
    Bitmap.Assign(Doc);
    ASSERT_EQ(Bitmap.Width(), Doc->Width());
    ASSERT_EQ(Bitmap.Height(), Doc->Height());

    // Every pixel: the first frame's colour where it has an opaque pixel, the background elsewhere.
    TGIFSubImage &First = *Doc->Images().GetImage(0);
    const TGIFColorMap &Map = First.ActiveColorMap();
    const TGIFGraphicControlExtension *GCE = First.GraphicControlExtension();
    const int T = GCE && GCE->Transparent() ? GCE->TransparentColorIndex() : -1;
    const TColor Background = GIFPaintBackground(*Doc);
    int Mismatches = 0, Transparent = 0;
    for (int Y = 0; Y < Doc->Height(); ++Y)
        for (int X = 0; X < Doc->Width(); ++X) {
            TColor Expected = Background;
            if (First.BoundsRect().Contains({X, Y})) {
                const int Index = First.GetPixel(X - First.Left(), Y - First.Top());
                if (Index != T)
                    Expected = C(Map.Data()[Index]);
                else
                    ++Transparent;
            }
            Mismatches += Bitmap.PixelColor(X, Y) != Expected;
        }
    EXPECT_EQ(Mismatches, 0);
    EXPECT_GT(Transparent, 0) << "the fixture should have transparent pixels";
}

TEST(GIFClipboard, TheDocumentItselfTravelsAndABitmapBesideIt)
{
    auto Doc = ThreeFrames(2);
    TClipboardFormat Format = 0;
    std::vector<uint8_t> Data;
    Clipboard().Clear();
    Doc->SaveToClipboardFormat(Format, Data);
    Clipboard().SetAsBytes(Format, Data);
    ASSERT_TRUE(Clipboard().HasFormat(CF_GIF()));

    TGIFImage Pasted;
    Pasted.LoadFromClipboardFormat(CF_GIF(), {});
    ASSERT_EQ(Pasted.Images().Count(), 3);
    EXPECT_EQ(SaveGif(Pasted), SaveGif(*Doc));

    TGIFImage FromBitmap;
    FromBitmap.LoadFromClipboardFormat(CF_DIB, {});
    ASSERT_EQ(FromBitmap.Images().Count(), 1);
    EXPECT_EQ(FromBitmap.Width(), 2);
    EXPECT_THROW(FromBitmap.LoadFromClipboardFormat(CF_TEXT, {}), GIFException);
}
