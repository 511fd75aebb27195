/*
 * Maps numbered clipboard formats to MIME types and reads and writes them through Qt's clipboard.
 * Named formats are kept lower-cased in one process-wide list, and a name's number is 0xC000 plus
 * its index there, so ClipboardFormatMime can turn the number back into the name. Every TClipboard
 * call goes through SystemClipboard, which creates the Qt application first. Bitmap formats cross
 * as packed DIB bytes on the program's side and as a QImage on Qt's side.
 */
#include "Clipboard.h"

#include "Bitmap.h"
#include "CanvasQt.h"
#include "QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cctype>

namespace {

constexpr TClipboardFormat FirstRegisteredFormat = 0xC000;

std::vector<String> &RegisteredNames()
{
    static std::vector<String> Names;
    return Names;
}

String Lower(String S)
{
    // Each char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return S;
}

bool IsBitmapFormat(TClipboardFormat Format)
{
    return Format == CF_BITMAP || Format == CF_DIB;
}

QClipboard *SystemClipboard()
{
    InitGraphics();
    return QGuiApplication::clipboard();
}

} // namespace

TClipboardFormat RegisterClipboardFormat(const String &Name)
{
    auto &Names = RegisteredNames();
    // Example: registering "GIF Image" first answers 0xC000, and a later "gif image" finds the
    // same entry and answers 0xC000 again.
    const auto Found = std::find(Names.begin(), Names.end(), Lower(Name));
    if (Found != Names.end())
        return FirstRegisteredFormat + TClipboardFormat(Found - Names.begin());
    Names.push_back(Lower(Name));
    return FirstRegisteredFormat + TClipboardFormat(Names.size() - 1);
}

String ClipboardFormatMime(TClipboardFormat Format)
{
    if (Format == CF_TEXT)
        return "text/plain";
    if (IsBitmapFormat(Format))
        return "application/x-qt-image";
    const auto &Names = RegisteredNames();
    // The lower bound is tested first so that the unsigned subtraction cannot wrap.
    if (Format < FirstRegisteredFormat || Format - FirstRegisteredFormat >= Names.size())
        return "";
    const String &Name = Names[Format - FirstRegisteredFormat];
    if (Name == "gif image")
        return "image/gif";
    // Other names become a private type in which each non-alphanumeric character turns into '-',
    // so "Rich Text" gives "application/x-plakora-rich-text".
    String Mime = "application/x-plakora-";
    for (char C : Name)
        Mime += std::isalnum(static_cast<unsigned char>(C)) ? C : '-';
    return Mime;
}

bool TClipboard::HasFormat(TClipboardFormat Format) const
{
    const QMimeData *Data = SystemClipboard()->mimeData();
    if (!Data)
        return false;
    // Qt may offer an image under several MIME types, so bitmaps are checked with hasImage.
    if (IsBitmapFormat(Format))
        return Data->hasImage();
    const String Mime = ClipboardFormatMime(Format);
    return !Mime.empty() && Data->hasFormat(QString::fromStdString(Mime));
}

std::vector<uint8_t> TClipboard::GetAsBytes(TClipboardFormat Format) const
{
    const QMimeData *Data = SystemClipboard()->mimeData();
    if (!Data || !HasFormat(Format))
        return {};
    if (IsBitmapFormat(Format)) {
        TBitmap Bitmap;
        QImageToBitmap(qvariant_cast<QImage>(Data->imageData()), Bitmap);
        return Bitmap.SaveToDIB();
    }
    const QByteArray Bytes = Data->data(QString::fromStdString(ClipboardFormatMime(Format)));
    return std::vector<uint8_t>(Bytes.begin(), Bytes.end());
}

void TClipboard::SetAsBytes(TClipboardFormat Format, const std::vector<uint8_t> &Bytes)
{
    const String Mime = ClipboardFormatMime(Format);
    // An unknown number throws before the clipboard is touched.
    if (Mime.empty())
        throw EInvalidOperation("Unknown clipboard format");
    // The old formats are copied into the new data first, so setting one format keeps the others,
    // and a copy under the same MIME type is then overwritten. Qt's clipboard takes ownership of
    // Data in setMimeData.
    auto *Data = new QMimeData;
    if (const QMimeData *Old = SystemClipboard()->mimeData())
        for (const QString &F : Old->formats())
            Data->setData(F, Old->data(F));
    if (IsBitmapFormat(Format)) {
        TBitmap Bitmap;
        Bitmap.LoadFromDIB(Bytes.data(), int64_t(Bytes.size()));
        Data->setImageData(BitmapToQImage(Bitmap));
    } else {
        Data->setData(QString::fromStdString(Mime),
                      QByteArray(reinterpret_cast<const char *>(Bytes.data()), qsizetype(Bytes.size())));
    }
    SystemClipboard()->setMimeData(Data);
}

String TClipboard::AsText() const
{
    const QByteArray Bytes = SystemClipboard()->text().toUtf8();
    return String(Bytes.constData(), size_t(Bytes.size()));
}

void TClipboard::SetAsText(const String &Text)
{
    SystemClipboard()->setText(QStr(Text));
}

void TClipboard::Clear()
{
    SystemClipboard()->clear();
}

TClipboard &Clipboard()
{
    static TClipboard Instance;
    return Instance;
}
