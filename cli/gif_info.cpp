// plakora-cli gif-info FILE: one JSON object describing what the GIF reader made of a file.
#include "CliCommand.h"
#include "Sha256.h"

#include "gif/codec/GIFDocument.h"
#include "gif/codec/GIFExtensions.h"

#include "platform/core/Streams.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

// Text as a JSON string; bytes are taken as Latin-1.
std::string Quote(const std::string &Text)
{
    std::string Out = "\"";
    for (unsigned char C : Text) {
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += char(C);
        } else if (C < 0x20 || C >= 0x7F) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
            Out += Escape;
        } else {
            Out += char(C);
        }
    }
    return Out + "\"";
}

// Writes each value with operator<< between brackets and commas; an empty vector gives []. It
// joins numbers and also strings that are already JSON, so a string element must already be quoted
// or be a whole object.
template <typename T>
std::string Join(const std::vector<T> &Values)
{
    std::ostringstream S;
    S << '[';
    for (size_t I = 0; I < Values.size(); ++I)
        S << (I ? "," : "") << Values[I];
    S << ']';
    return S.str();
}

// An absent table (count 0) prints as null. Otherwise the table prints its entry count and the
// hash of count*3 bytes from Data(), three bytes per entry; a 256-entry table hashes 768 bytes.
std::string Table(const TGIFColorMap &Map)
{
    if (Map.Count() == 0)
        return "null";
    return "{\"count\":" + std::to_string(Map.Count()) +
           ",\"sha256\":" + Quote(TSha256::Hex(Map.Data(), size_t(Map.Count()) * 3)) + "}";
}

// Sizes of the data sub-blocks and the SHA-256 of their bytes together.
std::string Blocks(const std::vector<std::string> &Lines)
{
    // Returns two members, not a whole object, so the caller adds the braces. The hash covers all
    // blocks joined together, so where the blocks split shows only in the size list.
    std::vector<size_t> Sizes;
    TSha256 Hash;
    for (const std::string &L : Lines) {
        Sizes.push_back(L.size());
        Hash.Update(L.data(), L.size());
    }
    return "\"blocks\":" + Join(Sizes) + ",\"sha256\":" + Quote(Hash.HexDigest());
}

// When Present is false, Value is ignored and the member is null.
std::string OrNull(bool Present, long long Value)
{
    return Present ? std::to_string(Value) : "null";
}

// Leaves the object open: callers append their own members and the closing brace.
std::string ApplicationHead(const TGIFApplicationExtension &A)
{
    return "{\"type\":\"app\",\"id\":" + Quote(A.Identifier()) + ",\"auth\":" + Quote(A.Authentication());
}

// Tries the known extension types in turn and formats the first that matches. An extension of any
// other type becomes null in the frame's list, so the list length still equals the extension
// count.
std::string Extension(TGIFExtension &E)
{
    if (auto *G = dynamic_cast<TGIFGraphicControlExtension *>(&E))
        return "{\"type\":\"gce\",\"disposal\":" + std::to_string(G->DisposalBits()) +
               ",\"user_input\":" + (G->UserInput() ? "1" : "0") +
               ",\"transparent\":" + OrNull(G->Transparent(), G->TransparentColorIndex()) +
               ",\"delay\":" + std::to_string(G->Delay()) + "}";
    if (auto *C = dynamic_cast<TGIFCommentExtension *>(&E))
        return "{\"type\":\"comment\"," + Blocks(C->Text) + "}";
    // The four bounds, two cell sizes and two colour indexes are read with 1-based selectors and
    // printed in that order under the keys shown.
    if (auto *T = dynamic_cast<TGIFTextExtension *>(&E))
        return "{\"type\":\"text\",\"grid\":" + Join(std::vector<int>{T->GetBounds(1), T->GetBounds(2), T->GetBounds(3), T->GetBounds(4)}) +
               ",\"cell\":" + Join(std::vector<int>{T->GetCharWidthHeight(1), T->GetCharWidthHeight(2)}) +
               ",\"fg\":" + std::to_string(T->GetColorIndex(1)) + ",\"bg\":" + std::to_string(T->GetColorIndex(2)) +
               "," + Blocks(T->Text) + "}";
    if (auto *L = dynamic_cast<TGIFAppExtNSLoop *>(&E))
        return ApplicationHead(*L) + ",\"loops\":" + OrNull(L->HasLoops, L->Loops) +
               ",\"buffer_size\":" + OrNull(L->HasBufferSize, L->BufferSize) + "}";
    if (auto *U = dynamic_cast<TGIFUnknownAppExtension *>(&E)) {
        // Block bytes are copied into strings so that unknown application data is sized and hashed
        // the same way as comment and text blocks.
        std::vector<std::string> Lines;
        for (const TGIFBlock &B : U->Blocks)
            Lines.emplace_back(B.Data.begin(), B.Data.end());
        return ApplicationHead(*U) + "," + Blocks(Lines) + "}";
    }
    return "null";
}

// The frame's extensions are always listed. A frame with no image still reports its local table,
// but image and pixels are null.
std::string Frame(TGIFSubImage &F)
{
    std::vector<std::string> Extensions;
    for (int I = 0; I < F.Extensions().Count(); ++I)
        Extensions.push_back(Extension(*F.Extensions().GetExtension(I)));
    std::string Out = "{\"extensions\":" + Join(Extensions) + ",\"image\":";
    if (F.Empty())
        return Out + "null,\"local_table\":" + Table(F.ColorMap()) + ",\"pixels\":null}";
    Out += "{\"left\":" + std::to_string(F.Left()) + ",\"top\":" + std::to_string(F.Top()) +
           ",\"width\":" + std::to_string(F.Width()) + ",\"height\":" + std::to_string(F.Height()) +
           ",\"interlaced\":" + (F.Interlaced() ? "true" : "false") + "}";
    // The pixel hash covers DataSize() bytes from Data(), as the reader stored them.
    return Out + ",\"local_table\":" + Table(F.ColorMap()) +
           ",\"pixels\":" + Quote(TSha256::Hex(F.Data(), size_t(F.DataSize()))) + "}";
}

// Searches the frames in order and each frame's extensions in order, and returns the first loop
// extension. It returns null when no frame carries one, which makes the top-level loops and
// buffer_size null.
const TGIFAppExtNSLoop *FirstLoop(TGIFDocument &Image)
{
    for (int I = 0; I < Image.Images().Count(); ++I) {
        TGIFExtensionList &List = Image.Images().GetImage(I)->Extensions();
        for (int E = 0; E < List.Count(); ++E)
            if (auto *L = dynamic_cast<TGIFAppExtNSLoop *>(List.GetExtension(E)))
                return L;
    }
    return nullptr;
}

int GifInfo(const std::vector<std::string> &Args)
{
    if (Args.size() != 1)
        return CliUsageError("gif-info");
    TGIFDocument Image;
    std::vector<std::string> Warnings;
    // Warnings raised during loading are kept already quoted, so Join can print them as a JSON
    // list in the order they came.
    Image.OnWarning = [&](const void *, TGIFSeverity, const String &M) { Warnings.push_back(Quote(M)); };
    // Nothing is caught here. Whatever opening or loading throws reaches main, which prints the
    // message and exits with 1.
    TFileStream In(Args[0], fmOpenRead);
    Image.LoadFromStream(In);

    const TLogicalScreenDescriptor &D = Image.Header().Descriptor();
    const TGIFAppExtNSLoop *Loop = FirstLoop(Image);
    std::vector<std::string> Frames;
    for (int I = 0; I < Image.Images().Count(); ++I)
        Frames.push_back(Frame(*Image.Images().GetImage(I)));
    // The byte-sized background and aspect fields are cast to int so they print as numbers, not
    // characters. The whole result goes out as one line.
    std::cout << "{\"version\":" << Quote(Image.Header().VersionRead()) << ",\"width\":" << D.ScreenWidth
              << ",\"height\":" << D.ScreenHeight << ",\"background\":" << int(D.BackgroundColorIndex)
              << ",\"aspect\":" << int(D.AspectRatio) << ",\"global_table\":" << Table(Image.GlobalColorMap())
              << ",\"loops\":" << OrNull(Loop && Loop->HasLoops, Loop ? Loop->Loops : 0)
              << ",\"buffer_size\":" << OrNull(Loop && Loop->HasBufferSize, Loop ? Loop->BufferSize : 0)
              << ",\"frames\":" << Join(Frames) << ",\"warnings\":" << Join(Warnings) << "}\n";
    return 0;
}

} // namespace

PLAKORA_CLI_COMMAND("gif-info", "FILE", "describe a GIF file as JSON: header, tables, frames, extensions, warnings",
                    GifInfo);
