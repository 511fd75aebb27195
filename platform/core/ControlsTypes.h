// The small value types of the controls: points, rectangles, alignment, anchors, mouse buttons,
// shift states, cursors, control styles and modal results.
#pragma once

#include "Colors.h"
#include "Sets.h"
#include "TypInfo.h"

// A position in integer coordinates; the defaulted operator compares both fields.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

// A rectangle given by its edges, with Right and Bottom lying just outside it. Width and Height
// are plain differences, so {0,0,10,5} is 10 wide and 5 high.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // The test is half-open: in {0,0,10,5} the point (10,0) is outside, while (9,4) is inside.
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    // This is also true for inverted rectangles, where Right is left of Left or Bottom is above
    // Top.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// Turns a size into edges; for example, Bounds(10, 20, 30, 40) gives {10, 20, 40, 60}.
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return {Left, Top, Left + Width, Top + Height};
}

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// The names are listed in the order the enumerators are declared, which is how each name lines up
// with its value; the name lists below follow the same rule.
PLAKORA_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
PLAKORA_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = TSet<TAnchorKind>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
PLAKORA_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

enum TMouseButton { mbLeft, mbRight, mbMiddle };
PLAKORA_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
PLAKORA_ENUM_NAMES(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
using TShiftState = TSet<TShiftStateItem>;

enum TDragMode { dmManual, dmAutomatic };
PLAKORA_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
    csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
    csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
};
using TControlStyle = TSet<TControlStyleItem>;

// These are kept in their own set type, TControlState, so state items cannot be mixed into a
// TControlStyle even though both use the cs prefix.
enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
    csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking,
};
using TControlState = TSet<TControlStateItem>;

// Cursors: the standard shapes have negative numbers.
using TCursor = int16_t;
// Zero stands apart from the standard shapes, which run downward one step at a time from crNone at
// -1 to crSizeAll at -22.
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -5;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The names of the standard cursors, as the inspector and text access show them.
extern const TIdentMap CursorIdents;

// The result of a modal form or dialog.
using TModalResult = int;
// mrOk through mrYesToAll are the consecutive values 1 to 10.
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
