// The abstract graphic (colours and palettes come from platform/core).
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"
#include "platform/core/Palette.h"
#include "platform/core/ControlsTypes.h"
#include "platform/core/Streams.h"

#include <cstdint>
#include <vector>

class TCanvas;

// An image that can be drawn, streamed and measured. Descendants: TBitmap, the QImage-backed
// formats, and the GIF document.
class TGraphic : public TPersistent {
    PLAKORA_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual bool Empty() const = 0;
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // Copies Source's image; a null Source empties this graphic. Raises EConvertError when the
    // two classes cannot be converted.
    virtual void Assign(const TGraphic *Source);
    // The persistent form: graphics (and null) go to Assign(const TGraphic *).
    void Assign(TPersistent *Source) override;

    // Draws the image into Rect of the canvas (stretched to it). The default draws nothing.
    virtual void Draw(TCanvas &Canvas, const TRect &Rect);

    // Reads the graphic's own file format from the stream's position.
    virtual void LoadFromStream(TStream &Stream) = 0;
    virtual void SaveToStream(TStream &Stream) = 0;
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName);
    // The graphic's data inside a picture's form-stream property; by default its file format.
    virtual void ReadData(TStream &Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream &Stream) { SaveToStream(Stream); }
    // A graphic held as a published property (a button's Glyph) keeps its data in "Data", written
    // when the graphic is not empty and differs from the ancestor's.
    void DefineProperties(TFiler &Filer) override;
    // The bytes WriteData writes; empty for a null or empty graphic.
    static String DataBytes(TGraphic *Graphic);

    TNotifyEvent OnChange;

protected:
    // Marks the graphic modified and fires OnChange.
    virtual void Changed();

private:
    bool FTransparent = false;
    bool FModified = false;
};
