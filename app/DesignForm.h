// The banner form: the window the banner is laid out on, designed at run time by the
// DreamDesigner that lives on it. Its client area is the banner. The frame switch moves frame
// states on and off it through SaveBannerState and LoadBannerState.
#pragma once

#include "design/DreamDesigner.h"
#include "platform/controls/Forms.h"

#include <functional>

class TStream;

// What the Edit menu's items depend on.
struct TEditMenuState {
    bool HasSelection = false;       // Copy, Cut, Delete
    bool ClipboardHasText = false;   // Paste
    bool CanUndo = false;
    bool CanRedo = false;
    friend bool operator==(const TEditMenuState &, const TEditMenuState &) = default;
};

class TBannerForm : public TForm {
    PLAKORA_CLASS(TBannerForm, TForm)
public:
    // Leaves BannerForm alone: the program's banner form is named where it is made
    // (Application->CreateForm), while fresh forms made to stream against are never named.
    explicit TBannerForm(TComponent *AOwner);
    ~TBannerForm() override;

    TDreamDesigner *DreamDesigner = nullptr;   // owned by the form

    // Destroys every component the form owns except DreamDesigner.
    void ClearBanner();
    // Writes the frame state: a form resource named "T" + the form's name, holding the form as a
    // descendant of a freshly made banner form.
    void SaveBannerState(TStream &Stream);
    // Reads a frame state (with or without resource header) from the stream's position onto this
    // form, replacing its components.
    void LoadBannerState(TStream &Stream);
    // After a paste: the first pasted component whose name contains "designer" (any case) is
    // taken out and destroyed, so a designer copied along from elsewhere never stays.
    void PasteStrayDesignerCheck();

    // The Edit menu as the designer's state has it now, and telling the main window of it.
    TEditMenuState EditMenuState() const;
    void RefreshEditMenu();
    // Set by the main window: shows the Edit menu's enabled state.
    static std::function<void(const TEditMenuState &)> OnEditMenuRefresh;
    // Set by the main window: a design change was made on the banner (the project is modified).
    static std::function<void()> OnDesignModified;
    // Set by the main window: the code behind the designer of every banner form made from then
    // on (the main window's script). A program without the main window leaves it empty, so its
    // banner forms never reach for the script editor.
    static TFormDesigner *Code;

    void FormCreate(TObject *Sender);
    void DreamDesignerChange(TObject *Sender);
    void DreamDesignerSelectionChange(TObject *Sender);
    void DreamDesignerKeyDown(TObject *Sender, uint16_t &Key, TShiftState Shift);

    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
};

// The banner form the program works with (set by Application->CreateForm; a destroyed form
// clears it).
extern TBannerForm *BannerForm;
