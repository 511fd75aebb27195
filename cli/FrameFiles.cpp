/*
 * Loads each frame into a bitmap the reader owns. A .ppm file that ReadPixmap accepts is copied
 * row by row into a bitmap kept across calls. Any other file goes through TPicture into a fresh
 * bitmap, and read failures other than EFOpenError become EInvalidGraphic.
 */
#include "FrameFiles.h"
#include "PlainImageFiles.h"

#include "platform/graphics/Picture.h"

#include <cstring>

TBitmap &TFrameReader::Load(const std::string &FileName)
{
    int Width = 0, Height = 0;
    if (HasExtension(FileName, "ppm") && ReadPixmap(FileName, FBuffer, Width, Height)) {
        // A bitmap last filled by the picture system is replaced rather than reused, so no
        // settings of it carry over into a plain frame.
        if (!FBitmap || !FPlain)
            FBitmap = std::make_unique<TBitmap>();
        FPlain = true;
        TBitmap &Bitmap = *FBitmap;
        Bitmap.SetSize(Width, Height); // keeps the memory when the size repeats
        const size_t RowBytes = size_t(Width) * 3;
        for (int Y = 0; Y < Height; ++Y)
            std::memcpy(Bitmap.ScanLine(Y), FBuffer.data() + size_t(Y) * RowBytes, RowBytes);
        Bitmap.Modify();
        return Bitmap;
    }
    FBitmap = std::make_unique<TBitmap>();
    FPlain = false;
    try {
        TPicture Picture;
        Picture.LoadFromFile(FileName);
        FBitmap->Assign(Picture.Graphic());
    } catch (const EFOpenError &) {
        // Open failures pass through unchanged, so callers can tell a missing file from an
        // unreadable one.
        throw;
    } catch (const Exception &E) {
        throw EInvalidGraphic("Cannot read image \"" + FileName + "\": " + E.Message());
    }
    if (FBitmap->Empty())
        throw EInvalidGraphic("Cannot read image \"" + FileName + "\": the image is empty");
    return *FBitmap;
}
