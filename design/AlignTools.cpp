// The alignment operations.
#include "AlignTools.h"

#include <algorithm>

namespace {

// Rounds down also for negative numbers, so a centre computed left of 0 does not drift.
int64_t FloorDiv(int64_t A, int64_t B)
{
    // C++ division truncates toward zero, so a remainder with differing signs needs one less: -3 /
    // 2 gives Q = -1, remainder -1, result -2.
    const int64_t Q = A / B;
    return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
}

// The reference followed by the controls that may move: on the reference's parent, placed by
// their bounds (not by Align), each once.
TControlList Movable(const TControlList &Controls)
{
    TControlList Result;
    // An empty list or a null first entry yields an empty list, and every operation then does
    // nothing.
    if (Controls.empty() || !Controls.front())
        return Result;
    TControl *Reference = Controls.front();
    Result.push_back(Reference);
    // The reference is pushed unconditionally, whatever its Align; the find skips it when met
    // again, along with any duplicates, and null entries are skipped.
    for (TControl *C : Controls)
        if (C && C->Parent() == Reference->Parent() && C->Align() == alNone &&
            std::find(Result.begin(), Result.end(), C) == Result.end())
            Result.push_back(C);
    return Result;
}

bool Place(TControl *C, int Left, int Top, int Width, int Height)
{
    // Leaving unchanged bounds alone gives the false that tells callers nothing moved.
    if (C->Left() == Left && C->Top() == Top && C->Width() == Width && C->Height() == Height)
        return false;
    C->SetBounds(Left, Top, Width, Height);
    return true;
}

// Runs Move on every control but the reference; answers whether any changed.
template <class F>
bool EachOther(const TControlList &Controls, F Move)
{
    const TControlList List = Movable(Controls);
    bool Changed = false;
    for (size_t I = 1; I < List.size(); ++I)
        Changed = Move(*List.front(), *List[I]) || Changed;
    return Changed;
}

int CenterStart(int RefStart, int RefSize, int Size)
{
    // Twice the start plus the size difference, halved once: a reference at 10 with width 50 and a
    // control of width 21 give (20 + 50 - 21) / 2 = 24 after flooring.
    return int(FloorDiv(int64_t(RefStart) * 2 + RefSize - Size, 2));
}

// Equal gaps between neighbours along one axis; Start and Size read a control's position and
// extent on it, Moved answers the control's bounds with a new start.
template <class S, class Z, class M>
bool SpaceEqually(const TControlList &Controls, S Start, Z Size, M Moved)
{
    TControlList List = Movable(Controls);
    // With fewer than three there is no inner control to move.
    if (List.size() < 3)
        return false;
    // stable_sort keeps the list's order among equal starts; the reference may end up inside and
    // move like the others.
    std::stable_sort(List.begin(), List.end(), [&](TControl *A, TControl *B) { return Start(A) < Start(B); });
    const int64_t First = Start(List.front());
    // Span runs from the first start to the end of the last-starting control. Starts 0, 30 and 100
    // with size 20 each give Span 120, Sizes 60, Gaps 60 and N 2, and the middle control goes to 0
    // + 20 + 30 = 50.
    const int64_t Span = int64_t(Start(List.back())) + Size(List.back()) - First;
    int64_t Sizes = 0;
    for (TControl *C : List)
        Sizes += Size(C);
    const int64_t Gaps = Span - Sizes;
    const int64_t N = int64_t(List.size()) - 1;
    bool Changed = false;
    int64_t Before = 0;
    // The loop ends before the last control and skips the first, so both ends stay; Before sums
    // the sizes of the controls already passed.
    for (int64_t I = 0; I < N; ++I) {
        if (I > 0) {
            // Cumulative flooring spreads the remainder: Gaps 7 over N 3 puts the boundaries at 2
            // and 4, giving gaps of 2, 2 and 3.
            const TRect R = Moved(List[size_t(I)], int(First + Before + FloorDiv(Gaps * I, N)));
            Changed = Place(List[size_t(I)], R.Left, R.Top, R.Width(), R.Height()) || Changed;
        }
        Before += Size(List[size_t(I)]);
    }
    return Changed;
}

// Moves all controls by one amount so that their surrounding rectangle is centred in the parent.
template <class S, class Z, class M>
bool CenterInParent(const TControlList &Controls, S Start, Z Size, int ParentSize, M Moved)
{
    const TControlList List = Movable(Controls);
    if (List.empty())
        return false;
    // Low and High bound the controls' extent along the axis, in 64 bits so start plus size cannot
    // overflow.
    int64_t Low = INT64_MAX, High = INT64_MIN;
    for (TControl *C : List) {
        Low = std::min<int64_t>(Low, Start(C));
        High = std::max<int64_t>(High, int64_t(Start(C)) + Size(C));
    }
    // A parent of 300 with controls spanning 10 to 110: the new Low is (300 - 100) / 2 = 100, so
    // Delta 90 moves every control, reference included, keeping their layout.
    const int64_t Delta = FloorDiv(ParentSize - (High - Low), 2) - Low;
    bool Changed = false;
    for (TControl *C : List) {
        const TRect R = Moved(C, int(Start(C) + Delta));
        Changed = Place(C, R.Left, R.Top, R.Width(), R.Height()) || Changed;
    }
    return Changed;
}

int LeftOf(TControl *C) { return C->Left(); }
int TopOf(TControl *C) { return C->Top(); }
int WidthOf(TControl *C) { return C->Width(); }
int HeightOf(TControl *C) { return C->Height(); }
// AtLeft and AtTop keep the other axis and the size, changing only the start.
TRect AtLeft(TControl *C, int Left) { return Bounds(Left, C->Top(), C->Width(), C->Height()); }
TRect AtTop(TControl *C, int Top) { return Bounds(C->Left(), Top, C->Width(), C->Height()); }

} // namespace

bool AlignLeftEdges(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, R.Left(), C.Top(), C.Width(), C.Height());
    });
}

bool AlignRightEdges(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, R.Left() + R.Width() - C.Width(), C.Top(), C.Width(), C.Height());
    });
}

bool AlignTopEdges(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), R.Top(), C.Width(), C.Height());
    });
}

bool AlignBottomEdges(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), R.Top() + R.Height() - C.Height(), C.Width(), C.Height());
    });
}

bool AlignHorizontalCenters(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, CenterStart(R.Left(), R.Width(), C.Width()), C.Top(), C.Width(), C.Height());
    });
}

bool AlignVerticalCenters(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), CenterStart(R.Top(), R.Height(), C.Height()), C.Width(), C.Height());
    });
}

bool SpaceEquallyHorizontally(const TControlList &Controls)
{
    return SpaceEqually(Controls, LeftOf, WidthOf, AtLeft);
}

bool SpaceEquallyVertically(const TControlList &Controls)
{
    return SpaceEqually(Controls, TopOf, HeightOf, AtTop);
}

bool MakeSameWidth(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), C.Top(), R.Width(), C.Height());
    });
}

bool MakeSameHeight(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), C.Top(), C.Width(), R.Height());
    });
}

bool MakeSameSize(const TControlList &Controls)
{
    return EachOther(Controls, [](TControl &R, TControl &C) {
        return Place(&C, C.Left(), C.Top(), R.Width(), R.Height());
    });
}

bool CenterHorizontallyInParent(const TControlList &Controls)
{
    // Without a parent there is no client size to centre in.
    if (Controls.empty() || !Controls.front() || !Controls.front()->Parent())
        return false;
    // Movable keeps only controls on this parent, so the size used matches every moved control.
    return CenterInParent(Controls, LeftOf, WidthOf, Controls.front()->Parent()->ClientWidth(), AtLeft);
}

bool CenterVerticallyInParent(const TControlList &Controls)
{
    if (Controls.empty() || !Controls.front() || !Controls.front()->Parent())
        return false;
    return CenterInParent(Controls, TopOf, HeightOf, Controls.front()->Parent()->ClientHeight(), AtTop);
}

namespace {

struct TToolInfo {
    bool (*Apply)(const TControlList &);
    // How many controls the tool needs: the centring tools work with one, the spacing tools need
    // three.
    int Minimum;
    const char *Hint;
};

const TToolInfo &ToolInfo(TAlignTool Tool)
{
    // Rows are indexed by the TAlignTool value, so their order must follow the enum's.
    static const TToolInfo Tools[AlignToolCount] = {
        {AlignLeftEdges, 2, "Align left edges"},
        {AlignHorizontalCenters, 2, "Align horizontal centers"},
        {CenterHorizontallyInParent, 1, "Center horizontally in window"},
        {SpaceEquallyHorizontally, 3, "Space equally, horizontally"},
        {AlignRightEdges, 2, "Align right edges"},
        {MakeSameWidth, 2, "Make same width"},
        {AlignTopEdges, 2, "Align tops"},
        {AlignVerticalCenters, 2, "Align vertical centers"},
        {CenterVerticallyInParent, 1, "Center vertically in window"},
        {SpaceEquallyVertically, 3, "Space equally, vertically"},
        {AlignBottomEdges, 2, "Align bottoms"},
        {MakeSameHeight, 2, "Make same height"},
        {MakeSameSize, 2, "Make same size"},
    };
    const int Index = int(Tool);
    // A value outside the enum throws instead of indexing past the table.
    if (Index < 0 || Index >= AlignToolCount)
        throw EListError("Unknown alignment tool " + IntToStr(Index));
    return Tools[Index];
}

} // namespace

bool ApplyAlignTool(TAlignTool Tool, const TControlList &Controls)
{
    return ToolInfo(Tool).Apply(Controls);
}

int AlignToolMinimum(TAlignTool Tool)
{
    return ToolInfo(Tool).Minimum;
}

String AlignToolHint(TAlignTool Tool)
{
    return ToolInfo(Tool).Hint;
}
