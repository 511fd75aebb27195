// The handler through which every message box and every file, font and colour dialog is put to the
// user. The standard handler shows Qt dialogs; tests install a TScriptedDialogHandler to answer
// them and to see what was asked.
#pragma once

#include "platform/core/Colors.h"
#include "platform/core/SysUtils.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Buttons and icons of a message box (Flags of MessageBox) and the answers it gives.
constexpr int MB_OK = 0x0000;
constexpr int MB_OKCANCEL = 0x0001;
constexpr int MB_ABORTRETRYIGNORE = 0x0002;
constexpr int MB_YESNOCANCEL = 0x0003;
constexpr int MB_YESNO = 0x0004;
constexpr int MB_RETRYCANCEL = 0x0005;
constexpr int MB_TYPEMASK = 0x000F;
constexpr int MB_ICONHAND = 0x0010;
constexpr int MB_ICONSTOP = MB_ICONHAND;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x0020;
constexpr int MB_ICONEXCLAMATION = 0x0030;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x0040;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_ICONMASK = 0x00F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answer a box gives when it is closed without a choice: Cancel where the box offers it,
// otherwise the only or the last button (OK, No, Ignore).
int MessageBoxCancelAnswer(int Flags);

// What a file dialog asks the user for.
struct TFileDialogRequest {
    bool Save = false;              // a save dialog (else open)
    String Title;                   // empty: the standard title
    String InitialDir;
    String FileName;                // proposed name
    String Filter;                  // "Text|*.txt|All Files|*.*"
    int FilterIndex = 1;            // 1-based
    String DefaultExt;              // without the dot
};

// What a font dialog shows and answers.
struct TFontChoice {
    String Name;
    int Height = 0;                 // pixels; negative for a character height as the classic font
    int Size = 0;                   // points, when Height is 0
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    TColor Color = clWindowText;
};

class TDialogHandler {
public:
    virtual ~TDialogHandler() = default;
    // Answers IDOK, IDCANCEL, IDYES, IDNO...
    virtual int MessageBox(const String &Text, const String &Caption, int Flags) = 0;
    // The name the user chose (FileName set) and the filter index chosen; nothing on cancel.
    // The caller applies the default extension and the must-exist and overwrite checks.
    virtual std::optional<String> FileName(const TFileDialogRequest &Request, int &FilterIndex) = 0;
    virtual std::optional<TFontChoice> Font(const TFontChoice &Initial) = 0;
    virtual std::optional<TColor> Color(TColor Initial) = 0;
};

// The handler in use; the standard Qt handler unless one was installed.
TDialogHandler &DialogHandler();
// Installs Handler (not owned; null restores the standard one) and answers the previous one.
TDialogHandler *SetDialogHandler(TDialogHandler *Handler);

// A handler answering from queues and recording what was asked. A box with no queued answer gets
// MessageBoxCancelAnswer; a dialog with no queued answer is cancelled, so a command that asks again
// and again always ends.
class TScriptedDialogHandler : public TDialogHandler {
public:
    struct TBox {
        String Text, Caption;
        int Flags = 0;
    };

    // Installs itself for its lifetime, restoring the handler it replaced.
    TScriptedDialogHandler();
    ~TScriptedDialogHandler() override;

    std::deque<int> BoxAnswers;
    std::deque<std::optional<String>> FileAnswers;     // nullopt: cancel
    std::deque<std::optional<TFontChoice>> FontAnswers;
    std::deque<std::optional<TColor>> ColorAnswers;

    std::vector<TBox> Boxes;                           // every box, in order
    std::vector<TFileDialogRequest> FileRequests;
    std::vector<TFontChoice> FontRequests;             // the font each font dialog showed

    int MessageBox(const String &Text, const String &Caption, int Flags) override;
    std::optional<String> FileName(const TFileDialogRequest &Request, int &FilterIndex) override;
    std::optional<TFontChoice> Font(const TFontChoice &Initial) override;
    std::optional<TColor> Color(TColor Initial) override;

private:
    TDialogHandler *FPrevious = nullptr;
};
