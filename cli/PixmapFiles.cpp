#include "PixmapFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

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
    if (W <= 0 || H <= 0 || MaxValue != 255 || int64_t(W) * 3 * H > MaxPixmapBytes)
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

TRGBImageRows TPixmapReader::Load(const std::string &FileName)
{
    int Width = 0, Height = 0;
    if (!HasExtension(FileName, "ppm") || !ReadPixmap(FileName, FRows, Width, Height))
        throw ENotPixmap(FileName);
    return TRGBImageRows{Width, Height, FRows.data(), std::ptrdiff_t(Width) * 3};
}
