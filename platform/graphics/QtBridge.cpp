/*
 * Converts between TBitmap and QImage. BitmapToQImage copies rows into a new image of the nearest
 * Qt format, QImageToBitmap builds or refills a bitmap from an image, and WrapBitmap views a
 * bitmap's memory in place. Palette formats carry their colour table across. 32-bit bitmaps leave
 * as opaque RGB32, and images with alpha arrive as 32-bit bitmaps.
 */
#include "QtBridge.h"

#include <bit>
#include <cstring>

namespace {

// Each entry becomes an opaque colour; the fourth byte is not used.
QList<QRgb> ColorTable(const TPalette &Palette)
{
    QList<QRgb> Table;
    for (const TPaletteEntry &E : Palette)
        Table.append(qRgb(E.peRed, E.peGreen, E.peBlue));
    return Table;
}

// 4-bit pixels are widened to 8-bit indexes, and 32-bit and any other depth map to RGB32.
QImage::Format ImageFormat(const TBitmap &Bitmap)
{
    switch (Bitmap.BitsPerPixel()) {
    case 1: return QImage::Format_Mono;
    case 4:
    case 8: return QImage::Format_Indexed8;
    case 24: return QImage::Format_BGR888;
    default: return QImage::Format_RGB32;
    }
}

void CopyRow(const TBitmap &Bitmap, int Y, uchar *To)
{
    const uint8_t *From = Bitmap.ScanLine(Y);
    const int W = Bitmap.Width();
    switch (Bitmap.BitsPerPixel()) {
    case 4:
        for (int X = 0; X < W; ++X)
            To[X] = uint8_t((From[X >> 1] >> ((X & 1) ? 0 : 4)) & 0x0F);
        break;
    case 32:
        for (int X = 0; X < W; ++X) {
            std::memcpy(To + 4 * X, From + 4 * X, 3);
            To[4 * X + 3] = 0xFF; // the image format wants opaque pixels
        }
        break;
    default:
        // Copies only the pixel bytes, rounded up: width 10 at 1 bit gives 2 bytes, width 5 at 24
        // bits gives 15.
        std::memcpy(To, From, size_t((W * Bitmap.BitsPerPixel() + 7) / 8));
    }
}

} // namespace

QImage BitmapToQImage(const TBitmap &Bitmap)
{
    // An empty bitmap gives a null image.
    if (Bitmap.Empty())
        return QImage();
    QImage Image(Bitmap.Width(), Bitmap.Height(), ImageFormat(Bitmap));
    if (Bitmap.IsPaletteFormat())
        Image.setColorTable(ColorTable(Bitmap.Palette()));
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        CopyRow(Bitmap, Y, Image.scanLine(Y));
    return Image;
}

void QImageToBitmap(const QImage &Image, TBitmap &Bitmap)
{
    if (Image.format() == QImage::Format_RGB32) {
        // What controls are drawn into (captures): each pixel's colour goes straight into the
        // rows, without a converted copy of the image. A bitmap that already is what the result
        // would be but for its pixels (a capture taken again) keeps its memory.
        const bool Reuse = Bitmap.PixelFormat() == pf24bit && Bitmap.Width() == Image.width() &&
                           Bitmap.Height() == Image.height() && Bitmap.Palette().empty() &&
                           Bitmap.TransparentMode() == tmAuto && !Bitmap.Transparent();
        TBitmap Result(0, 0, pf24bit);
        TBitmap &Target = Reuse ? Bitmap : Result;
        if (!Reuse)
            Result.SetSize(Image.width(), Image.height());
        const int Width = Target.Width(), Height = Target.Height();
        const size_t PixelBytes = size_t(Width) * 3;
        const size_t RowBytes = size_t(Target.RowBytes());
        for (int Y = 0; Y < Height; ++Y) {
            const QRgb *From = reinterpret_cast<const QRgb *>(Image.constScanLine(Y));
            uint8_t *To = Target.ScanLine(Y);
            int X = 0;
            // Each QRgb lies in memory as blue, green, red, unused, so W0 stores B0 G0 R0 B1, W1
            // stores G1 R1 B2 G2 and W2 stores R2 B3 G3 R3.
            if constexpr (std::endian::native == std::endian::little) {
                // Four pixels (blue, green, red, unused in memory) make three words of blue,
                // green, red bytes.
                for (const QRgb *In = From; X + 4 <= Width; X += 4, In += 4, To += 12) {
                    const uint32_t P0 = In[0], P1 = In[1], P2 = In[2], P3 = In[3];
                    const uint32_t W0 = (P0 & 0xFFFFFF) | P1 << 24, W1 = (P1 >> 8 & 0xFFFF) | P2 << 16,
                                   W2 = (P2 >> 16 & 0xFF) | P3 << 8;
                    std::memcpy(To, &W0, 4);
                    std::memcpy(To + 4, &W1, 4);
                    std::memcpy(To + 8, &W2, 4);
                }
            }
            // Handles the last zero to three pixels, or every pixel on a big-endian machine.
            for (; X < Width; ++X, To += 3) {
                To[0] = uint8_t(qBlue(From[X]));
                To[1] = uint8_t(qGreen(From[X]));
                To[2] = uint8_t(qRed(From[X]));
            }
            // To now points just past the pixels. With RowBytes 16 and width 5, this clears one
            // byte.
            std::memset(To, 0, RowBytes - PixelBytes); // the row's padding
        }
        // A reused bitmap is told of the change through Modify, while a new one is moved into the
        // caller's bitmap.
        if (Reuse)
            Bitmap.Modify();
        else
            Bitmap.AssignMoved(Result);
        return;
    }
    QImage Source;
    TPixelFormat Format;
    if (Image.format() == QImage::Format_Mono || Image.format() == QImage::Format_MonoLSB) {
        // Both bit orders become Format_Mono before the rows are copied raw.
        Source = Image.convertToFormat(QImage::Format_Mono);
        Format = pf1bit;
    } else if (Image.format() == QImage::Format_Indexed8) {
        Source = Image;
        Format = pf8bit;
    } else if (Image.hasAlphaChannel()) {
        Source = Image.convertToFormat(QImage::Format_ARGB32);
        Format = pf32bit;
    } else {
        // BGR888 stores blue, green, red bytes, the same layout as a 24-bit bitmap's rows, so they
        // copy unchanged.
        Source = Image.convertToFormat(QImage::Format_BGR888);
        Format = pf24bit;
    }
    TBitmap Result(0, 0, Format);
    if (Format == pf1bit || Format == pf8bit) {
        TPalette Palette;
        for (QRgb C : Source.colorTable())
            Palette.push_back({uint8_t(qRed(C)), uint8_t(qGreen(C)), uint8_t(qBlue(C)), 0});
        Result.SetPalette(Palette);
    }
    Result.SetSize(Source.width(), Source.height());
    // Copies the shorter row, so neither side is overrun when Qt's padding differs from the
    // bitmap's.
    const size_t Bytes = size_t(std::min<qsizetype>(Source.bytesPerLine(), Result.RowBytes()));
    for (int Y = 0; Y < Result.Height(); ++Y)
        std::memcpy(Result.ScanLine(Y), Source.constScanLine(Y), Bytes);
    Bitmap.AssignMoved(Result);
}

QImage WrapBitmap(TBitmap &Bitmap)
{
    // Palette formats give a null image, since a view has no colour table to carry. The returned
    // image writes straight into the bitmap's memory and is valid only while that memory stays in
    // place.
    if (Bitmap.Empty() || Bitmap.IsPaletteFormat())
        return QImage();
    return QImage(Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), qsizetype(Bitmap.RowBytes()),
                  ImageFormat(Bitmap));
}
