// The frame list: each top-level entry of TreeView carries one frame (its name is the entry's
// text, the entry owns the frame), the frame switch that moves frame states on and off the banner
// form, Add, Duplicate, Remove and the period editor.
#include "MainForm.h"

#include "DesignForm.h"
#include "Frame.h"
#include "FramePeriod.h"
#include "ProjectFile.h"

#include "design/DreamDesigner.h"
#include "platform/controls/Application.h"

TFrame *TMainForm::FrameOf(const TTreeNode *Node)
{
    return Node ? static_cast<TFrame *>(Node->Data()) : nullptr;
}

int TMainForm::FrameCount() const
{
    int N = 0;
    for (TTreeNode *Node = TreeView->Items()->GetFirstNode(); Node; Node = Node->GetNextSibling())
        ++N;
    return N;
}

TTreeNode *TMainForm::FrameNode(int Index) const
{
    TTreeNode *Node = TreeView->Items()->GetFirstNode();
    for (; Node && Index > 0; --Index)
        Node = Node->GetNextSibling();
    return Index == 0 ? Node : nullptr;
}

void TMainForm::SwapNodes(TTreeNode *A, TTreeNode *B)
{
    const String Text = A->Text();
    void *Data = A->Data();
    A->SetText(B->Text());
    A->SetData(B->Data());
    B->SetText(Text);
    B->SetData(Data);
}

void TMainForm::TreeViewDeletion(TObject *, TTreeNode *Node)
{
    // A deleted entry can no longer receive the banner's state.
    if (FrameOf(Node) == FrameSwitch.Shown())
        FrameSwitch.Forget();
    delete FrameOf(Node);
    Node->SetData(nullptr);
}

void TMainForm::TreeViewEdited(TObject *, TTreeNode *, String &S)
{
    // A project file can hold names of at most MaxFrameNameLength bytes; a longer one would make
    // every later Save fail. Cut at a character boundary of the UTF-8 text.
    if (S.size() <= size_t(MaxFrameNameLength))
        return;
    size_t End = size_t(MaxFrameNameLength);
    while (End > 0 && (uint8_t(S[End]) & 0xC0) == 0x80)
        --End;
    S.resize(End);
}

void TMainForm::ClearFrameList()
{
    // With nothing selected the deletions select no neighbour, so no frame is loaded on the way.
    FrameSwitch.Forget();
    TreeView->SetSelected(nullptr);
    TreeView->Items()->Clear();
    FrameSwitch.Forget();
}

// ---- the frame switch ----------------------------------------------------------------------------

void TMainForm::TreeViewChange(TObject *, TTreeNode *)
{
    // Runs from the list's own change event, so its failures end here, shown to the user.
    try {
        ShowSelectedFrame();
    } catch (const std::exception &E) {
        Application->HandleException(this, E);
    }
}

void TMainForm::ShowSelectedFrame()
{
    TTreeNode *S = TreeView->Selected();
    if (!S) {
        DuplicateFrameButton->SetEnabled(false);
        return;
    }
    DuplicateFrameButton->SetEnabled(true);
    TFrame *Frame = FrameOf(S);
    FrameSwitch.Show(*Frame);
    PeriodEdit->SetText(PeriodText(Frame->Period));
    BannerForm->DreamDesigner->SetActive(!Generating());
}

void TMainForm::ShowFrame(TTreeNode *Node)
{
    if (!Node || (TreeView->Selected() == Node && FrameSwitch.Shown() == FrameOf(Node)))
        return;   // the banner holds this frame's live state
    if (TreeView->Selected() != Node) {
        // Selected without the list's change event, whose handler could not pass a failure on.
        const TTVChangedEvent Change = TreeView->OnChange;
        TreeView->OnChange = nullptr;
        TreeView->SetSelected(Node);
        TreeView->OnChange = Change;
    }
    ShowSelectedFrame();
}

bool TMainForm::StoreShownFrame()
{
    try {
        FrameSwitch.Store();
    } catch (const std::exception &E) {
        Application->HandleException(this, E);
        return false;
    }
    return true;
}

// ---- the buttons -----------------------------------------------------------------------------------

void TMainForm::AddFrameButtonClick(TObject *)
{
    TTreeNode *S = TreeView->Selected();
    if (!StoreShownFrame())
        return;   // the banner's state would be lost
    FrameSwitch.Forget();
    auto F = std::make_unique<TFrame>();
    if (S) {
        // The new entry goes before S and takes S's name and frame, so the new frame sits right
        // after the old selection, in S, which stays selected.
        TTreeNode *N = TreeView->Items()->InsertObject(S, "New Frame", F.release());
        SwapNodes(S, N);
        TreeView->SetSelected(S);
        TreeViewChange(TreeView, S);
    } else {
        TTreeNode *N = TreeView->Items()->AddObject(nullptr, "New Frame", F.release());
        TreeView->SetSelected(N);
    }
}

void TMainForm::DuplicateFrameButtonClick(TObject *)
{
    auto F = std::make_unique<TFrame>();
    if (!StoreShownFrame())
        return;   // the copy would not hold what the banner shows
    FrameSwitch.Forget();
    TTreeNode *S = TreeView->Selected();
    if (!S)
        return;
    Modified = true;
    TFrame *O = FrameOf(S);
    TFrame *Copy = F.get();
    TTreeNode *N = TreeView->Items()->InsertObject(S, "New Frame", F.release());
    SwapNodes(N, S);
    Copy->Stream->Clear();
    Copy->Stream->CopyFrom(*O->Stream, 0);
    Copy->Stream->SetPosition(0);
    Copy->Period = O->Period;
    TreeView->SetSelected(S);
    TreeViewChange(TreeView, S);
}

void TMainForm::RemoveFrameButtonClick(TObject *)
{
    TTreeNode *S = TreeView->Selected();
    if (!S)
        return;
    Modified = true;
    FrameSwitch.Forget();   // the banner state on screen is not stored anywhere
    S->Delete();             // the list selects a neighbour, and the switch shows it
}

void TMainForm::PeriodEditChange(TObject *)
{
    if (TFrame *F = FrameOf(TreeView->Selected()))
        F->Period = PeriodFromText(PeriodEdit->Text());
}
