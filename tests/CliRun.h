// Runs plakora-cli as a build pipeline would and collects what it printed.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

inline const std::string PlakoraCli = PLAKORA_BINARY_DIR "/cli/plakora-cli";

struct TCliRun {
    int Status;
    std::string Output; // standard output and error together
};

// Runs Program (a shell command's start: variables, then the program) with Arguments.
inline TCliRun RunProgram(const std::string &Program, const std::string &Arguments)
{
    TCliRun R{-1, ""};
    FILE *Pipe = popen((Program + " " + Arguments + " 2>&1").c_str(), "r");
    if (!Pipe)
        return R;
    char Buffer[4096];
    size_t N;
    while ((N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
        R.Output.append(Buffer, N);
    R.Status = WEXITSTATUS(pclose(Pipe));
    return R;
}

inline TCliRun RunCli(const std::string &Arguments)
{
    return RunProgram(PlakoraCli, Arguments);
}
