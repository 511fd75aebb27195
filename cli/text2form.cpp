// plakora-cli text2form: the text form of a component stream to binary.
#include "CliCommand.h"

#include "platform/core/ObjectText.h"

#include <iostream>

namespace {

// Arguments are scanned in any order: "--resource" takes the next argument as the resource name,
// and a missing or empty name is a usage error. A later "--resource" replaces an earlier name.
// Every other argument is a file, and exactly two must remain: input first, then output.
int TextToForm(const std::vector<std::string> &Args)
{
    std::vector<std::string> Files;
    std::string ResName;
    bool Resource = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        if (Args[I] == "--resource") {
            if (I + 1 >= Args.size() || Args[I + 1].empty())
                return CliUsageError("text2form");
            Resource = true;
            ResName = Args[++I];
        } else {
            Files.push_back(Args[I]);
        }
    }
    if (Files.size() != 2)
        return CliUsageError("text2form");
    try {
        // The result is built in memory and written to OUT only after the conversion returns, so a
        // parse failure never reaches SaveToFile. Parser errors name the input file; stream errors
        // carry only their own message.
        TFileStream Input(Files[0], fmOpenRead);
        TMemoryStream Output;
        if (Resource)
            ObjectTextToResource(Input, Output, ResName);
        else
            ObjectTextToBinary(Input, Output);
        Output.SaveToFile(Files[1]);
    } catch (const EParserError &E) {
        std::cerr << "plakora-cli text2form: " << Files[0] << ": " << E.Message() << '\n';
        return 1;
    } catch (const EStreamError &E) {
        std::cerr << "plakora-cli text2form: " << E.Message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

PLAKORA_CLI_COMMAND("text2form", "IN OUT [--resource NAME]", "convert the text form of a component stream to binary",
                    TextToForm,
                    "IN holds the text form (object Form1: TForm1 ... end). OUT gets the binary stream\n"
                    "(\"TPF0\"), wrapped in a form resource named NAME (stored upper-cased) with --resource.\n"
                    "Exit status: 0 done, 1 unreadable or malformed input (the message names the line),\n"
                    "2 wrong usage.");
