/*
 * Tests TBitmap's BMP reading and writing, its pixel format conversions, sizing, transparency and
 * Assign, and the bridge to Qt images. Saved and Load pass a bitmap through an in-memory stream,
 * so every test works on the exact bytes SaveToStream writes or LoadFromStream reads. MakeBmp
 * builds a file field by field with a 40-byte information header, so tests can feed hand-made and
 * malformed files. GrayTable and Indexes work as a pair: entry i is gray 10 * i, so a pixel's red
 * value divided by ten gives back its palette index. Each test makes its own bitmaps and shares no
 * state.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/QtBridge.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstring>

namespace {

std::vector<uint8_t> Saved(TBitmap &Bitmap)
{
    TMemoryStream S;
    Bitmap.SaveToStream(S);
    return S.Bytes();
}

// The stream reads straight from the vector's memory, so Bytes must outlive the call; an empty
// vector gives a zero-length stream.
void Load(TBitmap &Bitmap, const std::vector<uint8_t> &Bytes)
{
    TBytesStream S(Bytes.data(), int64_t(Bytes.size()));
    Bitmap.LoadFromStream(S);
}

// A bitmap whose pixels differ from their neighbours and use every bit of the format.
void FillPattern(TBitmap &B)
{
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            // A palette format can hold only palette colours, so the pattern picks an entry by
            // index; at (1,1) with a two-entry palette that is (3 + 7) % 2 = 0.
            if (B.IsPaletteFormat())
                B.SetPixelColor(X, Y, PaletteColor(B.Palette()[size_t(X * 3 + Y * 7) % B.Palette().size()]));
            else
                B.SetPixelColor(X, Y, RGB(uint8_t(X * 40), uint8_t(Y * 60), uint8_t(X * Y * 9 + 1)));
        }
}

// ASSERT_EQ returns from this helper on a size mismatch, so the pixel loop never reads past the
// smaller bitmap; the first differing pixel ends the check and reports its X,Y.
void ExpectSamePixels(const TBitmap &A, const TBitmap &B)
{
    ASSERT_EQ(A.Width(), B.Width());
    ASSERT_EQ(A.Height(), B.Height());
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            ASSERT_EQ(A.PixelColor(X, Y), B.PixelColor(X, Y)) << X << "," << Y;
}

// Stores the low Bytes bytes of V, least significant first, as BMP fields are little-endian; V =
// 62 with Bytes = 4 gives 62, 0, 0, 0.
void PutLE(std::vector<uint8_t> &B, size_t At, uint32_t V, int Bytes)
{
    for (int I = 0; I < Bytes; ++I)
        B[At + size_t(I)] = uint8_t(V >> (8 * I));
}

// A BMP file of the given header fields and data (40-byte header, pixels right after the table).
std::vector<uint8_t> MakeBmp(int W, int H, int Bits, int Compression, const std::vector<uint8_t> &Table,
                             const std::vector<uint8_t> &Data)
{
    // 54 bytes is the 14-byte file header plus the 40-byte information header; fields not set
    // below (reserved, resolution, important colours) stay zero.
    std::vector<uint8_t> B(54, 0);
    B[0] = 'B';
    B[1] = 'M';
    PutLE(B, 2, uint32_t(54 + Table.size() + Data.size()), 4);
    PutLE(B, 10, uint32_t(54 + Table.size()), 4);
    PutLE(B, 14, 40, 4);
    PutLE(B, 18, uint32_t(W), 4);
    PutLE(B, 22, uint32_t(H), 4);
    PutLE(B, 26, 1, 2);
    PutLE(B, 28, uint32_t(Bits), 2);
    PutLE(B, 30, uint32_t(Compression), 4);
    // The image size is filled in only for compressed data, where the reader needs it;
    // uncompressed files leave it zero.
    PutLE(B, 34, uint32_t(Compression ? Data.size() : 0), 4);
    // Colours used counts the table's four-byte entries.
    PutLE(B, 46, uint32_t(Table.size() / 4), 4);
    B.insert(B.end(), Table.begin(), Table.end());
    B.insert(B.end(), Data.begin(), Data.end());
    return B;
}

// A colour table whose entry i is gray level 10 * i.
std::vector<uint8_t> GrayTable(int Count)
{
    std::vector<uint8_t> T;
    for (int I = 0; I < Count; ++I)
        T.insert(T.end(), {uint8_t(10 * I), uint8_t(10 * I), uint8_t(10 * I), 0});
    return T;
}

// Valid only on bitmaps loaded with GrayTable: a pixel of gray 20 gives index 2.
std::vector<int> Indexes(const TBitmap &B, int Row)
{
    std::vector<int> Result;
    for (int X = 0; X < B.Width(); ++X)
        Result.push_back(GetRValue(B.PixelColor(X, Row)) / 10);
    return Result;
}

} // namespace

// The memcmp covers RowBytes, so a row's padding bytes must round-trip as well as its pixels.
TEST(Bitmap, RoundTripsThroughBmpInEveryPixelFormat)
{
    for (TPixelFormat F : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(PixelFormatBits(F));
        TBitmap Original(5, 3, F);
        FillPattern(Original);
        TBitmap Copy;
        Load(Copy, Saved(Original));
        EXPECT_EQ(Copy.PixelFormat(), F);
        EXPECT_EQ(Copy.Palette(), Original.Palette());
        for (int Y = 0; Y < 3; ++Y)
            EXPECT_EQ(std::memcmp(Copy.ScanLine(Y), Original.ScanLine(Y), size_t(Original.RowBytes())), 0);
    }
}

// One 24-bit pixel takes 3 bytes, padded to 4, and there are two rows, so the image size is 8 and
// the file size is 54 + 8 = 62.
TEST(Bitmap, SavesExactHeaderAndBottomUpPaddedRows)
{
    TBitmap B(1, 2, pf24bit);
    B.SetPixelColor(0, 0, RGB(1, 2, 3));
    B.SetPixelColor(0, 1, RGB(4, 5, 6));
    const std::vector<uint8_t> Expected = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                   // file header
        40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,     // size, w, h, planes, bits, BI_RGB
        8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // image size, resolution, colours
        6, 5, 4, 0, 3, 2, 1, 0,                                           // bottom row first, padded to 4
    };
    EXPECT_EQ(Saved(B), Expected);

    TBitmap Mono(3, 1, pf1bit);
    const std::vector<uint8_t> Bytes = Saved(Mono);
    // The 14 + 40 header bytes, a two-entry table of 8 bytes, and one row of three bits padded to
    // 4 bytes.
    ASSERT_EQ(Bytes.size(), 14u + 40 + 8 + 4);
    EXPECT_EQ(Bytes[10], 62);  // pixels after a two-entry table
    EXPECT_EQ(Bytes[46], 0);   // full table: colours used 0
    // 0xE0 sets the top three bits, so all three pixels use entry 1, which is white (255,255,255):
    // a new 1-bit bitmap starts white.
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 54, Bytes.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0, 0xE0, 0, 0, 0}));
}

TEST(Bitmap, ShortPaletteRecordsColoursUsed)
{
    TBitmap B(2, 2, pf8bit);
    B.SetPalette({{255, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}});
    const std::vector<uint8_t> Bytes = Saved(B);
    EXPECT_EQ(Bytes[46], 3);
    // Three entries of 4 bytes each put the pixels at 54 + 12.
    EXPECT_EQ(Bytes[10], 54 + 12);
    TBitmap Copy;
    Load(Copy, Bytes);
    EXPECT_EQ(Copy.Palette().size(), 3u);
}

TEST(Bitmap, EmptyBitmapSavesNothingAndEmptyStreamLoadsEmpty)
{
    TBitmap B;
    EXPECT_TRUE(Saved(B).empty());
    TBitmap C(4, 4);
    // Loading an empty stream clears C's earlier 4x4 size instead of raising an error.
    Load(C, {});
    EXPECT_TRUE(C.Empty());
}

TEST(Bitmap, ReadsTopDownAndSixteenBitAndCoreHeaderFiles)
{
    // Top-down 8-bit: first stored row is the top one.
    const auto TopDown = MakeBmp(1, -2, 8, 0, GrayTable(3), {1, 0, 0, 0, 2, 0, 0, 0});
    TBitmap B;
    Load(B, TopDown);
    // A height of -2 marks top-down rows, each holding one index byte padded to 4, so index 1,
    // stored first, is the top row.
    EXPECT_EQ(Indexes(B, 0), std::vector<int>{1});
    EXPECT_EQ(Indexes(B, 1), std::vector<int>{2});

    // 16-bit 5-5-5: pure red and pure blue.
    Load(B, MakeBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}));
    EXPECT_EQ(B.PixelFormat(), pf24bit);
    EXPECT_EQ(B.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(B.PixelColor(1, 0), RGB(0, 0, 255));

    // 12-byte core header with a three-byte colour table.
    std::vector<uint8_t> Core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0,
                                 0, 0, 0, 9, 8, 7, 0x40, 0, 0, 0};
    Load(B, Core);
    EXPECT_EQ(B.PixelColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(B.PixelColor(1, 0), RGB(7, 8, 9));
}

TEST(Bitmap, DecodesRunLengthData)
{
    struct Case {
        const char *Name;
        int W, H, Bits;
        std::vector<uint8_t> Data;
        std::vector<std::vector<int>> RowsTopDown;
    };
    // Rows are decoded bottom first. In case one, 2,1 writes two 1s; 0,3 starts an absolute run of
    // 2,3,4 padded to an even length by the 0; 0,0 ends the line; 1,5 writes one 5 on the row
    // above; 0,1 ends the bitmap. Pixels never written read as index 0. Delta 0,2,1,1 moves one
    // right and one row up before 1,7 writes the 7. A run of 9 on a 2-wide row writes only two
    // pixels.
    const Case Cases[] = {
        {"rle8 runs, absolute, end of line", 5, 2, 8,
         {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 1, 5, 0, 1},
         {{5, 0, 0, 0, 0}, {1, 1, 2, 3, 4}}},
        {"rle8 delta", 3, 3, 8, {0, 2, 1, 1, 1, 7, 0, 1}, {{0, 0, 0}, {0, 7, 0}, {0, 0, 0}}},
        {"rle8 clips runs past the row end", 2, 1, 8, {9, 3, 0, 1}, {{3, 3}}},
        {"rle4 runs and absolute", 8, 1, 4, {5, 0x12, 0, 3, 0x34, 0x50, 0, 1}, {{1, 2, 1, 2, 1, 3, 4, 5}}},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        // Compression 1 is RLE8 and 2 is RLE4; in RLE4, 5,0x12 alternates the nibbles 1 and 2 over
        // five pixels, and the absolute bytes 0x34,0x50 give 3, 4, 5.
        Load(B, MakeBmp(C.W, C.H, C.Bits, C.Bits == 8 ? 1 : 2, GrayTable(16), C.Data));
        ASSERT_EQ(B.Height(), C.H);
        for (int Y = 0; Y < C.H; ++Y)
            EXPECT_EQ(Indexes(B, Y), C.RowsTopDown[size_t(Y)]) << "row " << Y;
    }
}

TEST(Bitmap, MalformedFilesRaiseInvalidGraphic)
{
    const auto Good = MakeBmp(4, 4, 8, 0, GrayTable(2), std::vector<uint8_t>(16, 1));
    // The run fills the 4-wide bottom row and 0,0 ends the line, but the data stops with no
    // end-of-bitmap pair.
    const auto Rle = MakeBmp(4, 4, 8, 1, GrayTable(2), {4, 1, 0, 0});
    struct Case {
        const char *Name;
        std::vector<uint8_t> Bytes;
        const char *Message;
    };
    // B is taken by value, so each patch changes a copy and Good and Rle stay intact for the other
    // cases.
    auto Patched = [](std::vector<uint8_t> B, size_t At, uint32_t V, int N = 4) {
        PutLE(B, At, V, N);
        return B;
    };
    const Case Cases[] = {
        {"short file header", std::vector<uint8_t>(Good.begin(), Good.begin() + 10), "file header truncated"},
        {"signature", Patched(Good, 0, 'X', 1), "not a BMP"},
        {"header size", Patched(Good, 14, 200), "information header size"},
        {"short info header", std::vector<uint8_t>(Good.begin(), Good.begin() + 30), "information header truncated"},
        {"zero width", Patched(Good, 18, 0), "dimensions"},
        {"negative width", Patched(Good, 18, uint32_t(-4)), "dimensions"},
        {"huge dimensions", Patched(Patched(Good, 18, 100000), 22, 100000), "too large"},
        {"bit count", Patched(Good, 28, 7, 2), "bit count"},
        {"compression for bit count", Patched(Good, 30, 2), "compression"},
        {"unknown compression", Patched(Good, 30, 4), "compression"},
        {"offset past end", Patched(Good, 10, 5000), "offset"},
        {"offset inside header", Patched(Good, 10, 20), "offset"},
        {"truncated pixels", std::vector<uint8_t>(Good.begin(), Good.end() - 1), "pixel data truncated"},
        {"rle without end", Rle, "compressed data truncated"},
        {"rle size past end", Patched(Rle, 34, 1000), "pixel data truncated"},
        {"rle claiming a huge image", Patched(Patched(Rle, 18, 10000), 22, 10000), "too large for its compressed"},
        {"top-down rle", Patched(Rle, 22, uint32_t(-4)), "top-down"},
    };
    // An exception of any other type is not caught here and fails the whole test, not just this
    // case.
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap B(2, 2);
        try {
            Load(B, C.Bytes);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic &E) {
            EXPECT_NE(E.Message().find(C.Message), String::npos) << E.Message();
        }
        EXPECT_EQ(B.Width(), 2); // a failed load leaves the bitmap as it was
    }
}

TEST(Bitmap, InteroperatesWithQtBmpCodec)
{
    TBitmap Ours(7, 5, pf24bit);
    FillPattern(Ours);
    const auto Bytes = Saved(Ours);
    QImage Theirs;
    // The encoded bytes must satisfy Qt's BMP decoder; the pixel check masks off the top byte of
    // QRgb, which holds alpha.
    ASSERT_TRUE(Theirs.loadFromData(Bytes.data(), int(Bytes.size()), "BMP"));
    for (int Y = 0; Y < 5; ++Y)
        for (int X = 0; X < 7; ++X)
            ASSERT_EQ(Theirs.pixel(X, Y) & 0xFFFFFF, QColor(GetRValue(Ours.PixelColor(X, Y)), GetGValue(Ours.PixelColor(X, Y)), GetBValue(Ours.PixelColor(X, Y))).rgb() & 0xFFFFFF);

    // The reverse direction: Qt's BMP encoder writes the file and TBitmap must read it back pixel
    // for pixel.
    QByteArray Written;
    QBuffer Buffer(&Written);
    Buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(BitmapToQImage(Ours).save(&Buffer, "BMP"));
    TBitmap Back;
    Load(Back, std::vector<uint8_t>(Written.begin(), Written.end()));
    ExpectSamePixels(Back, Ours);
}

TEST(Bitmap, PixelFormatConversions)
{
    TBitmap B(3, 1, pf24bit);
    B.SetPixelColor(0, 0, RGB(250, 5, 5));
    B.SetPixelColor(1, 0, RGB(100, 100, 100));
    B.SetPixelColor(2, 0, RGB(0, 0, 0));

    B.SetPixelFormat(pf8bit); // nearest entries of the default palette
    EXPECT_EQ(B.Palette().size(), 16u + 216u);
    // 250,5,5 maps to the nearest default entry, pure red, and 100 gray lands on 102.
    EXPECT_EQ(B.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(B.PixelColor(1, 0), RGB(102, 102, 102));
    B.SetPixelFormat(pf1bit);
    EXPECT_EQ(B.Palette(), MonochromePalette());
    // Red lies nearer black than white in the monochrome palette.
    EXPECT_EQ(B.PixelColor(0, 0), clBlack);
    B.SetPixelFormat(pfDevice);
    EXPECT_EQ(B.PixelFormat(), pf24bit);
    EXPECT_EQ(B.PixelColor(2, 0), clBlack);

    // A palette that fits the smaller format keeps the pixels' indexes, even duplicates.
    TBitmap P(2, 1, pf8bit);
    // Two identical entries: the stored index 1 must survive, not be remapped to the first match,
    // 0.
    P.SetPalette({{9, 9, 9, 0}, {9, 9, 9, 0}});
    P.ScanLine(0)[0] = 1;
    P.SetPixelFormat(pf4bit);
    // In 4-bit rows the first pixel sits in the high nibble.
    EXPECT_EQ(P.ScanLine(0)[0] >> 4, 1);
    P.SetPixelFormat(pf32bit);
    EXPECT_EQ(P.PixelColor(0, 0), RGB(9, 9, 9));
    // In 32-bit rows the fourth byte of each pixel is 0xFF.
    EXPECT_EQ(P.ScanLine(0)[3], 0xFF);

    // A palette set on a true-colour bitmap is the one a later reduction maps onto.
    TBitmap T(1, 1, pf24bit);
    T.SetPixelColor(0, 0, RGB(200, 10, 10));
    T.SetPalette({{0, 0, 0, 0}, {190, 0, 0, 0}});
    T.SetPixelFormat(pf8bit);
    // 200,10,10 is nearer 190,0,0 than black, so the reduction picks index 1 of the palette set
    // earlier.
    EXPECT_EQ(T.ScanLine(0)[0], 1);
}

TEST(Bitmap, SizeChangesKeepCommonAreaAndFillWhite)
{
    TBitmap B(2, 2, pf4bit);
    B.SetPixelColor(0, 0, RGB(255, 0, 0));
    B.SetSize(3, 1);
    EXPECT_EQ(B.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(B.PixelColor(2, 0), clWhite);
    // The rejected sizes leave the earlier 3x1 size, which the next check confirms.
    EXPECT_THROW(B.SetSize(-1, 1), EInvalidGraphicOperation);
    EXPECT_THROW(B.SetSize(100000, 100000), EInvalidGraphicOperation);
    EXPECT_EQ(B.Width(), 3);
    // The bitmap is one row high now, so row 1 is out of range.
    EXPECT_THROW(B.ScanLine(1), EInvalidGraphicOperation);
}

TEST(Bitmap, TransparentColourFollowsBottomLeftPixelUntilFixed)
{
    TBitmap B(2, 2);
    // In auto mode the transparent colour is the bottom-left pixel, (0, Height - 1).
    B.SetPixelColor(0, 1, RGB(1, 2, 3));
    EXPECT_EQ(B.TransparentColor(), RGB(1, 2, 3));
    // Setting a colour switches the mode to tmFixed, and clBtnFace resolves to its RGB value.
    B.SetTransparentColor(clBtnFace);
    EXPECT_EQ(B.TransparentMode(), tmFixed);
    EXPECT_EQ(B.TransparentColor(), RGB(192, 192, 192));
    B.SetTransparentMode(tmAuto);
    EXPECT_EQ(B.TransparentColor(), RGB(1, 2, 3));
}

TEST(Bitmap, AssignCopiesAndOnChangeFires)
{
    TBitmap A(2, 1, pf8bit);
    A.SetPixelColor(1, 0, RGB(255, 0, 0));
    int Changes = 0;
    TBitmap B;
    B.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
    B.Assign(&A);
    // Assign raises OnChange exactly once, not once for each property it copies.
    EXPECT_EQ(Changes, 1);
    ExpectSamePixels(A, B);
    EXPECT_EQ(B.PixelFormat(), pf8bit);
    B.Assign(nullptr);
    EXPECT_TRUE(B.Empty());
}

TEST(Graphics, ColorToRgbResolvesClassicSystemColours)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    // The high bit marks a system colour; index 15 resolves to the same gray as clBtnFace.
    EXPECT_EQ(ColorToRGB(int32_t(0x80000000 | 15)), RGB(192, 192, 192)); // old-style system colour
}

// A drawing captured from the toolkit becomes a 24-bit bitmap of the same colours whatever the
// image's format, and the bitmap takes the capture's settings as Assign would, telling of it.
TEST(Bitmap, TakesCapturedImagesInEveryTrueColourFormat)
{
    QImage Drawn(5, 3, QImage::Format_RGB32);
    for (int Y = 0; Y < Drawn.height(); ++Y)
        for (int X = 0; X < Drawn.width(); ++X)
            Drawn.setPixel(X, Y, qRgb(40 * X + 7, 90 * Y + 3, (X * 31 + Y * 17) & 0xFF));
    // RGB16 loses low bits, so the expected colours come from the converted Image, not from Drawn.
    for (const QImage::Format Format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_BGR888,
                                        QImage::Format_RGB16, QImage::Format_ARGB32}) {
        const QImage Image = Drawn.convertToFormat(Format);
        // The bitmap starts 8-bit with a fixed transparent colour, so the checks below show the
        // capture resetting both.
        TBitmap B(2, 2, pf8bit);
        B.SetTransparentColor(clRed);
        B.SetTransparent(true);
        int Changes = 0;
        B.OnChange = TNotifyEvent(nullptr, [&](TObject *) { ++Changes; });
        QImageToBitmap(Image, B);
        EXPECT_GT(Changes, 0) << Format;
        EXPECT_FALSE(B.Transparent()) << Format;
        EXPECT_EQ(B.TransparentMode(), tmAuto) << Format;
        // An alpha channel keeps a fourth byte; the colours are the same.
        EXPECT_EQ(B.PixelFormat(), Image.hasAlphaChannel() ? pf32bit : pf24bit) << Format;
        ASSERT_EQ(B.Width(), 5);
        ASSERT_EQ(B.Height(), 3);
        for (int Y = 0; Y < 3; ++Y) {
            for (int X = 0; X < 5; ++X) {
                const QRgb P = Image.pixel(X, Y);
                ASSERT_EQ(B.PixelColor(X, Y), RGB(qRed(P), qGreen(P), qBlue(P))) << Format << " at " << X << "," << Y;
            }
        }
        // Row padding stays zero.
        if (B.PixelFormat() == pf24bit) {
            // Five pixels take 15 bytes, padded to 16, so byte 15 is padding.
            EXPECT_EQ(B.ScanLine(0)[15], 0) << Format;
        }
    }
    // Every width, whole groups of four pixels and what is left over.
    for (int Width = 1; Width <= 9; ++Width) {
        QImage Row(Width, 2, QImage::Format_RGB32);
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < Width; ++X)
                Row.setPixel(X, Y, qRgb(37 * X + 5 * Y, 255 - 29 * X, (X * 83 + Y * 11) & 0xFF));
        TBitmap B;
        QImageToBitmap(Row, B);
        for (int Y = 0; Y < 2; ++Y) {
            for (int X = 0; X < Width; ++X) {
                const QRgb P = Row.pixel(X, Y);
                ASSERT_EQ(B.PixelColor(X, Y), RGB(qRed(P), qGreen(P), qBlue(P))) << Width << " at " << X << "," << Y;
            }
            for (size_t I = size_t(Width) * 3; I < size_t(B.RowBytes()); ++I)
                ASSERT_EQ(B.ScanLine(Y)[I], 0) << Width << " padding";
        }
    }
    // A capture taken again into the same bitmap shows the new drawing, in its memory; one whose
    // settings differ from a fresh capture's gets them back.
    TBitmap Again;
    QImageToBitmap(Drawn, Again);
    // The row address is kept to show that a capture of the same size reuses the bitmap's pixel
    // memory.
    const uint8_t *Memory = Again.ScanLine(0);
    // Mirroring both ways puts Drawn's bottom-right pixel (4,2) at (0,0).
    const QImage Mirrored = Drawn.mirrored(true, true);
    QImageToBitmap(Mirrored, Again);
    EXPECT_EQ(Again.ScanLine(0), Memory);
    EXPECT_EQ(Again.PixelColor(0, 0), RGB(qRed(Drawn.pixel(4, 2)), qGreen(Drawn.pixel(4, 2)), qBlue(Drawn.pixel(4, 2))));
    // This switches the mode to tmFixed, so the next capture must set it back to tmAuto.
    Again.SetTransparentColor(clRed);
    QImageToBitmap(Drawn, Again);
    EXPECT_EQ(Again.TransparentMode(), tmAuto);
    EXPECT_EQ(Again.PixelColor(4, 2), RGB(qRed(Drawn.pixel(4, 2)), qGreen(Drawn.pixel(4, 2)), qBlue(Drawn.pixel(4, 2))));
}
