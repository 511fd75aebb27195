// Reading a GIF stream into the document: tolerant of damage that leaves the document usable
// (reported as warnings), strict where the structure cannot be followed (GIFException).
#include "GIFDecoder.h"
#include "GIFDocument.h"

#include <algorithm>
#include <cctype>
#include <memory>

static void ReadExactly(TStream &Stream, void *Buffer, int64_t Count)
{
    if (Stream.Read(Buffer, Count) != Count)
        throw GIFException(sOutOfData);
}

static bool IsSignature(const uint8_t *Bytes)
{
    return std::toupper(Bytes[0]) == 'G' && std::toupper(Bytes[1]) == 'I' && std::toupper(Bytes[2]) == 'F';
}

void TGIFHeader::LoadFromStream(TStream &Stream)
{
    const int64_t Start = Stream.Position();
    uint8_t Version[6];
    ReadExactly(Stream, Version, 6);
    if (!IsSignature(Version)) {
        // Some files carry four bytes before the signature.
        Stream.SetPosition(Start + 4);
        ReadExactly(Stream, Version, 6);
        if (!IsSignature(Version))
            throw GIFException(sBadSignature);
    }
    FVersionRead.assign(reinterpret_cast<const char *>(Version + 3), 3);
    uint8_t B[7];
    ReadExactly(Stream, B, 7);
    FLogicalScreenDescriptor = TLogicalScreenDescriptor{uint16_t(B[0] | (B[1] << 8)), uint16_t(B[2] | (B[3] << 8)),
                                                        B[4], B[5], B[6]};
    if (B[4] & 0x80)
        FColorMap.LoadFromStream(Stream, 2 << (B[4] & 0x07));
    else
        FColorMap.Clear();
}

// Skips zero bytes between blocks; answers false at the end of the stream.
static bool NextBlockByte(TStream &Stream, uint8_t &B)
{
    do {
        if (Stream.Read(&B, 1) != 1)
            return false;
    } while (B == 0);
    return true;
}

// Whether List holds a frame with an image.
static bool HasCompleteFrame(const TGIFImageList &List)
{
    for (int I = 0; I < List.Count(); ++I)
        if (!List.GetImage(I)->Empty())
            return true;
    return false;
}

bool TGIFImageList::LoadFromStream(TStream &Stream, TGIFDocument *Parent)
{
    uint8_t B = 0;
    bool HaveByte = NextBlockByte(Stream, B);
    while (HaveByte && B != bsTrailer) {
        Stream.Seek(-1, soCurrent);
        if (B != bsExtensionIntroducer && B != bsImageSeparator) {
            Warning(gsWarning, sBadBlock);
            break;
        }
        auto SubImage = std::make_unique<TGIFSubImage>(Parent);
        const int64_t FrameStart = Stream.Position();
        try {
            SubImage->LoadFromStream(Stream);
        } catch (const GIFException &E) {
            // A file cut or damaged after whole frames still shows them, as viewers do.
            if (!HasCompleteFrame(*this))
                throw;
            SubImage.reset();
            Stream.SetPosition(FrameStart);
            Warning(gsWarning, E.Message());
            return false;
        }
        Add(SubImage.release());
        if (Parent) {
            const int64_t Size = Stream.Size();
            const int Percent = Size > 0 ? int(Stream.Position() * 100 / Size) : 100;
            Parent->Progress(psRunning, Percent, GIFImageRenderOnLoad, sProgressLoading);
        }
        HaveByte = NextBlockByte(Stream, B);
    }
    // The trailer check reads the byte that ended the list (none at the end of the stream).
    if (HaveByte && B == bsTrailer)
        Stream.Seek(-1, soCurrent);
    return true;
}

void TGIFSubImage::LoadFromStream(TStream &Stream)
{
    Clear();
    FExtensions.LoadFromStream(Stream, this);
    uint8_t Next;
    if (Stream.Read(&Next, 1) != 1)
        return;
    Stream.Seek(-1, soCurrent);
    // Only an image separator starts an image; after a damaged extension run the frame keeps its
    // extensions and the block list reports the stray byte.
    if (Next != bsImageSeparator)
        return;
    uint8_t B[10];
    ReadExactly(Stream, B, 10);
    TImageDescriptor D{B[0], uint16_t(B[1] | (B[2] << 8)), uint16_t(B[3] | (B[4] << 8)), uint16_t(B[5] | (B[6] << 8)),
                       uint16_t(B[7] | (B[8] << 8)), B[9]};
    if (D.Width == 0 || D.Height == 0) {
        D.Width = FImage ? uint16_t(FImage->Width()) : 0;
        D.Height = FImage ? uint16_t(FImage->Height()) : 0;
        Warning(gsWarning, sScreenSizeExceeded);
    }
    // The descriptor is taken as read: a frame beyond the screen keeps its place.
    FImageDescriptor = D;
    if (D.PackedFields & 0x80)
        FColorMap.LoadFromStream(Stream, 2 << (D.PackedFields & 0x07));
    Decompress(Stream);
}

// The most pixels image data of Bytes bytes can give: a code of w bits stands for at most 2^w
// pixels, and 2^w / w is largest for the widest code, 12 bits (4096 pixels for 1.5 bytes).
static int64_t MostPixelsFrom(int64_t Bytes)
{
    return (std::max<int64_t>(Bytes, 0) + 1) * 2731 + 4096;
}

// Frames are held whole, whatever their data holds, while the document's frames together stay
// within this many pixels.
static constexpr int64_t AlwaysWholePixels = int64_t(1) << 24;

void TGIFSubImage::Decompress(TStream &Stream)
{
    // A frame that declares more pixels than the rest of the stream can give is damaged, and so
    // are frames that together declare more than the whole stream can give: such a frame keeps
    // only the rows the data can reach, so a small file cannot claim a huge amount of memory.
    // The document's tally of its frames' pixels, not a walk over its frames: reading stays
    // linear in the frames.
    const int64_t Held = FImage ? FImage->PixelMemory() - DataSize() : 0;
    const int64_t Declared = int64_t(Width()) * Height();
    const int64_t FrameReach = MostPixelsFrom(Stream.Size() - Stream.Position());
    const int64_t DocumentReach = std::max(AlwaysWholePixels, MostPixelsFrom(Stream.Size())) - Held;
    const int64_t Allowed = std::min(Declared > std::max(AlwaysWholePixels, FrameReach) ? FrameReach : Declared,
                                     DocumentReach);
    if (Declared > Allowed) {
        FImageDescriptor.Height = uint16_t(std::clamp<int64_t>(Allowed / Width(), 1, Height()));
        Warning(gsWarning, sFrameCut);
    }
    NewImage();
    if (FTransparent && FGCE && !FData.empty())
        std::fill(FData.begin(), FData.end(), FGCE->TransparentColorIndex());
    TGIFDecoder Decoder(Stream, [this](const char *Message) { Warning(gsWarning, Message); });
    Decoder.Decode(FData.empty() ? nullptr : FData.data(), Width(), Height(), Interlaced());
}

void TGIFTrailer::LoadFromStream(TStream &Stream)
{
    uint8_t B;
    if (Stream.Read(&B, 1) == 1 && B != bsTrailer)
        Warning(gsWarning, sBadTrailer);
}

// A file with at most this many bytes after its position is read from a copy in memory.
static constexpr int64_t MostBytesReadInMemory = int64_t(64) << 20;

void TGIFDocument::LoadFromStream(TStream &Stream)
{
    if (dynamic_cast<TFileStream *>(&Stream)) {
        // A file up to MostBytesReadInMemory past its position is read from a copy of it in
        // memory: the reader steps back a byte after most blocks and asks the stream's size for
        // every frame, each of which is a system call or three on a file. A larger file is read
        // where it is, so its size costs no memory. The file's position ends where reading the
        // copy ended.
        const int64_t Start = Stream.Position();
        const int64_t Rest = Stream.Size() - Start;
        if (Rest > 0 && Rest <= MostBytesReadInMemory) {
            TMemoryStream Copy;
            try {
                Copy.CopyFrom(Stream, Rest);
                Copy.SetPosition(0);
                Read(Copy);
            } catch (...) {
                Stream.SetPosition(Start);
                throw;
            }
            Stream.SetPosition(Start + Copy.Position());
            return;
        }
    }
    Read(Stream);
}

void TGIFDocument::Read(TStream &Stream)
{
    Progress(psStarting, 0, false, sProgressLoading);
    Clear();
    const int64_t Start = Stream.Position();
    bool HeaderRead = false;
    try {
        FHeader.LoadFromStream(Stream);
        HeaderRead = true;
        if (FImages.LoadFromStream(Stream, this)) {
            TGIFTrailer Trailer(this);
            Trailer.LoadFromStream(Stream);
        }
    } catch (const GIFException &E) {
        // The frame being read had not joined the list yet: its index is the count.
        const int Frame = HeaderRead ? FImages.Count() : -1;
        const int64_t Offset = Stream.Position() - Start;
        Stream.SetPosition(Start);
        Progress(psEnding, 0, false, sProgressLoading);
        throw GIFException(E.Message(), Frame, Offset);
    } catch (...) {
        Stream.SetPosition(Start);
        Progress(psEnding, 0, false, sProgressLoading);
        throw;
    }
    Progress(psEnding, 100, false, sProgressLoading);
}
