// The Qt side of canvases, for platform code only: drawing targets and image drawing.
#pragma once

#include "Canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

// Where a canvas draws. BeginDraw answers a painter set up for one drawing operation (null when
// there is nothing to draw on); EndDraw finishes it and stores the result.
class TCanvasDevice {
public:
    virtual ~TCanvasDevice() = default;
    virtual QPainter *BeginDraw() = 0;
    virtual void EndDraw() = 0;
    // Size of the drawing surface in pixels.
    virtual QSize Size() const = 0;
    // The current content of Area as an image (null when unavailable).
    virtual QImage Grab(const QRect &Area) = 0;
    virtual TColor Pixel(int X, int Y) const = 0;
    virtual void SetPixel(int X, int Y, TColor Color) = 0;
};

// One drawing operation on a canvas: announces the change, gets a painter from the device (no
// anti-aliasing, plain composition), and finishes and reports the change when it ends. Without a
// device, or with nothing to draw on, it is inert (false).
class TCanvasPainting {
public:
    explicit TCanvasPainting(TCanvas &Canvas);
    ~TCanvasPainting();
    TCanvasPainting(const TCanvasPainting &) = delete;
    TCanvasPainting &operator=(const TCanvasPainting &) = delete;

    explicit operator bool() const { return FPainter != nullptr; }
    QPainter *operator->() const { return FPainter; }
    QPainter &operator*() const { return *FPainter; }
    // Sets the canvas's pen and brush, combined by the pen's mode, for drawing shapes.
    void UseShapeTools();

private:
    TCanvas &FCanvas;
    QPainter *FPainter = nullptr;
};

// A device drawing into a bitmap. True-colour bitmaps are painted in place; palette bitmaps are
// painted on a true-colour copy whose pixels then go back to their nearest palette entries.
std::unique_ptr<TCanvasDevice> NewBitmapDevice(TBitmap &Bitmap);
// A device drawing through a painter that someone else owns and keeps active while the canvas
// draws (a control's paint event). Each operation saves and restores the painter's state.
std::unique_ptr<TCanvasDevice> NewPainterDevice(QPainter &Painter);

// Draws Image stretched into R with the canvas's copy mode. With Transparent, pixels of
// TransparentColor leave the destination unchanged.
void DrawImage(TCanvas &Canvas, const TRect &R, const QImage &Image, bool Transparent = false,
               TColor TransparentColor = clNone);

// Creates the process's Qt application when there is none, offscreen without a display, and
// installs the font substitutions for the classic families. Drawing text needs it; the canvas
// calls it itself.
void InitGraphics();
// The Qt font for a font's settings (pixel height, style, pitch, no anti-aliasing).
QFont ToQFont(const TFont &Font);
