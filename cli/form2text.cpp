// plakora-cli form2text: a binary form stream (with or without form-resource header) as text.
#include "CliCommand.h"

#include "platform/core/ObjectText.h"

#include <iostream>
#include <iterator>

namespace {

// The whole of standard input, read as bytes.
void ReadStdin(TMemoryStream &Stream)
{
    const std::string Bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    Stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    Stream.SetPosition(0);
}

int FormToText(const std::vector<std::string> &Args)
{
    if (Args.empty() || Args.size() > 2)
        return CliUsageError("form2text");
    const std::string &In = Args[0];
    TMemoryStream Text;
    try {
        TMemoryStream Input;
        if (In == "-")
            ReadStdin(Input);
        else
            Input.LoadFromFile(In);
        ObjectResourceToText(Input, Text);
    } catch (const EStreamError &E) {
        // Reading and damaged data land here; the message says which.
        std::cerr << "plakora-cli form2text: " << (In == "-" ? "stdin" : In) << ": " << E.Message() << '\n';
        return 1;
    }
    return WriteCliOutput("form2text", Text, Args.size() == 2 ? Args[1] : std::string());
}

} // namespace

PLAKORA_CLI_COMMAND("form2text", "IN [OUT]", "convert a binary form stream to its text form", FormToText,
                    "IN is a binary component stream (\"TPF0\"), with or without a form-resource header;\n"
                    "\"-\" reads standard input. The text goes to OUT, or to standard output.\n"
                    "Exit status: 0 done, 1 unreadable or damaged input (the message names the offset),\n"
                    "2 wrong usage.");
