/*
 * Keeps a GIF colour table of at most 256 entries in a vector whose size is the capacity, while
 * FCount marks how many entries are used. Methods that change entries call Changed() so the owner
 * can drop data derived from them. Tables come in from another map, from blue-green-red quads,
 * from a platform palette or from a stream. They go out as a palette or as a stream table padded
 * to a power of two.
 */
#include "GIFColorMap.h"

#include <algorithm>

static constexpr int MaxColors = 256;

int TGIFColorMap::Add(TGIFColor Color)
{
    // The 256-entry limit is checked before any growth, so SetCapacity is never asked for more
    // than MaxColors.
    if (FCount >= MaxColors)
        throw GIFException(sTooManyColors);
    if (FCount >= Capacity())
        SetCapacity(FCount + 1);
    FColors[size_t(FCount)] = Color;
    const int Index = FCount++;
    FOptimized = false;
    Changed();
    return Index;
}

int TGIFColorMap::AddUnique(TGIFColor Color)
{
    // An existing equal entry is reused, so adding a colour twice answers the same index and uses
    // no second slot toward the 256 limit.
    const int Index = IndexOf(Color);
    return Index >= 0 ? Index : Add(Color);
}

int TGIFColorMap::IndexOf(TGIFColor Color) const
{
    // A sorted table finds the most used entry first; otherwise the most recently added wins.
    if (FOptimized) {
        for (int I = 0; I < FCount; ++I)
            if (FColors[size_t(I)] == Color)
                return I;
    } else {
        for (int I = FCount - 1; I >= 0; --I)
            if (FColors[size_t(I)] == Color)
                return I;
    }
    return -1;
}

void TGIFColorMap::Delete(int Index)
{
    if (Index < 0 || Index >= FCount)
        throw GIFException(sBadColorIndex);
    // Later entries shift down by one, so every index above Index drops by one; the old last slot
    // keeps its stale value beyond FCount.
    std::copy(FColors.begin() + Index + 1, FColors.begin() + FCount, FColors.begin() + Index);
    --FCount;
    FOptimized = false;
    Changed();
}

TGIFColor TGIFColorMap::GetColor(int Index)
{
    if (Index < 0 || Index >= FCount) {
        // A bad index only warns and falls back to entry 0; only an empty table throws.
        Warning(gsWarning, sBadColorIndex);
        if (FCount == 0)
            throw GIFException(sEmptyColorMap);
        Index = 0;
    }
    return FColors[size_t(Index)];
}

void TGIFColorMap::SetColor(int Index, TGIFColor Color)
{
    if (Index < 0 || Index >= FCount)
        throw GIFException(sBadColorIndex);
    FColors[size_t(Index)] = Color;
    Changed();
}

void TGIFColorMap::Clear()
{
    FColors.clear();
    // The storage is released, so capacity returns to 0 and the next Add regrows from 16 slots.
    FColors.shrink_to_fit();
    FCount = 0;
    FOptimized = false;
    Changed();
}

void TGIFColorMap::SetCapacity(int N)
{
    if (N < Capacity())
        return;
    // Capacity never shrinks (see the check above); N=40 gives (40+31)/32*32 = 64, and N=250 gives
    // 256 through the cap.
    const int NewCapacity = N <= 16 ? 16 : std::min((N + 31) / 32 * 32, MaxColors);
    FColors.resize(size_t(NewCapacity));
}

void TGIFColorMap::Assign(const TGIFColorMap &Source)
{
    if (&Source == this)
        return;
    FColors = Source.FColors;
    FCount = Source.FCount;
    FOptimized = Source.FOptimized;
    Changed();
}

void TGIFColorMap::ImportColorMap(const TGIFColor *Colors, int Count)
{
    // A negative count imports nothing; Colors must hold at least the clamped Count entries.
    Count = std::clamp(Count, 0, MaxColors);
    Clear();
    SetCapacity(Count);
    std::copy(Colors, Colors + Count, FColors.begin());
    FCount = Count;
    Changed();
}

void TGIFColorMap::ImportColorTable(const uint8_t *Quads, int Count)
{
    Count = std::clamp(Count, 0, MaxColors);
    Clear();
    SetCapacity(Count);
    for (int I = 0; I < Count; ++I)
        FColors[size_t(I)] = TGIFColor{Quads[4 * I + 2], Quads[4 * I + 1], Quads[4 * I]};
    FCount = Count;
    Changed();
}

void TGIFColorMap::ImportPalette(const TPalette &Palette)
{
    std::vector<TGIFColor> Colors;
    for (size_t I = 0; I < Palette.size() && I < size_t(MaxColors); ++I)
        Colors.push_back(TGIFColor{Palette[I].peRed, Palette[I].peGreen, Palette[I].peBlue});
    ImportColorMap(Colors.data(), int(Colors.size()));
}

TPalette TGIFColorMap::ExportPalette() const
{
    TPalette Palette;
    for (int I = 0; I < FCount; ++I)
        Palette.push_back(TPaletteEntry{FColors[size_t(I)].Red, FColors[size_t(I)].Green, FColors[size_t(I)].Blue, 0});
    return Palette;
}

int TGIFColorMap::BitsPerPixel() const
{
    if (FCount == 0)
        return 0;
    int Bits = 1;
    // Example: 5 colours fail at 1<<2 = 4 and stop at 1<<3 = 8, giving 3 bits; 1 or 2 colours give
    // 1 bit.
    while ((1 << Bits) < FCount)
        ++Bits;
    return Bits;
}

void TGIFColorMap::SaveToStream(TStream &Stream) const
{
    if (FCount == 0)
        return;
    // The stream's table size is a power of two; the entries beyond Count are black.
    std::vector<uint8_t> Bytes(size_t(3) << BitsPerPixel(), 0);
    // With 5 colours the written table has 8 entries, 24 bytes, and the last 3 entries are zero.
    for (int I = 0; I < FCount; ++I) {
        Bytes[size_t(3 * I)] = FColors[size_t(I)].Red;
        Bytes[size_t(3 * I + 1)] = FColors[size_t(I)].Green;
        Bytes[size_t(3 * I + 2)] = FColors[size_t(I)].Blue;
    }
    Stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
}

void TGIFColorMap::LoadFromStream(TStream &Stream, int Count)
{
    // The table is emptied first, so a short read throws with the map left empty rather than
    // holding its old entries.
    Clear();
    if (Count <= 0)
        return;
    if (Count > MaxColors)
        throw GIFException(sTooManyColors);
    uint8_t Bytes[3 * MaxColors];
    // All bytes land in a stack buffer before the table is touched, so no partial table is stored.
    if (Stream.Read(Bytes, 3 * Count) != 3 * Count)
        throw GIFException(sOutOfData);
    SetCapacity(Count);
    for (int I = 0; I < Count; ++I)
        FColors[size_t(I)] = TGIFColor{Bytes[3 * I], Bytes[3 * I + 1], Bytes[3 * I + 2]};
    FCount = Count;
    Changed();
}
