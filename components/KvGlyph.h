// The shaped button's glyphs: one source image (a strip of NumGlyphs images in a bitmap, or an
// image of an image list) turned into ready-made masked images for each of the button's seven
// states, kept in image lists that all buttons share, and the layout and drawing of glyph,
// caption and drop-down arrow inside a rectangle.
//
// The idle image is grey at run time, hot images are brightened, and pressed and hot images and
// captions carry a relief band of ReliefSize pixels stamped from their own outline: light on one
// side, dark on the other.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ImgList.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TShapedButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive, bsExclusiveHot, bsDownHot, bsHot };
constexpr int ShapedButtonStateCount = 7;

// bsDown, bsExclusive, bsExclusiveHot and bsDownHot look pressed.
bool HasPressedLook(TShapedButtonState State);
// bsExclusiveHot, bsDownHot and bsHot are hot.
bool IsHotState(TShapedButtonState State);

// An image list of one image size whose slots are reused: deleting a slot only marks it free.
class TGlyphList : public TImageList {
    PLAKORA_CLASS(TGlyphList, TImageList)
public:
    TGlyphList(int AWidth, int AHeight, int AReliefSize);
    int AddWithMask(const TBitmap *Image, const TBitmap *Mask);
    // Image is centred in the list's size on a ground of MaskColor (clDefault: Image's
    // bottom-left pixel), which becomes transparent.
    int AddMaskedCentred(const TBitmap *Image, TColor MaskColor);
    void DeleteSlot(int Index);
    int UsedCount() const { return FCount; }
    int ReliefSize() const { return FReliefSize; }

private:
    int AllocateSlot();
    std::vector<bool> FUsed;
    int FCount = 0;
    int FReliefSize;
};

// The glyph lists of the process, keyed by image size.
class TGlyphCache {
public:
    ~TGlyphCache();
    // The last list of that image size, or a new one.
    TGlyphList *GetList(int AWidth, int AHeight, int AReliefSize);
    // Frees List when no slot of it is in use.
    void ReturnList(TGlyphList *List);
    bool Empty() const { return FLists.empty(); }
    int Count() const { return int(FLists.size()); }

    // The process's cache; null while no glyph exists.
    static TGlyphCache *Instance();

private:
    std::vector<TGlyphList *> FLists;
};

// Where DrawFace puts the parts, in the canvas's coordinates.
struct TFaceLayout {
    TPoint Glyph;
    TPoint Arrow;
    TRect Text;
};

// The pure arithmetic of the layout: client rectangle, offset of a pressed face, glyph size (0, 0
// without one), measured caption size (0, 0 without one), whether an arrow follows the caption.
TFaceLayout ComputeLayout(const TRect &Client, TPoint Offset, TPoint GlyphSize, TPoint TextSize, bool DropArrow,
                          TButtonLayout Layout, int Margin, int Spacing, int ReliefSize);

class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph &) = delete;
    TButtonGlyph &operator=(const TButtonGlyph &) = delete;

    TBitmap *Glyph() const { return FOriginal.get(); }
    // Takes a copy of Value.
    void SetGlyph(const TBitmap *Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    // The image list in use; a list being destroyed is forgotten (the link's sender is cleared).
    TCustomImageList *Images() const { return FImageLink.Sender; }
    void SetImages(TCustomImageList *Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool OldDisabledStyle() const { return FOldDisabledStyle; }
    void SetOldDisabledStyle(bool Value) { FOldDisabledStyle = Value; }
    bool CallDormant() const { return FCallDormant; }
    void SetCallDormant(bool Value) { FCallDormant = Value; }
    // Works out NumGlyphs from the source's shape (a strip of square images).
    void UpdateImageCount();
    // Drops every built image (a new source, relief size or colour scheme).
    void Invalidate();
    // The image list changed: the images are built anew.
    void ImagesChanged();

    // The state's image: its list and index, built on first use; index -1 without a source.
    struct TStateImage {
        TGlyphList *List = nullptr;
        int Index = -1;
    };
    TStateImage BuildStateImage(TShapedButtonState State, int ReliefSize, bool Designing);

    // Draws glyph, caption and arrow in Client; answers the caption's rectangle.
    TRect DrawFace(TCanvas &Canvas, const TRect &Client, TPoint Offset, const String &Caption, bool WordWrap,
                   TAlignment Alignment, TButtonLayout Layout, int Margin, int Spacing, bool DropArrow,
                   TShapedButtonState State, int ReliefSize, TColor HotTrackColor, bool Designing, bool DrawGlyph,
                   bool DrawText);
    static void DrawDropArrow(TCanvas &Canvas, int X, int Y, TShapedButtonState State);

    TNotifyEvent OnChange;

private:
    void GlyphChanged(TObject *Sender);
    void SetImageCount(int Value);
    TPoint GlyphSize() const;
    void DrawCaption(TCanvas &Canvas, const TRect &TextRect, const String &Caption, bool WordWrap,
                     TAlignment Alignment, TShapedButtonState State, int ReliefSize, TColor HotTrackColor);
    void BuildPicture(TShapedButtonState State, int IW, int IH, TBitmap &Picture, std::vector<bool> &Ink);
    void BuildDisabled(TGlyphList &List, int IW, int IH, int R, TStateImage &Out);
    void BuildRelief(TGlyphList &List, TShapedButtonState State, int IW, int IH, int R, TStateImage &Out);
    void BuildUp(TGlyphList &List, int IW, int IH, int R, bool Designing, TStateImage &Out);

    std::unique_ptr<TBitmap> FOriginal;
    bool FCallDormant = true;
    TGlyphList *FLists[2] = {nullptr, nullptr};
    int FIndexes[2][ShapedButtonStateCount];
    TChangeLink FImageLink;    // registered with the image list in use (its sender)
    int FImageIndex = -1;
    TColor FTransparentColor = clNone;
    int FNumGlyphs = 1;
    bool FOldDisabledStyle = false;
};
