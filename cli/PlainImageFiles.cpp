#include "PlainImageFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

struct TFileCloser {
    void operator()(std::FILE *F) const { std::fclose(F); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

bool IsSpace(int C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
}

// The next number of a pixmap header, after whitespace and comments; -1 when there is none or it
// has more than 9 digits.
long HeaderNumber(std::FILE *F)
{
    int C = std::fgetc(F);
    for (;;) {
        if (C == '#') {
            while (C != EOF && C != '\n' && C != '\r')
                C = std::fgetc(F);
        } else if (IsSpace(C)) {
            C = std::fgetc(F);
        } else {
            break;
        }
    }
    long Value = 0;
    int Digits = 0;
    while (C != EOF && std::isdigit(C)) {
        if (++Digits > 9)
            return -1;
        Value = Value * 10 + (C - '0');
        C = std::fgetc(F);
    }
    // One whitespace character ends the number (after the largest sample value it is the last
    // byte before the pixels).
    if (Digits == 0 || !IsSpace(C))
        return -1;
    return Value;
}

// The bytes of the open file F; -1 when they cannot be told.
int64_t FileSize(std::FILE *F)
{
    struct stat Status;
    return ::fstat(::fileno(F), &Status) == 0 ? int64_t(Status.st_size) : -1;
}

// Whether W x H pixels of 3 bytes fit the limit (and their product cannot overflow).
bool WithinLimit(int64_t W, int64_t H)
{
    return W > 0 && H > 0 && W <= MaxPlainImageBytes / 3 && H <= MaxPlainImageBytes / (W * 3);
}

} // namespace

bool ReadPixmap(const std::string &FileName, std::vector<uint8_t> &Rows, int &Width, int &Height)
{
    TFile File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        return false;
    std::FILE *F = File.get();
    if (std::fgetc(F) != 'P' || std::fgetc(F) != '6')
        return false;
    const long W = HeaderNumber(F);
    const long H = HeaderNumber(F);
    const long MaxValue = HeaderNumber(F);
    // The pixels must all be there before their memory is taken: a short file claims no more.
    if (MaxValue != 255 || !WithinLimit(W, H) || std::ftell(F) + W * 3 * H > FileSize(F))
        return false;
    Rows.resize(size_t(W * 3 * H));
    if (std::fread(Rows.data(), 1, Rows.size(), F) != Rows.size())
        return false;
    // Red, green, blue in the file; blue, green, red in rows.
    for (size_t I = 0; I < Rows.size(); I += 3)
        std::swap(Rows[I], Rows[I + 2]);
    Width = int(W);
    Height = int(H);
    return true;
}

namespace {

uint32_t LittleEndian(const uint8_t *P, int Bytes)
{
    uint32_t Value = 0;
    for (int I = Bytes - 1; I >= 0; --I)
        Value = Value << 8 | P[I];
    return Value;
}

} // namespace

bool ReadBitmapFile(const std::string &FileName, std::vector<uint8_t> &Rows, int &Width, int &Height)
{
    TFile File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        return false;
    std::FILE *F = File.get();
    // The file header and the first 40 bytes of the information header, which the longer
    // versions of it begin with.
    uint8_t H[54];
    if (std::fread(H, 1, sizeof H, F) != sizeof H || H[0] != 'B' || H[1] != 'M')
        return false;
    const uint32_t PixelOffset = LittleEndian(H + 10, 4), HeaderSize = LittleEndian(H + 14, 4);
    const int64_t W = int32_t(LittleEndian(H + 18, 4)), SignedHeight = int32_t(LittleEndian(H + 22, 4));
    const int64_t Ht = SignedHeight < 0 ? -SignedHeight : SignedHeight;
    const uint32_t Planes = LittleEndian(H + 26, 2), Bits = LittleEndian(H + 28, 2), Compression = LittleEndian(H + 30, 4);
    if ((HeaderSize != 40 && HeaderSize != 108 && HeaderSize != 124) || Planes != 1 || Bits != 24 ||
        Compression != 0 || !WithinLimit(W, Ht) || PixelOffset < 14 + HeaderSize)
        return false;
    // Rows are padded to four bytes in the file and stored bottom up unless the height is negative.
    const size_t RowBytes = size_t(W) * 3, Padding = (4 - RowBytes % 4) % 4;
    if (int64_t(PixelOffset) + int64_t(RowBytes + Padding) * Ht > FileSize(F) ||
        std::fseek(F, long(PixelOffset), SEEK_SET) != 0)
        return false;
    Rows.resize(RowBytes * size_t(Ht));
    for (int64_t Y = 0; Y < Ht; ++Y) {
        uint8_t *Row = Rows.data() + RowBytes * size_t(SignedHeight < 0 ? Y : Ht - 1 - Y);
        uint8_t Pad[3];
        if (std::fread(Row, 1, RowBytes, F) != RowBytes || std::fread(Pad, 1, Padding, F) != Padding)
            return false;
    }
    Width = int(W);
    Height = int(Ht);
    return true;
}

bool HasExtension(const std::string &FileName, const char *Extension)
{
    const size_t Dot = FileName.find_last_of('.');
    if (Dot == std::string::npos || FileName.find_first_of("/\\", Dot) != std::string::npos)
        return false;
    std::string Ext = FileName.substr(Dot + 1);
    for (char &C : Ext)
        C = char(std::tolower(static_cast<unsigned char>(C)));
    return Ext == Extension;
}

TRGBImageRows TPlainImageReader::Load(const std::string &FileName)
{
    int Width = 0, Height = 0;
    const bool Read = HasExtension(FileName, "ppm")   ? ReadPixmap(FileName, FRows, Width, Height)
                      : HasExtension(FileName, "bmp") ? ReadBitmapFile(FileName, FRows, Width, Height)
                                                      : false;
    if (!Read)
        throw ENotPlainImage(FileName);
    return TRGBImageRows{Width, Height, FRows.data(), std::ptrdiff_t(Width) * 3};
}
