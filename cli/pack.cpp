// plakora-cli pack: a project file from its text form (the inverse of dump).
#include "CliCommand.h"

#include "app/ProjectText.h"

#include <iostream>
#include <iterator>

namespace {

// The text is read whole, parsed into a project, and only then written. Malformed text therefore
// never produces or touches the output file.
int Pack(const std::vector<std::string> &Args)
{
    if (Args.size() != 2)
        return CliUsageError("pack");
    const std::string &In = Args[0];
    TProject Project;
    try {
        TMemoryStream Text;
        // Standard input is read to its end before parsing starts.
        if (In == "-") {
            const std::string Bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
            Text.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
            Text.SetPosition(0);
        } else {
            Text.LoadFromFile(In);
        }
        ProjectFromText(Text, Project);
    } catch (const EParserError &E) {
        // Parse errors name the input, or "stdin", ahead of the message; plain stream errors print
        // the message alone.
        std::cerr << "plakora-cli pack: " << (In == "-" ? "stdin" : In) << ": " << E.Message() << '\n';
        return 1;
    } catch (const EStreamError &E) {
        std::cerr << "plakora-cli pack: " << E.Message() << '\n';
        return 1;
    }
    try {
        // Save errors are caught separately, so they are reported without the input's name.
        SaveProjectFile(Args[1], Project.Script, ProjectFrames(Project));
    } catch (const EStreamError &E) {
        std::cerr << "plakora-cli pack: " << E.Message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// Exit status 2 comes from the argument-count check, 1 from any caught read, parse or write error.
PLAKORA_CLI_COMMAND("pack", "TEXT OUT.qvf", "make a project file from its text form", Pack,
                    "TEXT is a project as \"plakora-cli dump\" prints it (\"-\" reads standard input).\n"
                    "OUT.qvf is written through a temporary file and replaced only when complete.\n"
                    "Exit status: 0 done, 1 unreadable or malformed text (the message names the line)\n"
                    "or a file that cannot be written, 2 wrong usage.");
