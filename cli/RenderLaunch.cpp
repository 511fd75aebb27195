#include "RenderLaunch.h"

#include <cerrno>
#include <cstring>
#include <iostream>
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

} // namespace

int RunCliRender(const std::string &Command, const std::vector<std::string> &Args)
{
    const std::string Program = OwnFolder() + "/plakora-cli-render";
    std::vector<std::string> Words{"plakora-cli-render", Command};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char *> Argv;
    for (std::string &W : Words)
        Argv.push_back(W.data());
    Argv.push_back(nullptr);
    std::cout.flush();
    ::execv(Program.c_str(), Argv.data());
    std::cerr << "plakora-cli " << Command << ": cannot run " << Program << ": " << std::strerror(errno) << '\n';
    return 1;
}
