// A bitmap's canvas and drawing a bitmap on a canvas.
#include "Bitmap.h"

#include "Canvas.h"
#include "CanvasQt.h"
#include "platform/core/Properties.h"
#include "QtBridge.h"

PLAKORA_PUBLISH(TBitmap, P) {}

TBitmap::~TBitmap() = default;

// Created on first use and kept; its change event raises this bitmap's Changed, so drawing through
// the canvas marks the pixels modified.
TCanvas *TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetDevice(NewBitmapDevice(*this));
        FCanvas->OnChange = TNotifyEvent(this, [this](TObject *) { Changed(); });
    }
    return FCanvas.get();
}

void TBitmap::Draw(TCanvas &Canvas, const TRect &Rect)
{
    // The whole bitmap is converted to an image on every draw.
    if (!Empty())
        DrawImage(Canvas, Rect, BitmapToQImage(*this), Transparent(), TransparentColor());
}
