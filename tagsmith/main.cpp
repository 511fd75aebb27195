// tagsmith: the installer customizer. The application is titled "Tagsmith"; it creates its one
// window and runs the message loop. `tagsmith --version` and `tagsmith --help` answer without a
// window.
#include "TagsmithForm.h"

#include "PlakoraVersion.h"
#include "platform/controls/Application.h"

#include <cstring>
#include <iostream>

namespace {

const char Usage[] = "usage: tagsmith\n"
                     "       tagsmith --version\n"
                     "Writes a sponsor's web address and description into a Plakora installer file\n"
                     "(a copy of qv): pick the file in the window, fill in both fields and press Crunch It!\n";

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1) {
        const char *A = argv[1];
        if (argc == 2 && (!std::strcmp(A, "--version") || !std::strcmp(A, "-v"))) {
            std::cout << "tagsmith " PLAKORA_VERSION "\n";
            return 0;
        }
        if (argc == 2 && (!std::strcmp(A, "--help") || !std::strcmp(A, "-h"))) {
            std::cout << Usage;
            return 0;
        }
        std::cerr << "tagsmith: unknown arguments:";
        for (int I = 1; I < argc; ++I)
            std::cerr << " \"" << argv[I] << '"';
        std::cerr << '\n' << Usage;
        return 2;
    }
    try {
        Application->Initialize();
        Application->SetTitle("Tagsmith");
        Application->CreateForm(TagsmithForm);
    } catch (const std::exception &E) {
        Application->ShowException(E);
        return 1;
    }
    Application->Run();
    delete TagsmithForm;
    return 0;
}
