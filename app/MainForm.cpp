// The main window's life: creation, painting, resizing, the 55 ms tick, New and Exit, the close
// query, shutdown, and the Edit and Object menu commands that drive the banner form's designer.
#include "MainForm.h"

#include "DesignForm.h"
#include "GenericFunctions.h"

#include "design/DreamDesigner.h"
#include "design/PropEditor.h"
#include "platform/controls/Application.h"
#include "platform/editor/DCMemo.h"
#include "platform/editor/SyntaxParser.h"

void PlakoraMessage(const String &Text)
{
    Application->MessageBox(Text, "Plakora", MB_OK);
}

bool PlakoraQuestion(const String &Text)
{
    return Application->MessageBox(Text, "Plakora", MB_YESNO) == IDYES;
}

TMainForm::~TMainForm()
{
    // The shutdown steps need the window's members, which are gone by the time the base class
    // would run OnDestroy.
    FormDestroy(this);
    // Cleared so the base class destructor does not run the shutdown a second time; FormDestroy's
    // FDestroyed guard also covers a second call.
    OnDestroy = nullptr;
    // The generator goes before the frame list and components it reaches through its host link.
    Generator.reset();
    TBannerForm::OnEditMenuRefresh = nullptr;
    TBannerForm::OnDesignModified = nullptr;
    // These static hooks of the banner form point into this window and must not outlive it.
    TBannerForm::Code = nullptr;
    TreeView->OnChange = nullptr;
    ClearFrameList();
    DestroyComponents();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate(TObject *)
{
    // The locations are created even when InitAdSystem answers false; its result is not used here.
    InitAdSystem();
    CreateAdLocations({Banner, Button1, Button2, MicroButton1, MicroButton2, MicroButton3, MicroButton4});
    // Set only after the ad set-up, so a paint arriving earlier does nothing.
    FormCreated = true;
    BuildSponsorPage();
    // Places the ad panels for the window's initial width.
    FormResize(this);
}

void TMainForm::FormPaint(TObject *)
{
    if (!FormCreated)
        return;
    // Options are read on the first paint after creation, and only once.
    if (!OptionsLoaded) {
        OptionsLoaded = true;
        ReadOptions();
        DCPropEditor2Change(DCPropEditor2);
    }
    // Any height change from resizing is undone at the next paint.
    if (ClientHeight() != FixedClientHeight)
        SetClientHeight(FixedClientHeight);
    for (TAdLocation &Entry : AdLocations)
        PaintAdLocation(Entry);
}

void TMainForm::FormResize(TObject *)
{
    // Clamps the window to at least 603 by 163 pixels.
    if (Width() < 603)
        SetWidth(603);
    if (Height() < 163)
        SetHeight(163);
    if (Width() >= 603) {
        // Centres the banner; at width 603 it sits at (603 - 541) / 2 = 31, with Button1 and
        // Button2 486 pixels to its right.
        Banner->SetLeft((Width() - 541) / 2);
        Button1->SetLeft(Banner->Left() + 486);
        Button2->SetLeft(Button1->Left());
        // The four micro buttons are 148 pixels apart, the first at (603 - 532) / 2 = 35 for width
        // 603.
        MicroButton1->SetLeft((Width() - 532) / 2);
        MicroButton2->SetLeft(MicroButton1->Left() + 148);
        MicroButton3->SetLeft(MicroButton2->Left() + 148);
        MicroButton4->SetLeft(MicroButton3->Left() + 148);
    }
    if (Showing())
        Repaint();
}

void TMainForm::Timer2Timer(TObject *)
{
    // Pumped before the re-entry guard, so the library progresses even during a tick nested
    // through ProcessMessages.
    PumpAds();
    if (InTick)
        return;
    InTick = true;
    // Every failure ends here, shown to the user: nothing may escape into the toolkit's loop.
    try {
        // Each tick runs one branch: generation wins over playback, and playback wins over
        // geometry sync.
        if (Generating())
            Generator->Step();
        else if (Playing)
            PlaybackStep();
        else
            GeometrySync();
    } catch (const std::exception &E) {
        Application->HandleException(this, E);
    } catch (...) {
        Application->HandleException(this, Exception("Unknown error in the timer"));
    }
    // Reached after any exception as well, so a failing step never leaves the guard set.
    InTick = false;
}

bool TMainForm::ConfirmLoseChanges()
{
    return !Modified || PlakoraQuestion("Lose changes?");
}

void TMainForm::New1Click(TObject *)
{
    if (!ConfirmLoseChanges())
        return;
    ClearFrameList();
    if (BannerForm) {
        BannerForm->DreamDesigner->SetActive(false);
        BannerForm->Hide();
    }
    // The switch forgets its frame so that nothing is stored into a frame the list has already
    // deleted.
    FrameSwitch.Forget();
    DuplicateFrameButton->SetEnabled(false);
    Modified = true;
}

void TMainForm::Exit1Click(TObject *)
{
    if (!ConfirmLoseChanges())
        return;
    Application->Terminate();
}

void TMainForm::FormCloseQuery(TObject *, bool &CanClose)
{
    CanClose = true;
    // Yes cancels this close and saves; the user has to close again afterwards. No closes without
    // saving.
    if (Modified && PlakoraQuestion("Save changes?")) {
        CanClose = false;
        Save1Click(this);
    }
}

void TMainForm::FormDestroy(TObject *)
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // The memo is detached before its parser is freed.
    DCMemo1->SetParser(nullptr);
    SyntaxParser.reset();
    // The timer stops before the ads shut down, so no tick pumps a shut-down library.
    Timer2->SetEnabled(false);
    ShutdownAds();
    WriteOptions();
}

// ---- designer commands -------------------------------------------------------------------------------

namespace {

// Runs a command of the banner form's designer; some show the banner form afterwards.
void DesignerCommand(void (TDreamDesigner::*Command)(), bool ShowBanner)
{
    // Every designer command is a no-op while there is no banner form.
    if (!BannerForm)
        return;
    (BannerForm->DreamDesigner->*Command)();
    if (ShowBanner)
        BannerForm->Show();
}

} // namespace

void TMainForm::Undo1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::Undo, true);
}

void TMainForm::Redo1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::Redo, true);
}

void TMainForm::Cut1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::CutToClipboard, false);
}

void TMainForm::Copy1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::CopyToClipboard, false);
}

void TMainForm::Paste1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::PasteFromClipboard, false);
    if (BannerForm)
        BannerForm->PasteStrayDesignerCheck();
}

void TMainForm::Delete1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::DeleteSelection, false);
}

void TMainForm::SelectAll1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::SelectAll, false);
}

void TMainForm::BringtoFront1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::BringToFront, true);
}

void TMainForm::SendToBack1Click(TObject *)
{
    DesignerCommand(&TDreamDesigner::SendToBack, true);
}

// ---- geometry sync -----------------------------------------------------------------------------------

void TMainForm::GeometrySync()
{
    // While the banner form is hidden, the switch keeps the last place it was given.
    if (!BannerForm || !BannerForm->Visible())
        return;
    FrameSwitch.Place = {BannerForm->Left(), BannerForm->Top(), BannerForm->Width(), BannerForm->Height()};
    BindBannerEditors();
}

void TMainForm::BindBannerEditors()
{
    // Rebinds only when the editors point at another form, so the tick does not rebind them every
    // 55 ms.
    if (DCPropEditor8->Component() == BannerForm)
        return;
    DCPropEditor8->Bind(BannerForm, "ClientWidth");
    DCPropEditor9->Bind(BannerForm, "ClientHeight");
}
