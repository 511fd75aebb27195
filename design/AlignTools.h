// The alignment tools of the designer: operations over a list of controls that line them up,
// space them evenly, give them one size or centre them in their parent.
//
// The first control of the list is the reference: edges, centres and sizes are taken from it.
// Only controls on the same parent as the reference move (positions on different parents do not
// compare). Each operation answers whether it moved or sized anything, so the caller records an
// undo step only for a real change.
#pragma once

#include "platform/controls/Controls.h"

#include <vector>

using TControlList = std::vector<TControl *>;

bool AlignLeftEdges(const TControlList &Controls);
bool AlignRightEdges(const TControlList &Controls);
bool AlignTopEdges(const TControlList &Controls);
bool AlignBottomEdges(const TControlList &Controls);
bool AlignHorizontalCenters(const TControlList &Controls);
bool AlignVerticalCenters(const TControlList &Controls);
// Keeps the outermost controls where they are and makes the gaps between neighbours equal
// (needs three controls).
bool SpaceEquallyHorizontally(const TControlList &Controls);
bool SpaceEquallyVertically(const TControlList &Controls);
bool MakeSameWidth(const TControlList &Controls);
bool MakeSameHeight(const TControlList &Controls);
bool MakeSameSize(const TControlList &Controls);
// Moves the controls together so that the rectangle around them is centred in the parent's client
// area (one control is centred by itself).
bool CenterHorizontallyInParent(const TControlList &Controls);
bool CenterVerticallyInParent(const TControlList &Controls);

// The operations by name, as the align palette's buttons offer them.
enum TAlignTool {
    atLeftEdges, atHorizontalCenters, atCenterHorizontallyInParent, atSpaceEquallyHorizontally, atRightEdges,
    atSameWidth,
    atTopEdges, atVerticalCenters, atCenterVerticallyInParent, atSpaceEquallyVertically, atBottomEdges,
    atSameHeight,
    atSameSize,
};
constexpr int AlignToolCount = atSameSize + 1;

bool ApplyAlignTool(TAlignTool Tool, const TControlList &Controls);
// How many controls the tool needs to do anything.
int AlignToolMinimum(TAlignTool Tool);
// The tool's hint ("Align left edges").
String AlignToolHint(TAlignTool Tool);
