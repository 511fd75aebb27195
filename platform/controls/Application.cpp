/*
 * The application object lives behind Application, made on first use and never freed. Forms report
 * their creation and destruction, so the first one created becomes the main form; Run shows it and
 * handles messages until Terminate sets the flag and wakes the dispatcher. Message boxes go
 * through the dialog handler, and exceptions go to OnException or ShowException, with EAbort
 * ignored. A message loop that forwards to this object is installed during static initialisation,
 * so timers and waits in lower code run on the application's loop.
 */
#include "Application.h"

#include "ControlsQt.h"
#include "Forms.h"

#include "platform/graphics/MessageLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

const TApplicationRef Application;

TApplication *TApplicationRef::operator->() const
{
    // A function-local static makes the object on the first call, also when that call comes during
    // another file's static initialisation.
    static TApplication *Instance = new TApplication(nullptr); // lives as long as the process
    return Instance;
}

PLAKORA_PUBLISH(TApplication, P) {}

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    EnsureGuiApplication();
}

void TApplication::FormCreated(TCustomForm *Form)
{
    if (!FMainForm)
        FMainForm = Form;
    Form->DoCreate();
}

void TApplication::FormDestroyed(TCustomForm *Form)
{
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    EnsureGuiApplication();
    if (FMainForm)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

void TApplication::ProcessMessages()
{
    EnsureGuiApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    EnsureGuiApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate()
{
    FTerminated = true;
    // The wake-up ends the wait inside HandleMessage, so Run sees the flag at once instead of
    // after the next event.
    if (QAbstractEventDispatcher *D = QAbstractEventDispatcher::instance())
        D->wakeUp();
}

int TApplication::MessageBox(const String &Text, const String &Caption, int Flags)
{
    return DialogHandler().MessageBox(Text, Caption.empty() ? FTitle : Caption, Flags);
}

void TApplication::HandleException(TObject *Sender, const std::exception &E)
{
    if (dynamic_cast<const EAbort *>(&E))
        return;
    if (OnException)
        OnException(Sender, E);
    else
        ShowException(E);
}

void TApplication::ShowException(const std::exception &E)
{
    String Text = E.what();
    // A period is added only when the last byte sorts above '.': "Failed" becomes "Failed.", while
    // text ending in '.', '!' or ')' stays as it is.
    if (!Text.empty() && uint8_t(Text.back()) > '.')
        Text += '.';
    MessageBox(Text, FTitle, MB_OK | MB_ICONSTOP);
}

// Timers and waits below the controls run on the application's message loop.
namespace {

class TApplicationLoop final : public TMessageLoop {
public:
    void ProcessMessages() override { Application->ProcessMessages(); }
    bool Terminated() const override { return Application->Terminated(); }
    void HandleException(TObject *Sender, const std::exception &E) override { Application->HandleException(Sender, E); }
};

TApplicationLoop ApplicationLoop;
// The comma expression runs SetMessageLoop while this file's statics are initialised.
const bool ApplicationLoopInstalled = (SetMessageLoop(ApplicationLoop), true);

} // namespace
