// The commands of plakora-cli. Each command lives in its own source file and registers itself
// with PLAKORA_CLI_COMMAND, so adding a command touches no other file.
#pragma once

#include <string>
#include <vector>

struct CliCommand {
    std::string Name;
    std::string Usage;    // arguments, as shown by "plakora-cli help"
    std::string Summary;  // one line
    // Answers the process exit code: 0 on success, 1 on a failure (message already on stderr),
    // 2 on wrong usage.
    int (*Run)(const std::vector<std::string> &Args);
    std::string Details = {}; // further lines for "plakora-cli NAME --help"
    // The command answers its own help: "help NAME" and "--help" go to Run as "--help".
    bool OwnHelp = false;
};

const std::vector<CliCommand> &CliCommands();
bool RegisterCliCommand(CliCommand Command);

// Prints "usage: plakora-cli NAME USAGE" to stderr and answers 2.
int CliUsageError(const std::string &Name);

class TMemoryStream;
// Writes Data to OutFile, or to standard output when OutFile is empty, and answers the exit code;
// a file that cannot be written is reported as "plakora-cli NAME: why".
int WriteCliOutput(const std::string &Name, TMemoryStream &Data, const std::string &OutFile);

#define PLAKORA_CLI_CONCAT2(a, b) a##b
#define PLAKORA_CLI_CONCAT(a, b) PLAKORA_CLI_CONCAT2(a, b)
#define PLAKORA_CLI_COMMAND(...) \
    static const bool PLAKORA_CLI_CONCAT(RegisteredCliCommand, __LINE__) = RegisterCliCommand(CliCommand{__VA_ARGS__})
