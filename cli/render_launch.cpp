// plakora-cli render: runs plakora-cli-render from plakora-cli's own folder with the same
// arguments, so the commands that need no designer start without loading it.
#include "CliCommand.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The folder of the running program, from the kernel's link to it.
std::string OwnFolder()
{
    char Path[4096];
    const ssize_t N = ::readlink("/proc/self/exe", Path, sizeof Path - 1);
    if (N <= 0)
        return ".";
    const std::string Exe(Path, size_t(N));
    const size_t Slash = Exe.rfind('/');
    return Slash == std::string::npos ? "." : Exe.substr(0, Slash);
}

int Render(const std::vector<std::string> &Args)
{
    const std::string Program = OwnFolder() + "/plakora-cli-render";
    std::vector<std::string> Words{"plakora-cli-render", "render"};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char *> Argv;
    for (std::string &W : Words)
        Argv.push_back(W.data());
    Argv.push_back(nullptr);
    std::cout.flush();
    ::execv(Program.c_str(), Argv.data());
    std::cerr << "plakora-cli render: cannot run " << Program << ": " << std::strerror(errno) << '\n';
    return 1;
}

} // namespace

// The same usage and summary as the command itself shows (a test compares them); its help,
// like everything else, comes from plakora-cli-render.
PLAKORA_CLI_COMMAND("render", "PROJECT.qvf OUT.gif [--frames DIR] [--language NAME] [--time-limit MS]",
                    "run Create on a project and write the animated GIF", Render, {}, true);
