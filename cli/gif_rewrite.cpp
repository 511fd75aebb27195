// plakora-cli gif-rewrite IN OUT [--rle]: loads a GIF and writes it again.
#include "CliCommand.h"

#include "gif/codec/GIFDocument.h"

#include "platform/core/Streams.h"

#include <iostream>

namespace {

int GifRewrite(const std::vector<std::string> &Args)
{
    if (Args.size() < 2 || Args.size() > 3 || (Args.size() == 3 && Args[2] != "--rle"))
        return CliUsageError("gif-rewrite");
    TGIFDocument Gif;
    Gif.OnWarning = [](const void *, TGIFSeverity, const String &M) { std::cerr << "warning: " << M << '\n'; };
    {
        TFileStream In(Args[0], fmOpenRead);
        Gif.LoadFromStream(In);
    }
    Gif.Compression = Args.size() == 3 ? gcRLE : gcLZW;
    TMemoryStream Out;
    Gif.SaveToStream(Out);
    Out.SaveToFile(Args[1]); // replaces an existing file only once the new one is complete
    return 0;
}

} // namespace

PLAKORA_CLI_COMMAND("gif-rewrite", "IN OUT [--rle]", "load a GIF and save it again (run-length coded with --rle)",
                    GifRewrite);
