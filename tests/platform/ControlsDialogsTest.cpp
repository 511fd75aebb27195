/*
 * Checks the dialog handler and dialogs built on it: a scripted handler that answers boxes from
 * queued answers and records every request, the answer a closed box gives, the offscreen
 * application's look, and the font dialog. Scripted handlers nest: each takes over DialogHandler()
 * when created and hands back the previous one when destroyed, so tests create them before the
 * code that shows dialogs.
 */
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/DialogsHandler.h"

#include <gtest/gtest.h>

#include <QStyle>

TEST(DialogsHandler, ScriptedHandlerAnswersInOrderAndRecordsEveryBox)
{
    TScriptedDialogHandler H;
    H.BoxAnswers = {IDYES};
    // The first box takes IDYES, the only queued answer.
    EXPECT_EQ(DialogHandler().MessageBox("Lose changes?", "Plakora", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Out of answers: the box is closed without a choice.
    EXPECT_EQ(DialogHandler().MessageBox("Save changes?", "Plakora", MB_YESNO), IDNO);
    ASSERT_EQ(H.Boxes.size(), 2u);
    EXPECT_EQ(H.Boxes[0].Text, "Lose changes?");
    EXPECT_EQ(H.Boxes[0].Caption, "Plakora");
    EXPECT_EQ(H.Boxes[1].Flags, MB_YESNO);
}

TEST(DialogsHandler, ScriptedHandlerRestoresThePreviousOneWhenItEnds)
{
    TScriptedDialogHandler Outer;
    {
        TScriptedDialogHandler Inner;
        EXPECT_EQ(&DialogHandler(), &Inner);
    }
    EXPECT_EQ(&DialogHandler(), &Outer);
}

TEST(DialogsHandler, ClosingABoxAnswersCancelWhereOfferedElseTheSafeButton)
{
    struct Case { int Flags, Answer; };
    // Closing gives IDCANCEL where Cancel is offered; otherwise OK-only gives IDOK, Yes/No gives
    // IDNO and Abort/Retry/Ignore gives IDIGNORE.
    for (Case C : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO},
                   Case{MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL}, Case{MB_RETRYCANCEL, IDCANCEL},
                   Case{MB_ABORTRETRYIGNORE, IDIGNORE}})
        EXPECT_EQ(MessageBoxCancelAnswer(C.Flags), C.Answer) << C.Flags;
}

TEST(ApplicationQt, RunsOffscreenWithTheClassicLook)
{
    // Creates the application if there is none; its style, 192 grey button colour and 11-pixel
    // font are then checked.
    EnsureGuiApplication();
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(192, 192, 192));
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
}

TEST(ControlsDialogs, FontDialogShowsItsFontAndTakesTheAnswer)
{
    TScriptedDialogHandler H;
    TFontDialog D(nullptr);
    D.Font()->SetName("Arial");
    D.Font()->SetHeight(-13);
    D.Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    D.Font()->SetColor(clNavy);
    TFontChoice Answer;
    Answer.Name = "Courier New";
    Answer.Height = -20;
    Answer.Italic = true;
    Answer.StrikeOut = true;
    Answer.Color = clRed;
    // Three answers for three Execute calls: two accepted fonts, then nullopt, which cancels.
    H.FontAnswers = {Answer, Answer, std::nullopt};
    ASSERT_TRUE(D.Execute());
    // The first call records the dialog's font as shown: name, height, styles and colour.
    ASSERT_EQ(H.FontRequests.size(), 1u);
    EXPECT_EQ(H.FontRequests[0].Name, "Arial");
    EXPECT_EQ(H.FontRequests[0].Height, -13);
    EXPECT_TRUE(H.FontRequests[0].Bold && H.FontRequests[0].Underline && !H.FontRequests[0].Italic);
    EXPECT_EQ(H.FontRequests[0].Color, clNavy);
    EXPECT_EQ(D.Font()->Name(), "Courier New");
    EXPECT_EQ(D.Font()->Height(), -20);
    EXPECT_EQ(D.Font()->Style(), (TFontStyles{fsItalic, fsStrikeOut}));
    EXPECT_EQ(D.Font()->Color(), clRed);
    // Without effects, colour and the line styles stay as they were.
    D.Font()->SetColor(clNavy);
    D.Font()->SetStyle(TFontStyles{fsUnderline});
    // With empty options the answer's italic is taken, while underline, strike-out and colour keep
    // their current state.
    D.SetOptions({});
    ASSERT_TRUE(D.Execute());
    EXPECT_EQ(D.Font()->Color(), clNavy);
    EXPECT_EQ(D.Font()->Style(), (TFontStyles{fsItalic, fsUnderline}));
    // Cancelled: nothing changes.
    EXPECT_FALSE(D.Execute());
    EXPECT_EQ(D.Font()->Name(), "Courier New");
}
