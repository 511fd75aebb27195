// plakora-cli: the program's library code without a window.
#include "CliCommand.h"

#include "platform/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

static std::vector<CliCommand> &Commands()
{
    static std::vector<CliCommand> List;
    return List;
}

const std::vector<CliCommand> &CliCommands()
{
    return Commands();
}

bool RegisterCliCommand(CliCommand Command)
{
    Commands().push_back(std::move(Command));
    return true;
}

static const CliCommand *FindCommand(const std::string &Name)
{
    for (const CliCommand &C : Commands())
        if (C.Name == Name)
            return &C;
    return nullptr;
}

int CliUsageError(const std::string &Name)
{
    const CliCommand *C = FindCommand(Name);
    std::cerr << "usage: plakora-cli " << Name << ' ' << (C ? C->Usage : std::string()) << '\n';
    return 2;
}

static int Help()
{
    std::vector<CliCommand> Sorted = Commands();
    std::sort(Sorted.begin(), Sorted.end(), [](const CliCommand &A, const CliCommand &B) { return A.Name < B.Name; });
    std::cout << "usage: plakora-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CliCommand &C : Sorted)
        std::cout << "  " << C.Name << ' ' << C.Usage << "\n      " << C.Summary << '\n';
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help")
        return argc < 2 ? (Help(), 2) : Help();
    const CliCommand *C = FindCommand(argv[1]);
    if (!C) {
        std::cerr << "plakora-cli: unknown command \"" << argv[1] << "\" (try plakora-cli help)\n";
        return 2;
    }
    try {
        return C->Run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const Exception &E) {
        std::cerr << E.Message() << '\n';
        return 1;
    } catch (const std::exception &E) {
        std::cerr << E.what() << '\n';
        return 1;
    }
}
