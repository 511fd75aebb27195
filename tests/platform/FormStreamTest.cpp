#include "Fixtures.h"

#include "platform/Filer.h"
#include "platform/Properties.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Write(TComponent *Root, TComponent *Ancestor = nullptr)
{
    TMemoryStream M;
    WriteComponentToStream(M, Root, Ancestor);
    return M.Bytes();
}

// A form with one component of every property kind set away from its defaults.
struct TFilledForm {
    TFxForm Form{nullptr};
    TFxComponent *C;
    TFxComponent *Other;
    TFilledForm()
    {
        Form.SetName("Form1");
        Form.Caption = "Hello";
        C = new TFxComponent(&Form);
        C->SetName("C1");
        Other = new TFxComponent(&Form);
        Other->SetName("Other");
        C->Left = 10;
        C->Count = 300;
        C->Big = 10000000000;
        C->Visible = false;
        C->Shape = fsTriangle;
        C->Styles = {fxBold, fxUnderline};
        C->Ratio = 1.5;
        C->Scale = 0.25f;
        C->Price = 12.5;
        C->When = 36526.5;
        C->Caption = String(300, 'x');
        C->Color = 0x345678;
        C->Font()->Color = clRed;
        C->Font()->Style = {fxItalic};
        C->Lines()->SetText("one\ntwo");
        static_cast<TFxItem *>(C->Items()->Add())->Caption = "first";
        static_cast<TFxItem *>(C->Items()->Add())->Width = 70;
        C->SetBuddy(Other);
        C->OnClick = TNotifyEvent(&Form, &TFxForm::ButtonClick);
        C->Data = {1, 2, 3, 0, 255};
        C->Secret = 42;
    }
};

} // namespace

TEST(FormStream, EveryKindSurvivesWriteAndRead)
{
    TFilledForm Src;
    const std::vector<uint8_t> Bytes = Write(&Src.Form);
    TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
    TFxForm Dest(nullptr);
    ReadComponentFromStream(In, &Dest);
    EXPECT_EQ(Dest.Name(), "Form1");
    EXPECT_EQ(Dest.Caption, "Hello");
    ASSERT_EQ(Dest.ComponentCount(), 2);
    auto *C = dynamic_cast<TFxComponent *>(Dest.FindComponent("C1"));
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Left, 10);
    EXPECT_EQ(C->Count, 300);
    EXPECT_EQ(C->Big, 10000000000);
    EXPECT_FALSE(C->Visible);
    EXPECT_EQ(C->Shape, fsTriangle);
    EXPECT_EQ(C->Styles, (TFxStyles{fxBold, fxUnderline}));
    EXPECT_EQ(C->Ratio, 1.5);
    EXPECT_EQ(C->Scale, 0.25f);
    EXPECT_EQ(C->Price, 12.5);
    EXPECT_EQ(C->When, 36526.5);
    EXPECT_EQ(C->Caption, String(300, 'x'));
    EXPECT_EQ(C->Color, 0x345678);
    EXPECT_EQ(C->Font()->Color, clRed);
    EXPECT_EQ(C->Font()->Style, TFxStyles{fxItalic});
    EXPECT_EQ(C->Lines()->CommaText(), "one,two");
    ASSERT_EQ(C->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TFxItem *>(C->Items()->Items(0))->Caption, "first");
    EXPECT_EQ(static_cast<TFxItem *>(C->Items()->Items(1))->Width, 70);
    EXPECT_EQ(C->Buddy(), Dest.FindComponent("Other"));
    EXPECT_EQ(C->Data, (std::vector<uint8_t>{1, 2, 3, 0, 255}));
    EXPECT_EQ(C->Secret, 42);
    C->OnClick(C);
    EXPECT_EQ(Dest.Clicks, 1);
    EXPECT_EQ(C->LoadedCalls, 1);
    EXPECT_FALSE(C->ComponentState().Contains(csLoading));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Write(&Dest), Bytes);
}
