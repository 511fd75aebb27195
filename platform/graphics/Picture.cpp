/*
 * Keeps a registry of graphic file formats, built on first use from the built-in codecs and
 * changed by registration, and uses it to create, copy and name graphics. TQtImage decodes through
 * Qt into its bitmap and keeps the encoded bytes until its bitmap's OnChange clears them outside a
 * load or assign. TPicture owns one graphic, forwards its OnChange, and streams it as a class name
 * followed by the graphic's data. Reading looks that name up in the registry, so only registered
 * classes can be read back.
 */
#include "Picture.h"

#include "CanvasQt.h"
#include "platform/core/Filer.h"
#include "platform/core/Properties.h"
#include "QtBridge.h"

#include <QBuffer>

#include <algorithm>
#include <climits>
#include <cctype>

namespace {

// Each byte goes through unsigned char, so bytes above 127 never reach std::tolower as negative
// values.
String Lower(String S)
{
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return S;
}

// A dot before the last slash belongs to a folder: "dir.v/file" gives "" and "a/b.PNG" gives
// "PNG". FindFileFormat folds the case.
String ExtensionOf(const String &FileName)
{
    const size_t Dot = FileName.find_last_of('.');
    const size_t Slash = FileName.find_last_of("/\\");
    if (Dot == String::npos || (Slash != String::npos && Dot < Slash))
        return "";
    return FileName.substr(Dot + 1);
}

template <class T>
void Builtin(std::vector<TFileFormat> &List, const char *Extension, const char *Description)
{
    List.push_back({Extension, Description, T::StaticClassName, typeid(T), [] { return std::make_unique<T>(); }});
}

// A function-local static is built on its first use, so registrations run from other files' static
// initialisers find the list ready. Lookups take the first match, and the dialog filter follows
// this order.
std::vector<TFileFormat> &Formats()
{
    static std::vector<TFileFormat> List = [] {
        std::vector<TFileFormat> L;
        Builtin<TBitmap>(L, "bmp", "Bitmaps");
        Builtin<TPngImage>(L, "png", "Portable Network Graphics");
        Builtin<TJPEGImage>(L, "jpg", "JPEG Image File");
        Builtin<TJPEGImage>(L, "jpeg", "JPEG Image File");
        Builtin<TPortablePixmap>(L, "ppm", "Portable Pixmap");
        Builtin<TPortablePixmap>(L, "pgm", "Portable Graymap");
        Builtin<TPortablePixmap>(L, "pbm", "Portable Bitmap");
        return L;
    }();
    return List;
}

// Matches the exact dynamic type, not a base class. For example, a TPngImage gets the "png"
// factory. An unregistered class falls back to its class info's factory, and one without a factory
// throws.
std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic &Graphic)
{
    for (const TFileFormat &F : Formats())
        if (F.Type == std::type_index(typeid(Graphic)))
            return F.Factory();
    if (Graphic.ClassInfo().NewPersistent)
        if (auto *G = dynamic_cast<TGraphic *>(Graphic.ClassInfo().NewPersistent()))
            return std::unique_ptr<TGraphic>(G);
    throw EInvalidGraphic("Cannot copy a " + Graphic.ClassName());
}

// The registered ClassName may differ from ClassName(). This is the name WriteData streams and
// FindFileFormatByClass matches on reading.
String ClassNameOf(const TGraphic &Graphic)
{
    for (const TFileFormat &F : Formats())
        if (F.Type == std::type_index(typeid(Graphic)))
            return F.ClassName;
    return Graphic.ClassName();
}

// The pixels of a 32-bit bitmap holding straight alpha, as an image with that alpha.
QImage AlphaView(const TBitmap &Bitmap)
{
    // The wrapper borrows the bitmap's rows, stepping RowBytes from the first scan line. copy()
    // gives the result its own pixels, so it stays valid after the bitmap changes.
    return QImage(Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), int(Bitmap.RowBytes()),
                  QImage::Format_ARGB32)
        .copy();
}

} // namespace

void RegisterFileFormat(const String &Extension, const String &Description, const String &ClassName,
                        std::type_index Type, TGraphicFactory Factory)
{
    // ".GIF" and "gif" both become "gif".
    const String Ext = Lower(Extension.starts_with(".") ? Extension.substr(1) : Extension);
    auto &List = Formats();
    // Any earlier entry for the extension, built-in or not, is dropped first. The new one ends up
    // last, so at most one entry has each extension.
    std::erase_if(List, [&](const TFileFormat &F) { return F.Extension == Ext; });
    List.push_back({Ext, Description, ClassName, Type, std::move(Factory)});
}

void UnregisterFileFormat(std::type_index Type)
{
    // Removes all of the class's extensions, built-in ones included, e.g. both "jpg" and "jpeg"
    // for TJPEGImage.
    std::erase_if(Formats(), [&](const TFileFormat &F) { return F.Type == Type; });
}

const TFileFormat *FindFileFormat(const String &Extension)
{
    const String Ext = Lower(Extension.starts_with(".") ? Extension.substr(1) : Extension);
    for (const TFileFormat &F : Formats())
        if (F.Extension == Ext)
            return &F;
    return nullptr;
}

const TFileFormat *FindFileFormatByClass(const String &ClassName)
{
    // Compares case-insensitively. When several extensions share a class, the earliest entry is
    // returned; for "jpg" and "jpeg" both carry the same factory.
    for (const TFileFormat &F : Formats())
        if (Lower(F.ClassName) == Lower(ClassName))
            return &F;
    return nullptr;
}

String GraphicFilter()
{
    String All, Each;
    for (const TFileFormat &F : Formats()) {
        All += (All.empty() ? "*." : ";*.") + F.Extension;
        Each += "|" + F.Description + " (*." + F.Extension + ")|*." + F.Extension;
    }
    // With no formats registered, this yields "All ()|".
    return "All (" + All + ")|" + All + Each;
}

// ---- Toolkit images ----------------------------------------------------------------------------

PLAKORA_PUBLISH(TQtImage, P) {}
PLAKORA_PUBLISH(TPngImage, P) {}
PLAKORA_PUBLISH(TJPEGImage, P) {}
PLAKORA_PUBLISH(TPortablePixmap, P) {}

TQtImage::TQtImage()
{
    // Any pixel change outside a load or assign drops the stored bytes, so the next save
    // re-encodes. Alpha survives only while the bitmap stays 32-bit. Changed fires in every case.
    FBitmap.OnChange = TNotifyEvent(this, [this](TObject *) {
        if (!FLoading) {
            FData.clear();
            FAlpha = FAlpha && FBitmap.PixelFormat() == pf32bit;
        }
        Changed();
    });
}

TQtImage::~TQtImage()
{
    // The handler captures this, so it is cleared before the members, the bitmap among them, are
    // destroyed.
    FBitmap.OnChange = nullptr;
}

void TQtImage::LoadFromStream(TStream &Stream)
{
    // Decoding finishes before the bitmap is touched, so a stream that fails to decode leaves the
    // image as it was. Qt takes an int length, so the size passed is capped at INT_MAX.
    std::vector<uint8_t> Data(size_t(Stream.Remaining()));
    Stream.ReadBuffer(Data.data(), int64_t(Data.size()));
    QImage Image;
    if (!Image.loadFromData(Data.data(), int(std::min<size_t>(Data.size(), INT_MAX)), Format()))
        throw EInvalidGraphic(String("Invalid ") + Format() + " image");
    // FLoading stops the bitmap's handler from clearing FData and FAlpha during the conversion. It
    // is reset before rethrowing, too.
    FLoading = true;
    try {
        QImageToBitmap(Image, FBitmap);
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    FAlpha = Image.hasAlphaChannel() && FBitmap.PixelFormat() == pf32bit;
    FData = std::move(Data);
    Changed();
}

void TQtImage::SaveToStream(TStream &Stream)
{
    // Unchanged bytes are written back verbatim, so a JPEG loaded and saved is not compressed
    // again.
    if (!FData.empty())
        return Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImage Image = BitmapToQImage(FBitmap);
    // BitmapToQImage makes 32-bit pixels opaque, so an image with alpha is saved from the
    // straight-alpha view instead.
    if (FAlpha)
        Image = AlphaView(FBitmap);
    // An empty bitmap writes zero bytes instead of failing.
    if (!FBitmap.Empty() && !Image.save(&Buffer, Format()))
        throw EInvalidGraphic(String("Cannot write ") + Format() + " image");
    Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

void TQtImage::Assign(const TGraphic *Source)
{
    const auto *Other = dynamic_cast<const TQtImage *>(Source);
    FLoading = true;
    try {
        // For another TQtImage, only its bitmap is copied. Any other source goes to
        // TBitmap::Assign.
        FBitmap.Assign(Other ? &Other->FBitmap : Source); // images, bitmaps and null
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    // The encoded bytes only carry over between graphics of one format.
    const bool SameFormat = Other && String(Other->Format()) == Format();
    // PNG to PNG keeps the source's bytes; PNG to JPEG clears them, so saving encodes JPEG afresh.
    FData = SameFormat ? Other->FData : std::vector<uint8_t>();
    FAlpha = Other && Other->FAlpha;
    Changed();
}

void TQtImage::AssignTo(TPersistent *Dest) const
{
    if (auto *Target = dynamic_cast<TBitmap *>(Dest))
        Target->Assign(static_cast<const TGraphic *>(&FBitmap));
    else
        TGraphic::AssignTo(Dest);
}

void TQtImage::Draw(TCanvas &Canvas, const TRect &Rect)
{
    if (FBitmap.Empty())
        return;
    if (FAlpha)
        DrawImage(Canvas, Rect, AlphaView(FBitmap));
    else
        DrawImage(Canvas, Rect, BitmapToQImage(FBitmap), Transparent(), FBitmap.TransparentColor());
}

// ---- TPicture ----------------------------------------------------------------------------------

PLAKORA_PUBLISH(TPicture, P) {}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject *)
{
    OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic)
{
    FGraphic = std::move(Graphic);
    if (FGraphic)
        FGraphic->OnChange = TNotifyEvent(this, [this](TObject *Sender) { Changed(Sender); });
    Changed(this);
}

// Assigning the held graphic to itself is skipped; otherwise Take would destroy the source while
// copying it.
void TPicture::SetGraphic(TGraphic *Value)
{
    if (Value == FGraphic.get())
        return;
    if (!Value)
        return Take(nullptr);
    std::unique_ptr<TGraphic> Copy = NewGraphicLike(*Value);
    Copy->Assign(static_cast<const TGraphic *>(Value));
    Take(std::move(Copy));
}

TBitmap *TPicture::Bitmap()
{
    // A null picture also gets a new bitmap, and OnChange fires.
    if (!dynamic_cast<TBitmap *>(FGraphic.get()))
        Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap *>(FGraphic.get());
}

void TPicture::LoadFromFile(const String &FileName)
{
    const String Ext = ExtensionOf(FileName);
    const TFileFormat *Format = FindFileFormat(Ext);
    if (!Format)
        throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
    // The graphic is fully loaded before Take, so a failed load leaves the current graphic in
    // place. A name without an extension fails with "(.)".
    std::unique_ptr<TGraphic> Graphic = Format->Factory();
    Graphic->LoadFromFile(FileName);
    Take(std::move(Graphic));
}

void TPicture::SaveToFile(const String &FileName)
{
    // An empty picture writes no file.
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent *Source)
{
    if (Source == nullptr)
        SetGraphic(nullptr);
    else if (auto *Picture = dynamic_cast<TPicture *>(Source))
        SetGraphic(Picture->Graphic());
    else if (auto *Graphic = dynamic_cast<TGraphic *>(Source))
        SetGraphic(Graphic);
    else
        TPersistent::Assign(Source);
}

void TPicture::DefineProperties(TFiler &Filer)
{
    // Against an ancestor only a different picture is written, so a descendant form holds changes only.
    bool HasData = FGraphic != nullptr;
    if (auto *Ancestor = dynamic_cast<TPicture *>(Filer.Ancestor())) {
        const TGraphic *Other = Ancestor->Graphic();
        // Both null gives false, one null gives true, and otherwise true when the streamed class
        // names or the data bytes differ. Past the first test a non-null FGraphic implies a
        // non-null Other.
        HasData = (FGraphic == nullptr) != (Other == nullptr) ||
                  (FGraphic && (ClassNameOf(*FGraphic) != ClassNameOf(*Other) ||
                                TGraphic::DataBytes(FGraphic.get()) != TGraphic::DataBytes(Ancestor->Graphic())));
    }
    Filer.DefineBinaryProperty(
        "Data", [this](TStream &S) { ReadData(S); }, [this](TStream &S) { WriteData(S); }, HasData);
}

void TPicture::ReadData(TStream &Stream)
{
    // The layout is one length byte, that many name bytes, then the graphic's own data. A zero
    // length means an empty picture.
    const uint8_t Length = Stream.ReadByte();
    String Name(Length, '\0');
    Stream.ReadBuffer(Name.data(), Length);
    if (Name.empty())
        return Take(nullptr);
    const TFileFormat *Format = FindFileFormatByClass(Name);
    if (!Format)
        throw EInvalidGraphic("Unknown picture class " + Name);
    std::unique_ptr<TGraphic> Graphic = Format->Factory();
    Graphic->ReadData(Stream);
    Take(std::move(Graphic));
}

void TPicture::WriteData(TStream &Stream)
{
    const String Name = FGraphic ? ClassNameOf(*FGraphic) : String();
    // The length byte and the written name are both capped at 255, so they agree.
    Stream.WriteByte(uint8_t(std::min<size_t>(Name.size(), 255)));
    Stream.WriteBuffer(Name.data(), int64_t(std::min<size_t>(Name.size(), 255)));
    if (FGraphic)
        FGraphic->WriteData(Stream);
}
