#include "FrameFiles.h"
#include "ProgressLine.h"

#include "gif/codec/ParallelFor.h"

#include "platform/graphics/Picture.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

struct TFileCloser {
    void operator()(std::FILE *F) const { std::fclose(F); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

// The next number of a pixmap header, after whitespace and comments; -1 when there is none or it
// has more than 9 digits.
long HeaderNumber(std::FILE *F)
{
    int C = std::fgetc(F);
    for (;;) {
        if (C == '#') {
            while (C != EOF && C != '\n' && C != '\r')
                C = std::fgetc(F);
        } else if (C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f') {
            C = std::fgetc(F);
        } else {
            break;
        }
    }
    long Value = 0;
    int Digits = 0;
    while (C != EOF && std::isdigit(C)) {
        if (++Digits > 9)
            return -1;
        Value = Value * 10 + (C - '0');
        C = std::fgetc(F);
    }
    // One whitespace character ends the number (after the largest sample value it is the last
    // byte before the pixels).
    if (Digits == 0 || !(C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'))
        return -1;
    return Value;
}

// A binary pixmap ("P6") with samples up to 255: its rows (red, green, blue) into Buffer, its size
// into Width and Height; false for any other file, which the picture system then reads or rejects.
bool ReadPixmap(const std::string &FileName, std::vector<uint8_t> &Buffer, int &Width, int &Height)
{
    TFile File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        return false;
    std::FILE *F = File.get();
    if (std::fgetc(F) != 'P' || std::fgetc(F) != '6')
        return false;
    const long W = HeaderNumber(F);
    const long H = HeaderNumber(F);
    const long MaxValue = HeaderNumber(F);
    if (W <= 0 || H <= 0 || MaxValue != 255 || int64_t(W) * 3 * H > MaxBitmapBytes)
        return false;
    Buffer.resize(size_t(W * 3 * H));
    if (std::fread(Buffer.data(), 1, Buffer.size(), F) != Buffer.size())
        return false;
    Width = int(W);
    Height = int(H);
    return true;
}

bool HasExtension(const std::string &FileName, const char *Extension)
{
    const size_t Dot = FileName.find_last_of('.');
    if (Dot == std::string::npos || FileName.find_first_of("/\\", Dot) != std::string::npos)
        return false;
    std::string Ext = FileName.substr(Dot + 1);
    for (char &C : Ext)
        C = char(std::tolower(static_cast<unsigned char>(C)));
    return Ext == Extension;
}

} // namespace

TBitmap &TFrameReader::Load(const std::string &FileName)
{
    int Width = 0, Height = 0;
    if (HasExtension(FileName, "ppm") && ReadPixmap(FileName, FBuffer, Width, Height)) {
        if (!FBitmap || !FPlain)
            FBitmap = std::make_unique<TBitmap>();
        FPlain = true;
        TBitmap &Bitmap = *FBitmap;
        Bitmap.SetSize(Width, Height); // keeps the memory when the size repeats
        const size_t RowBytes = size_t(Width) * 3;
        for (int Y = 0; Y < Height; ++Y) {
            const uint8_t *From = FBuffer.data() + size_t(Y) * RowBytes;
            uint8_t *To = Bitmap.ScanLine(Y);
            // Red, green, blue in the file; blue, green, red in the bitmap.
            for (int X = 0; X < Width; ++X, From += 3, To += 3) {
                To[0] = From[2];
                To[1] = From[1];
                To[2] = From[0];
            }
        }
        Bitmap.Modify();
        return Bitmap;
    }
    FBitmap = std::make_unique<TBitmap>();
    FPlain = false;
    try {
        TPicture Picture;
        Picture.LoadFromFile(FileName);
        FBitmap->Assign(Picture.Graphic());
    } catch (const EFOpenError &) {
        throw;
    } catch (const Exception &E) {
        throw EInvalidGraphic("Cannot read image \"" + FileName + "\": " + E.Message());
    }
    if (FBitmap->Empty())
        throw EInvalidGraphic("Cannot read image \"" + FileName + "\": the image is empty");
    return *FBitmap;
}

void AddFrameFiles(TFramePipeline &Pipeline, const std::vector<std::string> &Files, const std::vector<int> &Periods,
                   int Threads, TProgressLine &Progress)
{
    if (Threads <= 1 || Files.size() < 3) {
        TFrameReader Reader;
        for (size_t I = 0; I < Files.size(); ++I) {
            Progress.Show(I + 1);
            Pipeline.AddFrame(Reader.Load(Files[I]), Periods[I]);
        }
        return;
    }
    // Every later frame is the difference against the first, so the first goes in before the rest.
    std::vector<TFrameReader> Readers(static_cast<size_t>(Threads));
    Progress.Show(1);
    Pipeline.AddFrame(Readers[0].Load(Files[0]), Periods[0]);
    const int Later = int(Files.size()) - 1;
    std::vector<std::unique_ptr<TGIFSubImage>> Frames(static_cast<size_t>(Later));
    std::mutex ProgressLock;
    size_t Done = 1;
    ParallelFor(Later, Threads, [&](int I, int Worker) {
        TBitmap &Image = Readers[size_t(Worker)].Load(Files[size_t(I) + 1]);
        Frames[size_t(I)] = Pipeline.MakeLaterFrame(Image, Periods[size_t(I) + 1]);
        std::lock_guard Guard(ProgressLock);
        Progress.Show(++Done);
    });
    for (std::unique_ptr<TGIFSubImage> &Frame : Frames)
        Pipeline.AppendFrame(std::move(Frame));
}
