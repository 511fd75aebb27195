// Save and Open of the main window: the dialogs, the prompts and the messages around the project
// file's writer and reader (ProjectFile.h). There is no current file name: every Save asks for
// one, every Open starts a new project from the chosen file.
#include "MainForm.h"

#include "DesignForm.h"
#include "Frame.h"
#include "ProjectFile.h"

#include "design/DreamDesigner.h"
#include "platform/editor/DCMemo.h"

String TMainForm::ScriptText() const
{
    return DCMemo1->Lines()->Text();
}

void TMainForm::Save1Click(TObject *)
{
    if (FrameCount() == 0) {
        PlakoraMessage(NoFramesToSaveMessage);
        return;
    }
    if (!SaveDialog1->Execute())
        return;
    SaveProject(SaveDialog1->FileName());
}

bool TMainForm::SaveProject(const String &FileName)
{
    // Brings the banner form's state into its frame first; the state stays on the form, and so
    // do the designer's undo and redo steps. A state that cannot be stored stops the save.
    if (!StoreShownFrame())
        return false;
    std::vector<std::pair<String, const TFrame *>> Frames;
    for (TTreeNode *Node = TreeView->Items()->GetFirstNode(); Node; Node = Node->GetNextSibling())
        Frames.emplace_back(Node->Text(), FrameOf(Node));
    try {
        SaveProjectFile(FileName, ScriptText(), Frames);
    } catch (const std::exception &) {
        PlakoraMessage(WriteErrorMessage);
        return false;
    }
    Modified = false;
    return true;
}

void TMainForm::Open1Click(TObject *)
{
    if (!ConfirmLoseChanges())
        return;
    if (!OpenDialog1->Execute())
        return;
    OpenProject(OpenDialog1->FileName());
}

bool TMainForm::OpenProject(const String &FileName)
{
    // A new project without asking; Modified keeps its value until something was read.
    const bool WasModified = Modified;
    Modified = false;
    New1Click(this);
    Modified = WasModified;
    DCMemo1->Lines()->Clear();

    TProject Project;
    const TProjectReadResult Result = OpenProjectFile(FileName, Project);
    if (Result == TProjectReadResult::NotProject) {
        PlakoraMessage(NotProjectMessage);
        return false;
    }
    DCMemo1->SetText(Project.Script);
    for (TProjectEntry &Entry : Project.Frames)
        TreeView->Items()->AddObject(nullptr, Entry.Name, Entry.Frame.release());
    bool Complete = Result == TProjectReadResult::Ok;
    if (!Complete)
        PlakoraMessage(ReadErrorMessage);
    if (!ShowFirstFrame() && Complete) {
        PlakoraMessage(ReadErrorMessage);
        Complete = false;
    }
    Modified = false;
    return Complete;
}

bool TMainForm::ShowFirstFrame()
{
    TTreeNode *First = TreeView->Items()->GetFirstNode();
    if (!First)
        return true;
    try {
        FrameSwitch.Open(*FrameOf(First)); // the first frame's place and size become the project's
    } catch (const std::exception &) {
        return false;
    }
    BannerForm->DreamDesigner->SetActive(true);
    TreeView->SetSelected(First);
    return true;
}
