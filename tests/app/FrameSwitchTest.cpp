// The frame switch: the shown frame stored, the next one loaded at the project's place, and a
// frame that cannot be stored or loaded never taking another frame's state.
#include "app/DesignForm.h"
#include "app/Frame.h"
#include "app/FrameSwitch.h"

#include "platform/core/ObjectText.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// A frame whose state is the banner form in the given text form.
void SetState(TFrame &Frame, const String &Text)
{
    TBytesStream In(Text.data(), int64_t(Text.size()));
    Frame.Stream->Clear();
    ObjectTextToResource(In, *Frame.Stream, "TBannerForm");
}

String Labelled(const String &Caption)
{
    return "inherited BannerForm: TBannerForm\n"
           "  Left = 100\n  Top = 80\n  Width = 300\n  Height = 120\n"
           "  object Mark: TLabel\n    Caption = '" + Caption + "'\n  end\n"
           "end\n";
}

std::vector<uint8_t> Bytes(const TFrame &Frame)
{
    return Frame.Stream->Bytes();
}

struct FrameSwitchTest : ::testing::Test {
    std::unique_ptr<TBannerForm> Owned = std::make_unique<TBannerForm>(nullptr);
    TBannerForm *Form = Owned.get();
    TFrameSwitch Switch{Form};
    TFrame A, B, Bad;

    String Caption() const
    {
        auto *L = dynamic_cast<TLabel *>(Form->FindComponent("Mark"));
        return L ? L->Caption() : "-";
    }
    void SetCaption(const String &Text) { dynamic_cast<TLabel *>(Form->FindComponent("Mark"))->SetCaption(Text); }
};

} // namespace

TEST_F(FrameSwitchTest, StoresTheShownFrameAndShowsTheNextAtTheFirstFramesPlace)
{
    SetState(A, Labelled("a"));
    Switch.Open(A);
    EXPECT_EQ(Switch.Shown(), &A);
    EXPECT_EQ(Caption(), "a");
    EXPECT_EQ(Switch.Place.Left, 100);
    EXPECT_EQ(Switch.Place.Width, 300);
    SetCaption("edited");
    Form->SetBounds(0, 0, 50, 50);

    Switch.Show(B); // empty: the form is cleared and put back at the place
    EXPECT_EQ(Switch.Shown(), &B);
    EXPECT_EQ(Caption(), "-");
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->Width(), 300);
    EXPECT_EQ(Form->Height(), 120);

    Switch.Show(A);
    EXPECT_EQ(Caption(), "edited");
    EXPECT_GT(B.Stream->Size(), 0); // B's state was stored on the way
    SetCaption("live");
    Switch.Show(A); // already shown: its live state stays
    EXPECT_EQ(Caption(), "live");
}

TEST_F(FrameSwitchTest, AFrameThatCannotBeLoadedLeavesNoFrameShownAndIsNeverStoredOver)
{
    SetState(A, Labelled("a"));
    SetState(B, Labelled("b"));
    SetState(Bad, "inherited BannerForm: TBannerForm\n  object X: TNoSuchClass\n  end\nend\n");
    const auto BadBytes = Bytes(Bad);
    Switch.Open(A);
    SetCaption("kept");
    EXPECT_THROW(Switch.Show(Bad), Exception);
    EXPECT_EQ(Switch.Shown(), nullptr);
    const auto AStored = Bytes(A);
    Switch.Show(B);
    EXPECT_EQ(Bytes(Bad), BadBytes);
    EXPECT_EQ(Bytes(A), AStored);
    EXPECT_EQ(Caption(), "b");
    Switch.Show(A);
    EXPECT_EQ(Caption(), "kept");
}

TEST_F(FrameSwitchTest, AStateThatCannotBeStoredKeepsTheFramesStateAndTheBanner)
{
    SetState(A, Labelled("a"));
    Switch.Open(A);
    const auto Before = Bytes(A);
    auto *L = new TLabel(Form);
    L->SetName(String(300, 'L')); // longer than a form stream can hold
    L->SetParent(Form);
    EXPECT_THROW(Switch.Show(B), EWriteError);
    EXPECT_EQ(Bytes(A), Before);
    EXPECT_EQ(Switch.Shown(), &A);
    EXPECT_EQ(Form->FindComponent(String(300, 'L')), L);
}
