/*
 * Replaces this process with plakora-cli-render from this program's folder, or from the current
 * folder when that is empty; its arguments are the program name, Command, then Args.
 */
#include "RenderLaunch.h"

#include "platform/core/ProgramDirectory.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

int RunCliRender(const std::string &Command, const std::vector<std::string> &Args)
{
    const String Folder = ProgramDirectory();
    const std::string Program = (Folder.empty() ? "./" : Folder) + "plakora-cli-render";
    std::vector<std::string> Words{"plakora-cli-render", Command};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char *> Argv;
    for (std::string &W : Words)
        Argv.push_back(W.data());
    Argv.push_back(nullptr);
    // execv discards anything still buffered, so pending standard output is written first.
    std::cout.flush();
    ::execv(Program.c_str(), Argv.data());
    // Reached only when execv fails.
    std::cerr << "plakora-cli " << Command << ": cannot run " << Program << ": " << std::strerror(errno) << '\n';
    return 1;
}
