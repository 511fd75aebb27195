/*
 * Loads a bitmap by the file's first two bytes: "BM" goes to the bitmap's own reader, whose error
 * message is prefixed with the file name, and anything else goes to Qt's image reader and is
 * converted into the bitmap.
 */
#include "ImageFile.h"

#include "QtBridge.h"

#include <QImageReader>

void LoadBitmapFromImageFile(const String &FileName, TBitmap &Bitmap)
{
    char Signature[2] = {};
    {
        // The inner scope closes the stream before the file is opened again below.
        TFileStream File(FileName, fmOpenRead);
        File.Read(Signature, 2);
    }
    if (Signature[0] == 'B' && Signature[1] == 'M') {
        try {
            Bitmap.LoadFromFile(FileName);
        } catch (const EInvalidGraphic &E) {
            throw EInvalidGraphic("Cannot read image \"" + FileName + "\": " + E.Message());
        }
        return;
    }
    QImageReader Reader(QString::fromLocal8Bit(FileName.c_str()));
    QImage Image = Reader.read();
    if (Image.isNull())
        throw EInvalidGraphic("Cannot read image \"" + FileName + "\": " + Reader.errorString().toLocal8Bit().toStdString());
    QImageToBitmap(Image, Bitmap);
}
