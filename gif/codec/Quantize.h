// The octree quantizer: builds a palette of at most a given number of colours from the pixels
// of one or more 24-bit images.
#pragma once

#include "ColorReductionTypes.h"

#include <array>
#include <memory>

struct TOctreeNode {
    bool Leaf = false;
    uint32_t PixelCount = 0;
    uint64_t RedSum = 0; // 64 bits: a leaf may gather more pixels than 32-bit sums hold
    uint64_t GreenSum = 0;
    uint64_t BlueSum = 0;
    TOctreeNode *Next = nullptr; // the next reducible node of the same level
    std::array<std::unique_ptr<TOctreeNode>, 8> Child;
};

class TColorQuantizer {
public:
    // ColorBits is the depth of the leaves (8 keeps every bit of a colour apart).
    TColorQuantizer(int MaxColors, int ColorBits);
    ~TColorQuantizer();
    TColorQuantizer(const TColorQuantizer &) = delete;
    TColorQuantizer &operator=(const TColorQuantizer &) = delete;

    // Adds every pixel, rows from the top, left to right, keeping at most MaxColors leaves.
    void ProcessImage(const TRGBImageView &Image);
    // The leaves' average colours, depth first, children in index order.
    TPalette GetColorTable() const;
    int LeafCount() const { return FLeafCount; }

private:
    void AddColor(std::unique_ptr<TOctreeNode> &Slot, uint8_t R, uint8_t G, uint8_t B, int Level);
    void ReduceTree();

    std::unique_ptr<TOctreeNode> FRoot;
    int FLeafCount = 0;
    std::array<TOctreeNode *, 8> FReducible{};
    int FMaxColors;
    int FColorBits;
};

// Builds a palette by one quantizer over all Images in order. With Windows set the palette has
// 256 entries: the 20 system colours at 0..9 and 246..255 and 236 computed colours between them;
// otherwise it has Colors entries. Entries the quantizer leaves unfilled are black.
// An empty list raises GIFException "Invalid bitmap list".
TPalette CreateOptimizedPalette(const std::vector<TRGBImageView> &Images, int Colors, int ColorBits, bool Windows);
