/*
 * Builds the preview panel that the open and save media dialogs hand to the platform's file
 * dialog, and the dialog classes that install it for one Execute. The dialog reports selection,
 * folder, show and close events. A selection restarts a 1.5 s one-shot timer; when it fires,
 * UpdateNotify copies the file to a fresh temporary name and opens that copy in the media player.
 * A 50 ms timer keeps the player's display rectangle applied and restarts looped playback. The
 * temporary copy lives until the next file, a folder change, the end of Execute or destruction,
 * each of which calls CloseAndRemoveCopy.
 */
#include "KvMediaDialogs.h"

#include "platform/controls/Application.h"
#include "platform/controls/Buttons.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

// Pairs of description and pattern separated by bars; the dialog constructors install it as the
// filter.
const char *const MediaFilter = "All media (*.wav;*.mid;*.avi)|*.wav;*.mid;*.avi|Wave File (*.wav)|*.wav|"
                                "MIDI File (*.mid)|*.mid|Video (*.avi)|*.avi|All files (*.*)|*.*";

// A page under a magnifying glass, 16 x 16.
void DrawPreviewGlyph(TBitmap &B)
{
    // The olive ground covers every pixel left undrawn, corners included.
    B.SetSize(16, 16);
    TCanvas &C = *B.Canvas();
    C.Brush()->SetColor(clOlive);
    C.FillRect({0, 0, 16, 16});
    C.Pen()->SetColor(clBlack);
    C.Brush()->SetColor(clWhite);
    C.Rectangle(1, 1, 11, 14);
    // Four text lines on the page, at y = 4, 6, 8 and 10.
    for (int Y = 4; Y < 12; Y += 2) {
        C.MoveTo(3, Y);
        C.LineTo(9, Y);
    }
    // The lens overlaps the page's lower right, and the handle is drawn with a 2-pixel pen from
    // its rim to the corner.
    C.Brush()->SetColor(clAqua);
    C.Ellipse(6, 6, 13, 13);
    C.Pen()->SetWidth(2);
    C.MoveTo(12, 12);
    C.LineTo(15, 15);
}

// A loudspeaker, 32 x 32.
void DrawSoundGlyph(TBitmap &B)
{
    B.SetSize(32, 32);
    TCanvas &C = *B.Canvas();
    C.Brush()->SetColor(clOlive);
    C.FillRect({0, 0, 32, 32});
    C.Pen()->SetColor(clBlack);
    C.Brush()->SetColor(clGray);
    C.Rectangle(4, 11, 11, 21);
    C.Brush()->SetColor(clSilver);
    // The cone widens from the body's right edge out to nearly the full height at x = 19.
    C.Polygon({{10, 11}, {19, 3}, {19, 28}, {10, 20}});
    // With a clear brush the two arcs, sound waves right of the cone, leave the olive ground
    // untouched.
    C.Brush()->SetStyle(bsClear);
    C.Arc(16, 8, 26, 24, 24, 4, 24, 28);
    C.Arc(17, 3, 31, 29, 30, 2, 30, 30);
}

// Copies the bytes of From into the existing file To, which keeps its owner-only permissions.
bool CopyInto(const String &From, const String &To)
{
    // To is opened with trunc and no new file is created, so the mode MakeTempFileName gave it
    // stays as it was.
    std::ifstream In(From, std::ios::binary);
    std::ofstream Out(To, std::ios::binary | std::ios::trunc);
    // Either stream failing to open makes the caller fall back to playing From directly.
    if (!In || !Out)
        return false;
    // Inserting a stream buffer that yields no characters sets failbit, so an empty From also
    // answers false.
    Out << In.rdbuf();
    return bool(Out.flush());
}

} // namespace

TRect FitMediaRect(int PanelWidth, int PanelHeight, const TRect &MediaRect, bool HasVideo)
{
    // Right and Bottom are coordinates, so the box is PanelWidth - 18 wide; for the 157 x 145
    // paint panel it is {6, 6, 145, 133}, 139 x 127.
    TRect Fit{6, 6, PanelWidth - 12, PanelHeight - 12};
    // 64-bit products keep the cross-multiplied comparison below from overflowing for large
    // videos.
    const int64_t RW = Fit.Right - Fit.Left, RH = Fit.Bottom - Fit.Top;
    const int64_t MW = MediaRect.Right - MediaRect.Left, MH = MediaRect.Bottom - MediaRect.Top;
    // Without video, or with an empty video rectangle, the whole box is used and no division by
    // zero can occur.
    if (!HasVideo || MW <= 0 || MH <= 0)
        return Fit;
    // Compares aspect ratios without division: taller media keep the box's height, wider media its
    // width. A 320 x 240 video in the 139 x 127 box gives 33360 > 40640 false, so Bottom = 6 + 139
    // * 240 / 320 = 110.
    if (MH * RW > MW * RH)
        Fit.Right = Fit.Left + int(RH * MW / MH);
    else
        Fit.Bottom = Fit.Top + int(RW * MH / MW);
    return Fit;
}

String MakeTempFileName(const String &Extension, const fs::path &Folder)
{
    // Tries names KvMD0, KvMD1, and so on, giving up after 100000 taken names.
    for (int N = 0; N < 100000; ++N) {
        const fs::path Name = Folder / ("KvMD" + std::to_string(N) + Extension);
        // O_EXCL creates the file only if the name is free, in one step, and O_NOFOLLOW refuses a
        // symbolic link as the name; the mode gives the user read and write only.
        const int Fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        // The descriptor is closed at once: the empty file only reserves the name for CopyInto to
        // fill.
        if (Fd >= 0) {
            ::close(Fd);
            return Name.string();
        }
        // Any error other than a taken name, such as a missing or read-only folder, ends the
        // search with an empty answer.
        if (errno != EEXIST)
            return String();
    }
    return String();
}

String MakeTempFileName(const String &Extension)
{
    std::error_code Ec;
    // The error-code overload does not throw, so a missing temporary folder becomes an empty name.
    const fs::path Temp = fs::temp_directory_path(Ec);
    return Ec ? String() : MakeTempFileName(Extension, Temp);
}

// ---- TKvMediaDialogImpl ----------------------------------------------------------------------------

PLAKORA_PUBLISH(TKvMediaDialogImpl, P) {}

// Every control is created with this as owner; PicturePanel itself gets no parent here because the
// file dialog places it.
TKvMediaDialogImpl::TKvMediaDialogImpl(TComponent *AOwner, TOpenDialog *Dialog) : TComponent(AOwner), FDialog(Dialog)
{
    PicturePanel = new TPanel(this);
    PicturePanel->SetName("PicturePanel");
    PicturePanel->SetBounds(204, 5, 169, 200);
    PicturePanel->SetCaption("");
    PicturePanel->SetBevelOuter(bvNone);
    PicturePanel->SetBorderWidth(6);

    PictureLabel = new TLabel(this);
    PictureLabel->SetName("PictureLabel");
    PictureLabel->SetParent(PicturePanel);
    PictureLabel->SetBounds(6, 6, 157, 33);
    PictureLabel->SetCaption("");
    PictureLabel->SetAlign(alTop);

    CommandPanel = new TPanel(this);
    CommandPanel->SetName("CommandPanel");
    CommandPanel->SetParent(PicturePanel);
    CommandPanel->SetBounds(0, 2, 150, 26);
    CommandPanel->SetCaption("");
    CommandPanel->SetAlign(alBottom);

    PreviewButton = new TSpeedButton(this);
    PreviewButton->SetName("PreviewButton");
    PreviewButton->SetParent(PicturePanel);
    PreviewButton->SetBounds(77, 1, 23, 22);
    PreviewButton->SetEnabled(false);
    // The glyph and speaker bitmaps are locals drawn on the spot and handed to their controls
    // before they go out of scope.
    TBitmap Glyph;
    DrawPreviewGlyph(Glyph);
    PreviewButton->SetGlyph(&Glyph);
    PreviewButton->SetHint("Show Preview");
    PreviewButton->SetParentShowHint(false);
    PreviewButton->SetShowHint(true);
    // Stays disabled until UpdateNotify or TakeUp finds video.
    PreviewButton->OnClick = TNotifyEvent(this, [this](TObject *S) { PreviewClick(S); });

    PaintPanel = new TPanel(this);
    PaintPanel->SetName("PaintPanel");
    PaintPanel->SetParent(PicturePanel);
    PaintPanel->SetBounds(6, 29, 157, 145);
    PaintPanel->SetCaption("");
    PaintPanel->SetAlign(alClient);
    PaintPanel->SetBevelInner(bvRaised);
    PaintPanel->SetBevelOuter(bvLowered);

    // Hidden until a file without video is taken up; UpdateNotify centres it in the paint panel.
    SoundImage = new TImage(this);
    SoundImage->SetName("SoundImage");
    SoundImage->SetParent(PaintPanel);
    SoundImage->SetBounds(0, 0, 32, 32);
    TBitmap Speaker;
    DrawSoundGlyph(Speaker);
    SoundImage->Picture()->SetGraphic(&Speaker);
    SoundImage->SetTransparent(true);
    SoundImage->SetVisible(false);

    // The player draws into the paint panel until PreviewClick moves it to the preview window.
    MediaPlayer = new TMediaPlayer(this);
    MediaPlayer->SetName("MediaPlayer");
    MediaPlayer->SetDisplay(PaintPanel);

    // Runs from creation on; MediaNotify does nothing while Ready is false or the preview window
    // is open.
    MediaTimer = new TTimer(this);
    MediaTimer->SetInterval(50);
    MediaTimer->SetOnTimer(TNotifyEvent(this, [this](TObject *S) { MediaNotify(S); }));
    // Starts disabled; DoSelectionChange arms it and UpdateNotify disarms it, so it fires once per
    // rest on a file.
    UpdateTimer = new TTimer(this);
    UpdateTimer->SetEnabled(false);
    UpdateTimer->SetInterval(1500);
    UpdateTimer->SetOnTimer(TNotifyEvent(this, [this](TObject *S) { UpdateNotify(S); }));

    LoopCheckBox = new TCheckBox(this);
    LoopCheckBox->SetName("LoopCheckBox");
    LoopCheckBox->SetParent(CommandPanel);
    LoopCheckBox->SetBounds(100, 5, 50, 15);
    LoopCheckBox->SetCaption("Loop");
    LoopCheckBox->SetChecked(true);

    // Both boxes start checked, matching the published defaults of AutoShow and Loop.
    ShowCheckBox = new TCheckBox(this);
    ShowCheckBox->SetName("ShowCheckBox");
    ShowCheckBox->SetParent(CommandPanel);
    ShowCheckBox->SetBounds(6, 5, 90, 15);
    ShowCheckBox->SetCaption("Show preview");
    ShowCheckBox->SetChecked(true);
    ShowCheckBox->OnClick = TNotifyEvent(this, [this](TObject *S) { OnShowCheck(S); });
}

TKvMediaDialogImpl::~TKvMediaDialogImpl()
{
    // The timers are stopped before the player is closed and the copy removed, so no handler
    // touches them mid-teardown.
    MediaTimer->SetEnabled(false);
    UpdateTimer->SetEnabled(false);
    CloseAndRemoveCopy();
}

TWinControl *TKvMediaDialogImpl::PreviewPanel()
{
    return PicturePanel;
}

void TKvMediaDialogImpl::ExecuteEnter() {}

// Called on both the normal and the exceptional way out of Execute, so no temporary copy outlives
// a dialog run.
void TKvMediaDialogImpl::ExecuteExit()
{
    CloseAndRemoveCopy();
}

void TKvMediaDialogImpl::CloseAndRemoveCopy()
{
    MediaPlayer->Close();
    // A failed removal is ignored and the name forgotten all the same.
    if (!TempFileName.empty()) {
        std::error_code Ec;
        fs::remove(fs::path(TempFileName), Ec);
        TempFileName.clear();
    }
}

void TKvMediaDialogImpl::DoShow()
{
    // The panel sits to the right of the dialog's own controls (the file dialog lays it out);
    // the preview button keeps to the paint panel's right edge.
    PreviewButton->SetLeft(PaintPanel->Left() + PaintPanel->Width() - PreviewButton->Width() - 2);
}

void TKvMediaDialogImpl::SelectionChanged(const String &FileName)
{
    SelectedFile = FileName;
    DoSelectionChange();
}

// Disabling then enabling the update timer restarts its 1.5 s wait, so only a selection the user
// rests on gets taken up.
void TKvMediaDialogImpl::DoSelectionChange()
{
    PreviewButton->SetEnabled(false);
    UpdateTimer->SetEnabled(false);
    UpdateTimer->SetEnabled(true);
    // Ready = false keeps MediaNotify from restarting playback while the wait runs.
    Ready = false;
    PictureLabel->SetEnabled(false);
    // Pausing rather than stopping lets UpdateNotify resume the same file where it was.
    if (MediaPlayer->Mode() == mpPlaying)
        MediaPlayer->Pause();
}

bool TKvMediaDialogImpl::ValidFile(const String &Name)
{
    std::error_code Ec;
    // The error-code overload makes a name that cannot be examined count as invalid instead of
    // throwing.
    return !Name.empty() && fs::is_regular_file(fs::path(Name), Ec);
}

void TKvMediaDialogImpl::UpdateNotify(TObject *)
{
    // One-shot: the timer disarms itself before any work.
    UpdateTimer->SetEnabled(false);
    Ready = true;
    PictureLabel->SetEnabled(true);
    bool Valid = ValidFile(SelectedFile);
    // Coming back to the file already loaded only resumes it; it is not copied or reopened.
    if (SelectedFile == CurrentFile) {
        if (MediaPlayer->Mode() == mpPaused)
            MediaPlayer->Resume();
        PreviewButton->SetEnabled(MediaPlayer->HasVideo());
        return;
    }
    // 32 is the speaker bitmap's size, so this centres it in the paint panel.
    SoundImage->SetLeft((PaintPanel->Width() - 32) / 2);
    SoundImage->SetTop((PaintPanel->Height() - 32) / 2);
    CurrentFile = SelectedFile;
    PaintPanel->Invalidate();
    // Any std::exception from TakeUp, a filesystem error included, makes the file count as invalid
    // and clears the panel.
    if (Valid) {
        try {
            TakeUp(true);
        } catch (const std::exception &) {
            Valid = false;
        }
    }
    if (!Valid) {
        PictureLabel->SetCaption("");
        PreviewButton->SetEnabled(false);
        SoundImage->SetVisible(false);
    }
}

// Opens a temporary copy of the current file in the player, fits video into the panel and
// starts playing when asked.
void TKvMediaDialogImpl::TakeUp(bool)
{
    // The previous copy is closed and removed before a new name is made.
    CloseAndRemoveCopy();
    // An empty TempFolder means the system's temporary folder; this overload throws if none can be
    // found.
    TempFileName = MakeTempFileName(fs::path(CurrentFile).extension().string(),
                                    TempFolder.empty() ? fs::temp_directory_path() : TempFolder);
    bool Copied = false;
    if (!TempFileName.empty())
        Copied = CopyInto(CurrentFile, TempFileName);
    // Without a usable copy the player opens the selected file itself.
    MediaPlayer->SetFileName(Copied ? TempFileName : CurrentFile);
    MediaPlayer->Open();
    MediaRect = MediaPlayer->VideoRect();
    const bool Video = MediaPlayer->HasVideo();
    // FitRect is remembered so PreviewClick can restore it when the preview window closes.
    FitRect = FitMediaRect(PaintPanel->Width(), PaintPanel->Height(), MediaRect, Video);
    MediaPlayer->SetDisplayRect(FitRect);
    DisplayRect = FitRect;
    PictureLabel->SetCaption(Video ? "Movie : " + std::to_string(MediaRect.Right) + " : " +
                                         std::to_string(MediaRect.Bottom)
                                   : String("Sound"));
    // With "Show preview" off the file is opened but stays silent until the box is checked.
    if (ShowCheckBox->Checked())
        MediaPlayer->Play();
    PreviewButton->SetEnabled(Video);
    // The speaker stands in for a picture exactly when there is no video.
    SoundImage->SetVisible(!PreviewButton->Enabled());
}

void TKvMediaDialogImpl::MediaNotify(TObject *)
{
    // Re-applied every 50 ms, with the paint panel's or the preview window's rectangle.
    MediaPlayer->SetDisplayRect(DisplayRect);
    if (!Ready || PreviewOpen)
        return;
    // While "Show preview" is checked, a stopped player restarts only if Loop is checked;
    // otherwise a stopped player gets its panel repainted.
    const bool Stopped = MediaPlayer->Mode() == mpStopped;
    if (ShowCheckBox->Checked()) {
        if (LoopCheckBox->Checked() && Stopped)
            MediaPlayer->Play();
    } else if (Stopped)
        PaintPanel->Invalidate();
}

void TKvMediaDialogImpl::OnShowCheck(TObject *)
{
    // Loop only matters while previews play, so it follows the Show box.
    LoopCheckBox->SetEnabled(ShowCheckBox->Checked());
    if (ShowCheckBox->Checked() && MediaPlayer->CanPlay())
        MediaPlayer->Play();
}

void TKvMediaDialogImpl::DoFolderChange()
{
    CloseAndRemoveCopy();
    SoundImage->SetVisible(false);
    PreviewButton->SetEnabled(false);
    PictureLabel->SetCaption("");
}

// The copy is left in place here; ExecuteExit removes it.
void TKvMediaDialogImpl::DoClose()
{
    MediaPlayer->Close();
    UpdateTimer->SetEnabled(false);
}

void TKvMediaDialogImpl::PreviewClick(TObject *)
{
    // The form is also given this as owner; FPreviewForm lets the key and resize handlers reach it
    // while it is open.
    auto Form = std::make_unique<TForm>(this);
    FPreviewForm = Form.get();
    Form->SetName("PreviewForm");
    Form->SetCaption("Preview");
    Form->SetBorderStyle(bsSizeToolWin);
    Form->SetKeyPreview(true);
    Form->SetPosition(poScreenCenter);
    Form->OnKeyPress = TKeyPressEvent(this, [this](TObject *S, char &Key) { PreviewKeyPress(S, Key); });
    auto *Panel = new TPanel(Form.get());
    Panel->SetName("Panel");
    Panel->SetParent(Form.get());
    Panel->SetCaption("");
    Panel->SetAlign(alClient);
    Panel->SetBevelOuter(bvNone);
    Panel->SetBorderStyle(pbsSingle);
    Panel->SetBorderWidth(5);
    Panel->SetColor(clWindow);
    Panel->OnResize = TNotifyEvent(this, [this](TObject *S) { OnResize(S); });
    // The window's client area is the video size plus 4 pixels, the margin OnResize subtracts
    // again.
    Form->SetClientWidth(MediaRect.Right - MediaRect.Left + 4);
    Form->SetClientHeight(MediaRect.Bottom - MediaRect.Top + 4);
    PaintPanel->Invalidate();
    // PreviewOpen keeps MediaNotify from looping the small display while the window plays.
    PreviewOpen = true;
    MediaPlayer->Stop();
    MediaPlayer->SetDisplay(Panel);
    // The window plays the video at its own size, from the start.
    DisplayRect = MediaRect;
    MediaPlayer->SetDisplayRect(DisplayRect);
    MediaPlayer->Rewind();
    MediaPlayer->Play();
    // On an exception the player is sent back to the paint panel and the window forgotten before
    // rethrowing.
    try {
        Form->ShowModal();
    } catch (...) {
        PreviewOpen = false;
        MediaPlayer->SetDisplay(PaintPanel);
        FPreviewForm = nullptr;
        throw;
    }
    // Back from the modal window, the paint panel shows the fitted rectangle again.
    PreviewOpen = false;
    MediaPlayer->SetDisplay(PaintPanel);
    DisplayRect = FitRect;
    MediaPlayer->SetDisplayRect(DisplayRect);
    FPreviewForm = nullptr;
}

void TKvMediaDialogImpl::PreviewKeyPress(TObject *, char &Key)
{
    // 27 is the Escape key, which closes the window like its close button.
    if (Key == 27 && FPreviewForm)
        FPreviewForm->Close();
}

void TKvMediaDialogImpl::OnResize(TObject *)
{
    // Resizes outside an open preview window are ignored.
    if (!FPreviewForm)
        return;
    // Left and Top stay those of MediaRect; Right and Bottom follow the window, 4 pixels in, as
    // set when it was opened.
    DisplayRect.Right = FPreviewForm->ClientWidth() - 4;
    DisplayRect.Bottom = FPreviewForm->ClientHeight() - 4;
    MediaPlayer->SetDisplayRect(DisplayRect);
}

// ---- the dialogs ------------------------------------------------------------------------------------

#define KV_MEDIA_DIALOG(Class, Base)                                                                 \
    PLAKORA_PUBLISH(Class, P)                                                                        \
    {                                                                                                \
        P.Boolean("AutoShow", &Class::AutoShow, &Class::SetAutoShow, true);                          \
        P.Boolean("Loop", &Class::Loop, &Class::SetLoop, true);                                      \
    }                                                                                                \
    Class::Class(TComponent *AOwner) : Base(AOwner), FImpl(new TKvMediaDialogImpl(this, this))       \
    {                                                                                                \
        SetFilter(MediaFilter);                                                                      \
        SetOptions(Options() + ofShareAware);                                                        \
    }                                                                                                \
    Class::~Class() = default;                                                                       \
    bool Class::Execute()                                                                            \
    {                                                                                                \
        FImpl->ExecuteEnter();                                                                       \
        bool Result = false;                                                                         \
        try {                                                                                        \
            /* The old-style dialog has no room for the panel. */                                    \
            TFileDialogPreviewScope Scope(Options().Contains(ofOldStyleDialog) ? nullptr : FImpl);   \
            Result = Base::Execute();                                                                \
        } catch (...) {                                                                              \
            FImpl->ExecuteExit();                                                                    \
            throw;                                                                                   \
        }                                                                                            \
        FImpl->ExecuteExit();                                                                        \
        return Result;                                                                               \
    }                                                                                                \
    bool Class::AutoShow() const { return FImpl->ShowCheckBox->Checked(); }                          \
    void Class::SetAutoShow(bool Value) { FImpl->ShowCheckBox->SetChecked(Value); }                  \
    bool Class::Loop() const { return FImpl->LoopCheckBox->Checked(); }                              \
    void Class::SetLoop(bool Value) { FImpl->LoopCheckBox->SetChecked(Value); }

// Both dialogs share one definition. Execute brackets the platform dialog with ExecuteEnter and
// ExecuteExit, and installs the panel only for the new-style dialog. AutoShow and Loop live in the
// panel's check boxes, and the panel is a component owned by the dialog.
KV_MEDIA_DIALOG(TKvOpenMediaDialog, TOpenDialog)
KV_MEDIA_DIALOG(TKvSaveMediaDialog, TSaveDialog)
