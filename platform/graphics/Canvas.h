// TCanvas: drawing with a pen, a brush and a font onto a bitmap or, for controls, onto whatever
// the platform is painting.
//
// Coordinates and extents follow the classic device rules: a rectangle (Left, Top, Right, Bottom)
// covers Left..Right-1 and Top..Bottom-1, a line leaves out its end point, shapes are drawn
// without anti-aliasing, and text is placed by the top-left corner of its cell. System colours
// resolve to the fixed classic scheme. A canvas without a target draws nothing.
#pragma once

#include "platform/core/ControlsTypes.h"
#include "Graphics.h"
#include "GraphicsTools.h"

#include <memory>
#include <vector>

class TBitmap;
class TCanvasDevice;

// How CopyRect and bitmap drawing combine source pixels (S) with the destination (D).
enum TCopyMode {
    cmSrcCopy,    // S
    cmSrcAnd,     // S and D
    cmSrcPaint,   // S or D
    cmSrcInvert,  // S xor D
    cmSrcErase,   // S and not D
    cmNotSrcCopy, // not S
    cmNotSrcErase, // not (S or D)
    cmDstInvert,  // not D
    cmBlackness,
    cmWhiteness,
};

class TCanvas : public TPersistent {
    PLAKORA_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    TFont *Font() const { return FFont.get(); }
    TPen *Pen() const { return FPen.get(); }
    TBrush *Brush() const { return FBrush.get(); }
    void SetFont(TFont *Value) { FFont->Assign(Value); }
    void SetPen(TPen *Value) { FPen->Assign(Value); }
    void SetBrush(TBrush *Value) { FBrush->Assign(Value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // The area drawing can reach: the target's bounds (empty without a target).
    TRect ClipRect() const;
    bool HasTarget() const;

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polyline(const std::vector<TPoint> &Points);
    // Shapes are outlined with the pen and filled with the brush.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect &R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int CornerWidth, int CornerHeight);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect &R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Polygon(const std::vector<TPoint> &Points);
    // Elliptic arcs inside the box (X1, Y1, X2, Y2), counter-clockwise from the ray towards
    // (X3, Y3) to the ray towards (X4, Y4). Pie closes the arc to the centre, Chord to itself.
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    // Brush only: FillRect fills, FrameRect draws a one-pixel border.
    void FillRect(const TRect &R);
    void FrameRect(const TRect &R);

    // Text with its cell's top-left corner at (X, Y), the cell filled with the brush unless the
    // brush is clear; the pen position moves to the end of the text.
    void TextOut(int X, int Y, const String &Text);
    // The same, clipped to R.
    void TextRect(const TRect &R, int X, int Y, const String &Text);
    int TextWidth(const String &Text);
    int TextHeight(const String &Text);

    // Draws Graphic at its own size, or stretched into R.
    void Draw(int X, int Y, TGraphic *Graphic);
    void StretchDraw(const TRect &R, TGraphic *Graphic);
    // Copies Source's area SourceRect of Canvas into Dest (stretching when sizes differ), combined
    // by CopyMode.
    void CopyRect(const TRect &Dest, TCanvas *Canvas, const TRect &SourceRect);

    // One pixel; outside the target Pixels answers clNone and SetPixels does nothing.
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Color);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // The platform attaches the drawing target: a bitmap's canvas owns a device over it, a
    // control's canvas gets one while it paints.
    void SetDevice(std::unique_ptr<TCanvasDevice> Device);
    TCanvasDevice *Device() const { return FDevice.get(); }

private:
    friend class TCanvasPainting;
    void Changing();
    void Changed();

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    std::unique_ptr<TCanvasDevice> FDevice;
};
