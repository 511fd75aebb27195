// The designer's mouse on the form: placing from the palette, moving and sizing with snap as one
// undo step each, selecting with clicks and the rubber band, and the marks it draws.
#include "DesignTestForm.h"
#include "design/DesignMarks.h"
#include "design/DesignSurface.h"
#include "design/DesignerTools.h"
#include "design/PaletteWindow.h"
#include "platform/graphics/Bitmap.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Notebook.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Timer.h"

#include <gtest/gtest.h>

namespace {

// D refers to the designer that the test form creates, and Form is declared first so that the
// designer exists when D is bound.
struct SurfaceTest : ::testing::Test {
    TDesignTestForm Form{nullptr};
    TDreamDesigner &D = *Form.DreamDesigner;

    void SetUp() override
    {
        // Only classes on the Standard page can be placed, which is why TImage is refused further
        // down.
        D.PaletteOptions()->PredefinedPages()->Add("Standard");
        D.SetActive(true);
    }
    // A mouse message to C at a point given in the form's client coordinates, as the windowing
    // system reports it: relative to the control under the mouse now.
    void Mouse(TControl *C, uint32_t Msg, TPoint FormPoint, WPARAM Keys = 0)
    {
        // The point goes from the form to the screen and then into C's own coordinates, so the
        // same form point works for whichever control gets the message.
        const TPoint P = C->ScreenToClient(Form.ClientToScreen(FormPoint));
        // The left button is held for a press and for moves but not for the release, as the system
        // reports it.
        C->Perform(Msg, Keys | (Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON), MakeLParam(P.X, P.Y));
    }
    void Drag(TControl *C, TPoint From, TPoint To, WPARAM Keys = 0)
    {
        Mouse(C, WM_LBUTTONDOWN, From, Keys);
        // One move halfway between the two points comes before the move to the end, so the
        // designer sees a drag in progress and not just a jump.
        Mouse(C, WM_MOUSEMOVE, {(From.X + To.X) / 2, (From.Y + To.Y) / 2}, Keys);
        Mouse(C, WM_MOUSEMOVE, To, Keys);
        Mouse(C, WM_LBUTTONUP, To, Keys);
    }
    TControl *Control(const char *Name) { return dynamic_cast<TControl *>(Form.FindComponent(Name)); }
    TControl *Place(const char *Class, TRect R)
    {
        // A null parent places the component on the form itself.
        return static_cast<TControl *>(D.PlaceComponent(Class, nullptr, R));
    }
    String Capture()
    {
        TBitmap B;
        Form.GetFormImage(B);
        TMemoryStream M;
        B.SaveToStream(M);
        // The saved bitmap is returned as a string, so that two captures compare as whole images.
        return String(reinterpret_cast<const char *>(M.Memory()), size_t(M.Size()));
    }
};

} // namespace

TEST_F(SurfaceTest, ClickPlacesAtTheControlsOwnSizeAndDragPlacesWithTheDraggedSize)
{
    D.SetPlacingClass("TButton");
    Mouse(&Form, WM_LBUTTONDOWN, {13, 21});
    Mouse(&Form, WM_LBUTTONUP, {13, 21});
    auto *B = dynamic_cast<TButton *>(Form.FindComponent("Button1"));
    ASSERT_NE(B, nullptr);
    // 13,21 lands on 16,24; this and the drag below fit a grid step of 8, each coordinate going to
    // the nearest multiple.
    EXPECT_EQ(B->Left(), 16);
    EXPECT_EQ(B->Top(), 24);
    EXPECT_EQ(B->Width(), TButton(nullptr).Width());
    EXPECT_EQ(D.PlacingClass(), "") << "a placement ends the palette's choice";
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{B}));

    D.SetPlacingClass("TPanel");
    Drag(&Form, {30, 50}, {101, 93});
    auto *P = dynamic_cast<TPanel *>(Form.FindComponent("Panel1"));
    ASSERT_NE(P, nullptr);
    // 30,50 to 101,93 snaps to 32,48 to 104,96.
    EXPECT_EQ(P->BoundsRect(), (TRect{32, 48, 104, 96}));

    D.SetPlacingClass("TLabel");
    Mouse(P, WM_LBUTTONDOWN, {41, 59});
    Mouse(P, WM_LBUTTONUP, {41, 59});
    auto *L = dynamic_cast<TLabel *>(Form.FindComponent("Label1"));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Parent(), P) << "a container takes what is placed on it";
    // 41,59 on the form is 9,11 inside the panel, which starts at 32,48, and that snaps to 8,8.
    EXPECT_EQ(L->Left(), 8);
    EXPECT_EQ(L->Top(), 8);

    EXPECT_THROW(D.SetPlacingClass("TDreamDesigner"), EDesignError);
    EXPECT_THROW(D.SetPlacingClass("TImage"), EDesignError) << "not on the pages given";
}

TEST_F(SurfaceTest, DraggingMovesTheSelectionOnTheGridAsOneStep)
{
    TControl *A = Place("TPanel", {16, 16, 64, 48});
    TControl *B = Place("TButton", {104, 16, 176, 40});
    D.SetSelection({A, B});
    D.ClearUndo();
    Drag(A, {20, 20}, {37, 29});
    // The drag of 17,9 snaps to 16,8, so A's corner goes from 16,16 to 32,24, and B moves by the
    // same amount.
    EXPECT_EQ(A->BoundsRect(), (TRect{32, 24, 80, 56}));
    EXPECT_EQ(B->BoundsRect(), (TRect{120, 24, 192, 48})) << "the others keep their distance";
    EXPECT_EQ(D.SelectionCount(), 2);
    D.Undo();
    EXPECT_FALSE(D.CanUndo()) << "the drag was one step";
    // Undo puts back the state as it was: the controls are new objects now.
    A = Control("Panel1");
    EXPECT_EQ(A->BoundsRect(), (TRect{16, 16, 64, 48}));
    EXPECT_EQ(Control("Button1")->Left(), 104);
    EXPECT_EQ(D.SelectionCount(), 2);

    // A drag of 2,1 snaps to 0,0, so nothing moves and no undo step is recorded.
    Drag(A, {20, 20}, {22, 21});
    EXPECT_FALSE(D.CanUndo()) << "a jiggle that stays on the grid point changes nothing";
}

TEST_F(SurfaceTest, HandlesSizeASingleControlSnappedToTheGrid)
{
    TControl *A = Place("TPanel", {16, 16, 80, 48});
    D.ClearUndo();
    const auto &H = D.Surface()->Handles();
    ASSERT_EQ(H.size(), 8u);
    // Handle 4 is the bottom-right corner, at 80,48.
    EXPECT_EQ(H[4]->Edge, 4);
    EXPECT_EQ(H[4]->Target, A);
    // The corner goes from 80,48 to 101,61 and snaps to 104,64.
    Drag(H[4].get(), {80, 48}, {101, 61});
    EXPECT_EQ(A->BoundsRect(), (TRect{16, 16, 104, 64}));
    // Handle 0 is the top-left corner; -100 snaps to -104 and 30 to 32, so the grid also applies
    // left of the form.
    Drag(D.Surface()->Handles()[0].get(), {16, 16}, {-100, 30});
    EXPECT_EQ(A->BoundsRect(), (TRect{-104, 32, 104, 64}));
    D.Undo();
    D.Undo();
    A = Control("Panel1");
    EXPECT_EQ(A->BoundsRect(), (TRect{16, 16, 80, 48}));

    // A rectangle of zero size places the button at its own size.
    TControl *B = Place("TButton", {120, 16, 0, 0});
    D.SetSelection({A, B});
    // Two selected controls give eight handles each, all grey, with Edge -1, so none of them
    // sizes.
    EXPECT_EQ(D.Surface()->Handles().size(), 16u);
    EXPECT_EQ(D.Surface()->Handles()[4]->Edge, -1) << "no sizing of a multiple selection";
    TDesignMark *Grey = D.Surface()->Handles()[0].get();
    const TPoint At{Grey->Left() + 2, Grey->Top() + 2};
    // Dragging 16 pixels to the right on a grey handle moves both selected controls by 16.
    Drag(Grey, At, {At.X + 16, At.Y});
    EXPECT_EQ(A->Left(), 32) << "a grey handle drags the selection";
    EXPECT_EQ(B->Left(), 136);
    EXPECT_EQ(D.SelectionCount(), 2);
}

TEST_F(SurfaceTest, ClicksAndTheRubberBandSelect)
{
    TControl *A = Place("TPanel", {8, 8, 48, 48});
    TControl *B = Place("TButton", {80, 8, 150, 32});
    TControl *C = Place("TLabel", {8, 80, 0, 0});
    Mouse(&Form, WM_LBUTTONDOWN, {200, 200});
    Mouse(&Form, WM_LBUTTONUP, {200, 200});
    EXPECT_EQ(D.SelectionCount(), 0) << "a click on the form clears the selection";

    // The band drawn from upper right to lower left still spans 0..60 in both directions, which
    // holds A (8..48) but not B, which starts at 80.
    Drag(&Form, {60, 0}, {0, 60});
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{A}));
    // With Shift the band adds what it touches, here B, to the selection it already has.
    Drag(&Form, {100, 20}, {120, 100}, MK_SHIFT);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{A, B})) << "Shift adds";

    Mouse(C, WM_LBUTTONDOWN, {10, 82}, MK_SHIFT);
    Mouse(C, WM_LBUTTONUP, {10, 82}, MK_SHIFT);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{A, B, C}));
    Mouse(A, WM_LBUTTONDOWN, {10, 10}, MK_SHIFT);
    Mouse(A, WM_LBUTTONUP, {10, 10}, MK_SHIFT);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{B, C})) << "Shift-click takes a selected one out";
    // A plain click replaces the whole selection with the clicked control.
    Mouse(A, WM_LBUTTONDOWN, {10, 10});
    Mouse(A, WM_LBUTTONUP, {10, 10});
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{A}));

    TControl *Inner = static_cast<TControl *>(D.PlaceComponent("TLabel", static_cast<TWinControl *>(A), {16, 16, 0, 0}));
    // With Ctrl held, a drag that starts on a container draws a band inside it instead of moving
    // it.
    Drag(A, {10, 10}, {30, 30}, MK_CONTROL);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Inner})) << "Ctrl and a drag on a container";
    EXPECT_EQ(A->Left(), 8) << "and the container stays put";
}

TEST_F(SurfaceTest, PlainArrowsSelectTheNeighbour)
{
    TControl *A = Place("TButton", {8, 8, 0, 0});
    TControl *Right = Place("TButton", {120, 16, 0, 0});
    TControl *Below = Place("TButton", {16, 80, 0, 0});
    D.Select(A);
    // A plain arrow moves the selection to the nearest control in that direction without moving
    // anything.
    Form.Perform(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Right}));
    Form.Perform(WM_KEYDOWN, VK_LEFT);
    Form.Perform(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Below}));
    Form.Perform(WM_KEYDOWN, VK_DOWN);
    // With nothing below, the selection stays as it is.
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Below})) << "nothing further down";
}

TEST_F(SurfaceTest, GridAndHandlesNeverReachTheFormsImage)
{
    Form.Show();
    // The plain image is taken before designing starts, with only the panel on the form.
    D.SetActive(false);
    Place("TPanel", {8, 8, 48, 48});
    const String Plain = Capture();
    D.SetActive(true);
    D.SelectAll();
    ASSERT_NE(D.Surface()->Grid(), nullptr);
    // While designing, the grid and the handles are part of the captured image.
    EXPECT_TRUE(Capture() != Plain) << "while designing the grid and handles show";
    D.SetShowGrid(false);
    EXPECT_EQ(D.Surface()->Grid(), nullptr);
    D.SetShowGrid(true);
    D.SetActive(false);
    EXPECT_EQ(D.Surface()->Grid(), nullptr);
    EXPECT_TRUE(D.Surface()->Handles().empty());
    // After designing stops, the image is the same as before, and the panel is the form's only
    // control again, so no grid or handle is left behind.
    EXPECT_TRUE(Capture() == Plain);
    EXPECT_EQ(Form.ControlCount(), 1);
}

TEST_F(SurfaceTest, PaletteWindowChoosesTheClassToPlace)
{
    // The palette window belongs to the standard designer tools, so any other tools fail the test
    // here.
    auto *Tools = dynamic_cast<TStandardDesignerTools *>(D.Tools());
    ASSERT_NE(Tools, nullptr);
    TPaletteWindow *Palette = Tools->Palette();
    ASSERT_NE(Palette, nullptr);
    EXPECT_TRUE(Palette->Visible());
    Palette->Rebuild();
    TSpeedButton *LabelButton = Palette->ButtonOf("TLabel");
    ASSERT_NE(LabelButton, nullptr);
    LabelButton->Click();
    EXPECT_EQ(D.PlacingClass(), "TLabel");
    EXPECT_TRUE(LabelButton->Down());
    // The button for "" clears the class to place; the palette's buttons act as a group, so only
    // one of them is down at a time.
    Palette->ButtonOf("")->Click();
    EXPECT_EQ(D.PlacingClass(), "");
    EXPECT_FALSE(LabelButton->Down());
    EXPECT_TRUE(Palette->ButtonOf("")->Down());
    D.SetActive(false);
    // Turning the designer off also hides its palette.
    EXPECT_FALSE(Palette->Visible());
}

TEST_F(SurfaceTest, ComponentsWithoutAPlaceShowAsBoxesThatSelect)
{
    auto *T = new TTimer(&Form);
    T->SetName("Timer1");
    auto *P = new TTimer(&Form);
    P->SetName("Timer2");
    // Modified makes the surface rebuild its marks, one box for each timer, in the order the
    // timers were created.
    D.Modified();
    // Marks refers to the surface's own list, so the checks below see it change.
    const auto &Marks = D.Surface()->ComponentMarks();
    ASSERT_EQ(Marks.size(), 2u);
    EXPECT_EQ(Marks[0]->Component, T);
    EXPECT_EQ(Marks[0]->Height(), TComponentMark::BoxSize);
    D.SetShowCaptions(true);
    EXPECT_TRUE(Marks[0]->ShowCaption);
    // Showing captions makes each box taller by CaptionHeight.
    EXPECT_EQ(Marks[0]->Height(), TComponentMark::BoxSize + TComponentMark::CaptionHeight);

    Mouse(Marks[1].get(), WM_LBUTTONDOWN, {Marks[1]->Left() + 2, Marks[1]->Top() + 2});
    Mouse(Marks[1].get(), WM_LBUTTONUP, {Marks[1]->Left() + 2, Marks[1]->Top() + 2});
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{P}));
    EXPECT_TRUE(Marks[1]->Selected);

    DestroyOwned(&Form, [&](TComponent *C) { return C != T; });
    // Once T is destroyed its box is gone and P's box is the only one left.
    ASSERT_EQ(Marks.size(), 1u) << "a component taken out never leaves its box behind";
    EXPECT_EQ(Marks[0]->Component, P);
    Form.Repaint();
    // Deleting P directly also removes its box, with no call to Modified in between.
    delete P;
    EXPECT_TRUE(Marks.empty());
    D.SetActive(false);
    // With designing over, no boxes remain on the form as controls.
    EXPECT_EQ(Form.ControlCount(), 0);
}

// A notebook's pages belong to the notebook: a click on one selects the notebook, and what is
// placed on it goes onto the page shown.
TEST_F(SurfaceTest, ANotebooksPageSelectsTheNotebookAndTakesWhatIsPlaced)
{
    auto *Book = static_cast<TNotebook *>(Place("TNotebook", {8, 8, 208, 158}));
    // Two lines of text give two pages, and page index 1 shows the second one.
    Book->Pages()->SetText("One\r\nTwo\r\n");
    Book->SetPageIndex(1);
    D.ClearSelection();
    TPage *Two = Book->Page(1);
    Mouse(Two, WM_LBUTTONDOWN, {50, 50});
    Mouse(Two, WM_LBUTTONUP, {50, 50});
    EXPECT_EQ(D.Selection(), (std::vector<TComponent *>{Book}));

    D.SetPlacingClass("TLabel");
    Mouse(Two, WM_LBUTTONDOWN, {40, 40});
    Mouse(Two, WM_LBUTTONUP, {40, 40});
    auto *L = dynamic_cast<TLabel *>(Form.FindComponent("Label1"));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Parent(), Two);
    // The label's parent is the page, but its owner is the form, so it is named and saved with the
    // form.
    EXPECT_EQ(L->Owner(), &Form);
}
