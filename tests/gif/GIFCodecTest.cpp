// Encoders, sub-block writer and decoder, on plain buffers.
#include "GIFTestUtil.h"

#include "gif/codec/GIFDecoder.h"
#include "gif/codec/GIFEncoders.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

Bytes Encode(TGIFCompression Compression, int Bits, const Bytes &Pixels, int W, int H, bool Interlaced = false,
             int MaxColor = 256)
{
    TMemoryStream Stream;
    EncodeImageData(Stream, Compression, Bits, MaxColor, Pixels.empty() ? nullptr : Pixels.data(), Interlaced, H, W);
    return Stream.Bytes();
}

struct TDecoded {
    Bytes Pixels;
    std::vector<std::string> Warnings;
    int64_t Position = 0;
};

TDecoded Decode(const Bytes &Data, int W, int H, bool Interlaced = false, uint8_t Fill = 0)
{
    TDecoded Result;
    Result.Pixels.assign(size_t(W) * size_t(H), Fill);
    TBytesStream Stream(Data.data(), int64_t(Data.size()));
    TGIFDecoder Decoder(Stream, [&](const char *M) { Result.Warnings.push_back(M); });
    Decoder.Decode(Result.Pixels.data(), W, H, Interlaced);
    Result.Position = Stream.Position();
    return Result;
}

Bytes Pattern(const std::string &Kind, int W, int H, int Colors)
{
    Bytes P(size_t(W) * size_t(H));
    std::mt19937 Random(42);
    for (size_t I = 0; I < P.size(); ++I) {
        const int X = int(I % size_t(W)), Y = int(I / size_t(W));
        if (Kind == "random")
            P[I] = uint8_t(Random() % unsigned(Colors));
        else if (Kind == "solid")
            P[I] = uint8_t(Colors - 1);
        else if (Kind == "stripes")
            P[I] = uint8_t((X / 7 + Y / 3) % Colors);
        else // runs of random length and value
            P[I] = uint8_t((I / (1 + (Random() % 3 == 0 ? 40 : 2))) % unsigned(Colors));
    }
    return P;
}

// Reads back the codes of an image data stream, following the width rules of a GIF decoder.
struct TCodeTrace {
    std::vector<std::pair<int, int>> Codes; // code, width
};

TCodeTrace TraceCodes(const Bytes &Data)
{
    TCodeTrace T;
    const int S = Data[0];
    Bytes Packed;
    for (size_t Pos = 1; Pos < Data.size() && Data[Pos] != 0; Pos += Data[Pos] + 1)
        Packed.insert(Packed.end(), Data.begin() + long(Pos) + 1, Data.begin() + long(Pos) + 1 + Data[Pos]);
    const int Clear = 1 << S, End = Clear + 1;
    int Width = S + 1, Next = Clear + 2;
    bool First = true;
    size_t Bit = 0;
    while (Bit + size_t(Width) <= Packed.size() * 8) {
        int Code = 0;
        for (int I = 0; I < Width; ++I, ++Bit)
            Code |= ((Packed[Bit / 8] >> (Bit % 8)) & 1) << I;
        T.Codes.emplace_back(Code, Width);
        if (Code == End)
            break;
        if (Code == Clear) {
            Width = S + 1;
            Next = Clear + 2;
            First = true;
            continue;
        }
        if (!First && Next < 4096 && ++Next == (1 << Width) && Width < 12)
            ++Width;
        First = false;
    }
    return T;
}

} // namespace

struct TRoundTripCase {
    const char *Pattern;
    int W, H, Bits;
    bool Interlaced;
};

class RoundTrip : public testing::TestWithParam<std::tuple<TRoundTripCase, TGIFCompression>> {};

TEST_P(RoundTrip, DecodesToTheSamePixels)
{
    const auto &[C, Compression] = GetParam();
    const Bytes Pixels = Pattern(C.Pattern, C.W, C.H, 1 << C.Bits);
    const Bytes Data = Encode(Compression, C.Bits, Pixels, C.W, C.H, C.Interlaced);
    const TDecoded D = Decode(Data, C.W, C.H, C.Interlaced);
    EXPECT_EQ(D.Pixels, Pixels);
    EXPECT_TRUE(D.Warnings.empty());
    EXPECT_EQ(D.Position, int64_t(Data.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Images, RoundTrip,
    testing::Combine(testing::Values(TRoundTripCase{"random", 320, 200, 8, false}, TRoundTripCase{"random", 97, 61, 1, false},
                                     TRoundTripCase{"random", 64, 64, 3, true}, TRoundTripCase{"solid", 300, 300, 8, false},
                                     TRoundTripCase{"solid", 1000, 100, 2, false}, TRoundTripCase{"stripes", 203, 77, 4, true},
                                     TRoundTripCase{"runs", 500, 90, 5, false}, TRoundTripCase{"runs", 1, 1, 8, false},
                                     TRoundTripCase{"random", 1, 3, 2, true}),
                     testing::Values(gcLZW, gcRLE)));

TEST(LZWEncoder, CodeWidthGrowsFrom9To12BitsAndClearsAfterEntry4094)
{
    const Bytes Pixels = Pattern("random", 256, 128, 256);
    const TCodeTrace T = TraceCodes(Encode(gcLZW, 8, Pixels, 256, 128));
    ASSERT_GT(T.Codes.size(), 300u);
    EXPECT_EQ(T.Codes[0], std::make_pair(256, 9));
    // The 256th code after the clear code is the first one of 10 bits.
    EXPECT_EQ(T.Codes[255].second, 9);
    EXPECT_EQ(T.Codes[256].second, 10);
    int Clears = 0;
    for (size_t I = 1; I < T.Codes.size(); ++I) {
        EXPECT_LE(T.Codes[I].second, 12);
        if (T.Codes[I].first == 256) {
            ++Clears;
            // Entries 258..4094 were assigned by the 3837 codes since the previous clear.
            EXPECT_EQ(T.Codes[I].second, 12);
            EXPECT_EQ(I % 3839, 0u) << "clear code at position " << I;
        }
    }
    EXPECT_GT(Clears, 0);
}

// The textbook LZW codes of Pixels: a clear code first, a clear instead of assigning the code
// after LastCode, the end code last.
std::vector<int> ReferenceCodes(const Bytes &Pixels, int Bits, int LastCode = 4094)
{
    const int Clear = 1 << Bits;
    std::map<std::pair<int, int>, int> Dictionary;
    int Next = Clear + 2;
    std::vector<int> Codes{Clear};
    int Prefix = Pixels[0];
    for (size_t I = 1; I < Pixels.size(); ++I) {
        const auto Found = Dictionary.find({Prefix, Pixels[I]});
        if (Found != Dictionary.end()) {
            Prefix = Found->second;
            continue;
        }
        Codes.push_back(Prefix);
        if (Next > LastCode) {
            Codes.push_back(Clear);
            Dictionary.clear();
            Next = Clear + 2;
        } else {
            Dictionary[{Prefix, Pixels[I]}] = Next++;
        }
        Prefix = Pixels[I];
    }
    Codes.push_back(Prefix);
    Codes.push_back(Clear + 1);
    return Codes;
}

// Runs up to MaxRun long of a few values between stretches of noise of Colors values.
Bytes RunsAmongNoise(size_t Count, unsigned MaxRun, unsigned Colors)
{
    std::mt19937 Random(7);
    Bytes Pixels;
    while (Pixels.size() < Count) {
        Pixels.insert(Pixels.end(), 1 + Random() % MaxRun, uint8_t(Random() % 4));
        for (int I = 0; I < 300; ++I)
            Pixels.push_back(uint8_t(Random() % Colors));
    }
    return Pixels;
}

std::vector<int> CodesOf(const Bytes &Data)
{
    std::vector<int> Codes;
    for (const auto &[Code, Width] : TraceCodes(Data).Codes)
        Codes.push_back(Code);
    return Codes;
}

TEST(LZWEncoder, LongRunsAmongNoiseGiveTheTextbookCodes)
{
    // Runs up to 3000 long of a few values between stretches of noise, across several clears.
    const Bytes Pixels = RunsAmongNoise(400000, 3000, 256);
    const std::vector<int> Expected = ReferenceCodes(Pixels, 8);
    EXPECT_GT(std::count(Expected.begin(), Expected.end(), 256), 3);
    EXPECT_EQ(CodesOf(Encode(gcLZW, 8, Pixels, int(Pixels.size()), 1)), Expected);
}

TEST(LZWEncoder, AnEarlierLastCodeClearsThereAndDecodes)
{
    // The dictionary is cleared after the given last code, wherever that falls against the
    // growth of the code width; a last code outside the dictionary's range is kept inside it, and
    // 0 or less asks for the usual one.
    struct TCase {
        int Bits, LastCode, Expected;
    };
    const TCase Cases[] = {{8, 4094, 4094}, {8, 4000, 4000}, {8, 2047, 2047}, {8, 2048, 2048}, {8, 511, 511},
                           {8, 258, 258},   {8, 257, 258},   {8, 0, 4094},    {8, -3, 4094},   {8, 9999, 4094},
                           {2, 6, 6},       {2, 700, 700}};
    for (const TCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Bits << " bits, last code " << C.LastCode);
        const Bytes Pixels = RunsAmongNoise(60000, 200, 1u << C.Bits);
        TMemoryStream Stream;
        EncodeImageData(Stream, gcLZW, C.Bits, 1 << C.Bits, Pixels.data(), false, 1, int(Pixels.size()), C.LastCode);
        const Bytes &Data = Stream.Bytes();
        const std::vector<int> Expected = ReferenceCodes(Pixels, C.Bits, C.Expected);
        EXPECT_GT(std::count(Expected.begin(), Expected.end(), 1 << C.Bits), 2);
        EXPECT_EQ(CodesOf(Data), Expected);
        const TDecoded D = Decode(Data, int(Pixels.size()), 1);
        EXPECT_EQ(D.Pixels, Pixels);
        EXPECT_TRUE(D.Warnings.empty());
    }
}

TEST(LZWEncoder, TwoColourImageUsesMinimumCodeSize2)
{
    const Bytes Data = Encode(gcLZW, 1, Bytes{0, 1, 1, 0}, 2, 2, false, 2);
    EXPECT_EQ(Data[0], 2);
    const TCodeTrace T = TraceCodes(Data);
    EXPECT_EQ(T.Codes.front(), std::make_pair(4, 3));
    EXPECT_EQ(T.Codes.back().first, 5);
}

TEST(LZWEncoder, ImageWithoutPixelsIsOnlyTheEndCode)
{
    EXPECT_EQ(Encode(gcLZW, 8, Bytes(), 0, 0), (Bytes{8, 2, 0x01, 0x01, 0}));
}

TEST(LZWEncoder, InterlacedRowsAreWrittenInPassOrder)
{
    // Height 3: rows 0, 2, 1.
    const Bytes Pixels{1, 1, 2, 2, 3, 3};
    const TDecoded D = Decode(Encode(gcLZW, 2, Pixels, 2, 3, true), 2, 3, false);
    EXPECT_EQ(D.Pixels, (Bytes{1, 1, 3, 3, 2, 2}));
}

TEST(LZWEncoder, PixelBeyondTheTableRaises)
{
    for (TGIFCompression C : {gcLZW, gcRLE}) {
        try {
            Encode(C, 2, Bytes{0, 1, 3}, 3, 1, false, 3);
            ADD_FAILURE() << "no exception";
        } catch (const GIFException &E) {
            EXPECT_STREQ(E.what(), sInvalidColor);
        }
    }
    // Raising in a later row, after codes of the rows before it: the next image is coded afresh.
    Bytes Bad = Pattern("random", 200, 100, 3);
    Bad.back() = 3;
    EXPECT_THROW(Encode(gcLZW, 2, Bad, 200, 100, false, 3), GIFException);
    const Bytes Good = Pattern("runs", 600, 1, 4);
    EXPECT_EQ(CodesOf(Encode(gcLZW, 2, Good, 600, 1)), ReferenceCodes(Good, 2));
}

TEST(RLEEncoder, ClearsAfterTheThresholdWithoutRuns)
{
    struct {
        int Bits;
        size_t Threshold;
    } Cases[] = {{3, 9}, {8, 254}};
    for (const auto &C : Cases) {
        Bytes Pixels(2000);
        for (size_t I = 0; I < Pixels.size(); ++I)
            Pixels[I] = uint8_t(I % 2);
        const TCodeTrace T = TraceCodes(Encode(gcRLE, C.Bits, Pixels, 2000, 1));
        const int Clear = 1 << C.Bits;
        ASSERT_EQ(T.Codes[0].first, Clear);
        size_t Next = 0;
        for (size_t I = 1; I < T.Codes.size(); ++I)
            if (T.Codes[I].first == Clear) {
                Next = I;
                break;
            }
        EXPECT_EQ(Next, C.Threshold + 1) << "code size " << C.Bits;
    }
}

TEST(GIFWriter, CutsDataIntoSubBlocksOf255Bytes)
{
    struct {
        int Count;
        Bytes Sizes;
    } Cases[] = {{1, {1}}, {255, {255}}, {256, {255, 1}}, {510, {255, 255}}, {600, {255, 255, 90}}};
    for (const auto &C : Cases) {
        TMemoryStream Out;
        {
            TGIFWriter Writer(Out);
            const Bytes Data(size_t(C.Count), 7);
            Writer.Write(Data.data(), C.Count);
        }
        Bytes Sizes;
        const Bytes &B = Out.Bytes();
        for (size_t Pos = 0; Pos < B.size(); Pos += B[Pos] + 1)
            Sizes.push_back(B[Pos]);
        EXPECT_EQ(Sizes, C.Sizes) << C.Count << " bytes";
    }
}

TEST(GIFWriter, RefusesReadingAndSeeking)
{
    TMemoryStream Out;
    TGIFWriter Writer(Out);
    uint8_t B;
    EXPECT_THROW(Writer.Read(&B, 1), Exception);
    EXPECT_THROW(Writer.Seek(0, soBeginning), Exception);
}

// ---- decoder on hand-made code streams ----------------------------------------------------

TEST(GIFDecoder, CodeSpanningOneByteSubBlocksIsAssembled)
{
    const Bytes Pixels = Pattern("random", 40, 30, 256);
    Bytes Data = Encode(gcLZW, 8, Pixels, 40, 30);
    // Re-cut the packed codes into sub-blocks of one byte each.
    Bytes Packed;
    for (size_t Pos = 1; Data[Pos] != 0; Pos += Data[Pos] + 1)
        Packed.insert(Packed.end(), Data.begin() + long(Pos) + 1, Data.begin() + long(Pos) + 1 + Data[Pos]);
    Bytes Tiny{8};
    Append(Tiny, SubBlocks(Packed, 1));
    Tiny.push_back(0);
    Tiny.push_back(0x3B);
    const TDecoded D = Decode(Tiny, 40, 30);
    EXPECT_EQ(D.Pixels, Pixels);
    EXPECT_TRUE(D.Warnings.empty());
    EXPECT_EQ(D.Position, int64_t(Tiny.size()) - 1);
}

TEST(GIFDecoder, EndCodeAfterClearEndsTheImage)
{
    TCodePacker P;
    P.Add(4, 3); // clear
    P.Add(5, 3); // end
    Bytes Data{2};
    Append(Data, SubBlocks(P.Finish(), 255));
    Data.push_back(0);
    const TDecoded D = Decode(Data, 3, 1, false, 2);
    EXPECT_EQ(D.Pixels, (Bytes{2, 2, 2}));
    EXPECT_EQ(D.Position, int64_t(Data.size()));
}

TEST(GIFDecoder, NoBitsAreReadAfterTheTerminator)
{
    // Four pixels of data for a 3 x 2 frame, filling two bytes exactly, then the terminator: the
    // rest keeps the fill value.
    TCodePacker P;
    P.Add(4, 3);
    P.Add(1, 3);
    P.Add(2, 3);
    P.Add(1, 3);
    P.Add(2, 4);
    Bytes Data{2};
    Append(Data, SubBlocks(P.Finish(), 255));
    ASSERT_EQ(Data.size(), 4u);
    Data.push_back(0);
    Data.push_back(0x3B);
    const TDecoded D = Decode(Data, 3, 2, false, 3);
    EXPECT_EQ(D.Pixels, (Bytes{1, 2, 1, 2, 3, 3}));
    EXPECT_EQ(D.Warnings, std::vector<std::string>{sDecodeTooFewBits});
    EXPECT_EQ(D.Position, int64_t(Data.size()) - 1);
}

TEST(GIFDecoder, ACodeAboveTheEndCodeRightAfterAClearIsDamage)
{
    // One pixel, a clear code, then code 6: no string stands behind it yet.
    TCodePacker P;
    P.Add(4, 3);
    P.Add(1, 3);
    P.Add(4, 3);
    P.Add(6, 3);
    P.Add(2, 3);
    Bytes Data{2};
    Append(Data, SubBlocks(P.Finish(), 255));
    Data.push_back(0);
    Data.push_back(0x3B);
    const TDecoded D = Decode(Data, 3, 1, false, 3);
    EXPECT_EQ(D.Pixels, (Bytes{1, 3, 3}));
    EXPECT_EQ(D.Warnings, std::vector<std::string>{sDecodeBadCode});
    EXPECT_EQ(D.Position, int64_t(Data.size()) - 1);
}

TEST(GIFDecoder, AFrameWithAllItsPixelsButNoEndCodeIsNotShortOfBits)
{
    // The codes fill two bytes exactly, so asking for the end code meets the terminator.
    TCodePacker P;
    P.Add(4, 3);
    P.Add(1, 3);
    P.Add(2, 3);
    P.Add(3, 3);
    P.Add(1, 4);
    Bytes Data{2};
    Append(Data, SubBlocks(P.Finish(), 255));
    ASSERT_EQ(Data.size(), 4u);
    Data.push_back(0);
    const TDecoded D = Decode(Data, 4, 1);
    EXPECT_EQ(D.Pixels, (Bytes{1, 2, 3, 1}));
    EXPECT_TRUE(D.Warnings.empty());
    EXPECT_EQ(D.Position, int64_t(Data.size()));
}

TEST(GIFDecoder, TruncatedDataWarnsAndKeepsTheFill)
{
    const Bytes Pixels = Pattern("random", 50, 50, 16);
    Bytes Data = Encode(gcLZW, 4, Pixels, 50, 50);
    Data.resize(Data.size() / 2);
    const TDecoded D = Decode(Data, 50, 50, false, 99);
    EXPECT_EQ(D.Warnings, std::vector<std::string>{sOutOfData});
    EXPECT_EQ(D.Pixels.back(), 99);
    EXPECT_TRUE(std::equal(Pixels.begin(), Pixels.begin() + 100, D.Pixels.begin()));
}

TEST(GIFDecoder, RejectsCodeSizeAbove11AndCircularEntries)
{
    EXPECT_THROW(Decode(Bytes{12, 1, 0, 0}, 4, 4), GIFException);
    // Code 7 arrives before slot 6 exists; slot 7 then gets itself as prefix.
    TCodePacker P;
    P.Add(4, 3);
    P.Add(0, 3);
    P.Add(7, 3);
    P.Add(7, 3);
    P.Add(7, 4);
    Bytes Data{2};
    Append(Data, SubBlocks(P.Finish(), 255));
    Data.push_back(0);
    try {
        Decode(Data, 10, 1);
        ADD_FAILURE() << "no exception";
    } catch (const GIFException &E) {
        EXPECT_STREQ(E.what(), sDecodeCircular);
    }
}

// A frame of one row read as interlaced goes through the general decoder, read plainly through
// the one that copies strings from the frame; on any data, sound or damaged, both must agree.
TEST(GIFDecoder, LinearDecodingAgreesWithTheGeneralDecoderOnDamagedData)
{
    struct TOutcome {
        TDecoded D;
        std::string Error;
    };
    const auto Run = [](const Bytes &Data, int Count, bool General) {
        TOutcome O;
        try {
            O.D = Decode(Data, Count, 1, General, 7);
        } catch (const GIFException &E) {
            O.Error = E.what();
        }
        return O;
    };
    std::mt19937 Random(3);
    for (int Bits : {8, 4, 2}) {
        // Runs (long strings and the string being defined) among noise, past a few clears.
        Bytes Pixels;
        while (Pixels.size() < 30000) {
            Pixels.insert(Pixels.end(), 1 + Random() % 200, uint8_t(Random() % (1u << Bits)));
            for (int I = 0; I < 40; ++I)
                Pixels.push_back(uint8_t(Random() % (1u << Bits)));
        }
        const Bytes Clean = Encode(gcLZW, Bits, Pixels, int(Pixels.size()), 1);
        for (int Trial = 0; Trial < 150; ++Trial) {
            Bytes Data = Clean;
            // Trial 0 is the sound data; then flipped bytes, some also cut short.
            for (int Flip = 0; Trial > 0 && Flip < 1 + Trial % 4; ++Flip)
                Data[1 + Random() % (Data.size() - 1)] ^= uint8_t(1 + Random() % 255);
            if (Trial % 5 == 4)
                Data.resize(Data.size() * (1 + Random() % 9) / 10);
            // The frame as large as the data, a little smaller (a string runs past its end) or larger.
            for (int Count : {int(Pixels.size()), int(Pixels.size()) - 37, int(Pixels.size()) + 50}) {
                const TOutcome Linear = Run(Data, Count, false);
                const TOutcome General = Run(Data, Count, true);
                SCOPED_TRACE("bits " + std::to_string(Bits) + ", trial " + std::to_string(Trial) + ", pixels " +
                             std::to_string(Count));
                ASSERT_EQ(Linear.Error, General.Error);
                ASSERT_EQ(Linear.D.Pixels, General.D.Pixels);
                EXPECT_EQ(Linear.D.Warnings, General.D.Warnings);
                EXPECT_EQ(Linear.D.Position, General.D.Position);
                if (Trial == 0 && Count == int(Pixels.size())) {
                    EXPECT_EQ(Linear.D.Pixels, Pixels);
                }
            }
        }
    }
}
