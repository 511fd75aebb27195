// Writing a document as a GIF stream: header, frames with their extensions, trailer.
#include "GIFEncoders.h"
#include "GIFDocument.h"
#include "ParallelFor.h"

#include <algorithm>
#include <memory>
#include <vector>

// The header's packed byte is rebuilt from the colour map and the document on every save, so it
// never carries stale bits from reading. Example: a 16-entry map of 4 bits, not optimised,
// Resolution 3: 0x80 | 0x30 | 0x03 = 0xB3.
void TGIFHeader::Prepare()
{
    const TGIFDocument *Doc = Image();
    const int Resolution = Doc ? Doc->ColorResolution() : ColorResolution();
    uint8_t Packed = 0;
    if (FColorMap.Count() > 0)
        Packed = FColorMap.Optimized() ? 0x88 : 0x80;
    Packed |= uint8_t((Resolution << 4) & 0x70);
    // Without a global table the size bits still come from the document's bits per pixel; with
    // neither, TableBits 0 gives (0 - 1) & 7 = 7.
    const int TableBits = FColorMap.Count() > 0 ? FColorMap.BitsPerPixel() : (Doc ? Doc->BitsPerPixel() : 0);
    Packed |= uint8_t((TableBits - 1) & 0x07);
    FLogicalScreenDescriptor.PackedFields = Packed;
}

void TGIFHeader::SaveToStream(TStream &Stream)
{
    const TGIFVersion Version = Image() ? Image()->GetVersion() : GetVersion();
    // The version is checked before anything is written, so an unknown version leaves the stream
    // untouched.
    if (Version == gvUnknown)
        throw GIFException(sBadVersion);
    Stream.WriteBuffer("GIF", 3);
    Stream.WriteBuffer(GIFVersions[Version], 3);
    Prepare();
    const TLogicalScreenDescriptor &D = FLogicalScreenDescriptor;
    const uint8_t Bytes[7] = {uint8_t(D.ScreenWidth), uint8_t(D.ScreenWidth >> 8), uint8_t(D.ScreenHeight),
                              uint8_t(D.ScreenHeight >> 8), D.PackedFields, D.BackgroundColorIndex, D.AspectRatio};
    Stream.WriteBuffer(Bytes, 7);
    // Prepare sets 0x80 only when the map has entries, so the table is written exactly when the
    // packed byte announces it.
    if (D.PackedFields & 0x80)
        FColorMap.SaveToStream(Stream);
}

void TGIFSubImage::Prepare()
{
    uint8_t &Packed = FImageDescriptor.PackedFields;
    if (FColorMap.Count() > 0) {
        // A frame with its own table is always written without interlacing.
        Packed = uint8_t(0x80 | (FColorMap.Optimized() ? 0x20 : 0) | ((FColorMap.BitsPerPixel() - 1) & 0x07));
    } else {
        // Without a local table only the interlace bit and the two reserved bits (0x40 | 0x18) are
        // kept, clearing any table flag, sort flag or size left from reading.
        Packed &= 0x58;
    }
}

void TGIFSubImage::SaveToStream(TStream &Stream)
{
    SaveToStream(Stream, FImage ? FImage->BitsPerPixel() : 8);
}

void TGIFSubImage::SaveToStream(TStream &Stream, int DocumentBits, const TMemoryStream *Encoded)
{
    // Extensions are written even for an empty frame, so a frame that holds only extensions keeps
    // them.
    FExtensions.SaveToStream(Stream);
    if (Empty())
        return;
    // Prepare gives the same byte when run twice, so a frame already prepared by a compressing
    // thread is unchanged here.
    Prepare();
    const TImageDescriptor &D = FImageDescriptor;
    const uint8_t Bytes[10] = {bsImageSeparator, uint8_t(D.Left), uint8_t(D.Left >> 8), uint8_t(D.Top),
                               uint8_t(D.Top >> 8), uint8_t(D.Width), uint8_t(D.Width >> 8), uint8_t(D.Height),
                               uint8_t(D.Height >> 8), D.PackedFields};
    Stream.WriteBuffer(Bytes, 10);
    FColorMap.SaveToStream(Stream);
    // Data compressed earlier by the image list is copied as it is, with no second encoding.
    if (Encoded)
        Stream.WriteBuffer(Encoded->Bytes().data(), int64_t(Encoded->Bytes().size()));
    else
        Compress(Stream, DocumentBits);
}

void TGIFSubImage::Compress(TStream &Stream)
{
    Compress(Stream, FImage ? FImage->BitsPerPixel() : 8);
}

void TGIFSubImage::Compress(TStream &Stream, int DocumentBits)
{
    int Bits, MaxColor;
    if (FColorMap.Count() > 0) {
        Bits = FColorMap.BitsPerPixel();
        MaxColor = FColorMap.Count();
    } else {
        // Without a local table, the stored code size is capped by the document's bits. Example:
        // FCodeSize 3 and DocumentBits 8 give Bits 3 and MaxColor 8; FCodeSize 0 gives 8 and 256.
        Bits = FCodeSize > 0 ? std::min(FCodeSize, DocumentBits) : DocumentBits;
        MaxColor = 1 << Bits;
    }
    const TGIFCompression Compression = FImage ? FImage->Compression : gcLZW;
    // Pixel data must cover the whole frame; anything else is written as an empty image.
    const bool Whole = !FData.empty() && int64_t(FData.size()) == int64_t(Width()) * Height();
    // Height is passed before Width, in the order EncodeImageData takes them.
    EncodeImageData(Stream, Compression, Bits, MaxColor, Whole ? FData.data() : nullptr, Interlaced(), Height(),
                    Width(), FLastCode);
}

void TGIFImageList::SaveToStream(TStream &Stream)
{
    const int N = Count();
    // The document's bits per pixel look at every frame: asked once, not once per frame.
    const int DocumentBits = FImage ? FImage->BitsPerPixel() : 8;
    // With several threads the frames' image data is compressed first, each frame on its own,
    // then everything is written in order.
    const int Threads = FImage ? std::min(FImage->EncodeThreads, N) : 1;
    // Slots are only made when threaded; an empty frame leaves its slot null, and SaveToStream
    // returns before it would be read.
    std::vector<std::unique_ptr<TMemoryStream>> Encoded(size_t(Threads > 1 ? N : 0));
    if (Threads > 1)
        ParallelFor(N, Threads, [&](int I, int) {
            TGIFSubImage *S = GetImage(I);
            if (S->Empty())
                return;
            auto Data = std::make_unique<TMemoryStream>();
            S->Prepare();
            S->Compress(*Data, DocumentBits);
            Encoded[size_t(I)] = std::move(Data);
        });
    for (int I = 0; I < N; ++I) {
        // Frames are written in index order, whatever order the threads finished in.
        GetImage(I)->SaveToStream(Stream, DocumentBits, Threads > 1 ? Encoded[size_t(I)].get() : nullptr);
        if (FImage)
            FImage->Progress(psRunning, (I + 1) * 100 / N, false, sProgressSaving);
    }
}

void TGIFTrailer::SaveToStream(TStream &Stream)
{
    Stream.WriteByte(bsTrailer);
}

void TGIFDocument::SaveToStream(TStream &Stream)
{
    Progress(psStarting, 0, false, sProgressSaving);
    try {
        FHeader.SaveToStream(Stream);
        FImages.SaveToStream(Stream);
        TGIFTrailer Trailer(this);
        Trailer.SaveToStream(Stream);
    } catch (...) {
        // A failed save still ends the progress, at 0, before the exception goes on to the caller.
        Progress(psEnding, 0, false, sProgressSaving);
        throw;
    }
    Progress(psEnding, 100, false, sProgressSaving);
}
