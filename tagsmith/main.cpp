// tagsmith: the installer customizer. The application is titled "Tagsmith"; it creates its one
// window and runs the message loop.
#include "TagsmithForm.h"

#include "platform/controls/Application.h"

int main()
{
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
