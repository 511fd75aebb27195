// Helpers for the GIF tests: building streams by hand and loading them with warnings collected.
#pragma once

#include "gif/codec/GIFDocument.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Packs codes of the given widths least significant bit first.
class TCodePacker {
public:
    void Add(int Code, int Width)
    {
        FAcc |= uint64_t(Code) << FCount;
        FCount += Width;
        while (FCount >= 8) {
            FOut.push_back(uint8_t(FAcc));
            FAcc >>= 8;
            FCount -= 8;
        }
    }
    Bytes Finish()
    {
        if (FCount > 0)
            FOut.push_back(uint8_t(FAcc));
        FAcc = 0;
        FCount = 0;
        return FOut;
    }

private:
    Bytes FOut;
    uint64_t FAcc = 0;
    int FCount = 0;
};

// Cuts Data into sub-blocks of BlockSize bytes, without the terminator.
inline Bytes SubBlocks(const Bytes &Data, size_t BlockSize)
{
    Bytes Out;
    for (size_t Pos = 0; Pos < Data.size(); Pos += BlockSize) {
        const size_t N = std::min(BlockSize, Data.size() - Pos);
        Out.push_back(uint8_t(N));
        Out.insert(Out.end(), Data.begin() + long(Pos), Data.begin() + long(Pos + N));
    }
    return Out;
}

inline void Append(Bytes &Out, const Bytes &More)
{
    Out.insert(Out.end(), More.begin(), More.end());
}

inline void AppendWord(Bytes &Out, int Value)
{
    Out.push_back(uint8_t(Value));
    Out.push_back(uint8_t(Value >> 8));
}

// "GIF89a", a W x H screen with a global table of 2^Bits grey entries.
inline Bytes GifHeader(int W, int H, int Bits = 2, const char *Version = "GIF89a")
{
    Bytes Out(Version, Version + 6);
    AppendWord(Out, W);
    AppendWord(Out, H);
    Out.push_back(uint8_t(0x80 | ((Bits - 1) << 4) | (Bits - 1)));
    Out.push_back(0);
    Out.push_back(0);
    for (int I = 0; I < (1 << Bits); ++I)
        for (int C = 0; C < 3; ++C)
            Out.push_back(uint8_t(I * 255 / ((1 << Bits) - 1)));
    return Out;
}

inline Bytes ImageDescriptor(int L, int T, int W, int H, uint8_t Packed = 0)
{
    Bytes Out{0x2C};
    AppendWord(Out, L);
    AppendWord(Out, T);
    AppendWord(Out, W);
    AppendWord(Out, H);
    Out.push_back(Packed);
    return Out;
}

struct TLoaded {
    std::unique_ptr<TGIFDocument> Image = std::make_unique<TGIFDocument>();
    std::vector<std::string> Warnings;
    std::string Error;
};

inline TLoaded LoadGif(const Bytes &Data)
{
    TLoaded Result;
    Result.Image->OnWarning = [&Result](const void *, TGIFSeverity, const String &Message) {
        Result.Warnings.push_back(Message);
    };
    TBytesStream Stream(Data.data(), int64_t(Data.size()));
    try {
        Result.Image->LoadFromStream(Stream);
    } catch (const GIFException &E) {
        Result.Error = E.Message();
    }
    Result.Image->OnWarning = nullptr;
    return Result;
}

inline Bytes SaveGif(TGIFDocument &Image)
{
    TMemoryStream Stream;
    Image.SaveToStream(Stream);
    return Stream.Bytes();
}

inline Bytes FrameBytes(const TGIFSubImage &S)
{
    return Bytes(S.Data(), S.Data() + S.DataSize());
}

// A frame of W x H with the given pixels and a local table of Colors grey entries.
inline TGIFSubImage *AddFrame(TGIFDocument &Image, int W, int H, const Bytes &Pixels, int Colors)
{
    auto *S = new TGIFSubImage(&Image);
    S->DoSetBounds(0, 0, W, H);
    std::copy(Pixels.begin(), Pixels.end(), S->Data());
    for (int I = 0; I < Colors; ++I)
        S->ColorMap().Add(TGIFColor{uint8_t(I), uint8_t(I), uint8_t(I)});
    Image.Add(S);
    return S;
}

// What a viewer shows after each frame (0x00RRGGBB per screen pixel, screen rows top to bottom;
// Unpainted where no frame has drawn): every frame drawn over the canvas with its transparency,
// then disposed as its graphic control extension says. Written apart from the document's own
// painter, so that tests can check optimised frames against what the frames showed before.
inline std::vector<std::vector<uint32_t>> ComposeFrames(const TGIFDocument &Gif)
{
    constexpr uint32_t Unpainted = 0xFF000000;
    const int W = Gif.Width(), H = Gif.Height();
    std::vector<uint32_t> Canvas(size_t(W) * size_t(H), Unpainted), Saved;
    std::vector<std::vector<uint32_t>> Shown;
    for (int I = 0; I < Gif.Images().Count(); ++I) {
        const TGIFSubImage &S = *Gif.Images().GetImage(I);
        const TGIFGraphicControlExtension *GCE = S.GraphicControlExtension();
        const TDisposalMethod Disposal = GCE ? GCE->Disposal() : dmNone;
        const int T = S.Transparent() && GCE ? GCE->TransparentColorIndex() : -1;
        const TGIFColorMap &Map = S.ActiveColorMap();
        if (Disposal == dmPrevious)
            Saved = Canvas;
        for (int Y = 0; Y < S.Height() && !S.Empty(); ++Y)
            for (int X = 0; X < S.Width(); ++X) {
                const int V = S.Data()[size_t(Y) * size_t(S.Width()) + size_t(X)];
                if (V == T || S.Left() + X >= W || S.Top() + Y >= H)
                    continue;
                const TGIFColor C = V < Map.Count() ? Map.Data()[V] : TGIFColor{0, 0, 0};
                Canvas[size_t(S.Top() + Y) * size_t(W) + size_t(S.Left() + X)] =
                    uint32_t(C.Red) << 16 | uint32_t(C.Green) << 8 | C.Blue;
            }
        Shown.push_back(Canvas);
        if (Disposal == dmBackground)
            for (int Y = S.Top(); Y < std::min(H, S.Top() + S.Height()); ++Y)
                for (int X = S.Left(); X < std::min(W, S.Left() + S.Width()); ++X)
                    Canvas[size_t(Y) * size_t(W) + size_t(X)] = Unpainted;
        else if (Disposal == dmPrevious)
            Canvas = Saved;
    }
    return Shown;
}
