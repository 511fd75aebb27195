/*
 * Reduces the colours of one or more RGB images to a palette with an octree. Each pixel descends
 * one level per bit of red, green and blue, down to FColorBits levels. Whenever the leaves
 * outnumber FMaxColors, the newest node on the deepest reducible level is folded into a single
 * leaf. The leaves' average colours then form the table. CreateOptimizedPalette feeds every image
 * through one quantizer and sizes the result to the requested count, optionally placing it between
 * the system colours.
 */
#include "Quantize.h"

#include "ColorLookup.h"
#include "GIFTypes.h"

#include <algorithm>

// Clamping keeps at least one colour and a depth of 1 to 8 levels, so indexing FReducible by level
// stays in range.
TColorQuantizer::TColorQuantizer(int MaxColors, int ColorBits)
    : FMaxColors(std::max(MaxColors, 1)), FColorBits(std::clamp(ColorBits, 1, 8))
{
}

// Children are destroyed before their parents; the tree is at most nine levels deep.
TColorQuantizer::~TColorQuantizer() = default;

void TColorQuantizer::AddColor(std::unique_ptr<TOctreeNode> &Slot, uint8_t R, uint8_t G, uint8_t B, int Level)
{
    TOctreeNode *Node = Slot.get();
    if (!Node) {
        Slot = std::make_unique<TOctreeNode>();
        Node = Slot.get();
        // Nodes at depth FColorBits are leaves. The others go on the front of their level's
        // reducible list, so ReduceTree folds the newest one first.
        if (Level == FColorBits) {
            Node->Leaf = true;
            ++FLeafCount;
        } else {
            Node->Next = FReducible[Level];
            FReducible[Level] = Node;
        }
    }
    if (Node->Leaf) {
        ++Node->PixelCount;
        Node->RedSum += R;
        Node->GreenSum += G;
        Node->BlueSum += B;
        return;
    }
    int Shift = 7 - Level;
    // Example: R = 0x80, G = 0x00, B = 0xFF at level 0 (Shift 7) give 1 * 4 + 0 * 2 + 1 = child 5.
    int Index = ((R >> Shift) & 1) * 4 + ((G >> Shift) & 1) * 2 + ((B >> Shift) & 1);
    AddColor(Node->Child[Index], R, G, B, Level + 1);
}

// Folds the most recently created reducible node of the deepest non-empty level into a leaf.
void TColorQuantizer::ReduceTree()
{
    int Level = FColorBits - 1;
    // The search stops at level 0 even when that list is empty, and the null check below then
    // leaves the tree as it is.
    while (Level > 0 && !FReducible[Level])
        --Level;
    TOctreeNode *Node = FReducible[Level];
    if (!Node)
        return;
    FReducible[Level] = Node->Next;
    int Children = 0;
    for (std::unique_ptr<TOctreeNode> &Child : Node->Child)
        if (Child) {
            Node->RedSum += Child->RedSum;
            Node->GreenSum += Child->GreenSum;
            Node->BlueSum += Child->BlueSum;
            Node->PixelCount += Child->PixelCount;
            Child.reset();
            ++Children;
        }
    Node->Leaf = true;
    // Example: folding a node with three leaf children turns four leaves' worth into one, so the
    // count drops by 2.
    FLeafCount = FLeafCount - Children + 1;
}

void TColorQuantizer::ProcessImage(const TRGBImageView &Image)
{
    for (int Y = 0; Y < Image.Height; ++Y) {
        const uint8_t *P = Image.ScanLine(Y);
        for (int X = 0; X < Image.Width; ++X, P += 3) {
            // Pixels are stored as three bytes in blue, green, red order, so the channels are
            // passed reversed.
            AddColor(FRoot, P[2], P[1], P[0], 0);
            // The tree is reduced after every pixel, so the leaf count never stays above
            // FMaxColors.
            while (FLeafCount > FMaxColors)
                ReduceTree();
        }
    }
}

static void CollectLeaves(const TOctreeNode *Node, TPalette &Table)
{
    if (!Node)
        return;
    if (Node->Leaf) {
        if (Node->PixelCount == 0)
            Table.push_back({0, 0, 0, 0});
        else
            Table.push_back({uint8_t(Node->RedSum / Node->PixelCount), uint8_t(Node->GreenSum / Node->PixelCount),
                             uint8_t(Node->BlueSum / Node->PixelCount), 0});
        return;
    }
    for (const std::unique_ptr<TOctreeNode> &Child : Node->Child)
        CollectLeaves(Child.get(), Table);
}

TPalette TColorQuantizer::GetColorTable() const
{
    TPalette Table;
    CollectLeaves(FRoot.get(), Table);
    return Table;
}

TPalette CreateOptimizedPalette(const std::vector<TRGBImageView> &Images, int Colors, int ColorBits, bool Windows)
{
    if (Images.empty())
        throw GIFException(sInvalidBitmapList);
    if (Windows)
        Colors = 236;
    Colors = std::clamp(Colors, 1, 256);
    TColorQuantizer Quantizer(Colors, ColorBits);
    for (const TRGBImageView &Image : Images)
        Quantizer.ProcessImage(Image);
    TPalette Computed = Quantizer.GetColorTable();
    // The table is cut or padded to exactly Colors entries, whatever number of leaves the tree
    // produced.
    Computed.resize(Colors);

    if (!Windows)
        return Computed;
    const TPalette System = SystemPalette20();
    // The first ten system entries come first, then the computed colours, then the remaining
    // system entries.
    TPalette Palette(System.begin(), System.begin() + 10);
    Palette.insert(Palette.end(), Computed.begin(), Computed.end());
    Palette.insert(Palette.end(), System.begin() + 10, System.end());
    return Palette;
}
