// The application object: title, main form, the message loop, message boxes and the display of
// exceptions that escape an event handler.
#pragma once

#include "platform/core/Classes.h"
#include "DialogsHandler.h"
#include "platform/core/Properties.h"

#include <exception>

class TCustomForm;

using TExceptionEvent = TEvent<TObject *, const std::exception &>;

class TApplication : public TComponent {
    PLAKORA_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent *AOwner);
    ~TApplication() override;

    // Prepares the windowing system (done on first use anyway).
    void Initialize();
    String Title() const { return FTitle; }
    void SetTitle(const String &Value) { FTitle = Value; }
    TCustomForm *MainForm() const { return FMainForm; }

    // Creates a form owned by the application, stores it in Reference and runs its OnCreate; the
    // first form created this way becomes the main form.
    template <class T>
    void CreateForm(T *&Reference)
    {
        Reference = new T(this);
        FormCreated(Reference);
    }

    // Shows the main form and handles messages until Terminate.
    void Run();
    // Handles all waiting messages and returns.
    void ProcessMessages();
    // Waits for at least one message and handles what is waiting.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Puts a message box through the dialog handler; an empty Caption shows the title.
    int MessageBox(const String &Text, const String &Caption, int Flags = MB_OK);
    // Shows E (OnException when assigned, else ShowException); EAbort is silent.
    void HandleException(TObject *Sender, const std::exception &E);
    // The standard exception display: the message in a box captioned with the title.
    void ShowException(const std::exception &E);
    TExceptionEvent OnException;

private:
    friend class TCustomForm;
    void FormCreated(TCustomForm *Form);
    void FormDestroyed(TCustomForm *Form);

    String FTitle;
    TCustomForm *FMainForm = nullptr;
    bool FTerminated = false;
};

// The one application object, made on first use.
struct TApplicationRef {
    TApplication *operator->() const;
    operator TApplication *() const { return operator->(); }
};
extern const TApplicationRef Application;
