// plakora-cli render: runs Create on a project file through the headless generator host (the
// frame switch and generator of the designer, without its windows) and writes the GIF.
#include "CliCommand.h"
#include "ProcessMemory.h"
#include "ProgressLine.h"
#include "RenderLaunch.h"
#include "RenderProject.h"

#include "adcheck/AdPresets.h"
#include "adcheck/ByteBudget.h"
#include "adcheck/FrameCost.h"
#include "adcheck/GifAnimation.h"
#include "app/CreateShaping.h"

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
#include <future>
#include <iostream>
#include <optional>

namespace {

// A whole number of milliseconds, 0 (no limit) or more.
std::optional<int> Milliseconds(const String &Text)
{
    // Rejects anything that is not an integer, and rejects negatives. "0" gives 0, which means no
    // limit; "-5" or "abc" gives nullopt.
    try {
        const int Value = StrToInt(Text);
        if (Value >= 0)
            return Value;
    } catch (const EConvertError &) {
    }
    return std::nullopt;
}

// Returns nullopt, a usage error, for an unknown "--" word, a bad --time-limit or --max-bytes, or
// any number of positional words other than two. The first positional word is the project and the
// second is the output.
std::optional<TRenderOptions> ParseArguments(const std::vector<std::string> &Args)
{
    TRenderOptions O;
    std::vector<String> Files;
    for (size_t I = 0; I < Args.size(); ++I) {
        // As in lint, an option given an empty or missing value does not take it and then fails as
        // an unknown "--" word.
        const bool HasValue = I + 1 < Args.size() && !Args[I + 1].empty();
        if (Args[I] == "--frames" && HasValue)
            O.FramesFolder = Args[++I];
        else if (Args[I] == "--language" && HasValue)
            O.Language = Args[++I];
        else if (Args[I] == "--time-limit" && HasValue) {
            O.TimeLimit = Milliseconds(Args[++I]);
            if (!O.TimeLimit)
                return std::nullopt;
        } else if (Args[I] == "--max-bytes" && HasValue) {
            // A budget that does not parse to a positive number fails the whole parse, so
            // "--max-bytes 0" is a usage error rather than "no budget".
            O.MaxBytes = ParseByteBudget(Args[++I]);
            if (O.MaxBytes <= 0)
                return std::nullopt;
        } else if (Args[I] == "--preset" && HasValue)
            O.Preset = Args[++I];
        else if (Args[I] == "--report")
            O.Report = true;
        else if (Args[I].rfind("--", 0) == 0)
            return std::nullopt;
        else
            Files.push_back(Args[I]);
    }
    // Files[0] becomes the project and Files[1] the output, whatever their names.
    if (Files.size() != 2)
        return std::nullopt;
    O.Project = Files[0];
    O.Output = Files[1];
    return O;
}

// Every message box is printed, as the user of a build pipeline needs it.
class TRenderDialogs : public TDialogHandler {
public:
    // Installs itself as the dialog handler and puts the previous one back on destruction, so it
    // must live for the whole render.
    explicit TRenderDialogs(const String &Command) : FCommand(Command), FOld(SetDialogHandler(this)) {}
    ~TRenderDialogs() override { SetDialogHandler(FOld); }

    int MessageBox(const String &Text, const String &, int Flags) override
    {
        // A yes/no box returns Yes and prints nothing.
        if ((Flags & MB_TYPEMASK) == MB_YESNO)
            return IDYES; // no question is asked on the way; one would be answered Yes
        std::cerr << "plakora-cli " << FCommand << ": " << Text << '\n';
        return IDOK;
    }
    // File, font and colour requests are answered as cancelled.
    std::optional<String> FileName(const TFileDialogRequest &, int &) override { return std::nullopt; }
    std::optional<TFontChoice> Font(const TFontChoice &) override { return std::nullopt; }
    std::optional<TColor> Color(TColor) override { return std::nullopt; }

private:
    String FCommand;
    TDialogHandler *FOld;
};

void SaveFramePng(const String &Folder, int Index, TBitmap &Image)
{
    // The index is padded to three digits: index 7 gives "/frame007.png". Folder is expected
    // without a trailing separator.
    char Name[32];
    std::snprintf(Name, sizeof Name, "/frame%03d.png", Index);
    TPngImage Png;
    Png.Assign(&Image);
    Png.SaveToFile(Folder + Name);
}

// A loop count for a rule set and a byte budget, when asked for; the frame costs after writing.
void Shape(const TRenderOptions &O, TBannerGenerator &Generator, TCreateShaping &Shaping)
{
    // Rule sets are loaded only when a name is given. An unknown name throws, and the caller's
    // handler reports it.
    if (!O.Preset.empty()) {
        const TAdPresets Presets = LoadAdPresets();
        const auto Found = Presets.find(O.Preset);
        if (Found == Presets.end())
            throw EAdPresetError("no ad rule set \"" + O.Preset + "\" (there are " + AdPresetNames(Presets) + ")");
        Shaping.Preset = Found->second;
    }
    Shaping.MaxBytes = O.MaxBytes;
    // The generator is hooked only when there is a rule set or a budget. The hook's return value
    // decides whether the file is written.
    if (Shaping.Preset || Shaping.MaxBytes > 0) {
        Shaping.Attach(Generator);
        // The hook captures O and Shaping by reference, so both must outlive generation, as they
        // do in RenderProject.
        Generator.OnBeforeSave = [&O, &Shaping](TGIFImage &Gif, TMemoryStream &Bytes) {
            const bool Write = Shaping.Shape(Gif, Bytes);
            if (!Shaping.Message().empty())
                std::cerr << "plakora-cli " << O.Command << ": " << Shaping.Message() << '\n';
            return Write;
        };
    }
    // The report is built from the bytes actually saved, so it reflects any shaping.
    if (O.Report)
        Generator.OnSaved = [](const String &, TMemoryStream &Bytes) {
            std::cout << FrameCostText(GifFrameCosts(Bytes), Bytes.Size());
        };
}

} // namespace

bool RenderProject(const TRenderOptions &O)
{
    // Installed first, so messages shown while the project is opened or the host starts go to
    // stderr.
    TRenderDialogs Dialogs(O.Command);
    // The project file is read while the toolkit starts and the banner is made.
    struct TRead {
        TProjectReadResult Result;
        TProject Project;
        String Error;
    };
    // The project is read on another thread while the host starts. O is captured by reference. A
    // future from std::async waits in its destructor, so the read finishes before O can go away,
    // even on an early exit.
    std::future<TRead> Reading = std::async(std::launch::async, [&O] {
        TRead R;
        R.Result = OpenProjectFile(O.Project, R.Project, &R.Error);
        return R;
    });
    THeadlessBanner Host;
    TDCScripter &Scripter = Host.Scripter();
    // An empty language is passed through as is.
    Scripter.SetLanguage(O.Language);
    // Settings give the time in seconds and the memory in MiB. For example, 10 seconds becomes
    // 10000 ms and 256 MiB becomes 268435456 bytes.
    Scripter.SetTimeLimit(ScriptSettings().TimeLimitSeconds * 1000);
    Scripter.SetMemoryLimit(uint64_t(ScriptSettings().MemoryLimitMiB) << 20);
    // A --time-limit value replaces the settings' limit; 0 is passed on as no limit.
    if (O.TimeLimit)
        Scripter.SetTimeLimit(*O.TimeLimit);
    // The script's host process starts once the toolkit has (the two would share the cores with
    // the font configuration and the project file being read), and gets ready while the first
    // frame is loaded.
    Scripter.StartHostEarly();
    // Waits for the reading thread; an exception thrown there is rethrown here.
    TRead Read = Reading.get();
    String &Error = Read.Error;
    // Only an Ok result goes on to generation. The other results show their message through the
    // dialog handler and return false.
    switch (Host.OpenRead(Read.Result, std::move(Read.Project), &Error)) {
    case TProjectReadResult::NotProject:
        Host.ShowMessage(NotProjectMessage);
        return false;
    case TProjectReadResult::ReadError:
        Host.ShowMessage(ReadErrorMessage);
        std::cerr << "plakora-cli " << O.Command << ": " << O.Project << ": " << Error << '\n';
        return false;
    case TProjectReadResult::Ok:
        break;
    }
    Host.GifFileName = O.Output;
    // Setting this to false keeps the shown-frame state from being stored, since the project is
    // never saved.
    Host.StoreShownFrame = false; // the project is not saved
    if (!O.FramesFolder.empty()) {
        std::filesystem::create_directories(O.FramesFolder);
        Host.Generator().OnCapture = [&](int Index, TBitmap &Image) { SaveFramePng(O.FramesFolder, Index, Image); };
    }
    // Every frame's indexes are kept until the colour tables are merged; with the compressed
    // frames and the file, about twice the banner's pixels a frame.
    PrepareHeapForFrames(size_t(Host.FrameCount() + 1) * size_t(std::max(Host.Form().Width(), 0)) *
                             size_t(std::max(Host.Form().Height(), 0)) * 2 +
                         (size_t(16) << 20));
    // Shaping must last until the end because Shape's hooks refer to it. For the heap reservation
    // above, 10 frames of 300x250 ask for 11*300*250*2 + 16 MiB = 18427216 bytes.
    TCreateShaping Shaping;
    Shape(O, Host.Generator(), Shaping);
    // Starts generation; the loop below then drives it one step at a time, without waiting between
    // frames.
    Host.Generator().CreateBannerButtonClick();
    {
        // The progress line is scoped so it finishes before the outcome is read.
        TProgressLine Progress(O.Command, size_t(Host.FrameCount()));
        while (Host.Generator().Generating()) {
            // The index is -1 before the first frame's step.
            Progress.Show(size_t(std::max(Host.Generator().GenerateIndex(), 0)) + 1);
            Host.Generator().Step();
        }
    }
    // Only a saved file counts as success. Any other outcome, including a budget nothing fits,
    // returns false.
    return Host.Generator().Outcome() == TGenerateOutcome::Saved;
}

namespace {

int Render(const std::vector<std::string> &Args)
{
    // Parse failures become usage errors before any toolkit or host is started.
    const std::optional<TRenderOptions> O = ParseArguments(Args);
    if (!O)
        return CliUsageError("render");
    // Errors thrown during rendering, such as an unknown rule set, are printed with the command
    // prefix and give status 1.
    try {
        return RenderProject(*O) ? 0 : 1;
    } catch (const std::exception &E) {
        std::cerr << "plakora-cli render: " << E.what() << '\n';
        return 1;
    }
}

} // namespace

// Registers the command with its long help; "help render" prints it.
PLAKORA_CLI_COMMAND("render", RenderUsage,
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
                    "crashed, a budget nothing fits, or a file that cannot be written (the message\n"
                    "says which; nothing is written then), 2 wrong usage.\n"
                    "--preset NAME writes the loop count that keeps the ad rule set's limits on plays\n"
                    "and playing time (see plakora-cli help lint). --max-bytes N makes the file fit N\n"
                    "bytes (150 KB = 153600): when Create's file is larger, settings that shrink it\n"
                    "are tried in a fixed order (the smaller frame format, dithering off, 128, 64, 32,\n"
                    "16 colours, then frames differing from the one before in under 1 %, 5 % of\n"
                    "their pixels merged) and the first that fits is written, saying what changed;\n"
                    "when none fits nothing is written and the biggest frames are named. --report\n"
                    "prints each frame's bytes, changed pixels and colours after writing.");
