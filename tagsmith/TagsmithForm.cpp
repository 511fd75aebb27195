/*
 * Builds the customizer's single window in code. The constructor creates the controls and links
 * the drive, directory and file lists. The button's handler passes the chosen file, the URL and
 * the memo text to CrunchInstaller. Progress lines are appended to the progress list, and each
 * failure outcome raises a message box.
 */
#include "TagsmithForm.h"

#include "Crunch.h"

#include "platform/controls/Application.h"
#include "platform/controls/DialogsHandler.h"
#include "richview/RVHelpTexts.h"
#include "richview/RichView.h"

// The constructor sets this pointer to the form being built.
tagsmith::TMainForm *TagsmithForm = nullptr;

namespace tagsmith {

PLAKORA_PUBLISH(TMainForm, P) {}

namespace {

TGroupBox *MakeGroup(TComponent *Owner, TWinControl *Parent, const char *Name, const String &Caption, int Left,
                     int Top, int Width, int Height)
{
    // The group is placed in Parent at the given pixel position and size, and Owner owns it.
    auto *G = MakeControl<TGroupBox>(Owner, Parent, Name, Left, Top, Width, Height);
    G->SetCaption(Caption);
    return G;
}

// The memo's lines as one text, each line followed by CR LF.
String MemoText(const TMemo &Memo)
{
    return Memo.Lines()->Text();
}

} // namespace

TMainForm::TMainForm(TComponent *AOwner) : TForm(AOwner)
{
    TagsmithForm = this;
    SetName("MainForm");
    SetCaption("Tagsmith");
    SetBorderStyle(bsDialog);
    SetPosition(poDefaultPosOnly);
    SetScaled(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    // The layout uses fixed pixel positions inside this 593 by 374 client area; scaling was turned
    // off above.
    SetClientSize(593, 374);
    SetHelpStyles(RVStyle1);

    // The instructions fill the left column, 289 pixels wide; every other control starts at x =
    // 296 or beyond.
    RichViewDesign1 = MakeControl<TRichViewDesign>(this, this, "RichViewDesign1", 0, 0, 289, 369);
    RichViewDesign1->SetStyle(&RVStyle1);
    RichViewDesign1->SetLines(InstructionLines());
    // Format runs after the style and lines are set, so the text is laid out from both.
    RichViewDesign1->Format();

    GroupBox2 = MakeGroup(this, this, "GroupBox2", "Web Site Description", 296, 0, 297, 129);
    DescriptionMemo = MakeControl<TMemo>(this, GroupBox2, "DescriptionMemo", 8, 16, 281, 105);
    DescriptionMemo->Lines()->Clear();
    GroupBox3 = MakeGroup(this, this, "GroupBox3", "Web Site URL (include the http://)", 296, 136, 297, 49);
    UrlEdit = MakeControl<TEdit>(this, GroupBox3, "UrlEdit", 8, 16, 281, 21);
    UrlEdit->SetText("");

    DriveComboBox = MakeControl<TDriveComboBox>(this, this, "DriveComboBox", 296, 192, 145, 19);
    DirectoryListBox = MakeControl<TDirectoryListBox>(this, this, "DirectoryListBox", 296, 216, 145, 81);
    FileListBox = MakeControl<TFileListBox>(this, this, "FileListBox", 296, 296, 145, 73);
    // These two links chain the three controls, so the file list follows the drive and folder the
    // user picks.
    DriveComboBox->SetDirList(DirectoryListBox);
    DirectoryListBox->SetFileList(FileListBox);

    CrunchButton = MakeControl<TButton>(this, this, "CrunchButton", 480, 216, 75, 25);
    CrunchButton->SetCaption("Crunch It!");
    // The button is the form's only action; everything else in the window only gathers input.
    CrunchButton->OnClick = TNotifyEvent(this, &TMainForm::CrunchButtonClick);
    GroupBox1 = MakeGroup(this, this, "GroupBox1", "Progress", 448, 264, 145, 105);
    ProgressList = MakeControl<TListBox>(this, GroupBox1, "ProgressList", 8, 16, 129, 81);
}

void TMainForm::CrunchButtonClick(TObject *)
{
    // With no file selected the path is empty, and CrunchInstaller returns OpenFailed without
    // opening anything.
    const String Path = FileListBox->FileName();
    // Lines are appended and never cleared, so repeated clicks add to the same list.
    const auto Progress = [this](const String &Line) { ProgressList->Items()->Add(Line); };
    switch (CrunchInstaller(Path, UrlEdit->Text(), MemoText(*DescriptionMemo), Progress)) {
    case TCrunchOutcome::OpenFailed:
        Application->MessageBox("Couldn't open " + Path + " for reading.", "Tagsmith Error", MB_OK);
        break;
    case TCrunchOutcome::NotAnInstaller:
        Application->MessageBox("The selected file is not a Plakora install.", "Tagsmith", MB_OK);
        break;
    case TCrunchOutcome::WriteFailed:
        Application->MessageBox("Error writing file.", "Tagsmith Error", MB_OK);
        break;
    case TCrunchOutcome::Done:
        // Success shows no message box; the last progress line is "All done!".
        break;
    }
}

// The 2047-character limit stated in this text matches DescriptionSlot; changing one means
// changing the other.
std::vector<String> InstructionLines()
{
    return {
        "$.  ",
        "$c,001 Tagsmith",
        "$.  ",
        "$r",
        "$.  ",
        "$n,003 Tagsmith",
        "$,  allows you to insert your own custom website information into the ",
        "$, Plakora installation program.",
        "$.  ",
        "$. Why would you want to do this? ",
        "$a,002 More traffic",
        "$,  of course!  Once you've inserted your website info into the installation ",
        "$, program, you have a permanent advertisement for your site floating around ",
        "$, the web.",
        "$.  ",
        "$. Whoever downloads and installs your custom Plakora install will ",
        "$, be reminded that they downloaded it from your site each and every time ",
        "$, they use it, and the reminder comes complete with a hot link straight to ",
        "$, your site!",
        "$.  ",
        "$. All you have to do to get your own custom Plakora install is follow the ",
        "$, instructions in this application (it's really simple), and pay the most reasonable ",
        "$, fee of ",
        "$a,002 $00.00",
        "$,  to whoever you wish. :)",
        "$.  ",
        "$. Ok, here's what to do:",
        "$.  ",
        "$r",
        "$.  ",
        "$. 1) Download QV.EXE from our website (I'm sure you've already done ",
        "$, this, or you wouldn't be using this application).",
        "$.  ",
        "$. 2) Enter your web site info (description and URL).  Make sure your ",
        "$, URL starts with ",
        "$a,003 http://",
        "$. The description is limited to 2047 characters, and will be chopped off ",
        "$, if you try to make it longer.",
        "$.  ",
        "$. 3) Select the drive and directory where you downloaded QV.EXE, ",
        "$, and click QV.EXE in the list of files.",
        "$.  ",
        "$. 4) Click the ",
        "$a,002 Crunch It!",
        "$,  button.",
        "$.  ",
        "$. That's all there is to it!",
        "$. Once you've crunched your install, go ahead and install it to make sure ",
        "$, your info is correct.  After verifying your info, put QV.EXE on your web ",
        "$, site, in a prominent place, let people download it, and everyone's happy!",
        "$.  ",
        "",
    };
}

} // namespace tagsmith
