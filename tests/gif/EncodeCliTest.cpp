// plakora-cli encode, run as a program on bitmap files.
#include "GIFTestUtil.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class EncodeCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("plakora-encode-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        Cli = fs::path(PLAKORA_BINARY_DIR) / "cli" / "plakora-cli";
        if (!fs::exists(Cli))
            GTEST_SKIP() << "plakora-cli is not built";
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Frame(const char *Name, TColor Spot)
    {
        TBitmap B(8, 4, pf24bit);
        for (int Y = 0; Y < 4; ++Y)
            for (int X = 0; X < 8; ++X)
                B.SetPixelColor(X, Y, RGB(uint8_t(30 * X), 0, 200));
        B.SetPixelColor(3, 2, Spot);
        std::string Path = (Dir / Name).string();
        B.SaveToFile(Path);
        return Path;
    }

    // A 48 x 30 frame as a binary pixmap: a gradient with noise in one band and a box at Offset.
    std::string Pixmap(const std::string &Name, int Offset, const std::string &Header = "P6\n48 30\n255\n")
    {
        std::string Path = (Dir / Name).string();
        std::ofstream Out(Path, std::ios::binary);
        Out << Header;
        unsigned Seed = unsigned(Offset) * 2654435761u + 1;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 48; ++X) {
                Seed = Seed * 1103515245u + 12345u;
                const bool Box = X >= Offset && X < Offset + 10 && Y >= 8 && Y < 20;
                const bool Noisy = Y >= 24;
                Out << char(Box ? 250 : Noisy ? char(Seed >> 16) : 5 * X) << char(Box ? 20 : 8 * Y)
                    << char(Noisy ? char(Seed >> 24) : 100);
            }
        return Path;
    }

    // A W x H bitmap file of 24-bit pixels, bottom up or top down, with an information header of
    // HeaderSize bytes: a gradient with a spot that moves with Offset.
    std::string BitmapFile(const std::string &Name, int W, int H, bool TopDown, int HeaderSize, int Offset)
    {
        const int RowBytes = (W * 3 + 3) / 4 * 4;
        Bytes File(size_t(14 + HeaderSize + RowBytes * H), 0);
        const auto Put = [&](size_t At, uint32_t Value, int Count) {
            for (int I = 0; I < Count; ++I)
                File[At + size_t(I)] = uint8_t(Value >> (8 * I));
        };
        File[0] = 'B';
        File[1] = 'M';
        Put(2, uint32_t(File.size()), 4);
        Put(10, uint32_t(14 + HeaderSize), 4);
        Put(14, uint32_t(HeaderSize), 4);
        Put(18, uint32_t(W), 4);
        Put(22, uint32_t(TopDown ? -H : H), 4);
        Put(26, 1, 2);
        Put(28, 24, 2);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const size_t At = size_t(14 + HeaderSize + RowBytes * (TopDown ? Y : H - 1 - Y) + 3 * X);
                const bool Spot = X >= Offset && X < Offset + 4 && Y >= 2 && Y < 6;
                File[At] = uint8_t(Spot ? 0 : 7 * X);     // blue
                File[At + 1] = uint8_t(Spot ? 255 : 9 * Y); // green
                File[At + 2] = uint8_t(200 - X);          // red
            }
        const std::string Path = (Dir / Name).string();
        std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char *>(File.data()), std::streamsize(File.size()));
        return Path;
    }

    Bytes ReadFile(const std::string &Path)
    {
        std::ifstream In(Path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    }

    int Run(const std::string &Args)
    {
        std::string Command = Cli.string() + " encode " + Args + " 2>" + (Dir / "err.txt").string();
        int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    fs::path Dir, Cli;
};

} // namespace

TEST_F(EncodeCli, WritesTheFramesWithTheirDelays)
{
    std::string A = Frame("a.bmp", RGB(0, 0, 0)), B = Frame("b.bmp", RGB(255, 255, 255));
    std::string Out = (Dir / "out.gif").string();
    for (const char *Options : {"--delays 120,40", "--delays 120,40 --rle", "--delays 120,40 --optimize"}) {
        ASSERT_EQ(Run(std::string(Options) + " " + A + " " + B + " " + A + " -o " + Out), 2) << "three images, two delays";
        ASSERT_EQ(Run(std::string(Options) + " " + A + " " + B + " -o " + Out), 0) << Options;
        std::ifstream In(Out, std::ios::binary);
        Bytes Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        TLoaded Loaded = LoadGif(Data);
        ASSERT_EQ(Loaded.Error, "") << Options;
        ASSERT_EQ(Loaded.Image->Images().Count(), 2) << Options;
        EXPECT_EQ(Loaded.Image->Images().GetImage(0)->GraphicControlExtension()->Delay(), 12) << Options;
        EXPECT_EQ(Loaded.Image->Images().GetImage(1)->GraphicControlExtension()->Delay(), 4) << Options;
    }
}

// Every frame may come in another format: BMP, a portable pixmap, and the first frame of a GIF.
TEST_F(EncodeCli, ReadsImagesOfSeveralFormats)
{
    std::string Bmp = Frame("a.bmp", RGB(0, 0, 0));
    std::string Ppm = (Dir / "b.ppm").string();
    {
        std::ofstream Out(Ppm, std::ios::binary);
        Out << "P6\n8 4\n255\n";
        for (int I = 0; I < 32; ++I)
            Out << char(I == 0 ? 255 : 0) << char(0) << char(I == 0 ? 0 : 255); // red corner, blue rest
    }
    // A GIF gives its first frame (white), not the one that follows (black).
    std::string Gif = (Dir / "c.gif").string();
    ASSERT_EQ(Run(Frame("c.bmp", RGB(255, 255, 255)) + " " + Frame("d.bmp", RGB(0, 0, 0)) + " -o " + Gif), 0);
    std::string Out = (Dir / "out.gif").string();
    ASSERT_EQ(Run(Bmp + " " + Ppm + " " + Gif + " -o " + Out), 0);
    std::ifstream In(Out, std::ios::binary);
    TLoaded Loaded = LoadGif(Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>()));
    ASSERT_EQ(Loaded.Image->Images().Count(), 3);
    TGIFSubImage *S = Loaded.Image->Images().GetImage(1);
    EXPECT_EQ(S->ActiveColorMap().Data()[S->Data()[0]], (TGIFColor{255, 0, 0}));
    EXPECT_EQ(S->ActiveColorMap().Data()[S->Data()[1]], (TGIFColor{0, 0, 255}));
    TGIFSubImage *C = Loaded.Image->Images().GetImage(2);
    EXPECT_EQ(C->ActiveColorMap().Data()[C->Data()[3 + 2 * 8]], (TGIFColor{255, 255, 255}));
}

TEST_F(EncodeCli, RefusesBadArgumentsAndUnreadableImages)
{
    std::string A = Frame("a.bmp", RGB(0, 0, 0));
    std::string Out = (Dir / "out.gif").string();
    for (const std::string &Args : {A, "-o " + Out, "--bits 9 " + A + " -o " + Out, "--reduction rmPalette " + A + " -o " + Out,
                                    "--dither dmNone " + A + " -o " + Out, "--delay -5 " + A + " -o " + Out,
                                    "--threads 0 " + A + " -o " + Out, "--threads two " + A + " -o " + Out,
                                    "--frobnicate " + A + " -o " + Out})
        EXPECT_EQ(Run(Args), 2) << Args;
    EXPECT_EQ(Run(A + " " + (Dir / "missing.bmp").string() + " -o " + Out), 1);
    std::ofstream(Dir / "text.png") << "not an image";
    EXPECT_EQ(Run(A + " " + (Dir / "text.png").string() + " -o " + Out), 1);
    EXPECT_FALSE(fs::exists(Out));
}

// Frames are read, reduced and compressed on several threads; the file is the same to the byte.
// Pixmaps and bitmaps are encoded by plakora-cli itself; with an image the picture system reads
// among them the command goes to plakora-cli-render. Both write the same bytes on any number of
// threads, and the same bytes as each other.
TEST_F(EncodeCli, ThreadsWriteTheSameBytesAsOneThread)
{
    std::string Frames;
    for (int I = 0; I < 9; ++I)
        Frames += Pixmap("f" + std::to_string(I) + ".ppm", 4 * I) + " ";
    Frames += Pixmap("small.ppm", 2, "P6\n40 20\n255\n"); // a smaller frame
    Frames += " " + Frame("g.bmp", RGB(0, 0, 0)); // and a bitmap
    fs::copy_file(Dir / "f0.ppm", Dir / "f0.pgm");
    std::string ThroughPictures = Frames;
    ThroughPictures.replace(ThroughPictures.find("f0.ppm"), 6, "f0.pgm");
    const std::string Out = (Dir / "out.gif").string();
    for (const char *Options : {"", "--optimize", "--rle", "--dither dmFloydSteinberg"}) {
        std::vector<Bytes> Outputs; // of the plain images, and with the first read through the picture system
        for (const std::string &Set : {Frames, ThroughPictures}) {
            ASSERT_EQ(Run(std::string(Options) + " --threads 1 " + Set + " -o " + Out), 0) << Options;
            Outputs.push_back(ReadFile(Out));
            ASSERT_EQ(LoadGif(Outputs.back()).Image->Images().Count(), 11) << Options;
            for (const char *Threads : {"2", "5"}) {
                ASSERT_EQ(Run(std::string(Options) + " --threads " + Threads + " " + Set + " -o " + Out), 0);
                EXPECT_EQ(ReadFile(Out), Outputs.back())
                    << Options << " on " << Threads << " threads, set " << Outputs.size();
            }
        }
        EXPECT_EQ(Outputs[0], Outputs[1]) << Options << ": plakora-cli and plakora-cli-render differ";
    }
    // With several frames unreadable, the first of them is the one reported, as with one thread.
    std::ofstream(Dir / "bad1.ppm") << "P6\n48 30\n255\nshort";
    std::ofstream(Dir / "bad2.ppm") << "not an image";
    const std::string Bad = Frames + " " + (Dir / "bad1.ppm").string() + " " + Pixmap("h.ppm", 9) + " " +
                            (Dir / "bad2.ppm").string();
    for (const char *Threads : {"1", "3"}) {
        EXPECT_EQ(Run(std::string("--threads ") + Threads + " " + Bad + " -o " + (Dir / "bad.gif").string()), 1);
        const Bytes Error = ReadFile((Dir / "err.txt").string());
        const std::string Message(Error.begin(), Error.end());
        EXPECT_NE(Message.find("bad1.ppm"), std::string::npos) << Message;
        EXPECT_EQ(Message.find("bad2.ppm"), std::string::npos) << Message;
        EXPECT_FALSE(fs::exists(Dir / "bad.gif"));
    }
}

// Pixmaps named .ppm are read directly; the picture system reads the same bytes named .pgm. Both
// must give the same GIF, whatever the header looks like.
TEST_F(EncodeCli, PixmapsReadDirectlyAsThePictureSystemReadsThem)
{
    struct {
        const char *Name;
        std::string Header;
    } Cases[] = {
        {"plain", "P6\n48 30\n255\n"},
        {"comments", "P6\n# made by hand\n48 # wide\n30\n255\n"},
        {"tabs and returns", "P6\t48\r\n30 255\r"},
        {"samples up to 15", "P6\n48 30\n15\n"},
    };
    const std::string Direct = (Dir / "direct.gif").string(), General = (Dir / "general.gif").string();
    for (const auto &C : Cases) {
        const std::string Ppm = Pixmap("case.ppm", 3, C.Header);
        fs::copy_file(Ppm, Dir / "case.pgm", fs::copy_options::overwrite_existing);
        ASSERT_EQ(Run(Ppm + " " + Pixmap("next.ppm", 20) + " -o " + Direct), 0) << C.Name;
        ASSERT_EQ(Run((Dir / "case.pgm").string() + " " + Pixmap("next.ppm", 20) + " -o " + General), 0) << C.Name;
        EXPECT_EQ(ReadFile(Direct), ReadFile(General)) << C.Name;
    }
}

// plakora-cli encodes pixmaps and bitmaps without plakora-cli-render: a copy of it alone in a
// folder still does, and hands only the other images on (which then fails there, with the reason).
TEST_F(EncodeCli, PixmapsNeedNoRenderProgram)
{
    const fs::path Alone = Dir / "alone";
    fs::create_directories(Alone);
    fs::copy_file(Cli, Alone / "plakora-cli");
    Cli = Alone / "plakora-cli";
    const std::string Frames = Pixmap("a.ppm", 3) + " " + Pixmap("b.ppm", 9) + " " + Frame("c.bmp", RGB(0, 0, 0));
    EXPECT_EQ(Run(Frames + " -o " + (Dir / "out.gif").string()), 0);
    EXPECT_EQ(LoadGif(ReadFile((Dir / "out.gif").string())).Image->Images().Count(), 3);

    fs::copy_file(Dir / "a.ppm", Dir / "c.pgm");
    EXPECT_EQ(Run(Frames + " " + (Dir / "c.pgm").string() + " -o " + (Dir / "bmp.gif").string()), 1);
    const Bytes Error = ReadFile((Dir / "err.txt").string());
    EXPECT_NE(std::string(Error.begin(), Error.end()).find("cannot run"), std::string::npos);
    EXPECT_FALSE(fs::exists(Dir / "bmp.gif"));
}

// plakora-cli reads 24-bit bitmaps itself; plakora-cli-render reads them through the picture
// system. Both write the same bytes, whatever the row order, padding and header length.
TEST_F(EncodeCli, BitmapsReadDirectlyAsThePictureSystemReadsThem)
{
    const fs::path RenderProgram = Cli.parent_path() / "plakora-cli-render";
    struct {
        const char *Name;
        int Width;
        bool TopDown;
        int HeaderSize;
    } Cases[] = {
        {"bottom up, rows padded", 23, false, 40},
        {"top down", 23, true, 40},
        {"rows without padding", 24, false, 40},
        {"a longer header", 21, false, 124},
    };
    const std::string Direct = (Dir / "direct.gif").string(), General = (Dir / "general.gif").string();
    for (const auto &C : Cases) {
        const std::string Frames = BitmapFile("a.bmp", C.Width, 9, C.TopDown, C.HeaderSize, 1) + " " +
                                   BitmapFile("b.bmp", C.Width, 9, C.TopDown, C.HeaderSize, 12);
        ASSERT_EQ(Run(Frames + " -o " + Direct), 0) << C.Name;
        const fs::path Lean = Cli;
        Cli = RenderProgram;
        ASSERT_EQ(Run(Frames + " -o " + General), 0) << C.Name;
        Cli = Lean;
        ASSERT_EQ(LoadGif(ReadFile(Direct)).Image->Images().Count(), 2) << C.Name;
        EXPECT_EQ(ReadFile(Direct), ReadFile(General)) << C.Name;
    }
}

// Plain images whose headers lie or overreach: refused with a message and no file, never a crash
// or memory taken for pixels the file does not hold.
TEST_F(EncodeCli, HostilePlainImagesAreRefused)
{
    const auto Header = [&](const std::string &Name, int32_t W, int32_t H, uint32_t PixelOffset) {
        std::string File = BitmapFile(Name, 4, 2, false, 40, 0);
        std::fstream Out(File, std::ios::binary | std::ios::in | std::ios::out);
        const auto Put = [&](std::streamoff At, uint32_t Value) {
            Out.seekp(At);
            for (int I = 0; I < 4; ++I)
                Out.put(char(Value >> (8 * I)));
        };
        Put(10, PixelOffset);
        Put(18, uint32_t(W));
        Put(22, uint32_t(H));
        return File;
    };
    const std::string Wide = (Dir / "wide.ppm").string();
    {
        std::ofstream Out(Wide, std::ios::binary);
        Out << "P6\n70000 1\n255\n" << std::string(70000 * 3, '\x40');
    }
    std::ofstream(Dir / "short.ppm", std::ios::binary) << "P6\n10000 10000\n255\nabc";
    struct {
        const char *Name;
        std::string Image, Options, Message;
    } Cases[] = {
        {"a frame wider than a GIF holds", Wide, "", "Invalid image dimensions"},
        {"the same kept in its own colours", Wide, "--reduction rmNone", "Invalid image dimensions"},
        {"a pixmap far longer than its file", (Dir / "short.ppm").string(), "", "short.ppm"},
        {"a bitmap far longer than its file", Header("long.bmp", 5000, 5000, 54), "", "long.bmp"},
        {"the lowest height", Header("low.bmp", 4, INT32_MIN, 54), "", "low.bmp"},
        {"the widest width", Header("widest.bmp", INT32_MAX, 2, 54), "", "widest.bmp"},
        {"pixels past the end", Header("past.bmp", 4, 2, 1 << 30), "", "past.bmp"},
    };
    for (const auto &C : Cases) {
        fs::remove(Dir / "out.gif");
        EXPECT_EQ(Run(C.Options + " " + C.Image + " " + Pixmap("b.ppm", 3) + " -o " + (Dir / "out.gif").string()), 1)
            << C.Name;
        const Bytes Error = ReadFile((Dir / "err.txt").string());
        EXPECT_NE(std::string(Error.begin(), Error.end()).find(C.Message), std::string::npos)
            << C.Name << ": " << std::string(Error.begin(), Error.end());
        EXPECT_FALSE(fs::exists(Dir / "out.gif")) << C.Name;
    }
}
