// Writing documents and reading streams: block order, flag fields, versions, and the reader's
// tolerance of damaged input.
#include "GIFTestUtil.h"

#include "gif/codec/GIFEncoders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Hands the new extension to the frame's extension list and returns it typed, so the caller can
// set its fields after adding it.
template <typename T>
T *AddExtension(TGIFSubImage *S)
{
    auto *E = new T(S);
    S->Extensions().Add(E);
    return E;
}

// Bytes in a new file of the temporary folder; answers its name.
std::string WriteTempFile(const Bytes &Data)
{
    // A counter that only grows, together with the process id, keeps each name distinct across
    // calls and across test processes running at once.
    static int Made = 0;
    const std::string Name = (std::filesystem::temp_directory_path() /
                              ("plakora-gif-read-" + std::to_string(::getpid()) + "-" + std::to_string(++Made)))
                                 .string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its name is returned.
    std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char *>(Data.data()), std::streamsize(Data.size()));
    return Name;
}

// There is no bounds check: From + Count must not pass the end of B.
Bytes Slice(const Bytes &B, size_t From, size_t Count)
{
    return Bytes(B.begin() + long(From), B.begin() + long(From + Count));
}


} // namespace

// Saving is refused before anything is written, so the stream stays empty.
TEST(GIFWriterStream, DocumentWithoutFramesIsRefused)
{
    TGIFDocument Image;
    TMemoryStream Out;
    EXPECT_THROW(Image.SaveToStream(Out), GIFException);
    EXPECT_EQ(Out.Size(), 0);
}

// The header's version is 87a while the only frame has no extension; adding a comment extension
// turns it into 89a.
TEST(GIFWriterStream, VersionIs87aUntilAnExtensionIsAdded)
{
    TGIFDocument Image;
    TGIFSubImage *S = AddFrame(Image, 2, 2, Bytes{0, 1, 1, 0}, 2);
    EXPECT_EQ(Slice(SaveGif(Image), 0, 6), Bytes({'G', 'I', 'F', '8', '7', 'a'}));
    AddExtension<TGIFCommentExtension>(S);
    EXPECT_EQ(Slice(SaveGif(Image), 0, 6), Bytes({'G', 'I', 'F', '8', '9', 'a'}));
}

// Each case gives the colour count, the size field expected in the descriptor, and the number of
// table entries written. The field N stands for 2^(N+1) entries, so 5 colours give field 2 and 8
// entries, and even 1 colour gets 2 entries.
TEST(GIFWriterStream, LocalTableSizeFieldAndPadding)
{
    struct {
        int Colors, Field, Entries;
    } Cases[] = {{1, 0, 2}, {2, 0, 2}, {3, 1, 4}, {5, 2, 8}, {16, 3, 16}, {129, 7, 256}, {256, 7, 256}};
    for (const auto &C : Cases) {
        TGIFDocument Image;
        TGIFSubImage *S = AddFrame(Image, 1, 1, Bytes{0}, C.Colors);
        S->SetInterlaced(true);
        const Bytes F = SaveGif(Image);
        // Header 13 bytes (no global table), then the descriptor.
        const uint8_t Packed = F[13 + 9];
        EXPECT_EQ(Packed, 0x80 | C.Field) << C.Colors;
        EXPECT_FALSE(S->Interlaced());
        // The local table starts right after the 10-byte descriptor.
        const size_t Table = 13 + 10;
        // The LZW minimum code size byte follows the padded table. It is the field plus one but at
        // least 2: field 0 gives 2, field 7 gives 8.
        EXPECT_EQ(F[Table + 3 * size_t(C.Entries)], std::max(C.Field + 1, 2)) << "minimum code size follows the table";
        // Entries past the real colours are written as zero bytes.
        for (int I = C.Colors; I < C.Entries; ++I)
            EXPECT_EQ(Slice(F, Table + 3 * size_t(I), 3), Bytes(3, 0)) << C.Colors;
    }
}

TEST(GIFWriterStream, ExtensionBytes)
{
    TGIFDocument Image;
    TGIFSubImage *S = AddFrame(Image, 1, 1, Bytes{0}, 2);
    AddExtension<TGIFAppExtNSLoop>(S);
    const Bytes F = SaveGif(Image);
    // The block is the extension introducer, the application label, an 11-byte block holding
    // identifier and authentication code, then a 3-byte sub-block holding 1 and a 16-bit loop
    // count of 0, and the terminator.
    const Bytes Loop{0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    EXPECT_EQ(Slice(F, 13, Loop.size()), Loop);

    S->Extensions().Clear();
    AddExtension<TGIFCommentExtension>(S);
    // An empty comment is only the introducer, the label and an immediate zero terminator.
    EXPECT_EQ(Slice(SaveGif(Image), 13, 3), (Bytes{0x21, 0xFE, 0x00}));

    S->Extensions().Clear();
    // 600 characters are split into sub-blocks of 255, 255 and 90. Their length bytes sit at 15
    // (13 header bytes plus introducer and label), 15 + 256 and 15 + 512, and the terminator comes
    // after the last 90 bytes.
    AddExtension<TGIFCommentExtension>(S)->Text.push_back(String(600, 'x'));
    const Bytes C = SaveGif(Image);
    EXPECT_EQ(C[15], 255);
    EXPECT_EQ(C[15 + 256], 255);
    EXPECT_EQ(C[15 + 512], 90);
    EXPECT_EQ(C[15 + 512 + 91], 0);
}

// The round trip runs for both compressions: the document is written, read back, checked field by
// field and written again, and the two files must be identical byte for byte.
TEST(GIFWriterStream, WrittenDocumentsReadBackEqual)
{
    for (TGIFCompression Compression : {gcLZW, gcRLE}) {
        TGIFDocument Image;
        Image.Compression = Compression;
        Image.GlobalColorMap().Add(TGIFColor{1, 2, 3});
        Image.GlobalColorMap().Add(TGIFColor{4, 5, 6});
        TGIFSubImage *A = AddFrame(Image, 3, 2, Bytes{0, 1, 0, 1, 1, 1}, 0);
        AddExtension<TGIFAppExtNSLoop>(A)->Loops = 5;
        auto *GCE = AddExtension<TGIFGraphicControlExtension>(A);
        GCE->SetDelay(42);
        GCE->SetDisposal(dmBackground);
        GCE->SetTransparent(true);
        GCE->SetTransparentColorIndex(1);
        A->SetInterlaced(true);
        TGIFSubImage *B = AddFrame(Image, 2, 2, Bytes{2, 3, 4, 0}, 5);
        // The read-back frame must report Left 1.
        B->SetBounds(1, 1);
        auto *Text = AddExtension<TGIFTextExtension>(B);
        Text->Text = {"hello", String(300, 'y')};
        Text->SetBounds(3, 40);
        auto *App = AddExtension<TGIFUnknownAppExtension>(B);
        App->SetIdentifier("XMP Data");
        App->SetAuthentication("XMP");
        // The second block is exactly 255 bytes, the largest a sub-block can hold.
        App->Blocks = {TGIFBlock{{1, 2, 3}}, TGIFBlock{Bytes(255, 9)}};
        // A last frame that holds only an extension.
        auto *Last = new TGIFSubImage(&Image);
        AddExtension<TGIFCommentExtension>(Last)->Text = {"end"};
        Image.Add(Last);

        const Bytes Written = SaveGif(Image);
        TLoaded L = LoadGif(Written);
        ASSERT_EQ(L.Error, "");
        EXPECT_TRUE(L.Warnings.empty());
        TGIFDocument &R = *L.Image;
        ASSERT_EQ(R.Images().Count(), 3);
        EXPECT_EQ(R.GlobalColorMap().Count(), 2);
        TGIFSubImage *RA = R.Images().GetImage(0);
        EXPECT_EQ(FrameBytes(*RA), FrameBytes(*A));
        EXPECT_TRUE(RA->Interlaced());
        ASSERT_EQ(RA->Extensions().Count(), 2);
        EXPECT_EQ(dynamic_cast<TGIFAppExtNSLoop &>(*RA->Extensions().GetExtension(0)).Loops, 5);
        ASSERT_NE(RA->GraphicControlExtension(), nullptr);
        // The whole packed byte is compared, so disposal and the transparency flag survive
        // together.
        EXPECT_EQ(RA->GraphicControlExtension()->Record().PackedFields, GCE->Record().PackedFields);
        EXPECT_EQ(RA->GraphicControlExtension()->Delay(), 42);
        EXPECT_EQ(RA->GraphicControlExtension()->TransparentColorIndex(), 1);
        EXPECT_TRUE(RA->Transparent());

        TGIFSubImage *RB = R.Images().GetImage(1);
        EXPECT_EQ(RB->Left(), 1);
        EXPECT_EQ(FrameBytes(*RB), FrameBytes(*B));
        // Five colours are stored in an 8-entry table, the next power of two.
        EXPECT_EQ(RB->ColorMap().Count(), 8); // written padded to a power of two
        auto &RText = dynamic_cast<TGIFTextExtension &>(*RB->Extensions().GetExtension(0));
        // The 300-character line returns as two strings of 255 and 45, one per sub-block, so line
        // boundaries are not kept past 255 characters.
        EXPECT_EQ(RText.Text, (std::vector<String>{"hello", String(255, 'y'), String(45, 'y')}));
        EXPECT_EQ(RText.GetBounds(3), 40);
        auto &RApp = dynamic_cast<TGIFUnknownAppExtension &>(*RB->Extensions().GetExtension(1));
        EXPECT_EQ(RApp.Identifier(), "XMP Data");
        ASSERT_EQ(RApp.Blocks.size(), 2u);
        EXPECT_EQ(RApp.Blocks[1].Data, Bytes(255, 9));

        TGIFSubImage *RLast = R.Images().GetImage(2);
        EXPECT_TRUE(RLast->Empty());
        ASSERT_EQ(RLast->Extensions().Count(), 1);
        // The compression is set again on the read-back document so the rewrite uses the same
        // encoder as the first write.
        R.Compression = Compression;
        const Bytes Again = SaveGif(R);
        EXPECT_EQ(Again.size(), Written.size());
        const auto Diff = std::mismatch(Again.begin(), Again.end(), Written.begin(), Written.end());
        EXPECT_TRUE(Diff.first == Again.end()) << "first difference at byte " << (Diff.first - Again.begin());
    }
}

// ---- reader -------------------------------------------------------------------------------

namespace {

// LZW-encodes the pixels as a non-interlaced frame with a table of 1 << Bits colours.
// EncodeImageData takes the height before the width.
Bytes ImageData(const Bytes &Pixels, int W, int H, int Bits = 2)
{
    TMemoryStream Out;
    EncodeImageData(Out, gcLZW, Bits, 1 << Bits, Pixels.data(), false, H, W);
    return Out.Bytes();
}

// A 2 x 2 file with the given blocks before its image.
Bytes FileWith(const Bytes &BeforeImage, const Bytes &AfterImage = Bytes{0x3B})
{
    // The header describes a 2 x 2 screen. The frame is 2 x 2 with pixels 0..3, and by default it
    // is followed by the trailer 0x3B.
    Bytes F = GifHeader(2, 2);
    Append(F, BeforeImage);
    Append(F, ImageDescriptor(0, 0, 2, 2));
    Append(F, ImageData(Bytes{0, 1, 2, 3}, 2, 2));
    Append(F, AfterImage);
    return F;
}

const Bytes NoBlocks;

} // namespace

// An empty Error means the load is expected to succeed; Warnings must match exactly and in order.
struct TReaderCase {
    const char *Name;
    Bytes File;
    std::string Error;
    std::vector<std::string> Warnings;
    int Frames;
};

class Reader : public testing::TestWithParam<TReaderCase> {};

TEST_P(Reader, LoadsOrFailsAsExpected)
{
    const TReaderCase &C = GetParam();
    TLoaded L = LoadGif(C.File);
    EXPECT_EQ(L.Error, C.Error);
    EXPECT_EQ(L.Warnings, C.Warnings);
    EXPECT_EQ(L.Image->Images().Count(), C.Frames);
    // Pixels are compared only for a successful load whose first frame has data, since an
    // extensions-only frame holds none.
    if (C.Error.empty() && C.Frames > 0 && !L.Image->Images().GetImage(0)->Empty()) {
        EXPECT_EQ(FrameBytes(*L.Image->Images().GetImage(0)), (Bytes{0, 1, 2, 3}));
    }
}

// The prefix is taken by value so the caller's bytes stay untouched.
static Bytes WithPrefix(Bytes Prefix, const Bytes &File)
{
    Append(Prefix, File);
    return Prefix;
}

// With is written over the file starting at At with no bounds check, so At + With.size() must fit
// within the file.
static Bytes Replace(Bytes File, size_t At, const Bytes &With)
{
    std::copy(With.begin(), With.end(), File.begin() + long(At));
    return File;
}

static Bytes Cut(Bytes File, size_t Size)
{
    File.resize(Size);
    return File;
}

// The offsets assume 13 header bytes plus a 12-byte global table. Thus 13 + 12 + 5 is the
// descriptor's width field (zeroed: a warning only), and 13 + 12 + 10 is the code-size byte just
// after the descriptor (12 is refused). Other cases: a cut at 20 falls inside the table; an
// application block shorter than 11 bytes is refused while a longer one is accepted; a loop
// sub-block of 2 bytes instead of 3 is refused. A wrong trailer gives two warnings, while a
// missing trailer and stray zero bytes give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    testing::Values(
        TReaderCase{"plain", FileWith(NoBlocks), "", {}, 1},
        TReaderCase{"junk_before_signature", WithPrefix({1, 2, 3, 4}, FileWith(NoBlocks)), "", {}, 1},
        TReaderCase{"lower_case_signature_any_version", Replace(FileWith(NoBlocks), 0, {'g', 'i', 'f', 'x', 'y', 'z'}), "", {}, 1},
        TReaderCase{"bad_signature", Replace(FileWith(NoBlocks), 0, {'J', 'I', 'F'}), sBadSignature, {}, 0},
        TReaderCase{"cut_header", Cut(FileWith(NoBlocks), 10), sOutOfData, {}, 0},
        TReaderCase{"cut_colour_table", Cut(FileWith(NoBlocks), 20), sOutOfData, {}, 0},
        TReaderCase{"no_trailer", FileWith(NoBlocks, NoBlocks), "", {}, 1},
        TReaderCase{"bad_trailer", FileWith(NoBlocks, {0x3A}), "", {sBadBlock, sBadTrailer}, 1},
        TReaderCase{"zero_bytes_between_blocks", FileWith({0, 0}, {0, 0, 0x3B}), "", {}, 1},
        TReaderCase{"extensions_only_frame",
                    FileWith(NoBlocks, {0x21, 0xFE, 1, 'x', 0, 0x3B}), "", {}, 2},
        TReaderCase{"unknown_label", FileWith({0x21, 0x77, 0}), sUnknownExtension, {}, 0},
        TReaderCase{"app_block_too_small", FileWith({0x21, 0xFF, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}), sBadBlockSize, {}, 0},
        TReaderCase{"loop_block_too_short",
                    FileWith({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 2, 1, 0, 0}), sInvalidData, {}, 0},
        TReaderCase{"app_block_longer_than_11",
                    FileWith({0x21, 0xFF, 12, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 'x', 3, 1, 2, 0, 0}), "", {}, 1},
        TReaderCase{"cut_graphic_control",
                    Cut(FileWith({0x21, 0xF9, 4, 1}), 13 + 12 + 4), "", {sOutOfData}, 1},
        TReaderCase{"zero_sized_frame",
                    Replace(FileWith(NoBlocks), 13 + 12 + 5, {0, 0}), "", {sScreenSizeExceeded}, 1},
        TReaderCase{"code_size_12", Replace(FileWith(NoBlocks), 13 + 12 + 10, {12}), sBadCodeSize, {}, 0}),
    [](const testing::TestParamInfo<TReaderCase> &I) { return std::string(I.param.Name); });

// Once a frame has been read completely, later damage only adds a warning and the complete frames
// are kept.
TEST(GIFReaderStream, DamageAfterCompleteFramesKeepsThemWithAWarning)
{
    const Bytes Good = FileWith(NoBlocks, NoBlocks);
    Bytes SecondFrame = ImageDescriptor(0, 0, 2, 2);
    Append(SecondFrame, ImageData(Bytes{3, 2, 1, 0}, 2, 2));
    const struct {
        const char *Name;
        Bytes Damage;
        const char *Warning;
    } Cases[] = {
        {"unknown extension", {0x21, 0x77, 0}, sUnknownExtension},
        {"cut descriptor", Cut(SecondFrame, 6), sOutOfData},
        {"cut colour table", {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x81, 1, 2, 3}, sOutOfData},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        Bytes F = Good;
        Append(F, SecondFrame);
        Append(F, C.Damage);
        TLoaded L = LoadGif(F);
        EXPECT_EQ(L.Error, "");
        EXPECT_EQ(L.Warnings, std::vector<std::string>{C.Warning});
        ASSERT_EQ(L.Image->Images().Count(), 2);
        EXPECT_EQ(FrameBytes(*L.Image->Images().GetImage(1)), (Bytes{3, 2, 1, 0}));
    }
    // Damage before the first complete frame still refuses the file and restores the position.
    Bytes F = GifHeader(2, 2);
    Append(F, {0x21, 0x77, 0});
    TLoaded L;
    TBytesStream Stream(F.data(), int64_t(F.size()));
    EXPECT_THROW(L.Image->LoadFromStream(Stream), GIFException);
    EXPECT_EQ(Stream.Position(), 0);
}

// The header has no global table, the descriptor declares the huge frame, and the data is code
// size 2, one 1-byte sub-block and no terminator. The frame keeps its width, its height is cut to
// the one row the data can fill, and a warning reports the cut.
TEST(GIFReaderStream, AFrameItsDataCannotFillIsCutNotAllocatedWhole)
{
    // 26 bytes declaring a 49085 x 15855 frame (778 million pixels).
    Bytes F{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    Append(F, ImageDescriptor(0, 0, 49085, 15855));
    Append(F, {2, 1, 0x44});
    ASSERT_EQ(F.size(), 26u);
    TLoaded L = LoadGif(F);
    EXPECT_EQ(L.Error, "");
    ASSERT_EQ(L.Image->Images().Count(), 1);
    const TGIFSubImage &Frame = *L.Image->Images().GetImage(0);
    EXPECT_EQ(Frame.Width(), 49085);
    EXPECT_EQ(Frame.Height(), 1);
    ASSERT_FALSE(L.Warnings.empty());
    EXPECT_EQ(L.Warnings[0], sFrameCut);

    // Many frames of 16 million pixels, three data bytes each: the first is held whole, the rest
    // of the document gets no more than the file's bytes can fill.
    Bytes Many = GifHeader(4000, 4000);
    for (int I = 0; I < 100; ++I) {
        Append(Many, ImageDescriptor(0, 0, 4000, 4000));
        Append(Many, {2, 1, 0x44, 0});
    }
    TLoaded M = LoadGif(Many);
    ASSERT_EQ(M.Image->Images().Count(), 100);
    int64_t Pixels = 0;
    for (int I = 0; I < 100; ++I)
        Pixels += M.Image->Images().GetImage(I)->DataSize();
    // 100 frames of 16 million pixels each must together hold fewer than 24 million pixels, that
    // is under one and a half frames.
    EXPECT_LT(Pixels, 24'000'000);

    // A small frame short of data keeps its size: the rest holds the fill.
    Bytes Small = GifHeader(64, 64);
    Append(Small, ImageDescriptor(0, 0, 64, 64));
    // Only one data byte, but at 64 x 64 the frame is small enough to keep its full height; the
    // pixels beyond the data hold the fill.
    Append(Small, {2, 1, 0x44, 0, 0x3B});
    TLoaded S = LoadGif(Small);
    ASSERT_EQ(S.Image->Images().Count(), 1);
    EXPECT_EQ(S.Image->Images().GetImage(0)->Height(), 64);
}

// Sizes read from the file are not copied out. The control extension read with block size 5 and
// terminator 7 must be saved with size 4 and terminator 0, and the plain-text block read with size
// 13 must be saved with size 12.
TEST(GIFWriterStream, BlockSizesAreWrittenAsTheFormatFixesThem)
{
    // A graphic control extension read with block size 5 and terminator 7, a plain-text extension
    // with block size 13.
    Bytes Text{0x21, 0x01, 13};
    Append(Text, Bytes(12, 1));
    Append(Text, {2, 'h', 'i', 0});
    Bytes Blocks{0x21, 0xF9, 5, 0, 10, 0, 0, 7};
    Append(Blocks, Text);
    TLoaded L = LoadGif(FileWith(Blocks));
    ASSERT_EQ(L.Error, "");
    const Bytes Saved = SaveGif(*L.Image);
    const Bytes Control{0x21, 0xF9, 4, 0, 10, 0, 0, 0};
    EXPECT_NE(std::search(Saved.begin(), Saved.end(), Control.begin(), Control.end()), Saved.end());
    Bytes Plain{0x21, 0x01, 12};
    Append(Plain, Bytes(12, 1));
    EXPECT_NE(std::search(Saved.begin(), Saved.end(), Plain.begin(), Plain.end()), Saved.end());
}

// A reading error names the frame being read (-1 before the first) and the byte offset, from the
// start of the GIF data, where the reader stopped: at the end of cut data, at the start of a block
// it cannot read.
TEST(GIFReaderStream, ErrorsTellTheFrameAndOffset)
{
    struct TCase {
        const char *Name;
        Bytes File;
        int Frame;
        int64_t Offset;
    };
    // The unknown extension sits right after the header and table, so the error is reported in
    // frame 0 at offset 25.
    Bytes FirstFrameBad = FileWith({0x21, 0x77, 0});
    Bytes Prefixed{9, 9, 9};
    Append(Prefixed, FirstFrameBad);
    const TCase Cases[] = {
        {"cut_header", Cut(FileWith(NoBlocks), 10), -1, 10},
        {"first_frame", FirstFrameBad, 0, 13 + 12},
    };
    for (const TCase &C : Cases) {
        TGIFDocument Image;
        TBytesStream Stream(C.File.data(), int64_t(C.File.size()));
        try {
            Image.LoadFromStream(Stream);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const GIFException &E) {
            EXPECT_EQ(E.Frame(), C.Frame) << C.Name;
            EXPECT_EQ(E.Offset(), C.Offset) << C.Name;
        }
    }
    // The offset counts from where the GIF data starts in the stream, in memory or in a file, and
    // the stream is left where the GIF began.
    const std::string Name = WriteTempFile(Prefixed);
    TBytesStream InMemory(Prefixed.data(), int64_t(Prefixed.size()));
    TFileStream InFile(Name, fmOpenRead);
    for (TStream *Stream : {static_cast<TStream *>(&InMemory), static_cast<TStream *>(&InFile)}) {
        TGIFDocument Image;
        Stream->SetPosition(3);
        try {
            Image.LoadFromStream(*Stream);
            ADD_FAILURE() << "no error";
        } catch (const GIFException &E) {
            EXPECT_EQ(E.Frame(), 0);
            EXPECT_EQ(E.Offset(), 13 + 12);
            EXPECT_EQ(E.Message(), sUnknownExtension);
        }
        EXPECT_EQ(Stream->Position(), 3);
    }
    std::filesystem::remove(Name);
}

// A file is read from where its position stands and is left just after the GIF's trailer, or
// where it stood when the GIF is damaged; so too when what follows the GIF is too large to be
// read from a copy in memory. A face's LoadFromStream runs once.
TEST(GIFReaderStream, AFileIsReadFromItsPositionAndLeftAfterTheGIF)
{
    // Counts every entry into this override, including any that reach it again through virtual
    // dispatch from the base load.
    struct TCountingDocument : TGIFDocument {
        void LoadFromStream(TStream &Stream) override
        {
            ++Calls;
            TGIFDocument::LoadFromStream(Stream);
        }
        int Calls = 0;
    };
    const Bytes Good = FileWith(NoBlocks);
    const Bytes Bad = FileWith({0x21, 0x77, 0});
    // The tails are 2 bytes and 65 MiB (65 << 20).
    for (const uintmax_t Tail : {uintmax_t(2), uintmax_t(65) << 20}) {
        for (const bool Damaged : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tail " << Tail << (Damaged ? ", damaged" : ""));
            Bytes F{9, 9, 9};
            Append(F, Damaged ? Bad : Good);
            const std::string Name = WriteTempFile(F);
            // The tail is a hole in the file: it takes no room on the disk.
            std::filesystem::resize_file(Name, F.size() + Tail);
            {
                TCountingDocument Image;
                TFileStream Stream(Name, fmOpenRead);
                Stream.SetPosition(3);
                if (Damaged) {
                    EXPECT_THROW(Image.LoadFromStream(Stream), GIFException);
                    EXPECT_EQ(Stream.Position(), 3);
                } else {
                    Image.LoadFromStream(Stream);
                    ASSERT_EQ(Image.Images().Count(), 1);
                    EXPECT_EQ(FrameBytes(*Image.Images().GetImage(0)), (Bytes{0, 1, 2, 3}));
                    // After a good load the stream stands just past the trailer, so the tail after
                    // it is not consumed.
                    EXPECT_EQ(Stream.Position(), int64_t(F.size()));
                }
                EXPECT_EQ(Image.Calls, 1);
            }
            std::filesystem::remove(Name);
        }
    }
}

TEST(GIFReaderStream, UnknownApplicationExtensionIsWrittenBackUnchanged)
{
    // An application block with an identifier the reader does not know must be kept as an unknown
    // extension and saved with identical bytes.
    const Bytes App{0x21, 0xFF, 11, 'I', 'C', 'C', 'R', 'G', 'B', 'G', '1', '0', '1', '2', 3, 7, 8, 9, 1, 5, 0};
    const Bytes F = FileWith(App);
    TLoaded L = LoadGif(F);
    ASSERT_EQ(L.Error, "");
    EXPECT_NE(dynamic_cast<TGIFUnknownAppExtension *>(L.Image->Images().GetImage(0)->Extensions().GetExtension(0)),
              nullptr);
    const Bytes Saved = SaveGif(*L.Image);
    EXPECT_NE(std::search(Saved.begin(), Saved.end(), App.begin(), App.end()), Saved.end());
}

TEST(GIFReaderStream, InterlacedFrameIsFilledInPassOrder)
{
    Bytes F = GifHeader(1, 3);
    // 0x40 in the packed byte marks the frame as interlaced.
    Append(F, ImageDescriptor(0, 0, 1, 3, 0x40));
    Append(F, ImageData(Bytes{1, 2, 3}, 1, 3));
    F.push_back(0x3B);
    TLoaded L = LoadGif(F);
    ASSERT_EQ(L.Error, "");
    // Interlaced rows arrive in pass order: row 0, then row 2, then row 1. So the data 1, 2, 3
    // fills rows 0, 2, 1, and the frame reads 1, 3, 2 from top to bottom.
    EXPECT_EQ(FrameBytes(*L.Image->Images().GetImage(0)), (Bytes{1, 3, 2}));
}

TEST(GIFReaderStream, TruncatedDataLeavesTheTransparentIndex)
{
    Bytes F = GifHeader(4, 4);
    // The control extension's packed byte 1 sets the transparency flag, and its index is 3.
    Append(F, {0x21, 0xF9, 4, 1, 0, 0, 3, 0});
    Append(F, ImageDescriptor(0, 0, 4, 4));
    Bytes Data = ImageData(Bytes(16, 1), 4, 4);
    Data.resize(3); // code size, block length, first byte
    Append(F, Data);
    TLoaded L = LoadGif(F);
    ASSERT_EQ(L.Error, "");
    EXPECT_EQ(L.Warnings, std::vector<std::string>{sOutOfData});
    // The pixels the truncated data never reached hold the transparent index 3, so they show
    // through instead of showing a colour.
    EXPECT_EQ(L.Image->Images().GetImage(0)->Data()[15], 3);
}
