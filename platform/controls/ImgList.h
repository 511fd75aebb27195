// TImageList: a list of images of one size, each with a mask saying which pixels are transparent.
// Images come from bitmaps holding one or more images side by side, with a monochrome mask bitmap
// (white = transparent) or a mask colour. The images are kept in the form stream.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/core/Classes.h"

#include <vector>

class TCanvas;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
PLAKORA_ENUM_NAMES(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")

enum TImageType { itImage, itMask };
PLAKORA_ENUM_NAMES(TImageType, "itImage", "itMask")

// Largest width or height of the images of a list.
constexpr int MaxImageListSide = 1024;

class TCustomImageList;

// A subscriber to an image list's changes; any number of them can watch one list (the buttons
// that show its images).
class TChangeLink {
public:
    ~TChangeLink();
    TCustomImageList *Sender = nullptr;
    TNotifyEvent OnChange;
};

class TCustomImageList : public TComponent {
    PLAKORA_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent *AOwner);
    TCustomImageList(TComponent *AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;

    // Changing the size empties the list. EInvalidOperation outside 1..MaxImageListSide.
    int Width() const { return FWidth; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    int Count() const { return int(FImages.size()); }
    // Colour under the transparent pixels when drawing (clNone: the destination shows through).
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value);
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; }
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value) { FImageType = Value; }
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int Value) { FAllocBy = Value < 1 ? 1 : Value; }
    bool HandleAllocated() const { return true; }

    // Adds the images Image holds (its width divided by Width, at least one; each cut to the
    // list's size) with Mask's white pixels transparent (null: all opaque); answers the index of
    // the first. Mask colour clDefault means Image's bottom-left pixel.
    int Add(const TBitmap *Image, const TBitmap *Mask);
    int AddMasked(const TBitmap *Image, TColor MaskColor);
    void Insert(int Index, const TBitmap *Image, const TBitmap *Mask);
    void InsertMasked(int Index, const TBitmap *Image, TColor MaskColor);
    // Replace the image at Index with the first image of Image.
    void Replace(int Index, const TBitmap *Image, const TBitmap *Mask);
    void ReplaceMasked(int Index, const TBitmap *NewImage, TColor MaskColor);
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // Index errors raise EInvalidOperation "Invalid image list index".

    // The image (transparent pixels in BkColor, else black) and the mask (pf1bit, white where
    // transparent) at Index, sized to the list.
    void GetBitmap(int Index, TBitmap *Image) const;
    void GetMask(int Index, TBitmap *Mask) const;
    // Draws image Index with its top-left at X, Y; disabled images are drawn embossed in the
    // shadow colours.
    void Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled = true) const;

    void Assign(TPersistent *Source) override;
    void DefineProperties(TFiler &Filer) override;
    TNotifyEvent OnChange;
    // Adds or removes a subscriber; it hears every change after OnChange.
    void RegisterChanges(TChangeLink *Link);
    void UnRegisterChanges(TChangeLink *Link);

protected:
    virtual void Change();

private:
    struct TEntry {
        // Width x Height pixels, 4 bytes each: blue, green, red, and 255 where opaque, 0 where not.
        std::vector<uint8_t> Pixels;
    };
    std::vector<TEntry> Split(const TBitmap *Image, const TBitmap *Mask, TColor MaskColor, bool UseColor) const;
    void CheckIndex(int Index, bool AllowEnd = false) const;
    void ReadImages(TStream &Stream);
    void WriteImages(TStream &Stream) const;

    int FWidth = 16;
    int FHeight = 16;
    std::vector<TEntry> FImages;
    TColor FBkColor = clNone;
    bool FMasked = true;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    int FAllocBy = 4;
    std::vector<TChangeLink *> FLinks;
};

class TImageList : public TCustomImageList {
    PLAKORA_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};
