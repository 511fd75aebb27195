#include "WindowDC.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/QtBridge.h"

#include <QLabel>
#include <QPixmap>

#include <cstring>
#include <vector>

namespace {

constexpr int InfoHeaderSize = 40;
constexpr int MaxSide = 32767;
const char *const LayerName = "plakora-window-drawing";

int32_t Int32At(const uint8_t *P)
{
    return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
}

// The bitmap as one packed buffer (header, colour table, Lines rows), or empty when the header
// describes nothing drawable.
std::vector<uint8_t> PackedCopy(const uint8_t *Info, const uint8_t *Bits, int &Lines)
{
    const int32_t Width = Int32At(Info + 4), Height = Int32At(Info + 8);
    const int BitCount = Info[14] | Info[15] << 8;
    const int32_t Compression = Int32At(Info + 16), ColorsUsed = Int32At(Info + 32);
    const bool KnownDepth = BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 24 || BitCount == 32;
    if (Int32At(Info) != InfoHeaderSize || !KnownDepth || Compression != 0 || Width < 1 || Width > MaxSide ||
        Height == 0 || Height < -MaxSide || Height > MaxSide || ColorsUsed < 0 || ColorsUsed > 256)
        return {};
    const int Rows = Height < 0 ? -Height : Height;
    Lines = Lines < Rows ? Lines : Rows;
    if (Lines <= 0)
        return {};
    const int Entries = BitCount <= 8 ? (ColorsUsed ? ColorsUsed : 1 << BitCount) : ColorsUsed;
    const size_t Stride = ((size_t(Width) * size_t(BitCount) + 31) / 32) * 4;
    const size_t TableSize = 4 * size_t(Entries);
    // Rows the caller did not hand over are left blank: only Lines rows of Bits are read.
    std::vector<uint8_t> Packed(InfoHeaderSize + TableSize + Stride * size_t(Rows), 0);
    std::memcpy(Packed.data(), Info, InfoHeaderSize + TableSize);
    const size_t Given = Stride * size_t(Lines);
    // Bottom-up rows start with the bottom line; the first Lines rows in memory are drawn.
    std::memcpy(Packed.data() + InfoHeaderSize + TableSize, Bits, Given);
    return Packed;
}

QLabel *Layer(TWinControl *Control, bool Create)
{
    QWidget *Window = Control->ClientWidget();
    if (!Window)
        return nullptr;
    auto *L = Window->findChild<QLabel *>(LayerName, Qt::FindDirectChildrenOnly);
    if (!L && Create) {
        L = new QLabel(Window);
        L->setObjectName(LayerName);
        L->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The picture covers the layer: nothing beneath it needs repainting when it changes.
        L->setAttribute(Qt::WA_OpaquePaintEvent);
        L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return L;
}

} // namespace

unsigned WindowRasterCaps(const TWinControl *)
{
    return RC_BITBLT | RC_BITMAP64;
}

int SetDIBitsToWindow(TWinControl *Control, int X, int Y, const uint8_t *Info, const uint8_t *Bits, int Lines)
{
    if (!Control || !Info || !Bits)
        return 0;
    const std::vector<uint8_t> Packed = PackedCopy(Info, Bits, Lines);
    if (Packed.empty())
        return 0;
    QLabel *L = Layer(Control, true);
    if (!L)
        return 0;
    // Drawing the same bitmap at the same place again changes nothing on the window.
    const QByteArray Key = QByteArray(reinterpret_cast<const char *>(Packed.data()), qsizetype(Packed.size()));
    if (!L->isHidden() && L->pos() == QPoint(X, Y) && L->property("bits").toByteArray() == Key)
        return Lines;
    TBitmap Bitmap;
    try {
        Bitmap.LoadFromDIB(Packed.data(), int64_t(Packed.size()));
    } catch (const std::exception &) {
        return 0;
    }
    const QImage Image = BitmapToQImage(Bitmap);
    L->setPixmap(QPixmap::fromImage(Image));
    L->setProperty("bits", Key);
    L->setGeometry(X, Y, Image.width(), Image.height());
    L->show();
    L->raise();
    return Lines;
}

void ClearWindowDrawing(TWinControl *Control)
{
    if (QLabel *L = Control ? Layer(Control, false) : nullptr)
        delete L;
}
