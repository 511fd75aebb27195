// The frame switch: stores the banner form's state into the frame shown so far and loads another
// frame onto it, so the banner form holds the live state of exactly one frame, or, after a state
// that could not be loaded, of none. The main window, the headless generator host and the tests
// move frames on and off the banner form only through it.
#pragma once

#include <cstdint>

class TBannerForm;
class TFrame;

// Where the banner form stands and how large it is; every frame is shown there. A project's
// first frame brings it, and the main window's tick follows the user moving the form.
struct TBannerPlace {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Known() const { return Width != 0 && Height != 0; }
};

class TFrameSwitch {
public:
    // Form is looked up at every call: the main window's banner form is made after the window.
    explicit TFrameSwitch(TBannerForm *const &Form) : FForm(Form) {}
    TFrameSwitch(const TFrameSwitch &) = delete;
    TFrameSwitch &operator=(const TFrameSwitch &) = delete;

    // The frame whose state the banner form holds (null: none).
    TFrame *Shown() const { return FShown; }
    // What the banner form holds now belongs to no frame (that frame is being deleted, or its
    // state was stored and another list entry takes its place).
    void Forget() { FShown = nullptr; }

    // Writes the banner form's state into the shown frame, if any. The frame's state is replaced
    // only by a complete one: when writing raises, the frame keeps what it held.
    void Store();
    // Shows Next: stores the shown frame, clears the banner form, loads Next's state (an empty
    // state leaves the form cleared), shows the form at Place. Nothing happens when Next is shown
    // already, as the form then holds its live state. When storing raises, nothing else happens;
    // when Next cannot be loaded, the form holds no frame's state and the error is raised.
    void Show(TFrame &Next);
    // Shows the first frame of a project just read: nothing is stored, and First's state (when it
    // has one) gives Place. Raises as Show when First cannot be loaded.
    void Open(TFrame &First);

    TBannerPlace Place;

private:
    void Load(TFrame &Frame);
    void ApplyPlace();

    TBannerForm *const &FForm;
    TFrame *FShown = nullptr;
};
