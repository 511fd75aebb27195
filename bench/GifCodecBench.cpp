// LZW encoding and decoding of the same index data with our codec and with giflib: throughput of
// both and their ratio (ours / giflib; above 1 means ours is faster).
#include "gif/codec/GIFDecoder.h"
#include "gif/codec/GIFEncoders.h"
#include "gif/codec/GIFDocument.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One test picture: Width × Height palette indexes, one byte each, row by row.
struct TDataSet {
    std::string Name;
    int Width, Height;
    Bytes Pixels;
};

// A banner-like picture: soft gradients, flat boxes and a band of fine detail.
TDataSet Banner(int W, int H)
{
    TDataSet D{"banner", W, H, Bytes(size_t(W) * size_t(H))};
    // The fixed seed gives the same picture on every run, so timings from different runs compare.
    std::mt19937 Random(7);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            // Diagonal steps of 16 by 24 pixels, with indexes 0 to 215.
            uint8_t V = uint8_t((X / 16 + Y / 24) % 216);
            // Every third tile of 64 by 48 pixels is a flat box of index 200 to 207, which changes
            // every 128 columns.
            if ((X / 64 + Y / 48) % 3 == 0)
                V = uint8_t(200 + (X / 128) % 8);
            // Rows between a third and a half of the height become noise of indexes 0 to 5; at 768
            // rows these are rows 257 to 383.
            if (Y > H / 3 && Y < H / 2)
                V = uint8_t(Random() % 6);
            D.Pixels[size_t(Y) * size_t(W) + size_t(X)] = V;
        }
    return D;
}

TDataSet Noise(int W, int H)
{
    TDataSet D{"noise", W, H, Bytes(size_t(W) * size_t(H))};
    // Random bytes over all 256 values, from a fixed seed.
    std::mt19937 Random(11);
    for (uint8_t &P : D.Pixels)
        P = uint8_t(Random());
    return D;
}

// CPU seconds of this thread, so that other work on the machine does not count.
double ThreadSeconds()
{
    timespec T;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Seconds per call of A and of B: the best of rounds that alternate between the two.
std::pair<double, double> Time(const std::function<void()> &A, const std::function<void()> &B)
{
    // Each entry holds the fewest seconds per call seen so far for A or for B.
    double Best[2] = {1e9, 1e9};
    const std::function<void()> *Runs[2] = {&A, &B};
    // Ten rounds run A and then B, so a slow phase of the machine hits both; each run lasts at
    // least 0.1 s, so one Time call takes at least 2 s.
    for (int Round = 0; Round < 10; ++Round)
        for (int Which = 0; Which < 2; ++Which) {
            int Calls = 0;
            const double Start = ThreadSeconds();
            double Elapsed = 0;
            // Calls repeat until 0.1 s have passed, so a fast call is timed over many runs: at 2
            // ms a call, that is 50 calls.
            do {
                (*Runs[Which])();
                ++Calls;
                Elapsed = ThreadSeconds() - Start;
            } while (Elapsed < 0.1);
            Best[Which] = std::min(Best[Which], Elapsed / Calls);
        }
    return {Best[0], Best[1]};
}

// ---- ours ---------------------------------------------------------------------------------

Bytes OursEncode(const TDataSet &D)
{
    TMemoryStream Out;
    EncodeImageData(Out, gcLZW, 8, 256, D.Pixels.data(), false, D.Height, D.Width);
    return Out.Bytes();
}

void OursDecode(const Bytes &ImageData, const TDataSet &D, Bytes &Target)
{
    TBytesStream In(ImageData.data(), int64_t(ImageData.size()));
    TGIFDecoder Decoder(In, nullptr);
    Decoder.Decode(Target.data(), D.Width, D.Height, false);
}

// ---- giflib -------------------------------------------------------------------------------

int WriteToVector(GifFileType *File, const GifByteType *Data, int Count)
{
    // giflib's write callback: UserData is the Bytes vector given to EGifOpen, and answering Count
    // tells giflib that everything was written.
    auto *Out = static_cast<Bytes *>(File->UserData);
    Out->insert(Out->end(), Data, Data + Count);
    return Count;
}

// The read position in a Bytes vector, for giflib's read callback.
struct TReader {
    const Bytes *Data;
    size_t Pos = 0;
};

int ReadFromVector(GifFileType *File, GifByteType *Target, int Count)
{
    auto *R = static_cast<TReader *>(File->UserData);
    // Clamps to the bytes left, so near the end giflib gets a shorter count, and 0 once all are
    // read.
    const size_t N = std::min<size_t>(size_t(Count), R->Data->size() - R->Pos);
    std::memcpy(Target, R->Data->data() + R->Pos, N);
    R->Pos += N;
    return int(N);
}

Bytes GiflibEncode(const TDataSet &D)
{
    Bytes Out;
    int Error = 0;
    GifFileType *File = EGifOpen(&Out, WriteToVector, &Error);
    // No colours are given, because only the indexes are encoded and timed.
    ColorMapObject *Map = GifMakeMapObject(256, nullptr);
    EGifPutScreenDesc(File, D.Width, D.Height, 8, 0, Map);
    EGifPutImageDesc(File, 0, 0, D.Width, D.Height, false, nullptr);
    // Each row is copied out first, because EGifPutLine takes a non-const pointer.
    Bytes Row(size_t(D.Width));
    for (int Y = 0; Y < D.Height; ++Y) {
        std::memcpy(Row.data(), D.Pixels.data() + size_t(Y) * size_t(D.Width), Row.size());
        EGifPutLine(File, Row.data(), D.Width);
    }
    EGifCloseFile(File, &Error);
    GifFreeMapObject(Map);
    return Out;
}

void GiflibDecode(const Bytes &File, const TDataSet &D, Bytes &Target)
{
    TReader Reader{&File};
    int Error = 0;
    GifFileType *Gif = DGifOpen(&Reader, ReadFromVector, &Error);
    GifRecordType Type;
    // Records are read until the first image, whose rows go straight into Target at Width bytes
    // per row.
    while (DGifGetRecordType(Gif, &Type) == GIF_OK && Type != TERMINATE_RECORD_TYPE) {
        if (Type == IMAGE_DESC_RECORD_TYPE) {
            DGifGetImageDesc(Gif);
            for (int Y = 0; Y < D.Height; ++Y)
                DGifGetLine(Gif, Target.data() + size_t(Y) * size_t(D.Width), D.Width);
            break;
        }
    }
    DGifCloseFile(Gif, &Error);
}

// The image data of a one-frame giflib file: after header, global table and image descriptor.
Bytes ImageDataOf(const Bytes &File)
{
    // The offsets are 13 bytes of header and screen descriptor, 768 for GiflibEncode's 256 colours
    // at 3 bytes each, and 10 of image descriptor; the trailer's last byte is dropped. No
    // extension lies between them, because GiflibEncode writes none.
    return Bytes(File.begin() + 13 + 768 + 10, File.end() - 1);
}

void Report(const char *What, const TDataSet &D, std::pair<double, double> Seconds)
{
    const auto [Ours, Giflib] = Seconds;
    // Throughput is in millions of pixels per second: 1024 × 768 is 0.786 million per call, so 2
    // ms a call gives 393 MB/s. The ratio divides giflib's time by ours.
    const double MB = double(D.Pixels.size()) / 1e6;
    std::printf("%-7s %-7s ours %8.1f MB/s   giflib %8.1f MB/s   ratio %.2f\n", What, D.Name.c_str(), MB / Ours,
                MB / Giflib, Giflib / Ours);
}

} // namespace

int main()
{
    for (const TDataSet &D : {Banner(1024, 768), Noise(1024, 768)}) {
        // Both files are encoded once outside the timing, to check the decoders and to report the
        // sizes.
        const Bytes Ours = OursEncode(D);
        const Bytes Theirs = GiflibEncode(D);
        Report("encode", D, Time([&] { OursEncode(D); }, [&] { GiflibEncode(D); }));

        // Both decoders read giflib's file; each must give back the pixels.
        Bytes A(D.Pixels.size()), B(D.Pixels.size());
        // Our decoder reads the bare image data and giflib reads the whole file, so both decode
        // the same LZW stream.
        const Bytes Data = ImageDataOf(Theirs);
        OursDecode(Data, D, A);
        GiflibDecode(Theirs, D, B);
        Bytes C(D.Pixels.size());
        // C checks our decoder on our encoder's output, so a disagreement between our two codecs
        // also fails.
        OursDecode(Bytes(Ours.begin(), Ours.end()), D, C);
        if (A != D.Pixels || B != D.Pixels || C != D.Pixels) {
            std::printf("decoded pixels differ\n");
            return 1;
        }
        // A and B are reused as targets; the timed runs overwrite them with the same, already
        // checked pixels.
        Report("decode", D, Time([&] { OursDecode(Data, D, A); }, [&] { GiflibDecode(Theirs, D, B); }));
        // Both sizes count image data alone, since our decoder reads either stream, so headers do
        // not tilt the comparison.
        std::printf("        %-7s sizes: ours %zu bytes, giflib %zu bytes\n", D.Name.c_str(), Ours.size(),
                    Data.size());
    }
    return 0;
}
