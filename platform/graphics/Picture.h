// TPicture, the registry of graphic file formats, and the built-in formats besides BMP: PNG,
// JPEG and the portable pixmap family (read only), held as bitmaps.
#pragma once

#include "Bitmap.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

struct TFileFormat {
    String Extension;   // lower case, without the dot
    String Description;
    String ClassName;
    std::type_index Type;
    TGraphicFactory Factory;
};

// Registers (or replaces) the graphic class for files with Extension ("gif", no dot, any case).
void RegisterFileFormat(const String &Extension, const String &Description, const String &ClassName,
                        std::type_index Type, TGraphicFactory Factory);
template <class T>
void RegisterFileFormat(const String &Extension, const String &Description,
                        const String &ClassName = T::StaticClassName)
{
    RegisterFileFormat(Extension, Description, ClassName, typeid(T), [] { return std::make_unique<T>(); });
}
// Removes every extension registered for the class.
void UnregisterFileFormat(std::type_index Type);
template <class T>
void UnregisterFileFormat()
{
    UnregisterFileFormat(typeid(T));
}
// Null when none; Extension may carry a leading dot.
const TFileFormat *FindFileFormat(const String &Extension);
const TFileFormat *FindFileFormatByClass(const String &ClassName);
// A file-dialog filter: all formats together, then one entry per format
// ("All (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp|...").
String GraphicFilter();

// A graphic read and written through the toolkit's image codecs, held as a bitmap. The bytes it
// was read from are kept and written back unchanged until the pixels change, so a lossy format is
// not compressed again at every save. An image with an alpha channel is drawn blended.
class TQtImage : public TGraphic {
    PLAKORA_CLASS(TQtImage, TGraphic)
public:
    TQtImage();
    ~TQtImage() override;
    int Width() const override { return FBitmap.Width(); }
    int Height() const override { return FBitmap.Height(); }
    void SetWidth(int Value) override { FBitmap.SetWidth(Value); }
    void SetHeight(int Value) override { FBitmap.SetHeight(Value); }
    bool Empty() const override { return FBitmap.Empty(); }
    // Reads the rest of the stream; EInvalidGraphic when it is not an image of this format.
    void LoadFromStream(TStream &Stream) override;
    void SaveToStream(TStream &Stream) override;
    void Assign(const TGraphic *Source) override;
    // A bitmap receives the image; other destinations cannot take it.
    void AssignTo(TPersistent *Dest) const override;
    void Draw(TCanvas &Canvas, const TRect &Rect) override;
    TBitmap &Bitmap() { return FBitmap; }

protected:
    // The toolkit's name of the format ("PNG").
    virtual const char *Format() const = 0;

private:
    TBitmap FBitmap;
    std::vector<uint8_t> FData;  // the encoded image as read; empty once the pixels changed
    bool FAlpha = false;         // FBitmap is pf32bit with straight alpha
    bool FLoading = false;
};

class TPngImage : public TQtImage {
    PLAKORA_CLASS(TPngImage, TQtImage)
protected:
    const char *Format() const override { return "PNG"; }
};

class TJPEGImage : public TQtImage {
    PLAKORA_CLASS(TJPEGImage, TQtImage)
protected:
    const char *Format() const override { return "JPEG"; }
};

// Portable pixmaps (PPM, PGM, PBM); saved as binary PPM.
class TPortablePixmap : public TQtImage {
    PLAKORA_CLASS(TPortablePixmap, TQtImage)
protected:
    const char *Format() const override { return "PPM"; }
};

class TPicture : public TPersistent {
    PLAKORA_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    TGraphic *Graphic() const { return FGraphic.get(); }
    // Takes a copy of Value (of the same class); null clears the picture.
    void SetGraphic(TGraphic *Value);
    // The picture as a bitmap: a graphic of another class is replaced by an empty bitmap.
    TBitmap *Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // The class comes from the file's extension (EInvalidGraphic "Unknown picture file extension
    // (.x)" when none is registered); saving uses the graphic's own format.
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName);

    // From a picture, a graphic or null.
    void Assign(TPersistent *Source) override;
    // Form streams keep the graphic in "Data": its class name as a short string, then its data.
    void DefineProperties(TFiler &Filer) override;

    TNotifyEvent OnChange;

private:
    void ReadData(TStream &Stream);
    void WriteData(TStream &Stream);
    void Take(std::unique_ptr<TGraphic> Graphic);
    void Changed(TObject *Sender);

    std::unique_ptr<TGraphic> FGraphic;
};
