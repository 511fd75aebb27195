/*
 * Reads an ad folder for the ad library. AdFolder picks the folder, and ReadManifest parses its
 * ads.manifest line by line into a product, a pass-key digest, a rotation and a list of ads.
 * LoadImages then decodes each listed image into an 8-bit packed bitmap and drops the ads that
 * fail. Problems become text lines in the caller's diagnostics rather than error returns;
 * ReadManifest returns false only for an absent, oversized or productless manifest. LoadImages
 * works from the file names ReadManifest collected, so it must run after it.
 */
#include "AdCatalogue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace tsad {

namespace {

std::string ProgramFolder()
{
    char Buffer[4096];
    // readlink adds no terminating zero, hence the byte kept free and the explicit length; a
    // failure gives an empty folder.
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer - 1);
    if (N <= 0)
        return {};
    const std::string Path(Buffer, size_t(N));
    // Keeps the trailing '/', so /opt/app/bin/tsad gives /opt/app/bin/. With no '/', rfind gives
    // npos, npos + 1 wraps to 0 and the result is empty.
    return Path.substr(0, Path.rfind('/') + 1);
}

bool ParseInt(const std::string &Text, int Min, int Max, int &Value)
{
    char *End = nullptr;
    errno = 0;
    const long V = std::strtol(Text.c_str(), &End, 10);
    // The empty check is needed because strtol reads nothing as 0 and leaves End at the
    // terminator. End must reach the terminator, so "12x" is rejected, and errno catches overflow
    // of long.
    if (Text.empty() || *End != '\0' || errno != 0 || V < Min || V > Max)
        return false;
    Value = int(V);
    return true;
}

// A plain file name inside the folder: no separator, not "." or "..", printable.
bool PlainFileName(const std::string &Name)
{
    if (Name.empty() || Name == "." || Name == ".." || Name.size() > 255)
        return false;
    for (unsigned char C : Name)
        if (C == '/' || C <= ' ' || C == 0x7F)
            return false;
    return true;
}

bool ParseAdLine(std::istringstream &Words, TAd &Ad)
{
    std::string Format, Extra;
    if (!(Words >> Format >> Ad.File) || !ParseInt(Format, 1, 0xFFFF, Ad.Format) || !PlainFileName(Ad.File))
        return false;
    // The URL is optional; a failed read leaves it empty, meaning no click-through, while any
    // further word makes the line bad.
    Words >> Ad.Url;
    return !(Words >> Extra) && Ad.Url.size() <= 1024;
}

bool IsHexDigest(const std::string &Text)
{
    if (Text.size() != 64)
        return false;
    for (char C : Text)
        if (!std::isxdigit(static_cast<unsigned char>(C)))
            return false;
    return true;
}

void PutLE(std::vector<uint8_t> &Out, size_t At, uint32_t Value, int Bytes)
{
    for (int I = 0; I < Bytes; ++I)
        Out[At + I] = uint8_t(Value >> (8 * I));
}

// Image as an 8-bit packed bitmap, bottom-up rows, colour table as long as the image's.
std::vector<uint8_t> PackedBitmap(const QImage &Indexed)
{
    const int W = Indexed.width(), H = Indexed.height();
    const QList<QRgb> Table = Indexed.colorTable();
    // Rows are padded to a multiple of 4 bytes: a width of 101 gives a stride of 104.
    const size_t Stride = (size_t(W) + 3) & ~size_t(3);
    const size_t TableBytes = 4 * size_t(Table.size());
    // 40 bytes of header come first; the fields not written below, such as compression and
    // resolution, stay zero.
    std::vector<uint8_t> Out(40 + TableBytes + Stride * size_t(H), 0);
    PutLE(Out, 0, 40, 4);
    PutLE(Out, 4, uint32_t(W), 4);
    // A positive height marks the rows as stored bottom-up.
    PutLE(Out, 8, uint32_t(H), 4);
    PutLE(Out, 12, 1, 2);
    PutLE(Out, 14, 8, 2);
    PutLE(Out, 20, uint32_t(Stride * size_t(H)), 4);
    PutLE(Out, 32, uint32_t(Table.size()), 4);
    for (qsizetype I = 0; I < Table.size(); ++I) {
        // Entries are blue, green, red and a zero fourth byte, the order of a bitmap colour table.
        uint8_t *E = Out.data() + 40 + 4 * I;
        E[0] = uint8_t(qBlue(Table[I]));
        E[1] = uint8_t(qGreen(Table[I]));
        E[2] = uint8_t(qRed(Table[I]));
    }
    uint8_t *Pixels = Out.data() + 40 + TableBytes;
    for (int Y = 0; Y < H; ++Y)
        std::memcpy(Pixels + Stride * size_t(H - 1 - Y), Indexed.constScanLine(Y), size_t(W));
    return Out;
}

// Reads and decodes one ad image; an empty string on success, else what was wrong.
std::string LoadImage(const std::string &Folder, TAd &Ad)
{
    const QString Path = QString::fromStdString(Folder + Ad.File);
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return "cannot read";
    // Checked on the opened file's size before any decoding starts.
    if (File.size() > MaxImageFileSize)
        return "larger than " + std::to_string(MaxImageFileSize) + " bytes";
    QImageReader Reader(&File);
    // Orientation metadata is ignored, so the pixels are used as stored.
    Reader.setAutoTransform(false);
    const QByteArray Format = Reader.format().toLower();
    if (Format != "png" && Format != "bmp")
        return "not a PNG or BMP image";
    // The size comes from the header before decoding, so an oversized image is refused without
    // being decoded; the decoded size must then match it.
    const QSize Size = Reader.size();
    if (!Size.isValid() || Size.width() < 1 || Size.height() < 1 || Size.width() > MaxImageSide ||
        Size.height() > MaxImageSide)
        return "size outside 1..1024 pixels";
    QImage Image;
    if (!Reader.read(&Image) || Image.size() != Size)
        return "cannot be decoded: " + Reader.errorString().toStdString();
    if (Image.hasAlphaChannel()) {
        // Transparent parts show the white of an empty ad place.
        QImage Flat(Image.size(), QImage::Format_RGB32);
        // Drawing over white also blends semi-transparent pixels with white.
        Flat.fill(Qt::white);
        QPainter(&Flat).drawImage(0, 0, Image);
        Image = Flat;
    }
    // Up to 256 colours convert exactly; more are reduced by Qt's own quantiser.
    const QImage Indexed = Image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    Ad.Width = Indexed.width();
    Ad.Height = Indexed.height();
    Ad.Bitmap = PackedBitmap(Indexed);
    return {};
}

} // namespace

std::string AdFolder()
{
    std::string Folder;
    // An empty TSAD_AD_FOLDER counts as unset.
    if (const char *Env = std::getenv("TSAD_AD_FOLDER"); Env && *Env)
        Folder = Env;
    else
        Folder = ProgramFolder() + "ads";
    // If the program path could not be read, the folder is plain "ads/", relative to the working
    // directory.
    if (!Folder.empty() && Folder.back() != '/')
        Folder += '/';
    return Folder;
}

std::string Sha256Hex(const std::string &Text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(Text), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

bool ReadManifest(const std::string &Folder, TManifest &Manifest, TDiagnostics &Diagnostics)
{
    const std::string Name = Folder + "ads.manifest";
    QFile File(QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly))
        return false;   // no ads in this installation: not a fault

    if (File.size() > MaxManifestSize) {
        Diagnostics.push_back(Name + " is larger than " + std::to_string(MaxManifestSize) + " bytes");
        return false;
    }
    std::istringstream Lines(File.readAll().toStdString());
    std::string Line;
    for (int No = 1; std::getline(Lines, Line); ++No) {
        std::istringstream Words(Line);
        std::string Keyword, Extra;
        // Blank lines, and lines whose first word starts with '#', are skipped without a
        // diagnostic.
        if (!(Words >> Keyword) || Keyword[0] == '#')
            continue;
        bool Ok = false;
        if (Keyword == "product") {
            Ok = Words >> Manifest.Product >> Manifest.PassKeyDigest && !(Words >> Extra) &&
                 IsHexDigest(Manifest.PassKeyDigest);
            // Lowered even when the line was rejected; Identify compares against the lower-case
            // hex of Sha256Hex, so upper-case digits in the manifest still match.
            for (char &C : Manifest.PassKeyDigest)
                C = char(std::tolower(static_cast<unsigned char>(C)));
        } else if (Keyword == "rotate") {
            std::string Count;
            Ok = Words >> Count && !(Words >> Extra) && ParseInt(Count, 1, MaxRotation, Manifest.Rotation);
        } else if (Keyword == "ad") {
            TAd Ad;
            // Each ad line past MaxAds is rejected separately, with its own diagnostic.
            Ok = ParseAdLine(Words, Ad) && int(Manifest.Ads.size()) < MaxAds;
            if (Ok)
                Manifest.Ads.push_back(std::move(Ad));
        }
        // Unknown keywords leave Ok false and are reported like malformed lines; a repeated
        // product or rotate line overwrites the earlier value.
        if (!Ok)
            Diagnostics.push_back(Name + ":" + std::to_string(No) + ": line skipped");
    }
    if (Manifest.Product.empty()) {
        Diagnostics.push_back(Name + " names no product");
        return false;
    }
    return true;
}

void LoadImages(const std::string &Folder, std::vector<TAd> &Ads, TDiagnostics &Diagnostics)
{
    std::vector<TAd> Loaded;
    // LoadImage fills the Width, Height and Bitmap of the ad it is given; only ads that succeed
    // move into Loaded, in manifest order.
    for (TAd &Ad : Ads) {
        if (const std::string Problem = LoadImage(Folder, Ad); !Problem.empty())
            Diagnostics.push_back("ad image " + Folder + Ad.File + " skipped: " + Problem);
        else
            Loaded.push_back(std::move(Ad));
    }
    Ads = std::move(Loaded);
}

} // namespace tsad
