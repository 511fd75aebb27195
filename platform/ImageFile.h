// Reading an image file of any format the platform can read into a bitmap: BMP through the
// bitmap's own reader, PNG, JPEG, the portable pixmap family and GIF (first frame) through the
// toolkit's image readers. For tools that take plain image files (plakora-cli encode).
#pragma once

#include "Bitmap.h"

// Replaces Bitmap with the file's image. Raises EFOpenError when the file cannot be opened and
// EInvalidGraphic "Cannot read image "name": reason" when it is not an image the platform reads.
void LoadBitmapFromImageFile(const String &FileName, TBitmap &Bitmap);
