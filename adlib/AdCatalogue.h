// The house ads of an ad folder: its manifest read and checked, its images decoded into packed
// device-independent bitmaps. Nothing here touches the network.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsad {

// Bounds on what an ad folder may hold.
constexpr int64_t MaxManifestSize = 64 * 1024;
constexpr int64_t MaxImageFileSize = 256 * 1024;
constexpr int MaxImageSide = 1024;
constexpr int MaxAds = 256;
constexpr int DefaultRotation = 182;   // about ten seconds of the designer's 55 ms tick
constexpr int MaxRotation = 100000;

struct TAd {
    int32_t Format = 0;
    std::string File;
    std::string Url;               // empty: no click-through
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Bitmap;   // the packed bitmap CT_UtilReadBMZ hands out copies of
};

struct TManifest {
    std::string Product;
    std::string PassKeyDigest;     // SHA-256 of the pass key, lower-case hex
    int Rotation = DefaultRotation;
    std::vector<TAd> Ads;          // as listed; images not yet read
};

// Where problems are reported: each one is a line for the library's last error and standard error.
using TDiagnostics = std::vector<std::string>;

// The folder named by TSAD_AD_FOLDER, else "ads" beside the running program; ends in '/'.
std::string AdFolder();

// Reads Folder's "ads.manifest": false when it is missing, or (with a diagnostic) too large or
// without a product line; bad lines are skipped with a diagnostic.
bool ReadManifest(const std::string &Folder, TManifest &Manifest, TDiagnostics &Diagnostics);
// Lower-case hex SHA-256 of Text.
std::string Sha256Hex(const std::string &Text);
// Decodes every ad's image; ads whose file is missing, too large, not PNG or BMP, or of a bad
// size are dropped with a diagnostic.
void LoadImages(const std::string &Folder, std::vector<TAd> &Ads, TDiagnostics &Diagnostics);

} // namespace tsad
