// plakora: the banner designer. The application is titled "Plakora"; the main window, the banner
// form and the about box are created in that order, then the message loop runs. A project given
// on the command line is opened before the loop starts, as File > Open would open it.
#include "About.h"
#include "CommandLine.h"
#include "DesignForm.h"
#include "MainForm.h"
#include "TraceSettings.h"

#include "PlakoraVersion.h"
#include "components/KvThreadEditor.h"
#include "components/KvTrace.h"
#include "platform/controls/Application.h"

#include <iostream>

int main(int argc, char **argv)
{
    const TStartOptions Start = ParseStartOptions(std::vector<String>(argv + 1, argv + argc));
    switch (Start.Action) {
    case TStartAction::Version:
        std::cout << "plakora " PLAKORA_VERSION "\n";
        return 0;
    case TStartAction::Help:
        std::cout << StartUsage;
        return 0;
    case TStartAction::Error:
        std::cerr << Start.Error << '\n' << StartUsage;
        return 2;
    case TStartAction::Run:
        break;
    }
    // The component library's start-up and exit are traced; its editor window goes before the
    // application does.
    SetTraceFileName(TraceFileSetting());
    const TLocalInit ThreadUnit;
    try {
        Application->Initialize();
        Application->SetTitle("Plakora");
        Application->CreateForm(MainForm);
        Application->CreateForm(BannerForm);
        Application->CreateForm(AboutBox);
        if (!Start.ProjectFile.empty())
            OpenProjectAtStart(Start.ProjectFile);
    } catch (const std::exception &E) {
        Application->ShowException(E);
        return 1;
    }
    Application->Run();
    // The main window goes first: its shutdown writes the options, which include settings of
    // the banner form's designer.
    delete MainForm;
    delete AboutBox;
    delete BannerForm;
    return 0;
}
