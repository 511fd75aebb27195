// TKvShapedButton: property rules, groups, drop-down menus, the hover and flash state machine,
// keys and what it paints.
#include "components/KvShapedButton.h"

#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

namespace {

// A menu that records where it was asked to open instead of showing itself.
class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Counts calls and keeps the requested screen position, so no menu appears during a test.
    void Popup(int X, int Y) override
    {
        ++Opened;
        At = {X, Y};
    }
    int Opened = 0;
    TPoint At;
};

class TCountingSound : public TKvCustomSound {
public:
    using TKvCustomSound::TKvCustomSound;
    // Play only counts, and Empty answers false, so tests can tell how often the button played the
    // sound.
    void Play() override { ++Played; }
    bool Empty() const override { return false; }
    int Played = 0;
};

class ShapedButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flashing is stepped by the tests alone.
        TKvShapedButton::SetAutomaticTicks(false);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Form->Show();
        // The fixture's button sits at (10, 10) and is 60 x 24; tests press it at client point (5,
        // 5).
        Button = Add(10, 10);
    }
    TKvShapedButton *Add(int X, int Y)
    {
        auto *B = new TKvShapedButton(Form.get());
        B->SetParent(Form.get());
        B->SetBounds(X, Y, 60, 24);
        B->OnClick = TNotifyEvent(nullptr, [this](TObject *) { ++Clicks; });
        return B;
    }
    static void Press(TKvShapedButton *B, int X, int Y)
    {
        // Perform delivers the message straight to the button, and MakeLParam packs X and Y as
        // button client coordinates.
        B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
    }
    static void Release(TKvShapedButton *B, int X, int Y) { B->Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y)); }
    // HighlightTick is static and steps the shared ticker once; the flash test treats 8 ticks as
    // 80 ms, so one tick counts as 10 ms.
    static void Ticks(int N)
    {
        for (int I = 0; I < N; ++I)
            TKvShapedButton::HighlightTick();
    }

    std::unique_ptr<TForm> Form;
    TKvShapedButton *Button = nullptr;
    int Clicks = 0;
};

} // namespace

TEST_F(ShapedButton, StartsWithItsDefaults)
{
    TKvShapedButton B(nullptr);
    EXPECT_EQ(B.Width(), 23);
    EXPECT_EQ(B.Height(), 22);
    EXPECT_EQ(B.Color(), clBtnFace);
    EXPECT_FALSE(B.ParentColor());
    EXPECT_EQ(B.State(), bsUp);
    // Colour is declared with the default clWindow, so clBtnFace is always stored.
    EXPECT_EQ(GetPropText(&B, "Color"), "clBtnFace");
    for (const char *Name : {"Flat", "Transparent", "DropdownArrow", "EnableSounds", "Flashing"})
        EXPECT_EQ(GetPropText(&B, Name), "True") << Name;
    EXPECT_EQ(GetPropText(&B, "CloudType"), "ctLarge");
    EXPECT_EQ(GetPropText(&B, "CloudColor"), "clYellow");
    EXPECT_EQ(B.ReliefSize(), 2);
    EXPECT_EQ(B.Margin(), -1);
    EXPECT_EQ(B.Spacing(), 4);
    EXPECT_EQ(B.RepeatDelay(), 400);
    EXPECT_EQ(B.RepeatInterval(), 100);
    EXPECT_EQ(B.HotTrackColor(), clHighlight);
}

TEST_F(ShapedButton, ReliefSizeFlashDelaysAndMarginKeepTheirRanges)
{
    struct Case {
        int Set, Relief;
    } Reliefs[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {6, 6}, {7, 6}, {100, 6}};
    for (const Case &C : Reliefs) {
        Button->SetReliefSize(C.Set);
        EXPECT_EQ(Button->ReliefSize(), C.Relief) << C.Set;
    }
    // The defaults 6 are below the minimum and stay until assigned.
    EXPECT_EQ(Button->FlashedDelay(), 6);
    Button->SetFlashedDelay(3);
    Button->SetFlashingDelay(9);
    Button->SetUnFlashedDelay(-5);
    // The three delays have a minimum of 10: 3, 9 and -5 all give 10, while 25 is kept.
    EXPECT_EQ(Button->FlashedDelay(), 10);
    EXPECT_EQ(Button->FlashingDelay(), 10);
    EXPECT_EQ(Button->UnFlashedDelay(), 10);
    Button->SetFlashingDelay(25);
    EXPECT_EQ(Button->FlashingDelay(), 25);

    Button->SetMargin(3);
    // -2 is refused and leaves 3 in place, while -1 is accepted as a margin value.
    Button->SetMargin(-2);
    EXPECT_EQ(Button->Margin(), 3);
    Button->SetMargin(-1);
    EXPECT_EQ(Button->Margin(), -1);
}

TEST_F(ShapedButton, GroupsKeepOneButtonDown)
{
    Button->SetDown(true);
    EXPECT_FALSE(Button->Down()) << "a button outside a group cannot be down";

    TKvShapedButton *Second = Add(80, 10);
    Button->SetGroupIndex(1);
    Second->SetGroupIndex(1);
    Button->SetDown(true);
    EXPECT_EQ(Button->State(), bsExclusive);
    Second->SetDown(true);
    EXPECT_TRUE(Second->Down());
    // Putting Second down releases the first, so at most one button in group 1 is down.
    EXPECT_FALSE(Button->Down());
    EXPECT_EQ(Button->State(), bsUp);
    // Without AllowAllUp the down button stays down.
    Second->SetDown(false);
    EXPECT_TRUE(Second->Down());
    // AllowAllUp is shared with the group.
    Button->SetAllowAllUp(true);
    EXPECT_TRUE(Second->AllowAllUp());
    Second->SetDown(false);
    EXPECT_FALSE(Second->Down());

    // A click latches a group button; clicking it again with AllowAllUp releases it.
    Press(Button, 5, 5);
    Release(Button, 5, 5);
    // The first click latches the button, because Second is already up and AllowAllUp is on.
    EXPECT_TRUE(Button->Down());
    EXPECT_EQ(Clicks, 1);
    Press(Button, 5, 5);
    Release(Button, 5, 5);
    // A second click on the down button releases it because AllowAllUp is on; each release still
    // counts a click.
    EXPECT_FALSE(Button->Down());
    EXPECT_EQ(Clicks, 2);
}

TEST_F(ShapedButton, ComboWidthFollowsTheArrowPart)
{
    Button->SetWidth(40);
    Button->SetDropdownCombo(true);
    // The combo adds an 11-pixel arrow part, so 40 becomes 51, and switching it off takes the 11
    // away again.
    EXPECT_EQ(Button->Width(), 51);
    Button->SetDropdownCombo(false);
    EXPECT_EQ(Button->Width(), 40);
    Button->SetWidth(11);
    Button->SetDropdownCombo(true);
    // SetWidth(11) sets the whole width, arrow included, so switching off leaves 0 for the main
    // part; the width then stops at 1.
    Button->SetWidth(11);
    Button->SetDropdownCombo(false);
    EXPECT_EQ(Button->Width(), 1);
    Button->SetWidth(30);
    // With csLoading set, the combo switch that follows does not add the arrow part.
    Button->SetStateFlag(csLoading, true);
    Button->SetDropdownCombo(true);
    EXPECT_EQ(Button->Width(), 30);
}

TEST_F(ShapedButton, ComboArrowPartOpensTheMenuAtOnce)
{
    auto *Menu = new TRecordingMenu(Form.get());
    Button->SetDropdownMenu(Menu);
    Button->SetDropdownCombo(true); // 71 wide, the arrow part from 60
    // The main part covers x 0..59 and y 0..23: x 60 starts the arrow part, and y 24 equals the
    // height.
    EXPECT_TRUE(Button->PointInButton(59, 5));
    EXPECT_FALSE(Button->PointInButton(60, 5));
    EXPECT_FALSE(Button->PointInButton(5, 24));

    Press(Button, 65, 5);
    EXPECT_EQ(Menu->Opened, 1) << "the press on the arrow opens the menu";
    // The menu opens at the button's bottom-left corner in screen coordinates, with the button as
    // PopupComponent.
    EXPECT_EQ(Menu->At, Button->ClientToScreen({0, Button->Height()}));
    EXPECT_EQ(Menu->PopupComponent, Button);
    Release(Button, 65, 5);
    EXPECT_EQ(Menu->Opened, 1);
    EXPECT_EQ(Clicks, 0) << "the arrow part is no press of the button";

    // The main part is an ordinary button.
    Press(Button, 5, 5);
    // In combo mode a press on the main part does not open the menu, and the click comes at the
    // release.
    EXPECT_EQ(Menu->Opened, 1);
    Release(Button, 5, 5);
    EXPECT_EQ(Menu->Opened, 1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Button->State(), bsUp);
}

TEST_F(ShapedButton, WholeButtonMenuOpensOnPressAndForgetsAFreedMenu)
{
    auto *Menu = new TRecordingMenu(Form.get());
    Button->SetDropdownMenu(Menu);
    Press(Button, 5, 5);
    EXPECT_EQ(Menu->Opened, 1);
    // Without a combo, a press anywhere opens the menu and clicks at once; the release adds no
    // click.
    EXPECT_EQ(Clicks, 1);
    Release(Button, 5, 5);
    EXPECT_EQ(Menu->Opened, 1);
    EXPECT_EQ(Clicks, 1);
    delete Menu;
    // Freeing the menu clears the button's reference, and afterwards press and release click as
    // usual.
    EXPECT_EQ(Button->DropdownMenu(), nullptr);
    Press(Button, 5, 5);
    Release(Button, 5, 5);
    EXPECT_EQ(Clicks, 2);
}

TEST_F(ShapedButton, HoverAndPressWalkTheStates)
{
    Button->Perform(CM_MOUSEENTER);
    EXPECT_EQ(Button->State(), bsHot);
    Press(Button, 5, 5);
    EXPECT_EQ(Button->State(), bsDownHot);
    // Pressed and dragged out: shown hot while the mouse is down outside.
    Button->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(Button->State(), bsHot);
    // Released at x 100, outside the 60-pixel width, so there is no click.
    Release(Button, 100, 5);
    EXPECT_EQ(Clicks, 0);
    Button->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(Button->State(), bsUp);

    Button->SetEnabled(false);
    EXPECT_EQ(Button->State(), bsDisabled);
    Button->Perform(CM_MOUSEENTER);
    EXPECT_EQ(Button->State(), bsDisabled);
    Button->SetEnabled(true);
    // The mouse-enter that came while disabled is not kept, so enabling returns to bsUp, not
    // bsHot.
    EXPECT_EQ(Button->State(), bsUp);
}

TEST_F(ShapedButton, FlashingPulsesOnTheSharedTicker)
{
    TCountingSound Pulse(nullptr);
    Button->SetPulseSound(&Pulse);
    Button->Perform(CM_MOUSEENTER);
    // Trace: 8 ticks leave phase 0 and the 9th gives phase 1 with a countdown of 6. After that
    // each phase takes 7 ticks, so phases 2, 3 and 0 come at ticks 16, 23 and 30.
    Ticks(8);
    EXPECT_EQ(Button->FlashPhase(), 0) << "80 ms pass before the first phase";
    Ticks(1);
    EXPECT_EQ(Button->FlashPhase(), 1);
    EXPECT_EQ(Button->HighlightCountdown(), 6);
    Ticks(7);
    EXPECT_EQ(Button->FlashPhase(), 2);
    EXPECT_EQ(Pulse.Played, 1);
    Ticks(7);
    EXPECT_EQ(Button->FlashPhase(), 3);
    Ticks(7);
    EXPECT_EQ(Button->FlashPhase(), 0);
    // Back at phase 0 the countdown is 300, a long pause, and 301 more ticks start phase 1 again.
    EXPECT_EQ(Button->HighlightCountdown(), 300);
    // Leaving stops the pulsing but keeps the phase.
    Ticks(301);
    EXPECT_EQ(Button->FlashPhase(), 1);
    Button->Perform(CM_MOUSELEAVE);
    Ticks(50);
    EXPECT_EQ(Button->FlashPhase(), 1);
    EXPECT_EQ(Pulse.Played, 1);

    // With a highlight sound the first pulse is skipped (it would play over it).
    TCountingSound Highlight(nullptr);
    Button->SetHighlightSound(&Highlight);
    Button->Perform(CM_MOUSEENTER);
    // The highlight sound plays at the mouse-enter itself, before any tick.
    EXPECT_EQ(Highlight.Played, 1);
    Ticks(8 + 1);
    EXPECT_EQ(Button->FlashPhase(), 2);
    EXPECT_EQ(Pulse.Played, 1);

    // EnableSounds switches all three off.
    Button->SetEnableSounds(false);
    Button->Perform(CM_MOUSELEAVE);
    // Leaving and entering again gives a fresh mouse-enter with sounds off, and the highlight
    // count stays 1.
    Button->Perform(CM_MOUSEENTER);
    EXPECT_EQ(Highlight.Played, 1);
    // The sounds are locals without an owner. Clearing the references means the button holds none
    // once they are destroyed at the end of the test, before the form.
    Button->SetHighlightSound(nullptr);
    Button->SetPulseSound(nullptr);
}

TEST_F(ShapedButton, FlashingOffNeverPulses)
{
    Button->SetFlashing(false);
    Button->Perform(CM_MOUSEENTER);
    Ticks(100);
    // 100 ticks go well past the 30 of a first cycle, yet the phase stays 0.
    EXPECT_EQ(Button->FlashPhase(), 0);
}

TEST_F(ShapedButton, SoundsOnOtherFormsAreForgottenWhenFreed)
{
    auto Other = std::make_unique<TForm>(nullptr);
    // Owned by a second form; resetting that form frees the sound, and the button must drop its
    // reference.
    auto *Sound = new TCountingSound(Other.get());
    Button->SetSelectSound(Sound);
    Button->SetHighlightSound(Sound);
    Press(Button, 5, 5);
    EXPECT_EQ(Sound->Played, 1);
    Release(Button, 5, 5);
    // Only the highlight reference is cleared by hand; the button itself must clear the select
    // reference when the sound is freed.
    Button->SetHighlightSound(nullptr);
    Other.reset();
    EXPECT_EQ(Button->SelectWave(), nullptr);
}

TEST_F(ShapedButton, DefaultCancelAndAcceleratorClick)
{
    // Perform returns 1 when the button takes the dialog key and 0 when it lets it pass: Return
    // needs Default and Escape needs Cancel.
    EXPECT_EQ(Button->Perform(CM_DIALOGKEY, VK_RETURN), 0);
    Button->SetDefault(true);
    EXPECT_EQ(Button->Perform(CM_DIALOGKEY, VK_RETURN), 1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Button->Perform(CM_DIALOGKEY, VK_ESCAPE), 0);
    Button->SetCancel(true);
    Button->Perform(CM_DIALOGKEY, VK_ESCAPE);
    EXPECT_EQ(Clicks, 2);

    // The & marks G as the accelerator; lowercase 'g' matches it, and 'o' does not.
    Button->SetCaption("&Go");
    Button->Perform(CM_DIALOGCHAR, 'g');
    EXPECT_EQ(Clicks, 3);
    Button->Perform(CM_DIALOGCHAR, 'o');
    EXPECT_EQ(Clicks, 3);
    // With only the glyph shown, the caption's accelerator no longer clicks.
    Button->SetDisplayMode(dmGlyphOnly);
    Button->Perform(CM_DIALOGCHAR, 'g');
    EXPECT_EQ(Clicks, 3);
    Button->SetDisplayMode(dmBoth);
    Button->SetEnabled(false);
    Button->Perform(CM_DIALOGKEY, VK_RETURN);
    EXPECT_EQ(Clicks, 3);
}

TEST_F(ShapedButton, ClickSetsTheFormsModalResult)
{
    Button->SetModalResult(mrOk);
    Press(Button, 5, 5);
    Release(Button, 5, 5);
    EXPECT_EQ(Form->ModalResult(), mrOk);
}

TEST_F(ShapedButton, RepeatingClicksAtThePress)
{
    Button->SetRepeating(true);
    Press(Button, 5, 5);
    EXPECT_EQ(Clicks, 1);
    Release(Button, 5, 5);
    EXPECT_EQ(Clicks, 1) << "a repeating button clicks at the press, not at the release";
}

TEST_F(ShapedButton, HotButtonPaintsItsCloudOverTheParent)
{
    Form->SetColor(clWhite);
    Button->SetCaption("");
    Button->SetBounds(10, 10, 60, 30);
    TBitmap Before, After;
    // (40, 25) is the button's centre in form coordinates, 10 + 60 / 2 and 10 + 30 / 2, and the
    // empty caption leaves no text over it.
    Form->PaintTo(Before);
    Button->Perform(CM_MOUSEENTER);
    Form->PaintTo(After);
    // Transparent and flat: the parent's white shows while idle, the yellow cloud while hot.
    EXPECT_EQ(ColorToRGB(Before.PixelColor(40, 25)), clWhite);
    const TColor Centre = ColorToRGB(After.PixelColor(40, 25));
    // The cloud is checked loosely, as strong red and green with little blue, rather than as an
    // exact colour.
    EXPECT_GT(GetRValue(Centre), 200);
    EXPECT_GT(GetGValue(Centre), 200);
    EXPECT_LT(GetBValue(Centre), 100);
    // An opaque button paints its own colour and the gradient cloud on it.
    Button->SetTransparent(false);
    Button->SetColor(clBlue);
    Form->PaintTo(After);
    // (11, 11) is one pixel inside the button's corner, where the plain colour shows.
    EXPECT_EQ(ColorToRGB(After.PixelColor(11, 11)), clBlue);
    EXPECT_NE(ColorToRGB(After.PixelColor(40, 25)), clBlue);
}

TEST_F(ShapedButton, SurvivesAFormStreamRoundTrip)
{
    Button->SetName("Shaped");
    Button->SetCaption("Buy");
    Button->SetCloudType(ctSmall);
    Button->SetReliefSize(4);
    Button->SetGroupIndex(2);
    // GroupIndex is set before Down, because a button outside a group cannot be down.
    Button->SetDown(true);
    TMemoryStream S;
    WriteComponentToStream(S, Button);
    S.SetPosition(0);
    TKvShapedButton Copy(nullptr);
    ReadComponentFromStream(S, &Copy);
    EXPECT_EQ(Copy.Caption(), "Buy");
    EXPECT_EQ(Copy.CloudType(), ctSmall);
    EXPECT_EQ(Copy.ReliefSize(), 4);
    EXPECT_TRUE(Copy.Down());
    // clBtnFace comes back because Color is written even at its default, as StartsWithItsDefaults
    // shows.
    EXPECT_EQ(Copy.Color(), clBtnFace);
}
