// The customizer's window: the instructions on the left, the description and URL fields, the
// drive box, directory list and file list to pick the installer, the Crunch It! button and the
// progress list.
#pragma once

#include "platform/controls/FileCtrl.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "richview/RVStyle.h"

#include <vector>

class TRichViewDesign;

namespace tagsmith {

class TMainForm : public TForm {
    PLAKORA_CLASS(TMainForm, TForm)
public:
    explicit TMainForm(TComponent *AOwner);

    TRichViewDesign *RichViewDesign1;
    TGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    TMemo *DescriptionMemo;
    TEdit *UrlEdit;
    TDriveComboBox *DriveComboBox;
    TDirectoryListBox *DirectoryListBox;
    TFileListBox *FileListBox;
    TButton *CrunchButton;
    TListBox *ProgressList;
    TRVStyle RVStyle1;

    void CrunchButtonClick(TObject *Sender);
};

// The instruction text, one markup line each.
std::vector<String> InstructionLines();

} // namespace tagsmith

extern tagsmith::TMainForm *TagsmithForm;
