// The document model: colour tables, bounds, settings and extension links.
#include "GIFTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TWarnings {
    explicit TWarnings(TGIFDocument &Image)
    {
        // The handler captures this, so the TWarnings object must stay in place while the document
        // can warn. Any severity other than gsWarning fails the test.
        Image.OnWarning = [this](const void *, TGIFSeverity S, const String &M) {
            EXPECT_EQ(S, gsWarning);
            List.push_back(M);
        };
    }
    std::vector<std::string> List;
};

} // namespace

TEST(GIFColorMap, CapacityGrowsIn32StepsAndBitsFollowTheCount)
{
    TGIFDocument Image;
    TGIFColorMap &Map = Image.GlobalColorMap();
    struct {
        int Count, Capacity, Bits;
    } Cases[] = {{1, 16, 1}, {2, 16, 1}, {3, 16, 2}, {5, 16, 3}, {17, 32, 5}, {33, 64, 6}, {129, 160, 8}, {256, 256, 8}};
    for (const auto &C : Cases) {
        Map.Clear();
        for (int I = 0; I < C.Count; ++I)
            Map.Add(TGIFColor{uint8_t(I), 0, 0});
        EXPECT_EQ(Map.Capacity(), C.Capacity) << C.Count;
        EXPECT_EQ(Map.BitsPerPixel(), C.Bits) << C.Count;
    }
    // The table is full at 256, so the next Add raises.
    EXPECT_THROW(Map.Add(TGIFColor{}), GIFException);
}

TEST(GIFColorMap, IndexOfPrefersFirstWhenSortedAndLastOtherwise)
{
    TGIFDocument Image;
    TGIFColorMap &Map = Image.GlobalColorMap();
    Map.Add(TGIFColor{1, 2, 3});
    Map.Add(TGIFColor{9, 9, 9});
    Map.Add(TGIFColor{1, 2, 3});
    // With duplicates and no sorting, the last match wins; once marked optimized, the first wins,
    // and a colour that is absent gives -1.
    EXPECT_EQ(Map.IndexOf(TGIFColor{1, 2, 3}), 2);
    Map.SetOptimized(true);
    EXPECT_EQ(Map.IndexOf(TGIFColor{1, 2, 3}), 0);
    EXPECT_EQ(Map.IndexOf(TGIFColor{4, 4, 4}), -1);
}

TEST(GIFColorMap, BadIndexesWarnOrRaise)
{
    TGIFDocument Image;
    TWarnings W(Image);
    TGIFColorMap &Map = Image.GlobalColorMap();
    // Index 5 in a one-entry table warns and still returns the only entry. Together with the
    // empty-table case, that makes two warnings.
    EXPECT_THROW(Map.GetColor(0), GIFException); // empty: warning, then "Color table is empty"
    Map.Add(TGIFColor{7, 8, 9});
    EXPECT_EQ(Map.GetColor(5), (TGIFColor{7, 8, 9}));
    EXPECT_EQ(W.List, (std::vector<std::string>{sBadColorIndex, sBadColorIndex}));
    // Delete and SetColor raise on bad indexes instead of warning.
    EXPECT_THROW(Map.Delete(1), GIFException);
    EXPECT_THROW(Map.SetColor(-1, TGIFColor{}), GIFException);
}

TEST(GIFSubImage, FirstFrameSetsTheScreenSilentlyALargerOneWarns)
{
    TGIFDocument Image;
    TWarnings W(Image);
    AddFrame(Image, 10, 8, Bytes(80), 2);
    EXPECT_EQ(Image.Width(), 10);
    EXPECT_EQ(Image.Height(), 8);
    EXPECT_TRUE(W.List.empty());
    // A 12-wide frame on a 10-wide screen widens the screen with two warnings. Afterwards,
    // shrinking below a frame raises.
    AddFrame(Image, 12, 8, Bytes(96), 2);
    EXPECT_EQ(Image.Width(), 12);
    EXPECT_EQ(W.List, (std::vector<std::string>{sBadWidth, sScreenSizeExceeded}));
    EXPECT_THROW(Image.SetWidth(11), GIFException);
    EXPECT_THROW(Image.SetHeight(7), GIFException);
}

TEST(GIFSubImage, PixelAccessChecksCoordinates)
{
    TGIFDocument Image;
    TGIFSubImage *S = AddFrame(Image, 3, 2, Bytes{1, 2, 3, 4, 5, 6}, 8);
    // Pixels are stored row by row: (2,1) is index 1*3+2 = 5, holding 6.
    EXPECT_EQ(S->GetPixel(2, 1), 6);
    EXPECT_THROW(S->GetPixel(3, 0), GIFException);
    EXPECT_THROW(S->GetScanline(2), GIFException);
    // A sub-image that has never had bounds set holds no pixels, so NeedImage raises.
    TGIFSubImage Empty(&Image);
    EXPECT_TRUE(Empty.Empty());
    EXPECT_THROW(Empty.NeedImage(), GIFException);
}

TEST(GIFSubImage, PixelMemoryBeyondTheLimitRaises)
{
    TGIFDocument Image;
    Image.PixelMemoryLimit = 1000;
    AddFrame(Image, 30, 30, Bytes(900), 2);
    auto *S = new TGIFSubImage(&Image);
    // 900 pixels are already held, and 20 x 20 adds 400, which passes the limit of 1000. Once the
    // first frame is deleted, the same 400 fit.
    EXPECT_THROW(S->DoSetBounds(0, 0, 20, 20), GIFException);
    // S was never added to the document, so the test deletes it.
    delete S;
    Image.Images().Delete(0);
    AddFrame(Image, 20, 20, Bytes(400), 2);
}

// The code size and the dictionary's last code chosen for a frame's pixels do not outlive them:
// new pixels with higher indexes are written whole, with the usual clear point.
TEST(GIFSubImage, PixelsReplacedOrFreedDropTheCodingChosenForTheOldOnes)
{
    const Bytes Small{0, 1, 2, 3, 3, 2, 1, 0};
    const Bytes High{9, 12, 15, 9, 1, 0, 14, 13};
    struct TCase {
        const char *Name;
        std::function<void(TGIFSubImage &)> Replace;
        Bytes Expected;
    };
    const TCase Cases[] = {
        {"take", [&](TGIFSubImage &S) { S.TakeImage(Bytes(High)); }, High},
        {"new", [&](TGIFSubImage &S) { S.NewImage(); std::copy(High.begin(), High.end(), S.Data()); }, High},
        {"resize", [&](TGIFSubImage &S) { S.DoSetBounds(0, 0, 2, 4); std::copy(High.begin(), High.end(), S.Data()); },
         High},
        {"free", [&](TGIFSubImage &S) { S.FreeImage(); }, Bytes()},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        TGIFDocument Image;
        // Sixteen global entries make indexes up to 15 valid, but High then needs more than code
        // size 2 allows.
        for (int I = 0; I < 16; ++I)
            Image.GlobalColorMap().Add(TGIFColor{uint8_t(I * 16), 0, 0});
        auto *S = new TGIFSubImage(&Image);
        S->DoSetBounds(0, 0, 4, 2);
        std::copy(Small.begin(), Small.end(), S->Data());
        // After Add the test no longer deletes S itself.
        Image.Add(S);
        S->SetCodeSize(2);
        S->SetLastCode(300);
        C.Replace(*S);
        EXPECT_EQ(S->CodeSize(), 0);
        EXPECT_EQ(S->LastCode(), 0);
        // A freed frame has no pixels to save.
        if (C.Expected.empty())
            continue;
        const TLoaded Loaded = LoadGif(SaveGif(Image));
        ASSERT_EQ(Loaded.Error, "");
        ASSERT_EQ(Loaded.Image->Images().Count(), 1);
        EXPECT_EQ(FrameBytes(*Loaded.Image->Images().GetImage(0)), C.Expected);
    }
}

TEST(GIFGraphicControlExtension, TransparentIndexIsCheckedAgainstTheActiveTable)
{
    TGIFDocument Image;
    TWarnings W(Image);
    TGIFSubImage *S = AddFrame(Image, 1, 1, Bytes{0}, 0);
    auto *GCE = new TGIFGraphicControlExtension(S);
    S->Extensions().Add(GCE);
    EXPECT_EQ(S->GraphicControlExtension(), GCE);
    // With both the local and global tables empty, there is no range to check against.
    GCE->SetTransparentColorIndex(200); // empty table: stored unchanged
    EXPECT_EQ(GCE->TransparentColorIndex(), 200);
    for (int I = 0; I < 16; ++I)
        S->ColorMap().Add(TGIFColor{uint8_t(I), 0, 0});
    GCE->SetTransparentColorIndex(200);
    // 200 exceeds the 16-entry table, so the index is set to 0 with one warning.
    EXPECT_EQ(GCE->TransparentColorIndex(), 0);
    EXPECT_EQ(W.List, std::vector<std::string>{sBadColorIndex});

    GCE->SetTransparent(true);
    GCE->SetDisposal(dmPrevious);
    // 0x0D is 0000 1101: bits 2 to 4 hold disposal 3 for dmPrevious, and bit 0 is the transparent
    // flag.
    EXPECT_EQ(GCE->Record().PackedFields, 0x0D);
    EXPECT_TRUE(S->Transparent());
    EXPECT_TRUE(Image.IsTransparent());
    // Deleting the extension removes it from the frame's list and clears the frame's link to it.
    delete GCE; // unlinks itself
    EXPECT_FALSE(S->Transparent());
    EXPECT_EQ(S->GraphicControlExtension(), nullptr);
    EXPECT_EQ(S->Extensions().Count(), 0);
}

TEST(GIFTextExtension, ColoursGoThroughTheActiveTable)
{
    TGIFDocument Image;
    TGIFSubImage *S = AddFrame(Image, 1, 1, Bytes{0}, 0);
    Image.GlobalColorMap().Add(TGIFColor{1, 1, 1});
    auto *Text = new TGIFTextExtension(S);
    S->Extensions().Add(Text);
    // The foreground is not in the table, so it is appended at index 1; the background matches the
    // existing entry (1,1,1). GetColorIndex(1) therefore gives 1, GetColorIndex(2) gives 0, and
    // the table grows to 2.
    Text->SetForegroundColor(0x00332211);
    Text->SetBackgroundColor(0x00010101);
    EXPECT_EQ(Text->ForegroundColor(), 0x00332211u);
    EXPECT_EQ(Text->GetColorIndex(1), 1);
    EXPECT_EQ(Text->GetColorIndex(2), 0);
    EXPECT_EQ(Image.GlobalColorMap().Count(), 2);
}

TEST(GIFImage, PackMovesTheOnlyLocalTableToTheGlobalOne)
{
    TGIFDocument Image;
    TGIFSubImage *S = AddFrame(Image, 1, 1, Bytes{0}, 5);
    // With one frame holding the only table, Pack moves its five entries to the global table and
    // empties the local one.
    Image.Pack();
    EXPECT_EQ(Image.GlobalColorMap().Count(), 5);
    EXPECT_EQ(S->ColorMap().Count(), 0);
}

TEST(GIFImage, AssignCopiesFramesAndExtensions)
{
    TGIFDocument Source;
    TGIFSubImage *S = AddFrame(Source, 2, 2, Bytes{0, 1, 2, 3}, 4);
    auto *Loop = new TGIFAppExtNSLoop(S);
    Loop->Loops = 7;
    S->Extensions().Add(Loop);
    auto *GCE = new TGIFGraphicControlExtension(S);
    GCE->SetTransparent(true);
    GCE->SetTransparentColorIndex(3);
    S->Extensions().Add(GCE);

    TGIFDocument Copy;
    // The copy keeps the extensions in the order they were added, so the loop extension is at
    // index 0 with its count of 7.
    Copy.Assign(Source);
    ASSERT_EQ(Copy.Images().Count(), 1);
    TGIFSubImage *C = Copy.Images().GetImage(0);
    EXPECT_EQ(FrameBytes(*C), FrameBytes(*S));
    EXPECT_EQ(C->ColorMap().Count(), 4);
    ASSERT_EQ(C->Extensions().Count(), 2);
    EXPECT_EQ(static_cast<TGIFAppExtNSLoop *>(C->Extensions().GetExtension(0))->Loops, 7);
    ASSERT_NE(C->GraphicControlExtension(), nullptr);
    EXPECT_EQ(C->GraphicControlExtension()->TransparentColorIndex(), 3);
    EXPECT_TRUE(C->Transparent());
}
