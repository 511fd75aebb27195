// plakora: the banner designer. The application is titled "Plakora"; the main window, the banner
// form and the about box are created in that order, then the message loop runs.
#include "About.h"
#include "DesignForm.h"
#include "MainForm.h"

#include "platform/controls/Application.h"

int main()
{
    try {
        Application->Initialize();
        Application->SetTitle("Plakora");
        Application->CreateForm(MainForm);
        Application->CreateForm(BannerForm);
        Application->CreateForm(AboutBox);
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
