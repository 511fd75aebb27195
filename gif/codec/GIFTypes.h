// The GIF unit's vocabulary: enumerations and their sets, the packed stream records, the colour
// entry, the exception class, the message texts and the process-wide defaults.
//
// Nothing here depends on the toolkit; model, encoders and decoder build on these plain types.
// GIFException, TColorReduction and TDitherMode come with the colour reduction types.
#pragma once

#include "ColorReductionTypes.h"

#include "platform/core/Sets.h"
#include "platform/core/SysUtils.h"

#include <cstdint>
#include <functional>

enum TGIFVersion { gvUnknown, gv87a, gv89a };
enum TGIFSeverity { gsInfo, gsWarning, gsError };
enum TDisposalMethod { dmNone, dmNoDisposal, dmBackground, dmPrevious };
enum TGIFCompression { gcLZW, gcRLE };
enum TGIFOptimizeOption { ooCrop, ooMerge, ooCleanup, ooColorMap, ooReduceColors };
enum TGIFDrawOption {
    goAsync, goTransparent, goAnimate, goLoop, goLoopContinously, goValidateCanvas, goDirectDraw, goClearOnLoop,
    goTile, goDither, goAutoDither
};
// Stages of a progress notification.
enum TGIFProgressStage { psStarting, psRunning, psEnding };

using TGIFDrawOptions = TSet<TGIFDrawOption>;
using TGIFOptimizeOptions = TSet<TGIFOptimizeOption>;

// Non-fatal problems: Sender is the object that reported it (an item, a list, a colour map or the
// document).
using TGIFWarning = std::function<void(const void *Sender, TGIFSeverity Severity, const String &Message)>;
// Progress of loading, saving, converting, copying and optimising; Percent is 0..100.
using TGIFProgress = std::function<void(TGIFProgressStage Stage, int Percent, bool RedrawNow, const String &Message)>;

// One colour table entry, as stored in the stream.
struct TGIFColor {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    constexpr bool operator==(const TGIFColor &) const = default;
};

// A platform colour value 0x00BBGGRR and a table entry.
constexpr TGIFColor GIFColorFromValue(uint32_t Value)
{
    return TGIFColor{uint8_t(Value), uint8_t(Value >> 8), uint8_t(Value >> 16)};
}
constexpr uint32_t GIFColorToValue(TGIFColor Color)
{
    return uint32_t(Color.Red) | (uint32_t(Color.Green) << 8) | (uint32_t(Color.Blue) << 16);
}

// The logical screen descriptor (7 bytes in the stream).
struct TLogicalScreenDescriptor {
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t PackedFields = 0;
    uint8_t BackgroundColorIndex = 0;
    uint8_t AspectRatio = 0;
};

// The image descriptor (10 bytes in the stream, with its separator 0x2C).
struct TImageDescriptor {
    uint8_t Separator = 0x2C;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t PackedFields = 0;
};

// The graphic control extension's body (6 bytes: block size 4, packed fields, delay, transparent
// index, terminator).
struct TGIFGCERec {
    uint8_t BlockSize = 4;
    uint8_t PackedFields = 0;
    uint16_t DelayTime = 0;
    uint8_t TransparentColorIndex = 0;
    uint8_t Terminator = 0;
};

// The plain text extension's fixed part (13 bytes: block size 12, grid, cell, colours).
struct TGIFPlainTextExtensionRec {
    uint8_t BlockSize = 12;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t CellWidth = 0;
    uint8_t CellHeight = 0;
    uint8_t TextFGColorIndex = 0;
    uint8_t TextBGColorIndex = 0;
};

// The application extension's identifier (8 characters) and authentication code (3 bytes).
struct TGIFApplicationRec {
    char Identifier[8] = {};
    char Authentication[3] = {};
    bool operator==(const TGIFApplicationRec &) const = default;
};
static_assert(sizeof(TGIFApplicationRec) == 11, "read and written as 11 raw bytes");
TGIFApplicationRec MakeApplicationRec(const char (&Text)[12]);

// Stream block markers.
inline constexpr uint8_t bsExtensionIntroducer = 0x21;
inline constexpr uint8_t bsImageSeparator = 0x2C;
inline constexpr uint8_t bsTrailer = 0x3B;

// Message texts of the unit.
inline constexpr char sOutOfData[] = "Premature end of data";
inline constexpr char sTooManyColors[] = "Color table overflow";
inline constexpr char sBadColorIndex[] = "Invalid color index";
inline constexpr char sEmptyColorMap[] = "Color table is empty";
inline constexpr char sBadVersion[] = "Unsupported GIF version";
inline constexpr char sBadSignature[] = "Invalid GIF signature";
inline constexpr char sUnknownExtension[] = "Unknown extension type";
inline constexpr char sBadExtensionLabel[] = "Invalid extension introducer";
inline constexpr char sBadExtensionInstance[] = "Internal error: Extension Instance does not match Extension Label";
inline constexpr char sBadBlockSize[] = "Unsupported Application Extension block size";
inline constexpr char sInvalidData[] = "Invalid GIF data";
inline constexpr char sBadBlock[] = "Unknown GIF block type";
inline constexpr char sBadTrailer[] = "Invalid Image trailer";
inline constexpr char sDecodeTooFewBits[] = "Decoder bit buffer under-run";
inline constexpr char sDecodeCircular[] = "Circular decoder table entry";
inline constexpr char sDecodeBadCode[] = "Invalid code in image data";
inline constexpr char sFrameCut[] = "Image data too short for the frame; frame cut to the rows it reaches";
inline constexpr char sInvalidColor[] = "Color not in color table";
inline constexpr char sUnsupportedClass[] = "Object type not supported for operation";
inline constexpr char sBadWidth[] = "Image width too small for contained frames";
inline constexpr char sBadHeight[] = "Image height too small for contained frames";
inline constexpr char sScreenSizeExceeded[] = "Image exceeds Logical Screen size";
inline constexpr char sNoColorTable[] = "No global or local color table defined";
inline constexpr char sBadPixelCoordinates[] = "Invalid pixel coordinates";
inline constexpr char sEmptyImage[] = "Image is empty";
inline constexpr char sInvalidBitSize[] = "Invalid Bits Per Pixel value";
inline constexpr char sFailedPaste[] = "Failed to store GIF on clipboard";
inline constexpr char sUnknownClipboardFormat[] = "Unsupported clipboard format";
inline constexpr char sInvalidPixelFormat[] = "Unsupported PixelFormat";
inline constexpr char sBadDimension[] = "Invalid image dimensions";
inline constexpr char sNoDIB[] = "Image has no DIB";
inline constexpr char sOutOfMemDIB[] = "Failed to allocate memory for GIF DIB";
inline constexpr char sInvalidStream[] = "Invalid stream operation";
inline constexpr char sInvalidBitmapList[] = "Invalid bitmap list";
inline constexpr char sInvalidReduction[] = "Invalid reduction method";
inline constexpr char sGIFImageFile[] = "GIF Image";
inline constexpr char sProgressLoading[] = "Loading...";
inline constexpr char sProgressSaving[] = "Saving...";
inline constexpr char sProgressConverting[] = "Converting...";
inline constexpr char sProgressRendering[] = "Rendering...";
inline constexpr char sProgressCopying[] = "Copying...";
inline constexpr char sProgressOptimizing[] = "Optimizing...";
// Raised when a frame's pixel memory would pass the document's limit or cannot be allocated.
inline constexpr char sPixelMemoryLimit[] = "Image frames need more pixel memory than allowed";
inline constexpr char sOutOfPixelMemory[] = "Failed to allocate pixel memory for image frame";
inline constexpr char sBadCodeSize[] = "Invalid LZW minimum code size";

// Process-wide defaults; a document copies the GIFImageDefault... values when it is created.
inline TGIFDrawOptions GIFImageDefaultDrawOptions{goAsync, goTransparent, goAnimate, goLoop, goDither, goAutoDither};
inline TColorReduction GIFImageDefaultColorReduction = rmNetscape;
inline int GIFImageDefaultColorReductionBits = 8;
inline TDitherMode GIFImageDefaultDitherMode = dmNearest;
inline TGIFCompression GIFImageDefaultCompression = gcLZW;
inline int GIFImageDefaultThreadPriority = 3; // the platform's normal thread priority
inline int GIFImageDefaultAnimationSpeed = 100;
// Most pixel memory (bytes) the frames of one document may hold; a small file can declare huge frames.
inline int64_t GIFImageDefaultPixelMemoryLimit = int64_t(1) << 30;
inline int GIFDelayExp = 12;
inline int GIFDefaultDelay = 10;
inline int GIFMinimumDelay = 3;
inline int GIFMaximumDelay = 1000;
inline const char *const GIFVersions[3] = {"", "87a", "89a"};
inline bool PaletteDevice = false;
inline bool DoAutoDither = false;
inline bool GIFImageRenderOnLoad = false;
inline bool GIFImageOptimizeOnStream = false;
