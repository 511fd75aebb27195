/*
 * Parses the start arguments into an action and at most one project file name, and opens that
 * project once the main window is shown.
 */
#include "CommandLine.h"

#include "MainForm.h"

const char *const StartUsage = "usage: plakora [PROJECT.qvf]\n"
                               "       plakora --version\n";

TStartOptions ParseStartOptions(const std::vector<String> &Args)
{
    TStartOptions Result;
    // Until "--" arguments starting with '-' are options; after it, each is taken as a file name.
    bool Options = true;
    for (const String &A : Args) {
        if (Options && A == "--") {
            Options = false;
        } else if (Options && (A == "--version" || A == "-v")) {
            // Version and help return at once, so later arguments, even bad ones, are never
            // examined.
            Result.Action = TStartAction::Version;
            return Result;
        } else if (Options && (A == "--help" || A == "-h")) {
            Result.Action = TStartAction::Help;
            return Result;
        } else if (Options && A.size() > 1 && A[0] == '-') {
            Result.Action = TStartAction::Error;
            Result.Error = "plakora: unknown option \"" + A + "\"";
            return Result;
        } else if (!Result.ProjectFile.empty()) {
            Result.Action = TStartAction::Error;
            Result.Error = "plakora: only one project can be opened";
            return Result;
        } else if (A.empty()) {
            Result.Action = TStartAction::Error;
            Result.Error = "plakora: empty project file name";
            return Result;
        } else {
            Result.ProjectFile = A;
        }
    }
    return Result;
}

bool OpenProjectAtStart(const String &FileName)
{
    // The window first, so the messages of a failed open appear over it as they do for File > Open.
    MainForm->Show();
    return MainForm->OpenProject(FileName);
}
