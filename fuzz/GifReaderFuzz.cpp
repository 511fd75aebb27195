// The GIF reader on arbitrary bytes: it must load the data or raise GIFException, never crash,
// hang or fail otherwise. What it loaded must survive a write and a second read unchanged.
#include "gif/codec/GIFDocument.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::vector<uint8_t>> FramePixels(TGIFDocument &Image)
{
    std::vector<std::vector<uint8_t>> Frames;
    for (int I = 0; I < Image.Images().Count(); ++I) {
        const TGIFSubImage &S = *Image.Images().GetImage(I);
        if (!S.Empty())
            Frames.emplace_back(S.Data(), S.Data() + S.DataSize());
    }
    return Frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TGIFDocument Image;
    Image.PixelMemoryLimit = 4 << 20; // keeps each run short under the sanitizers
    TBytesStream Input(Data, int64_t(Size));
    TMemoryStream Written;
    try {
        Image.LoadFromStream(Input);
        if (Image.Empty())
            return 0;
        Image.SaveToStream(Written);
    } catch (const GIFException &) {
        return 0;
    }
    TGIFDocument Again;
    Written.SetPosition(0);
    Again.LoadFromStream(Written); // anything raised here is a fault
    if (FramePixels(Again) != FramePixels(Image))
        std::abort();
    return 0;
}
