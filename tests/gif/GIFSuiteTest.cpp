// Decoding public GIF test material: giflib's pictures against their expected dumps, image-gif's
// samples against frame checksums, and crash corpora that must load or fail cleanly.
#include "GIFTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Root of the suite data; each test below joins a subfolder such as "giflib/pic" or
// "image-gif/samples" onto it.
const fs::path Suite = fs::path(PLAKORA_TESTDATA) / "gif-suite";

Bytes ReadFile(const fs::path &Path)
{
    std::ifstream In(Path, std::ios::binary);
    // The default-constructed iterator marks end of stream, so the whole file is read; a missing
    // file yields an empty vector rather than an error.
    return Bytes(std::istreambuf_iterator<char>(In), {});
}

std::string ReadText(const fs::path &Path)
{
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

TLoaded LoadFile(const fs::path &Path)
{
    return LoadGif(ReadFile(Path));
}

TGIFColorMap &TableOf(TGIFDocument &Image, TGIFSubImage &Frame)
{
    // A frame's own table is used when it has at least one entry; otherwise its indexes refer to
    // the document's global table.
    return Frame.ColorMap().Count() > 0 ? static_cast<TGIFColorMap &>(Frame.ColorMap()) : Image.GlobalColorMap();
}

TGIFColor Entry(const TGIFColorMap &Map, int Index)
{
    // Indexes past the table's end map to a value-initialised, all-zero colour rather than reading
    // beyond the table.
    return Index < Map.Count() ? Map.Data()[Index] : TGIFColor{};
}

// The screen filled with the background index, every frame's indexes pasted in file order,
// mapped through the last frame's table.
Bytes Composite(TGIFDocument &Image)
{
    const int W = Image.Width(), H = Image.Height();
    // One byte per screen pixel, all set to the background index; a 3 x 2 screen starts as six
    // copies of it.
    Bytes Indexes(size_t(W) * size_t(H), Image.BackgroundColorIndex());
    TGIFSubImage *Last = nullptr;
    for (int I = 0; I < Image.Images().Count(); ++I) {
        TGIFSubImage &F = *Image.Images().GetImage(I);
        if (F.Empty())
            continue;
        Last = &F;
        // Both loops stop at the screen's right and bottom edges, so a frame that overhangs the
        // screen is clipped rather than written out of range.
        for (int Y = 0; Y < F.Height() && F.Top() + Y < H; ++Y)
            for (int X = 0; X < F.Width() && F.Left() + X < W; ++X)
                Indexes[size_t(F.Top() + Y) * size_t(W) + size_t(F.Left() + X)] = F.Data()[size_t(Y) * size_t(F.Width()) + size_t(X)];
    }
    // With no non-empty frame the global table is used; the RGB output is three bytes per screen
    // pixel in row order.
    const TGIFColorMap &Map = Last ? TableOf(Image, *Last) : Image.GlobalColorMap();
    Bytes RGB;
    for (uint8_t Index : Indexes) {
        const TGIFColor C = Entry(Map, Index);
        RGB.insert(RGB.end(), {C.Red, C.Green, C.Blue});
    }
    return RGB;
}

// Collects every capture group of every match, in order; "yes" and "no" become 1 and 0. For
// example, the line "3 255 0 0" under the map pattern yields 3, 255, 0, 0.
std::vector<int> Numbers(const std::string &Text, const std::regex &Line)
{
    std::vector<int> Result;
    for (std::sregex_iterator It(Text.begin(), Text.end(), Line), End; It != End; ++It)
        for (size_t G = 1; G < It->size(); ++G)
            Result.push_back((*It)[G] == "yes" ? 1 : (*It)[G] == "no" ? 0 : std::stoi((*It)[G]));
    return Result;
}

uint32_t Crc32(uint32_t Crc, const uint8_t *Data, size_t Size)
{
    static const auto Table = [] {
        std::array<uint32_t, 256> T{};
        for (uint32_t I = 0; I < 256; ++I) {
            uint32_t C = I;
            for (int K = 0; K < 8; ++K)
                C = C & 1 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
            T[I] = C;
        }
        return T;
    }();
    // Inverting on entry and exit lets a returned value be passed back in as Crc to continue the
    // checksum over further bytes, as the frame loop below does; starting from 0 gives the plain
    // checksum.
    Crc = ~Crc;
    for (size_t I = 0; I < Size; ++I)
        Crc = Table[(Crc ^ Data[I]) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}

} // namespace

// Parameterised by the picture's base name, shared by the .gif under "pic" and its .rgb, .map and
// .dmp under "expected".
class GiflibPictures : public testing::TestWithParam<const char *> {};

TEST_P(GiflibPictures, MatchExpectedRasterTableAndDump)
{
    const std::string Name = GetParam();
    TLoaded L = LoadFile(Suite / "giflib/pic" / (Name + ".gif"));
    ASSERT_EQ(L.Error, "");
    // The streamed message is built only when the check fails, so front() is reached only when at
    // least one warning exists.
    EXPECT_TRUE(L.Warnings.empty()) << L.Warnings.front();
    TGIFDocument &Image = *L.Image;

    EXPECT_TRUE(Composite(Image) == ReadFile(Suite / "giflib/expected" / (Name + ".rgb")));

    std::vector<int> Map;
    for (int I = 0; I < Image.GlobalColorMap().Count(); ++I) {
        const TGIFColor C = Image.GlobalColorMap().Data()[I];
        // Each global entry becomes index, red, green, blue, the same four numbers each line of
        // the .map file gives.
        Map.insert(Map.end(), {I, C.Red, C.Green, C.Blue});
    }
    const std::string MapText = ReadText(Suite / "giflib/expected" / (Name + ".map"));
    EXPECT_EQ(Map, Numbers(MapText, std::regex(R"((\d+) +(\d+) +(\d+) +(\d+))")));

    // Frame geometry and graphic control fields in file order, as the dump lists them.
    std::vector<int> Geometry, Control;
    for (int I = 0; I < Image.Images().Count(); ++I) {
        TGIFSubImage &F = *Image.Images().GetImage(I);
        for (int E = 0; E < F.Extensions().Count(); ++E)
            if (auto *G = dynamic_cast<TGIFGraphicControlExtension *>(F.Extensions().GetExtension(E)))
                Control.insert(Control.end(), {G->DisposalBits(), G->UserInput(), G->Transparent(), G->Delay(),
                                               G->Transparent() ? G->TransparentColorIndex() : -1});
        if (!F.Empty())
            Geometry.insert(Geometry.end(), {F.Left(), F.Top(), F.Width(), F.Height(), F.Interlaced() ? 1 : 0});
    }
    const std::string Dump = ReadText(Suite / "giflib/expected" / (Name + ".dmp"));
    // Rewriting both interlace phrases into "Interlaced: 1" or "Interlaced: 0" lets one pattern
    // capture the flag as a number beside the frame bounds.
    std::string Marked = std::regex_replace(Dump, std::regex("Image is Interlaced"), "Interlaced: 1");
    Marked = std::regex_replace(Marked, std::regex("Image is Non Interlaced"), "Interlaced: 0");
    EXPECT_EQ(Geometry, Numbers(Marked, std::regex(R"(Left = (\d+), Top = (\d+), Width = (\d+), Height = (\d+)\.\s*Interlaced: (\d))")));
    EXPECT_EQ(Control, Numbers(Dump, std::regex(R"(Disposal Mode: (\d+)\s*User Input Flag: (\d+)\s*Transparency on: (yes|no)\s*DelayTime: (\d+)\s*Transparent Index: (-?\d+))")));
}

INSTANTIATE_TEST_SUITE_P(Suite, GiflibPictures,
                         testing::Values("fire", "gifgrid", "porsche", "solid2", "treescap", "treescap-interlaced",
                                         "welcome2", "x-trans"),
                         [](const testing::TestParamInfo<const char *> &I) {
                             // Parameter names become test-name suffixes, which cannot contain
                             // '-', so "treescap-interlaced" becomes "treescap_interlaced".
                             return std::regex_replace(I.param, std::regex("-"), "_");
                         });

TEST(ImageGifSamples, FrameChecksumsMatch)
{
    const std::string Results = ReadText(Suite / "image-gif/results.txt");
    // Each matching line of results.txt names a sample file and its expected checksum in decimal.
    const std::regex Line(R"(tests/samples/(\S+): (\d+))");
    int Checked = 0;
    for (std::sregex_iterator It(Results.begin(), Results.end(), Line), End; It != End; ++It, ++Checked) {
        const std::string Name = (*It)[1];
        TLoaded L = LoadFile(Suite / "image-gif/samples" / Name);
        ASSERT_EQ(L.Error, "") << Name;
        // One checksum per file, chained across every non-empty frame's RGBA bytes in file order.
        uint32_t Crc = 0;
        TGIFDocument &Image = *L.Image;
        for (int I = 0; I < Image.Images().Count(); ++I) {
            TGIFSubImage &F = *Image.Images().GetImage(I);
            if (F.Empty())
                continue;
            const TGIFColorMap &Map = TableOf(Image, F);
            const TGIFGraphicControlExtension *G = F.GraphicControlExtension();
            const int Transparent = G && G->Transparent() ? G->TransparentColorIndex() : -1;
            Bytes RGBA;
            RGBA.reserve(size_t(F.DataSize()) * 4);
            for (int64_t P = 0; P < F.DataSize(); ++P) {
                const TGIFColor C = Entry(Map, F.Data()[P]);
                // Alpha is 0 only for the frame's transparent index; with no transparency
                // Transparent is -1, which no byte equals, so every pixel gets 255.
                RGBA.insert(RGBA.end(), {C.Red, C.Green, C.Blue, uint8_t(F.Data()[P] == Transparent ? 0 : 255)});
            }
            Crc = Crc32(Crc, RGBA.data(), RGBA.size());
        }
        EXPECT_EQ(Crc, uint32_t(std::stoul((*It)[2]))) << Name;
    }
    // Guards against results.txt matching fewer lines than expected, which would otherwise pass
    // with nothing checked.
    EXPECT_EQ(Checked, 12);
}

TEST(ImageGifSamples, KnownFacts)
{
    TLoaded Sample = LoadFile(Suite / "image-gif/samples/sample_1.gif");
    std::string Rows;
    for (uint8_t P : FrameBytes(*Sample.Image->Images().GetImage(0)))
        Rows += char('0' + P);
    EXPECT_EQ(Rows, "111112222211111222221111122222111000022211100002222220000111222000011122222111112222211111"
                    "2222211111");
    struct {
        const char *Name;
        int Frames;
    } Counts[] = {{"moon_impact.gif", 14}, {"gifplayer-muybridge.gif", 380}, {"sample_big.gif", 259}};
    for (const auto &C : Counts) {
        TLoaded L = LoadFile(Suite / "image-gif/samples" / C.Name);
        int Frames = 0;
        for (int I = 0; I < L.Image->Images().Count(); ++I)
            Frames += L.Image->Images().GetImage(I)->Empty() ? 0 : 1;
        EXPECT_EQ(Frames, C.Frames) << C.Name;
    }
    TLoaded Icc = LoadFile(Suite / "image-gif/samples/beacon_icc.gif");
    const Bytes Profile = ReadFile(Suite / "image-gif/samples/profile.icc");
    Bytes Carried;
    // The bytes of every block of every unknown application extension on the first frame,
    // concatenated, must reproduce the profile file exactly.
    for (int E = 0; E < Icc.Image->Images().GetImage(0)->Extensions().Count(); ++E)
        if (auto *A = dynamic_cast<TGIFUnknownAppExtension *>(Icc.Image->Images().GetImage(0)->Extensions().GetExtension(E)))
            for (const TGIFBlock &B : A->Blocks)
                Append(Carried, B.Data);
    EXPECT_EQ(Carried, Profile);
}

TEST(ImageGifSamples, EveryTruncatedPrefixReturns)
{
    const Bytes File = ReadFile(Suite / "image-gif/samples/anim-gr.gif");
    // Prefixes of 0, 7, 14 and so on bytes, always shorter than the whole file; the empty prefix
    // is included.
    for (size_t Size = 0; Size < File.size(); Size += 7) {
        TLoaded L = LoadGif(Bytes(File.begin(), File.begin() + long(Size)));
        // Only that loading returns is checked; any GIFException has already been turned into
        // L.Error by LoadGif.
        SUCCEED();
    }
}

TEST(ImageGifRegression, ClearCodesNearTheEndDecodeCompletely)
{
    for (const char *Name : {"issue-208-block-type.gif", "issue-208-block-type-beta.gif"}) {
        TLoaded L = LoadFile(Suite / "image-gif/regression" / Name);
        ASSERT_EQ(L.Error, "") << Name;
        ASSERT_GE(L.Image->Images().Count(), 1) << Name;
        // The first frame must hold 64 decoded pixels, and no warning may report that the data ran
        // short.
        EXPECT_EQ(L.Image->Images().GetImage(0)->DataSize(), 64) << Name;
        for (const std::string &W : L.Warnings)
            EXPECT_NE(W, sDecodeTooFewBits) << Name;
    }
}

// Every file must end in a loaded document or a GIFException: no crash, hang or other error.
TEST(CrashCorpus, EveryFileLoadsOrFailsCleanly)
{
    int Files = 0;
    for (const char *Folder : {"image-gif/crashtest", "image-gif/stall", "image-gif/regression", "libnsgif/data",
                               "libnsgif/afl"}) {
        for (const auto &Entry : fs::directory_iterator(Suite / Folder)) {
            if (Entry.path().extension() != ".gif")
                continue;
            const Bytes Data = ReadFile(Entry.path());
            TGIFDocument Image;
            // 64 << 20 bytes, or 64 MiB, caps the pixel memory a hostile file can make the loader
            // allocate.
            Image.PixelMemoryLimit = 64 << 20;
            TBytesStream Stream(Data.data(), int64_t(Data.size()));
            try {
                Image.LoadFromStream(Stream);
                TMemoryStream Out;
                // A loaded document is also saved, so the writer faces the same inputs; empty
                // documents are skipped.
                if (!Image.Empty())
                    Image.SaveToStream(Out);
            } catch (const GIFException &) {
            } catch (const std::exception &E) {
                // A GIFException counts as a clean failure and is ignored; any other standard
                // exception fails the test and names the file.
                ADD_FAILURE() << Entry.path() << ": " << E.what();
            }
            ++Files;
        }
    }
    // At least 281 .gif files must have been tried across the five folders.
    EXPECT_GT(Files, 280);
}
