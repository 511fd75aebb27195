// Save, Open, New, Exit and closing, with their prompts and messages, through the menu and the
// answered dialogs.
#include "MainWindowFixture.h"

#include "app/ProjectFile.h"
#include "platform/editor/DCMemo.h"

#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

#include <fstream>
#include <iterator>

namespace {

std::string ReadBytes(const String &Name)
{
    std::ifstream F(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(F), {});
}

void WriteBytes(const String &Name, const std::string &Bytes)
{
    // Creates or truncates the file; the stream closes at the end of the statement.
    std::ofstream(Name, std::ios::binary) << Bytes;
}

int32_t Int32At(const std::string &B, size_t At)
{
    // Reads four little-endian bytes; casting each char to uint8_t first keeps a sign-extended
    // byte out of the upper bits, so FA 00 00 00 gives 250.
    return int32_t(uint32_t(uint8_t(B[At])) | uint32_t(uint8_t(B[At + 1])) << 8 | uint32_t(uint8_t(B[At + 2])) << 16 |
                   uint32_t(uint8_t(B[At + 3])) << 24);
}

} // namespace

TEST_F(MainWindow, AProjectWithOneFrameIsTheDocumentedLayout)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    // The queued answer is given to the save dialog.
    Dialogs.FileAnswers.push_back(File("one.qvf"));
    M().Save1->Click();
    EXPECT_TRUE(TakeMessages().empty());
    const std::string B = ReadBytes(File("one.qvf"));
    // Magic 4, script length 4, frame count 4, name length 4, "New Frame" 9, period 4 and state
    // size 4 add up to 33 bytes before the state.
    ASSERT_GE(B.size(), 33u);
    EXPECT_EQ(B.substr(0, 4), "\xC9\x48\x2E\x8A");
    EXPECT_EQ(Int32At(B, 4), 0);            // empty script
    EXPECT_EQ(Int32At(B, 8), 1);            // one frame
    EXPECT_EQ(Int32At(B, 12), 9);
    EXPECT_EQ(B.substr(16, 9), "New Frame");
    EXPECT_EQ(Int32At(B, 25), 250);
    const int32_t S = Int32At(B, 29);
    EXPECT_GT(S, 0);                        // Save flushed the banner's state first
    EXPECT_EQ(B.size(), 33u + size_t(S));
}

TEST_F(MainWindow, SaveThenOpenGivesTheSameProjectBack)
{
    M().DCMemo1->SetText("a\nb");
    M().AddFrameButton->Click();
    PutLabel("Mark", "first");
    M().TreeView->Selected()->SetText("Intro");
    M().AddFrameButton->Click();
    PutLabel("Mark", "second");
    M().PeriodEdit->SetText("0.7");
    M().DuplicateFrameButton->Click();
    ASSERT_TRUE(M().Modified);
    Dialogs.FileAnswers.push_back(File("round"));   // the default extension is added
    M().Save1->Click();
    EXPECT_FALSE(M().Modified);
    const std::string B = ReadBytes(File("round.qvf"));
    ASSERT_GE(B.size(), 14u);
    // "a\nb" is stored with CRLF line ends and a final one: 6 bytes.
    EXPECT_EQ(Int32At(B, 4), 6);
    EXPECT_EQ(B.substr(8, 6), "a\r\nb\r\n");

    M().New1->Click();   // not modified: no question
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(Names().empty());
    // New hides the banner form.
    EXPECT_FALSE(BannerForm->Visible());
    Dialogs.BoxAnswers.push_back(IDYES);   // New marked the project modified
    Dialogs.FileAnswers.push_back(File("round.qvf"));
    M().Open1->Click();
    // Opening asks the question once.
    EXPECT_EQ(TakeMessages(), std::vector<String>{"Lose changes?"});
    // The duplicate is inserted after the frame it copies and takes its default name.
    EXPECT_EQ(Names(), (std::vector<String>{"Intro", "New Frame", "New Frame"}));
    EXPECT_EQ(M().ScriptText(), "a\r\nb\r\n");
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_TRUE(BannerForm->Visible());
    EXPECT_EQ(LabelCaption("Mark"), "first");
    // The duplicate carries the period of the frame it copied.
    EXPECT_EQ(Frame(1).Period, 699);
    EXPECT_EQ(Frame(2).Period, 699);
    Select(2);
    EXPECT_EQ(LabelCaption("Mark"), "second");
    EXPECT_FALSE(M().Modified);
}

// A project made on the classic system holds its text in Windows-1252. It shows as its characters
// and is saved back byte for byte; a long such name still fits the file's bound.
TEST_F(MainWindow, AClassicProjectShowsItsTextAndSavesBackByteForByte)
{
    const String Long(300, '\xE9');   // 300 bytes, 600 as UTF-8
    M().DCMemo1->SetText("Mark.Caption := 'Caf\xE9';");
    M().AddFrameButton->Click();
    PutLabel("Mark", "Caf\xE9");
    M().TreeView->Selected()->SetText("Caf\xE9");
    M().AddFrameButton->Click();
    M().TreeView->Selected()->SetText(Long);
    Dialogs.FileAnswers.push_back(File("classic.qvf"));
    M().Save1->Click();
    ASSERT_TRUE(TakeMessages().empty());
    const std::string Classic = ReadBytes(File("classic.qvf"));
    // 23 characters with é as a single byte, plus CRLF, make 25 bytes.
    EXPECT_EQ(Int32At(Classic, 4), 25);
    EXPECT_EQ(Classic.substr(8, 25), "Mark.Caption := 'Caf\xE9';\r\n");
    EXPECT_EQ(Int32At(Classic, 33), 2);
    // The name "Café" takes 4 bytes, one per character; it starts at 41 = 33 + 4 + 4.
    EXPECT_EQ(Int32At(Classic, 37), 4);
    EXPECT_EQ(Classic.substr(41, 4), "Caf\xE9");

    M().New1->Click();
    Dialogs.BoxAnswers.push_back(IDYES);
    Dialogs.FileAnswers.push_back(File("classic.qvf"));
    M().Open1->Click();
    TakeMessages();
    auto *Tree = static_cast<QTreeWidget *>(M().TreeView->Widget());
    // The single byte E9 is shown as the character é.
    EXPECT_EQ(Tree->topLevelItem(0)->text(0), QString::fromUtf8("Caf\xC3\xA9"));
    // The 300-byte name shows as 300 characters.
    EXPECT_EQ(Tree->topLevelItem(1)->text(0), QString(300, QChar(0xE9)));
    EXPECT_EQ(static_cast<QsciScintilla *>(M().DCMemo1->Widget())->text(),
              QString::fromUtf8("Mark.Caption := 'Caf\xC3\xA9';\n"));
    EXPECT_EQ(LabelCaption("Mark"), "Caf\xE9");

    // Saved again, its text is the same bytes (the banner's place may be added to the first state).
    Dialogs.FileAnswers.push_back(File("again.qvf"));
    M().Save1->Click();
    EXPECT_TRUE(TakeMessages().empty());
    const std::string Again = ReadBytes(File("again.qvf"));
    // 45 bytes span the magic, script, frame count and first name.
    EXPECT_EQ(Again.substr(0, 45), Classic.substr(0, 45));
    TProject Project;
    ASSERT_EQ(OpenProjectFile(File("again.qvf"), Project), TProjectReadResult::Ok);
    ASSERT_EQ(Project.Frames.size(), 2u);
    EXPECT_EQ(Project.Frames[1].Name, Long);
    TMemoryStream &State = *Project.Frames[0].Frame->Stream;
    const std::string StateBytes(reinterpret_cast<const char *>(State.Memory()), size_t(State.Size()));
    // The caption's four bytes stay in the single-byte encoding inside the saved state.
    EXPECT_NE(StateBytes.find("Caption\x06\x04" "Caf\xE9"), std::string::npos);
}

TEST_F(MainWindow, AnsweringTheLoseChangesQuestionNoOrCancellingTheDialogLeavesTheProject)
{
    M().AddFrameButton->Click();
    M().DuplicateFrameButton->Click();
    // No to the question: no file dialog is opened.
    Dialogs.BoxAnswers.push_back(IDNO);
    M().Open1->Click();
    EXPECT_TRUE(Dialogs.FileRequests.empty());
    Dialogs.BoxAnswers.push_back(IDYES);   // then the dialog is cancelled
    M().Open1->Click();
    // One request was made and no file answer was queued, so the dialog is cancelled.
    EXPECT_EQ(Dialogs.FileRequests.size(), 1u);
    Dialogs.BoxAnswers.push_back(IDNO);
    M().New1->Click();
    // Three commands, three questions, and the project stays as it was.
    EXPECT_EQ(TakeMessages(), (std::vector<String>{"Lose changes?", "Lose changes?", "Lose changes?"}));
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_TRUE(M().Modified);
}

TEST_F(MainWindow, ClosingAModifiedProjectAsksToSaveAndStaysOpenWhenThereIsNothingToSave)
{
    bool CanClose = true;
    M().FormCloseQuery(&M(), CanClose);   // not modified: no question
    EXPECT_TRUE(CanClose);
    M().AddFrameButton->Click();
    M().RemoveFrameButton->Click();
    ASSERT_TRUE(M().Modified);
    // Yes to saving, then OK to the message: with no frames there is nothing to save, so closing
    // is refused.
    Dialogs.BoxAnswers = {IDYES, IDOK};
    M().FormCloseQuery(&M(), CanClose);
    EXPECT_FALSE(CanClose);
    EXPECT_EQ(TakeMessages(), (std::vector<String>{"Save changes?", "No frames, nothing to save."}));
    // No closes without saving.
    Dialogs.BoxAnswers = {IDNO};
    M().FormCloseQuery(&M(), CanClose);
    EXPECT_TRUE(CanClose);
    EXPECT_EQ(Dialogs.Boxes.at(0).Caption, "Plakora");
    // The question is a Yes/No box with the program's caption.
    EXPECT_EQ(Dialogs.Boxes.at(0).Flags & MB_TYPEMASK, MB_YESNO);
}

TEST_F(MainWindow, AFailedSaveReportsAndKeepsTheProjectMarked)
{
    M().AddFrameButton->Click();
    M().DuplicateFrameButton->Click();
    // The folder does not exist, so the write fails.
    EXPECT_FALSE(M().SaveProject(File("missing-folder/x.qvf")));
    EXPECT_EQ(TakeMessages(), std::vector<String>{"Error writing to file."});
    EXPECT_TRUE(M().Modified);
}

TEST_F(MainWindow, ASaveWhoseFrameCannotBeStoredWritesNothingAndKeepsTheProjectMarked)
{
    M().AddFrameButton->Click();
    PutLabel(String(300, 'L'), "x"); // a name longer than a form stream can hold
    // A failed save must leave the existing file's bytes as they were.
    WriteBytes(File("old.qvf"), "old project");
    M().Modified = true;
    EXPECT_FALSE(M().SaveProject(File("old.qvf")));
    EXPECT_EQ(ReadBytes(File("old.qvf")), "old project");
    EXPECT_TRUE(M().Modified);
    const auto Messages = TakeMessages();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("too long"), String::npos) << Messages[0];
    // The frame's state stays empty instead of holding a partly written one.
    EXPECT_EQ(Frame(0).Stream->Size(), 0) << "no part of the state was stored";
}

TEST_F(MainWindow, SaveKeepsTheUndoStepsAndSwitchingFramesClearsThem)
{
    M().AddFrameButton->Click();
    PutLabel("Mark", "x");
    BannerForm->DreamDesigner->Select(BannerForm->FindComponent("Mark"));
    // Deleting the selected label makes Undo available.
    M().Delete1->Click();
    ASSERT_TRUE(M().Undo1->Enabled());
    EXPECT_TRUE(M().SaveProject(File("p.qvf")));
    EXPECT_TRUE(M().Undo1->Enabled());
    M().Undo1->Click();
    EXPECT_EQ(LabelCaption("Mark"), "x");
    EXPECT_TRUE(BannerForm->DreamDesigner->CanRedo());
    // Adding a frame switches the form to a new frame, which clears both undo and redo.
    M().AddFrameButton->Click();
    EXPECT_FALSE(BannerForm->DreamDesigner->CanUndo());
    EXPECT_FALSE(BannerForm->DreamDesigner->CanRedo());
}

TEST_F(MainWindow, AFileOfThreeBytesIsNoProjectAndEmptiesTheOldOne)
{
    M().AddFrameButton->Click();
    M().DuplicateFrameButton->Click();
    // Three bytes are shorter than the four-byte magic.
    WriteBytes(File("short.qvf"), "\xC9\x48\x2E");
    EXPECT_FALSE(M().OpenProject(File("short.qvf")));
    EXPECT_EQ(TakeMessages(), std::vector<String>{"The file you selected is not a Plakora file."});
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(BannerForm->Visible());
    // The old project is emptied, yet Modified keeps its earlier value.
    EXPECT_TRUE(M().Modified);   // as it was before the command
}

TEST_F(MainWindow, AFileCutInsideItsThirdFrameKeepsTheFirstTwo)
{
    for (int I = 0; I < 3; ++I) {
        M().AddFrameButton->Click();
        PutLabel("Mark", "frame " + std::to_string(I));
    }
    ASSERT_TRUE(M().SaveProject(File("three.qvf")));
    std::string B = ReadBytes(File("three.qvf"));
    // The third record starts after the second; cut inside its state block.
    WriteBytes(File("cut.qvf"), B.substr(0, B.size() - 5));
    M().DuplicateFrameButton->Click();
    ASSERT_TRUE(M().Modified);
    // The read fails, but the two whole frames are opened, the first is selected, and the project
    // counts as unmodified.
    EXPECT_FALSE(M().OpenProject(File("cut.qvf")));
    EXPECT_EQ(TakeMessages(), std::vector<String>{"Error reading file."});
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_EQ(LabelCaption("Mark"), "frame 0");
    EXPECT_FALSE(M().Modified);
}
