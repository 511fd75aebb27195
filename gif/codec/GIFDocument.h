// The GIF document model: the document (TGIFDocument), its header with the global colour table,
// its frames (TGIFSubImage) with their extensions, local colour tables and pixel indexes.
//
// Pixel data is one byte per pixel (a colour index), rows top to bottom, no padding. Nothing here
// uses the toolkit: the document is read, written and optimised on plain buffers.
#pragma once

#include "GIFColorMap.h"
#include "GIFExtensions.h"
#include "GIFItem.h"

#include "platform/core/ControlsTypes.h"

#include <atomic>
#include <cstdint>
#include <vector>

class TGIFHeader : public TGIFItem {
public:
    explicit TGIFHeader(TGIFDocument *Image) : TGIFItem(Image), FColorMap(this) {}

    void Assign(const TGIFHeader &Source);
    // Clear, then copy Source into the global table.
    void AssignColorMap(const TGIFColorMap &Source);
    void Clear();
    TGIFVersion GetVersion() const override;
    int BitsPerPixel() const { return FColorMap.BitsPerPixel(); }
    int ColorResolution() const { return FColorMap.BitsPerPixel() - 1; }

    TGIFGlobalColorMap &ColorMap() { return FColorMap; }
    const TGIFGlobalColorMap &ColorMap() const { return FColorMap; }
    TLogicalScreenDescriptor &Descriptor() { return FLogicalScreenDescriptor; }
    const TLogicalScreenDescriptor &Descriptor() const { return FLogicalScreenDescriptor; }
    // The three version bytes as the last load read them.
    const String &VersionRead() const { return FVersionRead; }

    uint8_t BackgroundColorIndex() const { return FLogicalScreenDescriptor.BackgroundColorIndex; }
    void SetBackgroundColorIndex(int Index);
    uint32_t BackgroundColor();
    void SetBackgroundColor(uint32_t Color);

    // Computes the packed fields of the logical screen descriptor.
    void Prepare();
    void SaveToStream(TStream &Stream) override;
    void LoadFromStream(TStream &Stream) override;

private:
    TLogicalScreenDescriptor FLogicalScreenDescriptor;
    TGIFGlobalColorMap FColorMap;
    String FVersionRead;
};

class TGIFGraphicControlExtension;

class TGIFSubImage : public TGIFItem {
public:
    explicit TGIFSubImage(TGIFDocument *Image);
    // Removes itself from its document's frame list.
    ~TGIFSubImage() override;

    void Clear();
    // Copies another frame whole: descriptor, transparency, pixels, local table, extensions.
    void Assign(const TGIFSubImage &Source);
    TGIFVersion GetVersion() const override;

    // 1 = left, 2 = top, 3 = width, 4 = height; other indexes answer 0 / are ignored.
    int GetBounds(int Index) const;
    void SetBounds(int Index, int Value);
    void DoSetBounds(int Left, int Top, int Width, int Height);
    int Left() const { return FImageDescriptor.Left; }
    int Top() const { return FImageDescriptor.Top; }
    int Width() const { return FImageDescriptor.Width; }
    int Height() const { return FImageDescriptor.Height; }
    bool Interlaced() const { return (FImageDescriptor.PackedFields & 0x40) != 0; }
    void SetInterlaced(bool Value);
    const TImageDescriptor &Descriptor() const { return FImageDescriptor; }

    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

    // Pixel memory: NewImage reallocates Width x Height zeroed bytes (none when that is 0). The
    // writable accessors count as a change of the frame's picture (Changed), since the caller may
    // change pixels through them.
    void NewImage();
    // NewImage and filling in one: Pixels (Width x Height indexes) become the pixel memory
    // without a copy. Raises GIFException "Invalid image dimensions" for another size.
    void TakeImage(std::vector<uint8_t> &&Pixels);
    void FreeImage();
    void NeedImage();
    uint8_t *Data();
    const uint8_t *Data() const { return FData.data(); }
    int64_t DataSize() const { return int64_t(FData.size()); }
    uint8_t *GetScanline(int Y);
    const uint8_t *GetScanline(int Y) const;
    uint8_t GetPixel(int X, int Y) const;
    bool Empty() const;

    TGIFLocalColorMap &ColorMap() { return FColorMap; }
    const TGIFLocalColorMap &ColorMap() const { return FColorMap; }
    // The local table, unless it is empty and the global one is not.
    TGIFColorMap &ActiveColorMap();
    const TGIFColorMap &ActiveColorMap() const;
    int ColorResolution() const { return FColorMap.BitsPerPixel() - 1; }
    int BitsPerPixel() const { return FColorMap.BitsPerPixel(); }
    // The code size a frame without its own table is written with, when it uses only indexes
    // below 2^CodeSize; 0 (or anything not below the document's bits): the document's bits.
    // CodeSize and LastCode are chosen for the frame's pixels: they go back to 0 when its pixel
    // memory is replaced or freed.
    int CodeSize() const { return FCodeSize; }
    void SetCodeSize(int Bits) { FCodeSize = Bits; }
    // The last code the LZW dictionary of the frame's data assigns before the encoder clears it
    // (TLZWEncoder::SetLastCode); 0: the usual LZWLastCode.
    int LastCode() const { return FLastCode; }
    void SetLastCode(int Code) { FLastCode = Code; }

    TGIFExtensionList &Extensions() { return FExtensions; }
    const TGIFExtensionList &Extensions() const { return FExtensions; }
    TGIFGraphicControlExtension *GraphicControlExtension() const { return FGCE; }
    bool Transparent() const { return FTransparent; }
    // How the frame is disposed of: dmNone without a control extension.
    TDisposalMethod Disposal() const { return FGCE ? FGCE->Disposal() : dmNone; }
    // The index the frame shows as transparent, or -1.
    int TransparentIndex() const { return FTransparent && FGCE ? FGCE->TransparentColorIndex() : -1; }

    // Computes the packed fields of the image descriptor.
    void Prepare();
    void SaveToStream(TStream &Stream) override;
    // DocumentBits: the document's BitsPerPixel, the code size of a frame without its own table.
    // Encoded: the frame's image data as Compress wrote it after Prepare, or null to compress now.
    void SaveToStream(TStream &Stream, int DocumentBits, const TMemoryStream *Encoded = nullptr);
    // Writes the image data (minimum code size, sub-blocks, terminator) with the document's
    // compression.
    void Compress(TStream &Stream);
    void Compress(TStream &Stream, int DocumentBits);
    void LoadFromStream(TStream &Stream) override;
    // Reads and decodes the image data into freshly allocated pixel memory.
    void Decompress(TStream &Stream);

    // Cropping and merging; defined with the colour-map optimisation (GIFOptimize).
    void Crop();
    void Merge(TGIFSubImage *Previous);

    // The frame's place inside the logical screen mapped proportionally onto Rect.
    TRect ScaleRect(const TRect &Rect) const;

    // Tells the document that the frame's picture changed: pixels, tables or transparency.
    void Changed();

private:
    friend class TGIFGraphicControlExtension;

    TImageDescriptor FImageDescriptor;
    TGIFLocalColorMap FColorMap;
    TGIFExtensionList FExtensions;
    std::vector<uint8_t> FData;
    bool FTransparent = false;
    int FCodeSize = 0;
    int FLastCode = 0;
    TGIFGraphicControlExtension *FGCE = nullptr;
};

class TGIFImageList : public TGIFList {
public:
    explicit TGIFImageList(TGIFDocument *Image) : TGIFList(Image) {}
    TGIFSubImage *GetImage(int Index) const { return static_cast<TGIFSubImage *>(GetItem(Index)); }
    void SetImage(int Index, TGIFSubImage *SubImage) { SetItem(Index, SubImage); }
    void SaveToStream(TStream &Stream) override;
    // Reads frames up to the trailer. Damage that stops reading after one or more complete
    // frames keeps those frames: it is warned, the stream is left where the damaged frame began,
    // and the answer is false (no trailer follows). Damage before that raises.
    bool LoadFromStream(TStream &Stream, TGIFDocument *Parent);
};

class TGIFTrailer : public TGIFItem {
public:
    explicit TGIFTrailer(TGIFDocument *Image) : TGIFItem(Image) {}
    void SaveToStream(TStream &Stream) override;
    void LoadFromStream(TStream &Stream) override;
};

// The document: the frames of one GIF stream, with its header and global colour table. It knows
// no toolkit; a face that shows the document hears of changes through the virtual notifications.
class TGIFDocument {
public:
    TGIFDocument();
    virtual ~TGIFDocument();
    TGIFDocument(const TGIFDocument &) = delete;
    TGIFDocument &operator=(const TGIFDocument &) = delete;

    virtual void Clear();
    void NewImage() { Clear(); }
    // Appends a frame; the document takes ownership. Returns its index.
    int Add(TGIFSubImage *SubImage);
    void Assign(const TGIFDocument &Source);

    TGIFImageList &Images() { return FImages; }
    const TGIFImageList &Images() const { return FImages; }
    TGIFHeader &Header() { return FHeader; }
    const TGIFHeader &Header() const { return FHeader; }
    TGIFColorMap &GlobalColorMap() { return FHeader.ColorMap(); }

    virtual bool Empty() const { return FImages.Count() == 0; }
    virtual int Width() const { return FHeader.Descriptor().ScreenWidth; }
    virtual int Height() const { return FHeader.Descriptor().ScreenHeight; }
    virtual void SetWidth(int Value);
    virtual void SetHeight(int Value);
    // The highest version of the frames; gvUnknown without frames.
    TGIFVersion GetVersion() const;
    int ColorResolution() const;
    int BitsPerPixel() const;
    bool IsTransparent() const;
    uint8_t BackgroundColorIndex() const { return FHeader.BackgroundColorIndex(); }
    void SetBackgroundColorIndex(int Index) { FHeader.SetBackgroundColorIndex(Index); }
    uint32_t BackgroundColor() { return FHeader.BackgroundColor(); }
    void SetBackgroundColor(uint32_t Color) { FHeader.SetBackgroundColor(Color); }
    uint8_t AspectRatio() const { return FHeader.Descriptor().AspectRatio; }
    void SetAspectRatio(uint8_t Value) { FHeader.Descriptor().AspectRatio = Value; }

    // Moves the only frame's local table into an empty global table.
    void Pack();

    virtual void SaveToStream(TStream &Stream);
    virtual void LoadFromStream(TStream &Stream);

    // Calls OnWarning when assigned.
    virtual void Warning(const void *Sender, TGIFSeverity Severity, const String &Message);
    void Progress(TGIFProgressStage Stage, int Percent, bool RedrawNow, const String &Message);

    // Notifications for a face that shows the document; the plain document ignores them.
    // The document changed (frames added, screen resized).
    virtual void Changed() {}
    // A frame's picture changed; FramesChanged: every frame's (the global table changed).
    virtual void FrameChanged(const TGIFSubImage &Frame) {}
    virtual void FramesChanged() {}
    // The model is being rewritten from BeginRewrite to EndRewrite (TGIFRewriteLock).
    virtual void BeginRewrite() {}
    virtual void EndRewrite() {}

    // Colour-map optimisation; defined with it (GIFOptimize).
    void OptimizeColorMap();
    void Optimize(TGIFOptimizeOptions Options, TColorReduction ColorReduction, TDitherMode DitherMode,
                  int ReductionBits);

    int ReductionBits() const { return FReductionBits; }
    void SetReductionBits(int Value); // 3..8, else "Invalid Bits Per Pixel value"

    TColorReduction ColorReduction = GIFImageDefaultColorReduction;
    TDitherMode DitherMode = GIFImageDefaultDitherMode;
    TGIFCompression Compression = GIFImageDefaultCompression;
    // Threads that work on several frames at once: compressing their image data while saving,
    // merging their colour tables (OptimizeColorMap). The outcome is the same for any number.
    int EncodeThreads = 1;
    // Pixels that make a colour table merge thread worth its start (OptimizeColorMap takes runs
    // of one index eight pixels at a time: a banner of 40 frames merges in a millisecond or two
    // on one thread, and a second thread waiting for a core would cost more than it saves).
    int64_t MergePixelsPerThread = int64_t(1) << 22;
    // Most bytes of pixel memory the frames of this document may hold together.
    int64_t PixelMemoryLimit = GIFImageDefaultPixelMemoryLimit;
    TGIFWarning OnWarning;
    TGIFProgress OnProgress;

    // Accounts a frame's pixel memory change against PixelMemoryLimit; raises GIFException when
    // the limit would be passed.
    void ReservePixelMemory(int64_t OldBytes, int64_t NewBytes);
    // Bytes of pixel memory the frames of this document hold together.
    int64_t PixelMemory() const { return FPixelMemory.load(); }

private:
    // Reads the GIF from Stream where it stands. Called without virtual dispatch, so a face's
    // LoadFromStream runs once whichever stream it reads from.
    void Read(TStream &Stream);

    TGIFImageList FImages;
    TGIFHeader FHeader;
    int FReductionBits = GIFImageDefaultColorReductionBits;
    // Frames may be built on several threads at once (see TFramePipeline::MakeLaterFrame).
    std::atomic<int64_t> FPixelMemory = 0;
};

inline uint8_t *TGIFSubImage::Data()
{
    Changed();
    return FData.data();
}

// Tells a document that its model is being rewritten for as long as it lasts (a face stops
// drawing it meanwhile).
class TGIFRewriteLock {
public:
    explicit TGIFRewriteLock(TGIFDocument &Document) : FDocument(Document) { FDocument.BeginRewrite(); }
    ~TGIFRewriteLock() { FDocument.EndRewrite(); }
    TGIFRewriteLock(const TGIFRewriteLock &) = delete;
    TGIFRewriteLock &operator=(const TGIFRewriteLock &) = delete;

private:
    TGIFDocument &FDocument;
};
