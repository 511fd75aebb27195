// plakora-cli dump: a project file as text (script, then each frame with its state as form text).
#include "CliCommand.h"

#include "app/ProjectText.h"

#include <iostream>

namespace {

// Reads the project as Open does; answers false after printing why it cannot be used.
bool ReadProjectFile(const std::string &FileName, TProject &Project)
{
    String Error;
    switch (OpenProjectFile(FileName, Project, &Error)) {
    case TProjectReadResult::Ok:
        return true;
    case TProjectReadResult::NotProject:
        std::cerr << "plakora-cli dump: " << FileName << ": " << NotProjectMessage << '\n';
        return false;
    case TProjectReadResult::ReadError:
        std::cerr << "plakora-cli dump: " << FileName << ": " << ReadErrorMessage << " (" << Error << ")\n";
        return false;
    }
    return false;
}

int Dump(const std::vector<std::string> &Args)
{
    if (Args.empty() || Args.size() > 2)
        return CliUsageError("dump");
    TProject Project;
    if (!ReadProjectFile(Args[0], Project))
        return 1;
    TMemoryStream Text;
    ProjectToText(Text, Project.Script, ProjectFrames(Project));
    return WriteCliOutput("dump", Text, Args.size() == 2 ? Args[1] : std::string());
}

} // namespace

PLAKORA_CLI_COMMAND("dump", "PROJECT.qvf [OUT]", "print a project file as text", Dump,
                    "Writes the script, then each frame's name, display time and state; a state is\n"
                    "shown in the text form of its form resource (as form2text prints it) when that\n"
                    "converts back to the same bytes, otherwise as hexadecimal bytes. The text goes to\n"
                    "OUT, or to standard output; \"plakora-cli pack\" turns it back into the same file.\n"
                    "Exit status: 0 done, 1 not a project file or a damaged one, 2 wrong usage.");
