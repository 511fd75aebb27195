// The control framework headless: messages, mouse routing to graphic controls, forms and their
// frames, close query, timers, dialogs and message boxes.
#include "platform/controls/Application.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// A graphic control with a message map, counting what reaches it.
class TProbe : public TGraphicControl {
public:
    explicit TProbe(TComponent *AOwner) : TGraphicControl(AOwner) {}
    int Entered = 0, Custom = 0;
    // Counts CM_MOUSEENTER and still passes it on. Answers WM_USER + 1 itself with 42 and does not
    // pass it on. Every other message goes to the inherited map.
    void Dispatch(TMessage &M) override
    {
        switch (M.Msg) {
        case CM_MOUSEENTER: ++Entered; inherited::Dispatch(M); break;
        case WM_USER + 1: ++Custom; M.Result = 42; break;
        default: inherited::Dispatch(M); break;
        }
    }
};

// Sends a synchronous mouse event at X, Y in W's coordinates. A release holds no buttons; any
// other type holds the left one.
void SendMouse(QWidget *W, QEvent::Type Type, int X, int Y)
{
    QMouseEvent E(Type, QPointF(X, Y), W->mapToGlobal(QPointF(X, Y)), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

// Runs the message loop until Done or a generous bound of waiting passes; never a fixed sleep.
template <class F>
bool PumpUntil(F Done)
{
    // The wait is bounded at 20 seconds. Each processEvents call blocks at most 50 ms, so Done is
    // checked again often.
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done() && std::chrono::steady_clock::now() < Limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // The last check decides the result, so a condition met in the final round still counts.
    return Done();
}

} // namespace

TEST(ControlsMessages, PerformGoesThroughTheMessageMapAndAnswersTheResult)
{
    TForm F(nullptr);
    auto *P = new TProbe(&F);
    P->SetParent(&F);
    // Perform returns the Result that the message map set, 42 here.
    EXPECT_EQ(P->Perform(WM_USER + 1), 42);
    EXPECT_EQ(P->Custom, 1);
    // A replaced WindowProc sees the message first and may pass it on.
    int Seen = 0;
    TWndMethod Old = P->WindowProc;
    // The replacement calls the saved WindowProc, so the message still reaches Dispatch.
    P->WindowProc = [&](TMessage &M) { ++Seen; Old(M); };
    P->Perform(WM_USER + 1);
    EXPECT_EQ(Seen, 1);
    EXPECT_EQ(P->Custom, 2);
}

TEST(ControlsMessages, ClicksOnTheFormReachTheGraphicControlUnderTheMouse)
{
    TForm F(nullptr);
    F.SetClientSize(200, 100);
    auto *P = new TProbe(&F);
    P->SetParent(&F);
    P->SetBounds(10, 10, 50, 20);
    int Clicks = 0;
    std::vector<std::pair<int, int>> Downs;
    P->OnClick = TNotifyEvent(nullptr, [&](TObject *) { ++Clicks; });
    P->OnMouseDown = TMouseEvent(nullptr, [&](TObject *, TMouseButton, TShiftState, int X, int Y) { Downs.push_back({X, Y}); });
    F.Show();
    QWidget *Client = F.ClientWidget();
    // Events go to the form's client widget. The form finds the graphic control under 15, 15 and
    // gives it CM_MOUSEENTER.
    SendMouse(Client, QEvent::MouseMove, 15, 15);
    SendMouse(Client, QEvent::MouseButtonPress, 15, 15);
    // The release at 16, 16 is still inside the control's 10..59 by 10..29, so it counts as a
    // click.
    SendMouse(Client, QEvent::MouseButtonRelease, 16, 16);
    EXPECT_EQ(P->Entered, 1);
    EXPECT_EQ(Clicks, 1);
    ASSERT_EQ(Downs.size(), 1u);
    // 15, 15 on the form minus the control's origin 10, 10 gives 5, 5.
    EXPECT_EQ(Downs[0], std::make_pair(5, 5)); // in the control's own coordinates
    // Released outside the control: no click.
    SendMouse(Client, QEvent::MouseButtonPress, 15, 15);
    // 150, 80 lies outside the control.
    SendMouse(Client, QEvent::MouseButtonRelease, 150, 80);
    EXPECT_EQ(Clicks, 1);
}

TEST(ControlsMessages, MessageHooksSeeSentAndPostedMessagesOfWindowedControls)
{
    TForm F(nullptr);
    struct Seen { std::vector<uint32_t> Sent, Posted; } S;
    // The call hook keeps only messages from WM_USER up, dropping the framework's own traffic. The
    // get hook keeps every message.
    const int A = AddMessageHook(mhCallWndProc, [](void *D, HWND, TMessage &M) {
        if (M.Msg >= WM_USER) static_cast<Seen *>(D)->Sent.push_back(M.Msg); }, &S);
    const int B = AddMessageHook(mhGetMessage, [](void *D, HWND, TMessage &M) {
        static_cast<Seen *>(D)->Posted.push_back(M.Msg); }, &S);
    SendMessage(F.Handle(), WM_USER + 5, 0, 0);
    ASSERT_TRUE(PostMessage(F.Handle(), WM_USER + 6, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return !S.Posted.empty(); }));
    RemoveMessageHook(A);
    RemoveMessageHook(B);
    // The posted WM_USER + 6 also passes the call hook when it is delivered, so Sent holds both in
    // order.
    EXPECT_EQ(S.Sent, (std::vector<uint32_t>{WM_USER + 5, WM_USER + 6}));
    EXPECT_EQ(S.Posted, (std::vector<uint32_t>{WM_USER + 6}));
    // Posting to a null handle fails and returns false.
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
}

TEST(ControlsForms, OuterAndClientSizeFollowTheBorderStyleAndMenu)
{
    TForm F(nullptr);
    F.SetBounds(213, 510, 496, 143);
    // 496 - 488 = 8, a 4-pixel border on each side. 143 - 116 = 27, two borders plus the 19-pixel
    // caption.
    EXPECT_EQ(F.ClientWidth(), 488);   // sizeable: 4-pixel borders
    EXPECT_EQ(F.ClientHeight(), 116);  // and a 19-pixel caption
    // The outer size shrinks to fit 3-pixel single borders: 488 + 3 + 3 = 494.
    F.SetBorderStyle(bsSingle);        // the client area keeps its size
    EXPECT_EQ(F.ClientWidth(), 488);
    EXPECT_EQ(F.Width(), 494);
    F.SetClientSize(593, 355);
    EXPECT_EQ(F.Height(), 355 + 3 + 3 + 19);
    TMainMenu M(&F);
    auto *File = new TMenuItem(&F);
    File->SetCaption("&File");
    M.Items()->Add(File);
    // A menu adds a 19-pixel bar to the outer height and leaves the client height at 355.
    F.SetMenu(&M);
    EXPECT_EQ(F.ClientHeight(), 355);
    EXPECT_EQ(F.Height(), 355 + 3 + 3 + 19 + 19);
    F.Show();
    EXPECT_EQ(F.ClientWidget()->width(), 593);
    EXPECT_EQ(F.ClientWidget()->height(), 355);
}

// A shown form's window: its frame stands at Left and Top and its client area has the client size,
// and what the windowing system reports back leaves the bounds as they were set.
void ExpectWindowAt(TForm &F, const TRect &Bounds)
{
    // Pending events are processed first, so the windowing system's replies to moves and resizes
    // arrive before the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(F.BoundsRect(), Bounds);
    EXPECT_EQ(F.Widget()->pos(), QPoint(Bounds.Left, Bounds.Top));
    EXPECT_EQ(F.ClientWidget()->size(), QSize(F.ClientWidth(), F.ClientHeight()));
}

TEST(ControlsForms, AShownWindowStandsAtTheFormsBoundsThroughEveryChange)
{
    for (TFormBorderStyle Style : {bsSizeable, bsDialog, bsNone}) {
        SCOPED_TRACE(int(Style));
        TForm F(nullptr);
        F.SetBorderStyle(Style);
        F.SetBounds(213, 510, 496, 143);
        F.Show();
        ExpectWindowAt(F, Bounds(213, 510, 496, 143));
        // The same bounds are set twice in a row, so setting unchanged bounds must also leave the
        // window in place.
        for (const TRect &B : {Bounds(100, 80, 600, 200), Bounds(100, 80, 600, 200), Bounds(120, 90, 400, 150)}) {
            F.SetBounds(B.Left, B.Top, B.Width(), B.Height());
            ExpectWindowAt(F, B);
        }
    }
}

TEST(ControlsForms, ALockedWindowStaysUntilTheLastUnlockThenTakesTheBounds)
{
    TForm F(nullptr);
    F.SetBounds(213, 510, 496, 143);
    F.Show();
    ExpectWindowAt(F, Bounds(213, 510, 496, 143));
    // Two locks need two unlocks before the window follows the bounds.
    F.LockWindowGeometry();
    F.LockWindowGeometry();
    F.SetBounds(10, 20, 300, 100);
    F.SetClientSize(700, 90);
    const TRect Final = F.BoundsRect();
    F.UnlockWindowGeometry();
    QCoreApplication::processEvents();
    // After the first unlock the window still stands at its old place.
    EXPECT_EQ(F.Widget()->pos(), QPoint(213, 510));
    EXPECT_EQ(F.BoundsRect(), Final) << "the window's own place does not flow back while locked";
    // The last matching unlock applies the latest bounds.
    F.UnlockWindowGeometry();
    ExpectWindowAt(F, Final);
    F.UnlockWindowGeometry(); // one unlock too many changes nothing
    // Once unlocked, a change applies at once.
    F.SetLeft(30);
    ExpectWindowAt(F, Bounds(30, Final.Top, Final.Width(), Final.Height()));
}

TEST(ControlsForms, AlignAndAnchorsLayOutChildrenWhenTheFormResizes)
{
    TForm F(nullptr);
    F.SetClientSize(593, 355);
    auto *Top = new TProbe(&F);
    Top->SetParent(&F);
    Top->SetBounds(0, 0, 100, 64);
    // alTop stretches the control across the full client width of 593, whatever width it was
    // given.
    Top->SetAlign(alTop);
    auto *Corner = new TProbe(&F);
    Corner->SetParent(&F);
    Corner->SetBounds(500, 300, 20, 10);
    // Anchored right and bottom, the control keeps its distance to those edges. Growing the client
    // by 100 each way moves it from 500, 300 to 600, 400.
    Corner->SetAnchors({akRight, akBottom});
    EXPECT_EQ(Top->BoundsRect(), Bounds(0, 0, 593, 64));
    F.SetClientSize(693, 455);
    EXPECT_EQ(Top->Width(), 693);
    EXPECT_EQ(Corner->BoundsRect(), Bounds(600, 400, 20, 10));
}

TEST(ControlsForms, CloseAsksTheQueryAndHidesOrEndsTheApplication)
{
    TForm F(nullptr);
    bool Allow = false;
    int Closes = 0;
    F.OnCloseQuery = TCloseQueryEvent(nullptr, [&](TObject *, bool &CanClose) { CanClose = Allow; });
    F.OnClose = TCloseEvent(nullptr, [&](TObject *, TCloseAction &) { ++Closes; });
    F.Show();
    // A refusing OnCloseQuery stops Close, so the form stays visible and OnClose is not called.
    F.Close();
    EXPECT_TRUE(F.Visible());
    EXPECT_EQ(Closes, 0);
    Allow = true;
    F.Close();
    EXPECT_FALSE(F.Visible());
    EXPECT_EQ(Closes, 1);
    // The window's close box goes the same way.
    Allow = false;
    F.Show();
    // Closing through the widget also asks OnCloseQuery, which refuses here.
    F.Widget()->close();
    EXPECT_TRUE(F.Visible());
    EXPECT_TRUE(F.Widget()->isVisible());
}

TEST(ControlsForms, ShowModalRunsUntilAModalResultIsSet)
{
    TForm F(nullptr);
    TTimer T(nullptr);
    T.SetInterval(1);
    // A 1 ms timer sets the modal result from inside the loop that ShowModal runs.
    T.SetOnTimer(TNotifyEvent(nullptr, [&](TObject *) { F.SetModalResult(mrOk); }));
    EXPECT_EQ(F.ShowModal(), mrOk);
    EXPECT_FALSE(F.Visible());
    F.Show();
    // ShowModal on a form that is already visible throws.
    EXPECT_THROW(F.ShowModal(), EInvalidOperation);
}

TEST(ControlsTimer, FiresFromTheMessageLoopOnlyWhileEnabledWithAHandler)
{
    TTimer T(nullptr);
    int Fired = 0;
    T.SetInterval(1);
    T.SetOnTimer(TNotifyEvent(nullptr, [&](TObject *) { ++Fired; }));
    EXPECT_TRUE(PumpUntil([&] { return Fired >= 2; }));
    // Once disabled, the timer no longer fires, and one more round of events adds nothing.
    T.SetEnabled(false);
    const int Now = Fired;
    QCoreApplication::processEvents();
    EXPECT_EQ(Fired, Now);
}

TEST(ControlsTimer, AnExceptionInTheHandlerGoesToTheExceptionDisplay)
{
    TScriptedDialogHandler H;
    Application->SetTitle("Plakora");
    TTimer T(nullptr);
    T.SetInterval(1);
    T.SetOnTimer(TNotifyEvent(nullptr, [&](TObject *) {
        // The handler disables the timer before throwing, so it raises only once and one box is
        // shown.
        T.SetEnabled(false);
        throw EReadError("Stream read error");
    }));
    EXPECT_TRUE(PumpUntil([&] { return !H.Boxes.empty(); }));
    ASSERT_EQ(H.Boxes.size(), 1u);
    // The display appends a period to the message and uses the application title as caption, with
    // an OK button and a stop icon.
    EXPECT_EQ(H.Boxes[0].Text, "Stream read error.");
    EXPECT_EQ(H.Boxes[0].Caption, "Plakora");
    EXPECT_EQ(H.Boxes[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST(ControlsApplication, MessageBoxUsesTheCaptionGivenAndEAbortIsSilent)
{
    TScriptedDialogHandler H;
    // The scripted answers take the user's place, one per box in order.
    H.BoxAnswers = {IDNO};
    Application->SetTitle("Plakora");
    EXPECT_EQ(Application->MessageBox("Lose changes?", "Plakora", MB_YESNO), IDNO);
    // EAbort is handled without a box, so the count stays at 1.
    Application->HandleException(nullptr, EAbort());
    EXPECT_EQ(H.Boxes.size(), 1u);
    // ShowMessage takes the application title as its caption.
    ShowMessage("Hello");
    ASSERT_EQ(H.Boxes.size(), 2u);
    EXPECT_EQ(H.Boxes[1].Caption, "Plakora");
}

TEST(ControlsDialogs, SaveDialogAddsTheExtensionAndAsksBeforeReplacing)
{
    namespace fs = std::filesystem;
    const fs::path Dir = fs::temp_directory_path() / "plakora-dialogs-test";
    fs::create_directories(Dir);
    const String Existing = (Dir / "old.qvf").string();
    // Creates old.qvf so that the first answer collides with an existing file.
    std::ofstream(Existing) << "x";
    TScriptedDialogHandler H;
    TSaveDialog D(nullptr);
    D.SetDefaultExt(".qvf");
    D.SetFilter("Plakora File|*.qvf|All Files|*.*");
    D.SetOptions(D.Options() + ofOverwritePrompt);
    // The first answer, old, gets DefaultExt and becomes old.qvf, which exists. The overwrite
    // prompt, answered IDNO, asks again, and new becomes new.qvf.
    H.FileAnswers = {(Dir / "old").string(), (Dir / "new").string()};
    H.BoxAnswers = {IDNO};  // do not replace old.qvf: asked again
    ASSERT_TRUE(D.Execute());
    EXPECT_EQ(D.FileName(), (Dir / "new.qvf").string());
    ASSERT_EQ(H.Boxes.size(), 1u);
    EXPECT_NE(H.Boxes[0].Text.find("old.qvf already exists"), String::npos);
    EXPECT_EQ(H.FileRequests[0].Filter, "Plakora File|*.qvf|All Files|*.*");
    EXPECT_TRUE(H.FileRequests[0].Save);
    // A name with an extension keeps it; cancelling leaves the file name alone.
    H.FileAnswers = {(Dir / "pic.gif").string()};
    ASSERT_TRUE(D.Execute());
    EXPECT_EQ(D.FileName(), (Dir / "pic.gif").string());
    // With the single scripted answer used up, this Execute returns false and FileName keeps
    // pic.gif.
    EXPECT_FALSE(D.Execute());
    EXPECT_EQ(D.FileName(), (Dir / "pic.gif").string());
    fs::remove_all(Dir);
}

TEST(ControlsDialogs, OpenDialogWithMustExistRefusesAMissingFile)
{
    TScriptedDialogHandler H;
    TOpenDialog D(nullptr);
    D.SetOptions(D.Options() + ofFileMustExist);
    // The missing file brings a File not found box and a second request. With no answer left, that
    // request ends the dialog as a cancel and FileName stays empty.
    H.FileAnswers = {String("/nonexistent/plakora/file.qvf")};
    EXPECT_FALSE(D.Execute()); // told, asked again, then cancelled
    ASSERT_EQ(H.Boxes.size(), 1u);
    EXPECT_NE(H.Boxes[0].Text.find("File not found"), String::npos);
    EXPECT_EQ(H.FileRequests.size(), 2u);
    EXPECT_EQ(D.FileName(), "");
}
