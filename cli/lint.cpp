// plakora-cli lint: checks banners against an ad rule set. A GIF is composed as the painter shows
// it; a project is first made into the GIF Create writes for that rule set.
#include "CliCommand.h"
#include "LintProject.h"
#include "RenderLaunch.h"

#include "adcheck/AdRules.h"
#include "adcheck/GifAnimation.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// A GIF larger than this is not read.
constexpr int64_t MaxGifFileSize = int64_t(256) << 20;

// A run needs at least one file and a rule-set name; ParseArguments checks both.
struct TLintOptions {
    std::vector<String> Files;
    // An empty Language makes the render try each script engine in turn.
    String Preset, Language; // no language: each engine is tried
    bool Json = false;
};

bool ParseArguments(const std::vector<std::string> &Args, TLintOptions &O)
{
    for (size_t I = 0; I < Args.size(); ++I) {
        // An option whose value is missing or empty does not take it. The option then falls to the
        // "--" test and the parse fails, so "--preset ''" is a usage error.
        const bool HasValue = I + 1 < Args.size() && !Args[I + 1].empty();
        if (Args[I] == "--json")
            O.Json = true;
        else if (Args[I] == "--preset" && HasValue)
            O.Preset = Args[++I];
        else if (Args[I] == "--language" && HasValue)
            O.Language = Args[++I];
        else if (Args[I].rfind("--", 0) == 0)
            return false;
        else
            O.Files.push_back(Args[I]);
    }
    // With no file or no --preset the parse fails, even if every word was understood.
    return !O.Files.empty() && !O.Preset.empty();
}

bool IsProject(const String &File)
{
    // The extension test ignores case. "a.QVF" is a project, while a bare ".qvf" (only four
    // characters) is read as a GIF.
    return File.size() > 4 && SameText(File.substr(File.size() - 4), ".qvf");
}

// A temporary file of our own for the GIF a project makes, removed when done.
class TTempGif {
public:
    TTempGif()
    {
        // The XXXXXX are replaced in place by mkstemp, which writes through FName's buffer, so
        // FName ends up naming the created file.
        FName = (std::filesystem::temp_directory_path() / "plakora-lint-XXXXXX").string();
        // Creating the file reserves the name. The descriptor is closed at once because the render
        // later writes the file by name.
        const int Fd = ::mkstemp(FName.data());
        if (Fd < 0)
            throw EFCreateError("cannot make a temporary file in " + std::filesystem::temp_directory_path().string());
        ::close(Fd);
    }
    // Runs on every way out of the block that owns it, thrown exceptions included; a failed
    // removal is ignored.
    ~TTempGif() { std::remove(FName.c_str()); }
    const String &Name() const { return FName; }

private:
    String FName;
};

// The size is checked before any byte is copied, so a file over 256 << 20 = 268435456 bytes is
// refused unread. The exception ends up in CheckFile's handler.
void LoadGif(const String &File, TMemoryStream &Bytes)
{
    TFileStream Stream(File, fmOpenRead);
    if (Stream.Size() > MaxGifFileSize)
        throw EInvalidGraphic("larger than " + IntToStr(MaxGifFileSize) + " bytes");
    Bytes.CopyFrom(Stream, Stream.Size());
}

// Answers false (message on stderr) when the file cannot be checked.
bool CheckFile(const String &File, const TLintOptions &O, const TAdPreset &Preset, TCheckReport &Report)
{
    // Every failure, thrown or a failed render, prints a message and returns false, so Lint can go
    // on with the remaining files.
    try {
        TMemoryStream Bytes;
        if (IsProject(File)) {
            TTempGif Gif;
            // The project is rendered into the temporary file with the chosen language and rule
            // set; the GIF is then read back from that file.
            if (!RenderForLint({File, Gif.Name(), O.Language, O.Preset})) {
                std::cerr << "plakora-cli lint: " << File << ": the project could not be made into a GIF\n";
                return false;
            }
            // The GIF is copied into Bytes before Gif goes out of scope and deletes the file.
            LoadGif(Gif.Name(), Bytes);
        } else
            LoadGif(File, Bytes);
        // The check sees only bytes, so the source name is set afterwards.
        Report = CheckAnimation(ComposeGifBytes(Bytes), Preset);
        Report.Source = File;
        return true;
    } catch (const std::exception &E) {
        std::cerr << "plakora-cli lint: " << File << ": " << E.what() << '\n';
        return false;
    }
}

// Exit status 0 means everything passed, 1 means a rule failed, 2 means wrong usage and 3 means
// something could not be read.
int Lint(const std::vector<std::string> &Args)
{
    TLintOptions O;
    if (!ParseArguments(Args, O))
        return CliUsageError("lint");
    TAdPresets Presets;
    try {
        // Rule sets that cannot be loaded end the run before any banner is read.
        Presets = LoadAdPresets();
    } catch (const EAdPresetError &E) {
        std::cerr << "plakora-cli lint: " << E.Message() << '\n';
        return 3;
    }
    // An unknown set name is reported together with the available names, before any file is
    // checked.
    const auto Found = Presets.find(O.Preset);
    if (Found == Presets.end()) {
        std::cerr << "plakora-cli lint: no ad rule set \"" << O.Preset << "\" (there are " << AdPresetNames(Presets)
                  << ")\n";
        return 3;
    }
    std::vector<TCheckReport> Reports;
    // Status 3 is never lowered: max keeps it above 1. A failing banner followed by an unreadable
    // one ends at 3, and so does the reverse order.
    int Status = 0;
    for (const String &File : O.Files) {
        TCheckReport Report;
        if (!CheckFile(File, O, Found->second, Report)) {
            Status = 3;
            continue;
        }
        // A failed rule raises the status to 1. Warnings alone leave it at 0.
        if (!Report.Passed())
            Status = std::max(Status, 1);
        // Text reports print as each file finishes. JSON reports are collected and printed once,
        // so the output is a single list. Files that could not be read appear in neither form.
        if (!O.Json)
            std::cout << ReportText(Report);
        Reports.push_back(std::move(Report));
    }
    // When --json is given, the list is printed even if it is empty because every file failed.
    if (O.Json)
        std::cout << ReportJson(Reports);
    return Status;
}

} // namespace

// Registers the command with its long help text, which "help lint" prints.
PLAKORA_CLI_COMMAND(
    "lint", LintUsage, LintSummary, Lint,
    "Checks each banner against the rules of the set NAME and prints, per rule, what the\n"
    "banner measures, whether it passes, and the frames (numbered from 1) that break it.\n"
    "A GIF is composed frame by frame as the designer's painter shows it. A project is\n"
    "first made into the GIF Create writes for that set (its loop count keeps the set's\n"
    "limits on plays and playing time), as render does; its script runs in --language,\n"
    "or, without it, in the first of DelphiScript, VBScript, JavaScript and PerlScript\n"
    "that makes the GIF (the language is a designer option, not part of the project).\n"
    "\n"
    "Rules: bytes (file size; 150 KB = 153600 bytes), size (one of the listed sizes),\n"
    "duration (playing time with every play; a banner that loops forever fails), plays,\n"
    "frame-rate (every delay at least 1000/rate ms), flashes and red-flashes (general\n"
    "and red flashes in any one second, after WCAG 2.3.1: a flash is two opposing\n"
    "changes of relative luminance by 0.1 or more with the darker state under 0.8, or of\n"
    "a saturated red, over more than a quarter of a 341x256 pixel field of view),\n"
    "motion (a warning when the banner moves longer than the limit, WCAG 2.2.2), and in\n"
    "every set short-delay (a warning for delays under 20 ms, which browsers show as\n"
    "100 ms). Durations count delays as browsers show them; a loop count of N plays the\n"
    "animation N + 1 times, as browsers do.\n"
    "\n"
    "The sets come from adpresets.ini beside the program (share/plakora when installed);\n"
    "$XDG_CONFIG_HOME/plakora/adpresets.ini (~/.config/plakora) adds sets or replaces\n"
    "them by name; an unknown key there is an error naming the file and line.\n"
    "--json prints one JSON list of the results instead of the tables.\n"
    "Exit status: 0 every banner passes (warnings allowed), 1 a rule fails, 2 wrong\n"
    "usage, 3 a banner or the rule sets could not be read.");
