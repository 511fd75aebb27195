// plakora-cli render: runs Create on a project file through the headless generator host (the
// frame switch and generator of the designer, without its windows) and writes the GIF.
#include "CliCommand.h"
#include "ProgressLine.h"

#include "app/HeadlessBanner.h"
#include "app/ScriptSettings.h"
#include "platform/graphics/Bitmap.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/graphics/Picture.h"
#include "app/DesignForm.h"
#include "app/MainForm.h"
#include "platform/controls/Application.h"
#include "script/Scripter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

struct TRenderOptions {
    String Project, Output, FramesFolder, Language = "DelphiScript";
    std::optional<int> TimeLimit; // milliseconds a GenerateFrame call may run
};

// A whole number of milliseconds, 0 (no limit) or more.
std::optional<int> Milliseconds(const String &Text)
{
    try {
        const int Value = StrToInt(Text);
        if (Value >= 0)
            return Value;
    } catch (const EConvertError &) {
    }
    return std::nullopt;
}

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
        else if (Args[I] == "--time-limit" && HasValue) {
            O.TimeLimit = Milliseconds(Args[++I]);
            if (!O.TimeLimit)
                return std::nullopt;
        } else if (Args[I].rfind("--", 0) == 0)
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

// Every message box is printed, as the user of a build pipeline needs it.
class TRenderDialogs : public TDialogHandler {
public:
    TRenderDialogs() : FOld(SetDialogHandler(this)) {}
    ~TRenderDialogs() override { SetDialogHandler(FOld); }

    int MessageBox(const String &Text, const String &, int Flags) override
    {
        if ((Flags & MB_TYPEMASK) == MB_YESNO)
            return IDYES; // no question is asked on the way; one would be answered Yes
        std::cerr << "plakora-cli render: " << Text << '\n';
        return IDOK;
    }
    std::optional<String> FileName(const TFileDialogRequest &, int &) override { return std::nullopt; }
    std::optional<TFontChoice> Font(const TFontChoice &) override { return std::nullopt; }
    std::optional<TColor> Color(TColor) override { return std::nullopt; }

private:
    TDialogHandler *FOld;
};

void SaveFramePng(const String &Folder, int Index, TBitmap &Image)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "/frame%03d.png", Index);
    TPngImage Png;
    Png.Assign(&Image);
    Png.SaveToFile(Folder + Name);
}

// Open, then Create to its end; answers whether the GIF was written.
bool RenderProject(const TRenderOptions &O)
{
    THeadlessBanner Host;
    Host.Scripter().SetLanguage(O.Language);
    Host.Scripter().SetTimeLimit(ScriptSettings().TimeLimitSeconds * 1000);
    Host.Scripter().SetMemoryLimit(uint64_t(ScriptSettings().MemoryLimitMiB) << 20);
    if (O.TimeLimit)
        Host.Scripter().SetTimeLimit(*O.TimeLimit);
    String Error;
    switch (Host.OpenFile(O.Project, &Error)) {
    case TProjectReadResult::NotProject:
        Host.ShowMessage(NotProjectMessage);
        return false;
    case TProjectReadResult::ReadError:
        Host.ShowMessage(ReadErrorMessage);
        std::cerr << "plakora-cli render: " << O.Project << ": " << Error << '\n';
        return false;
    case TProjectReadResult::Ok:
        break;
    }
    Host.GifFileName = O.Output;
    if (!O.FramesFolder.empty()) {
        std::filesystem::create_directories(O.FramesFolder);
        Host.Generator().OnCapture = [&](int Index, TBitmap &Image) { SaveFramePng(O.FramesFolder, Index, Image); };
    }
    Host.Generator().CreateBannerButtonClick();
    {
        TProgressLine Progress("render", size_t(Host.FrameCount()));
        while (Host.Generator().Generating()) {
            // The index is -1 before the first frame's step.
            Progress.Show(size_t(std::max(Host.Generator().GenerateIndex(), 0)) + 1);
            Host.Generator().Step();
        }
    }
    return Host.Generator().Outcome() == TGenerateOutcome::Saved;
}

int Render(const std::vector<std::string> &Args)
{
    const std::optional<TRenderOptions> O = ParseArguments(Args);
    if (!O)
        return CliUsageError("render");
    TRenderDialogs Dialogs;
    try {
        return RenderProject(*O) ? 0 : 1;
    } catch (const std::exception &E) {
        std::cerr << "plakora-cli render: " << E.what() << '\n';
        return 1;
    }
}

} // namespace

PLAKORA_CLI_COMMAND("render", "PROJECT.qvf OUT.gif [--frames DIR] [--language NAME] [--time-limit MS]",
                    "run Create on a project and write the animated GIF", Render,
                    "Opens the project as the designer's Open does and runs the same Create, script\n"
                    "included, without its windows and without waiting between frames, so the GIF is\n"
                    "the one the designer makes. --language names the script's language\n"
                    "(DelphiScript, the default, VBScript, JavaScript or PerlScript), as the designer's\n"
                    "options would; --frames also writes each captured frame, before differencing, to\n"
                    "DIR (made when missing) as frame000.png, frame001.png ... --time-limit sets how\n"
                    "long one GenerateFrame call may run before the run is stopped, in milliseconds\n"
                    "(0 for no limit; by default the TimeLimit of the [Script] section of plakora.ini,\n"
                    "10 seconds). The script runs boxed in, in a process of its own (plakora-script-host,\n"
                    "-js or -perl beside this program). No options file is read or written.\n"
                    "Exit status: 0 written, 1 not a project file, a damaged one, a frame that cannot\n"
                    "be loaded, no frames, a script that cannot run, ran out of time or memory or\n"
                    "crashed, or a file that cannot be written (the message says which; nothing is\n"
                    "written then), 2 wrong usage.");
