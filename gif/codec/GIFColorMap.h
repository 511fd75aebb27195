// Colour tables: the global table of the logical screen and the local table of a frame.
#pragma once

#include "GIFTypes.h"

#include "platform/core/Streams.h"

#include <vector>

class TGIFHeader;
class TGIFSubImage;

class TGIFColorMap {
public:
    TGIFColorMap() = default;
    virtual ~TGIFColorMap() = default;
    TGIFColorMap(const TGIFColorMap &) = delete;
    TGIFColorMap &operator=(const TGIFColorMap &) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return int(FColors.size()); }
    const TGIFColor *Data() const { return FColors.data(); }
    // The table is sorted by decreasing use; written as the GIF sort flag.
    bool Optimized() const { return FOptimized; }
    void SetOptimized(bool Value) { FOptimized = Value; }

    int Add(TGIFColor Color);       // "Color table overflow" with 256 entries present
    int AddUnique(TGIFColor Color);
    int IndexOf(TGIFColor Color) const; // -1 when absent
    void Delete(int Index);
    TGIFColor GetColor(int Index);
    void SetColor(int Index, TGIFColor Color);
    void Clear();
    void SetCapacity(int N);
    void Assign(const TGIFColorMap &Source);
    void ImportColorMap(const TGIFColor *Colors, int Count);
    // Entries of four bytes: blue, green, red, reserved.
    void ImportColorTable(const uint8_t *Quads, int Count);
    // The first 256 entries of a platform palette, and the entries as one (flags 0).
    void ImportPalette(const TPalette &Palette);
    TPalette ExportPalette() const;
    // 0 for an empty table, else the smallest b >= 1 with 2^b >= Count.
    int BitsPerPixel() const;

    // Count x 3 bytes, then zero entries up to 2^BitsPerPixel.
    void SaveToStream(TStream &Stream) const;
    void LoadFromStream(TStream &Stream, int Count);

    virtual void Warning(TGIFSeverity Severity, const String &Message) = 0;
    // Called after every change of the entries; drops derived data of the owner.
    virtual void Changed() = 0;

    // Sorts the table by decreasing use and drops unused entries; defined with the colour-map
    // optimisation (GIFOptimize).
    bool Optimize();

private:
    std::vector<TGIFColor> FColors; // size() is the capacity
    int FCount = 0;
    bool FOptimized = false;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader *Header) : FHeader(Header) {}
    TGIFHeader *Header() const { return FHeader; }
    void Warning(TGIFSeverity Severity, const String &Message) override;
    void Changed() override;

private:
    TGIFHeader *FHeader;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage *SubImage) : FSubImage(SubImage) {}
    TGIFSubImage *SubImage() const { return FSubImage; }
    void Warning(TGIFSeverity Severity, const String &Message) override;
    void Changed() override;

private:
    TGIFSubImage *FSubImage;
};
