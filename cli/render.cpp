// plakora-cli render: runs Create on a project file in the designer's own main window, without
// showing it, and writes the GIF.
#include "CliCommand.h"
#include "ProgressLine.h"

#include "app/DesignForm.h"
#include "app/MainForm.h"
#include "platform/controls/Application.h"
#include "platform/graphics/Bitmap.h"
#include "platform/controls/DialogsHandler.h"
#include "platform/graphics/Picture.h"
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

// Answers the window's dialogs as the user of a build pipeline would: the GIF save dialog with
// the output name (replacing a file that is there), and every message box is printed.
class TRenderDialogs : public TDialogHandler {
public:
    explicit TRenderDialogs(const String &Output) : FOutput(Output), FOld(SetDialogHandler(this)) {}
    ~TRenderDialogs() override { SetDialogHandler(FOld); }

    int MessageBox(const String &Text, const String &, int Flags) override
    {
        if ((Flags & MB_TYPEMASK) == MB_YESNO)
            return IDYES; // the only question on the way: replace the output file
        std::cerr << "plakora-cli render: " << Text << '\n';
        return IDOK;
    }
    std::optional<String> FileName(const TFileDialogRequest &Request, int &) override
    {
        if (!Request.Save)
            return std::nullopt;
        return FOutput;
    }
    std::optional<TFontChoice> Font(const TFontChoice &) override { return std::nullopt; }
    std::optional<TColor> Color(TColor) override { return std::nullopt; }

private:
    String FOutput;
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

// The main window and the banner form, made as the program makes them and destroyed at the end.
struct TWindows {
    TWindows()
    {
        OptionsLoaded = false;
        InTick = false;
        Application->SetTitle("Plakora");
        Application->CreateForm(MainForm);
        Application->CreateForm(BannerForm);
        // Without a working directory no options file is read or written.
        MainForm->WorkingDirectory.clear();
        // The steps are run here one after the other, not by the tick.
        MainForm->Timer2->SetEnabled(false);
    }
    ~TWindows()
    {
        delete MainForm;
        delete BannerForm;
        BannerForm = nullptr;
    }
};

// Open, then Create to its end; answers whether the GIF was written.
bool RenderProject(const TRenderOptions &O)
{
    TWindows Windows;
    TMainForm &M = *MainForm;
    M.Scripter->SetLanguage(O.Language);
    if (O.TimeLimit)
        M.Scripter->SetTimeLimit(*O.TimeLimit);
    if (!M.OpenProject(O.Project))
        return false;
    if (!O.FramesFolder.empty()) {
        std::filesystem::create_directories(O.FramesFolder);
        M.Generator->OnCapture = [&](int Index, TBitmap &Image) { SaveFramePng(O.FramesFolder, Index, Image); };
    }
    M.CreateBannerButtonClick(M.CreateBannerButton);
    {
        TProgressLine Progress("render", size_t(M.FrameCount()));
        while (M.Generating()) {
            // The index is -1 before the first frame's step.
            Progress.Show(size_t(std::max(M.Generator->GenerateIndex(), 0)) + 1);
            M.Generator->Step();
        }
    }
    // A script stopped by its time limit shows no box of its own; say why the run ended.
    if (M.Generator->Outcome() == TGenerateOutcome::Aborted && M.Scripter->Aborted())
        std::cerr << "plakora-cli render: " << M.Scripter->ErrorMessage() << '\n';
    return M.Generator->Outcome() == TGenerateOutcome::Saved;
}

int Render(const std::vector<std::string> &Args)
{
    const std::optional<TRenderOptions> O = ParseArguments(Args);
    if (!O)
        return CliUsageError("render");
    TRenderDialogs Dialogs(O->Output);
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
                    "Opens the project in the designer's main window (not shown) as its Open does and\n"
                    "runs the same Create, script included, without waiting between frames, so the GIF\n"
                    "is the one the designer makes. --language names the script's language\n"
                    "(DelphiScript, the default, VBScript, JavaScript or PerlScript), as the designer's\n"
                    "options would; --frames also writes each captured frame, before differencing, to\n"
                    "DIR (made when missing) as frame000.png, frame001.png ... --time-limit sets how\n"
                    "long one GenerateFrame call may run before the run is stopped (default 10000 ms,\n"
                    "0 for no limit). No options file is read or written.\n"
                    "Exit status: 0 written, 1 not a project file, a damaged one, no frames, a script\n"
                    "that cannot run or a file that cannot be written (the message says which), 2 wrong\n"
                    "usage.");
