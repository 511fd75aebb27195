// Drawing targets of canvases: bitmaps and painters owned by the controls.
#include "CanvasQt.h"

#include "Bitmap.h"
#include "BitmapPixels.h"
#include "QtBridge.h"

namespace {

// Draws into a TBitmap through a QPainter. BeginDraw and EndDraw bracket each operation, and the
// painted images exist only between the two calls.
class TBitmapDevice : public TCanvasDevice {
public:
    explicit TBitmapDevice(TBitmap &Bitmap) : FBitmap(Bitmap) {}

    QPainter *BeginDraw() override
    {
        // An empty bitmap has no pixels to paint, so the operation becomes inert.
        if (FBitmap.Empty())
            return nullptr;
        // Painting needs the Qt application that InitGraphics creates when none exists.
        InitGraphics();
        FPaletted = FBitmap.IsPaletteFormat();
        // Palette bitmaps are painted on an RGB32 copy. FBefore keeps the unpainted state so
        // EndDraw can tell which pixels the operation changed.
        if (FPaletted) {
            FBefore = BitmapToQImage(FBitmap).convertToFormat(QImage::Format_RGB32);
            FImage = FBefore.copy();
        } else {
            FImage = WrapBitmap(FBitmap);
        }
        FPainter.begin(&FImage);
        return &FPainter;
    }

    void EndDraw() override
    {
        // The painter must end before the pixels are compared, so that everything it drew is in
        // FImage.
        FPainter.end();
        if (FPaletted)
            StoreChangedPixels();
        // Dropping both images frees them until the next BeginDraw.
        FImage = FBefore = QImage();
    }

    QSize Size() const override { return QSize(FBitmap.Width(), FBitmap.Height()); }

    QImage Grab(const QRect &Area) override
    {
        // Parts of Area outside the bitmap are cut off, and an Area wholly outside it answers a
        // null image.
        const QRect Inside = Area.intersected(QRect(QPoint(0, 0), Size()));
        return Inside.isEmpty() ? QImage() : BitmapToQImage(FBitmap).copy(Inside);
    }

    TColor Pixel(int X, int Y) const override { return FBitmap.PixelColor(X, Y); }
    void SetPixel(int X, int Y, TColor Color) override { FBitmap.SetPixelColor(X, Y, Color); }

private:
    // Pixels the painting changed take their nearest palette entry; the others keep their index.
    void StoreChangedPixels()
    {
        PixelRowWriter Writer(FBitmap.BitsPerPixel(), FBitmap.Palette());
        for (int Y = 0; Y < FImage.height(); ++Y) {
            const QRgb *Old = reinterpret_cast<const QRgb *>(FBefore.constScanLine(Y));
            const QRgb *New = reinterpret_cast<const QRgb *>(FImage.constScanLine(Y));
            // The mask 0xFFFFFF compares only red, green and blue. A pixel whose alpha byte alone
            // differs keeps its palette index.
            for (int X = 0; X < FImage.width(); ++X)
                if ((Old[X] ^ New[X]) & 0xFFFFFF)
                    Writer.PutColor(FBitmap.ScanLine(Y), X, RGB(uint8_t(qRed(New[X])), uint8_t(qGreen(New[X])), uint8_t(qBlue(New[X]))));
        }
    }

    TBitmap &FBitmap;
    QImage FImage;
    QImage FBefore;
    QPainter FPainter;
    bool FPaletted = false;
};

class TPainterDevice : public TCanvasDevice {
public:
    explicit TPainterDevice(QPainter &Painter) : FPainter(Painter) {}

    QPainter *BeginDraw() override
    {
        // A painter that is not active, such as one used outside a paint event, leaves nothing to
        // draw on.
        if (!FPainter.isActive())
            return nullptr;
        // Saving here and restoring in EndDraw keeps the pen, brush and clip that one operation
        // sets from reaching the owner's painting or the next operation.
        FPainter.save();
        return &FPainter;
    }

    void EndDraw() override { FPainter.restore(); }

    QSize Size() const override
    {
        const QPaintDevice *D = FPainter.device();
        return D ? QSize(D->width(), D->height()) : QSize();
    }

    QImage Grab(const QRect &Area) override
    {
        // Only image targets can be read back; any other device answers a null image.
        const QImage *Image = TargetImage();
        return Image ? Image->copy(Area) : QImage();
    }

    TColor Pixel(int X, int Y) const override
    {
        const QImage *Image = TargetImage();
        // Outside the image the answer is clNone. The alpha channel is dropped from the colour.
        if (!Image || !Image->valid(X, Y))
            return clNone;
        const QRgb C = Image->pixel(X, Y);
        return RGB(uint8_t(qRed(C)), uint8_t(qGreen(C)), uint8_t(qBlue(C)));
    }

    void SetPixel(int X, int Y, TColor Color) override
    {
        if (!FPainter.isActive())
            return;
        FPainter.save();
        // Source composition writes the colour as it is instead of blending it with the pixel
        // underneath.
        FPainter.setCompositionMode(QPainter::CompositionMode_Source);
        FPainter.fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
        FPainter.restore();
    }

private:
    const QImage *TargetImage() const
    {
        QPaintDevice *D = FPainter.device();
        // The device type is checked before the cast, since only an image device is a QImage.
        return D && D->devType() == QInternal::Image ? static_cast<const QImage *>(D) : nullptr;
    }

    QPainter &FPainter;
};

} // namespace

std::unique_ptr<TCanvasDevice> NewBitmapDevice(TBitmap &Bitmap)
{
    return std::make_unique<TBitmapDevice>(Bitmap);
}

std::unique_ptr<TCanvasDevice> NewPainterDevice(QPainter &Painter)
{
    return std::make_unique<TPainterDevice>(Painter);
}
