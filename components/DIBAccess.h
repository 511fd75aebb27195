// TDIBAccess: fast pixel access to the bitmap a TImage shows. Between BeginUpdate and EndUpdate
// the whole bitmap is held as 32-bit colour values (red in the low byte, as TColor) and the rows
// written are put back in one go at the outermost EndUpdate; outside an update pixels are read
// and written on the bitmap directly.
#pragma once

#include "platform/controls/ExtCtrls.h"

#include <cstdint>
#include <vector>

class TDIBAccess;

// Tells its TDIBAccess when the image that owns it is destroyed.
class TRemoveNotifier : public TComponent {
    PLAKORA_CLASS(TRemoveNotifier, TComponent)
public:
    explicit TRemoveNotifier(TComponent *AOwner) : TComponent(AOwner) {}
    ~TRemoveNotifier() override;
    TDIBAccess *Access = nullptr;
};

class TDIBAccess : public TComponent {
    PLAKORA_CLASS(TDIBAccess, TComponent)
public:
    explicit TDIBAccess(TComponent *AOwner);
    ~TDIBAccess() override;

    TImage *Image() const { return FImage; }
    void SetImage(TImage *Value);
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // 0 without a bitmap, and inside an update outside the bitmap or after it was replaced.
    TColor GetPixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Color);
    // The image control's size; 0 without an image.
    int GetWidth() const;
    int GetHeight() const;
    // The picture's bitmap; null when the picture holds none.
    TBitmap *GetBitmap() const;
    // How many times the buffer was read from and written to the bitmap (for the tests).
    int Reads() const { return FReads; }
    int WriteBacks() const { return FWriteBacks; }

    // The image is being destroyed (from its TRemoveNotifier).
    void ImageRemoveNotification();

private:
    bool GetDIB();
    bool SetDIB();
    void ShootImage();
    bool SameBitmap();
    void ReleaseBuffers();
    void Detach();

    TImage *FImage = nullptr;
    TRemoveNotifier *FNotifier = nullptr;
    int FUpdateCount = 0;
    std::vector<uint32_t> FPixels;
    // The bitmap the buffer was read from, with its size then.
    const TBitmap *FShotBitmap = nullptr;
    int FShotWidth = 0, FShotHeight = 0;
    bool FShotValid = false;
    int FHighRow = 0, FLowRow = 1000;
    int FReads = 0, FWriteBacks = 0;
};
