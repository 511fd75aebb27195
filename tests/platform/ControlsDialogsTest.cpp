#include "platform/ControlsQt.h"
#include "platform/DialogsHandler.h"

#include <gtest/gtest.h>

#include <QStyle>

TEST(DialogsHandler, ScriptedHandlerAnswersInOrderAndRecordsEveryBox)
{
    TScriptedDialogHandler H;
    H.BoxAnswers = {IDYES};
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
    for (Case C : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO},
                   Case{MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL}, Case{MB_RETRYCANCEL, IDCANCEL},
                   Case{MB_ABORTRETRYIGNORE, IDIGNORE}})
        EXPECT_EQ(MessageBoxCancelAnswer(C.Flags), C.Answer) << C.Flags;
}

TEST(ApplicationQt, RunsOffscreenWithTheClassicLook)
{
    EnsureGuiApplication();
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(192, 192, 192));
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
}
