// plakora-cli render: runs Create on a project file without a window and writes the GIF.
#include "CliCommand.h"

#include "app/GeneratorHeadless.h"
#include "platform/Bitmap.h"
#include "platform/DialogsHandler.h"
#include "platform/Picture.h"
#include "script/Scripter.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

struct TRenderOptions {
    String Project, Output, FramesFolder, Language = "DelphiScript";
};

std::optional<TRenderOptions> ParseArguments(const std::vector<std::string> &Args)
{
    TRenderOptions O;
    std::vector<String> Files;
    for (size_t I = 0; I < Args.size(); ++I) {
        const bool HasValue = I + 1 < Args.size() && !Args[I + 1].empty();
        if (Args[I] == "--frames" && HasValue)
            O.FramesFolder = Args[++I];
        else if (Args[I] == "--language" && HasValue)
            O.Language = Args[++I];
        else if (Args[I].rfind("--", 0) == 0)
            return std::nullopt;
        else
            Files.push_back(Args[I]);
    }
    if (Files.size() != 2)
        return std::nullopt;
    O.Project = Files[0];
    O.Output = Files[1];
    return O;
}

void SaveFramePng(const String &Folder, int Index, TBitmap &Image)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "/frame%03d.png", Index);
    TPngImage Png;
    Png.Assign(&Image);
    Png.SaveToFile(Folder + Name);
}

// Opens the project as Open does; false after saying why it cannot be rendered.
bool OpenProject(THeadlessBanner &Host, const String &FileName)
{
    String Error;
    switch (Host.OpenFile(FileName, &Error)) {
    case TProjectReadResult::Ok:
        return true;
    case TProjectReadResult::NotProject:
        std::cerr << "plakora-cli render: " << FileName << ": " << NotProjectMessage << '\n';
        return false;
    case TProjectReadResult::ReadError:
        std::cerr << "plakora-cli render: " << FileName << ": " << ReadErrorMessage << " (" << Error << ")\n";
        return false;
    }
    return false;
}

int Render(const std::vector<std::string> &Args)
{
    const std::optional<TRenderOptions> O = ParseArguments(Args);
    if (!O)
        return CliUsageError("render");
    // The message boxes a run shows (the script host's report, the abort message) are printed.
    TScriptedDialogHandler Dialogs;
    int Status = 1;
    try {
        THeadlessBanner Host;
        Host.Scripter().SetLanguage(O->Language);
        if (OpenProject(Host, O->Project)) {
            Host.GifFileName = O->Output;
            if (!O->FramesFolder.empty())
                Host.Generator().OnCapture = [&](int Index, TBitmap &Image) { SaveFramePng(O->FramesFolder, Index, Image); };
            Host.Generate();
            Status = Host.Generator().Outcome() == TGenerateOutcome::Saved ? 0 : 1;
        }
    } catch (const Exception &E) {
        std::cerr << "plakora-cli render: " << E.what() << '\n';
    }
    for (const TScriptedDialogHandler::TBox &B : Dialogs.Boxes)
        std::cerr << "plakora-cli render: " << B.Text << '\n';
    return Status;
}

} // namespace

PLAKORA_CLI_COMMAND("render", "PROJECT.qvf OUT.gif [--frames DIR] [--language NAME]",
                    "run Create on a project and write the animated GIF", Render,
                    "Opens the project as the designer's Open does and runs the same generation,\n"
                    "script included, without waiting between frames. --language names the script's\n"
                    "language (DelphiScript, the default, VBScript, JavaScript or PerlScript), as the\n"
                    "designer's options would; --frames also writes each captured frame to DIR as\n"
                    "frame000.png, frame001.png ... (before differencing).\n"
                    "Exit status: 0 written, 1 not a project file, a damaged one, no frames, a script\n"
                    "that cannot run or a file that cannot be written (the message says which), 2 wrong\n"
                    "usage.");
