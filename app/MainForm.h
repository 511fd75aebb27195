// TMainForm (unit Main): the program's main window. It holds the frame list, the tool pages (How
// To, Banner, Script, Options and the hidden sponsor page), the main menu, the ad places and the one
// 55 ms timer that drives banner generation, preview playback and the banner form's geometry sync.
//
// The window's code is split by concern: MainFormMakeUp.cpp (children and menus), MainForm.cpp
// (start-up, painting, the tick, New, Exit, closing and shutdown), MainFormFrames.cpp (the frame
// list), MainFormProject.cpp (Save and Open), MainFormOptions.cpp (the Options page and the
// options file), MainFormPreview.cpp (playback, help links and the about box) and
// MainFormGenerate.cpp (Create, through the generator); the sponsor page is in Sponsor.cpp, the
// ad places' glue in GenericFunctions.cpp.
#pragma once

#include "FrameSwitch.h"
#include "Generator.h"

#include "platform/controls/ComCtrls.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Timer.h"
#include "richview/RVStyle.h"

#include <memory>

class TAdReadiness;
class TBannerForm;
class TDCMemo;
class TDCPropEditor;
class TDCScripter;
class TFrame;
class TRichViewDesign;
class TSyntaxParser;

// The period of the main window's tick, in milliseconds.
constexpr unsigned TickInterval = 55;

class TMainForm;
extern TBannerForm *BannerForm;

// The main window as Create sees it: its frame list, banner form, progress bar, Create button,
// GIF save dialog and script engine.
class TMainGeneratorLink : public TGeneratorHost {
public:
    explicit TMainGeneratorLink(TMainForm &Form) : F(Form) {}
    int FrameCount() override;
    void SelectFrame(int Index) override;
    int FramePeriod(int Index) override;
    TForm *Banner() override;
    void SetDesignerActive(bool Active) override;
    void SetProgressMax(int Max) override;
    int ProgressPosition() override;
    void SetProgressPosition(int Position) override;
    void SetCreateCaption(const String &Caption) override;
    void ShowMessage(const String &Text) override;
    bool ChooseGifFile(String &FileName) override;
    String ScriptText() override;
    TDCScripter &Scripter() override;
    void ProcessMessages() override;

private:
    TMainForm &F;
};

class TMainForm : public TForm {
    PLAKORA_CLASS(TMainForm, TForm)
public:
    explicit TMainForm(TComponent *AOwner);
    ~TMainForm() override;

    // ---- children (named as the window's definition names them) ------------------------------
    TPaintBox *PaintBoxTop;
    TPanel *Banner, *Button1, *Button2;
    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TGroupBox *GroupBox1;
    TTreeView *TreeView;
    TLabel *Label1, *Label2;
    TEdit *PeriodEdit;
    TButton *DuplicateFrameButton, *AddFrameButton, *PlayButton, *RemoveFrameButton;
    TPageControl *PageControl2;
    TTabSheet *HowToPage, *SponsorPage, *BannerPage, *CodeSheet, *OptionsSheet;
    TRichViewDesign *HowToRichView;
    TRichViewDesign *RichViewDesign1;     // the sponsor page's text (Sponsor.cpp)
    TButton *SponsorOkButton;
    TGroupBox *GenerateGroup, *DimensionsGroup;
    TButton *CreateBannerButton;
    TProgressBar *ProgressBar;
    TLabel *Label7, *Label8;
    TDCPropEditor *DCPropEditor8, *DCPropEditor9;
    TDCMemo *DCMemo1;
    TGroupBox *GroupBox2, *GroupBox3;
    TLabel *Label3, *Label4, *Label5, *Label6;
    TDCPropEditor *DCPropEditor1, *DCPropEditor2, *DCPropEditor3, *DCPropEditor4, *DCPropEditor5,
        *DCPropEditor6, *DCPropEditor7;
    TPanel *pnlBottom;
    TPaintBox *PaintBoxBottom;
    TPanel *MicroButton1, *MicroButton2, *MicroButton3, *MicroButton4;

    TMainMenu *MainMenu1;
    TMenuItem *File1, *New1, *Open1, *Save1, *Exit1;
    TMenuItem *Edit1, *Undo1, *Redo1, *Cut1, *Copy1, *Paste1, *Delete1, *SelectAll1;
    TMenuItem *Objects1, *BringtoFront1, *SendToBack1;
    TMenuItem *Help1, *About1;
    TOpenDialog *OpenDialog1;
    TSaveDialog *SaveDialog1, *SaveDialog2;
    TTimer *Timer2;
    TDCScripter *Scripter;
    TRVStyle RVStyle1;

    // ---- state ------------------------------------------------------------------------------
    // Moves frames on and off the banner form; knows the frame on it and the form's place.
    TFrameSwitch FrameSwitch{BannerForm};
    bool FormCreated = false;             // the ad set-up ran; painting does nothing before
    int FixedClientHeight = 355;          // the height painting keeps the window at
    bool Playing = false;
    int32_t PlayRemaining = 0;            // ms left for the frame on screen during playback
    bool Modified = false;
    // Create: the run in progress, its GIF document and the capture of frame 0 (Generator.h).
    std::unique_ptr<TBannerGenerator> Generator;
    bool Generating() const;
    // The ad rules, byte budget and frame-cost chart around Create (AdReadiness.h).
    TAdReadiness *AdReadiness = nullptr;
    std::unique_ptr<TSyntaxParser> SyntaxParser;
    String WorkingDirectory;
    // The sponsor record taken over from the installer (Sponsor.cpp).
    String SponsorUrl;
    String SponsorText;

    // ---- event handlers ---------------------------------------------------------------------
    void FormCreate(TObject *Sender);
    void FormPaint(TObject *Sender);
    void FormResize(TObject *Sender);
    void FormCloseQuery(TObject *Sender, bool &CanClose);
    void FormDestroy(TObject *Sender);
    void Timer2Timer(TObject *Sender);
    void New1Click(TObject *Sender);
    void Open1Click(TObject *Sender);
    void Save1Click(TObject *Sender);
    void Exit1Click(TObject *Sender);
    void Undo1Click(TObject *Sender);
    void Redo1Click(TObject *Sender);
    void Cut1Click(TObject *Sender);
    void Copy1Click(TObject *Sender);
    void Paste1Click(TObject *Sender);
    void Delete1Click(TObject *Sender);
    void SelectAll1Click(TObject *Sender);
    void BringtoFront1Click(TObject *Sender);
    void SendToBack1Click(TObject *Sender);
    void About1Click(TObject *Sender);
    void TreeViewChange(TObject *Sender, TTreeNode *Node);
    void TreeViewDeletion(TObject *Sender, TTreeNode *Node);
    void TreeViewEdited(TObject *Sender, TTreeNode *Node, String &S);
    void AddFrameButtonClick(TObject *Sender);
    void DuplicateFrameButtonClick(TObject *Sender);
    void RemoveFrameButtonClick(TObject *Sender);
    void PeriodEditChange(TObject *Sender);
    void PlayButtonClick(TObject *Sender);
    void CreateBannerButtonClick(TObject *Sender);
    void DCPropEditor2Change(TObject *Sender);
    void HowToRichViewJump(TObject *Sender, int Id);
    void SponsorOkButtonClick(TObject *Sender);
    void RichViewDesign1Jump(TObject *Sender, int Id);

    // ---- operations others use --------------------------------------------------------------
    // The frame of a list entry (null for none).
    static TFrame *FrameOf(const TTreeNode *Node);
    int FrameCount() const;
    TTreeNode *FrameNode(int Index) const;
    // Selects Node and shows its frame through the frame switch, raising what the switch raised
    // (the list's change event shows a failure and cannot pass it on).
    void ShowFrame(TTreeNode *Node);
    // Exchanges the text and the frame of two entries.
    static void SwapNodes(TTreeNode *A, TTreeNode *B);
    // Deletes every entry with its frame; nothing is stored or shown on the way.
    void ClearFrameList();
    // The script editor's lines, each followed by CR LF.
    String ScriptText() const;
    // Saves the project to FileName (the steps after the dialog): true when it was written;
    // otherwise the error was shown ("Error writing to file." when writing failed, the reason
    // when the banner's state could not be stored) and the file there before is intact.
    bool SaveProject(const String &FileName);
    // Opens FileName as a new project (the steps after the dialog, without asking): answers
    // false when the file was not a project file, could not be read in full or its first frame
    // cannot be shown (the message was shown); the frames read in full are in the list either way.
    bool OpenProject(const String &FileName);
    // Options file: read into the seven editors, and written from them (failures are silent).
    String OptionsFileName() const;
    void ReadOptions();
    void WriteOptions();
    // The branches of the tick besides generation: one playback step, the banner form's
    // geometry sync.
    void PlaybackStep();
    void GeometrySync();

private:
    void CreateFramePanel();
    void CreatePages();
    void CreateBannerPage();
    void CreateOptionsPage();
    void CreateHowToPage();
    void CreateAdPlaces();
    void CreateSponsorPage();
    void LoadSponsorFiles();
    void BuildSponsorPage();
    void CreateMenu();
    void CreateDialogs();
    TMenuItem *AddMenuItem(TMenuItem *Parent, TMenuItem *&Item, const char *Name, const String &Caption,
                           void (TMainForm::*Handler)(TObject *));
    TDCPropEditor *AddOptionEditor(TWinControl *Parent, const char *Name, int Left, int Top, int Width,
                                   const String &Caption);
    TLabel *AddLabel(TWinControl *Parent, const char *Name, const String &Caption, int Left, int Top);
    TButton *AddButton(TWinControl *Parent, const char *Name, const String &Caption, int Left, int Top,
                       void (TMainForm::*Handler)(TObject *));
    void ShowSelectedFrame();
    // Stores the banner form's state into its frame; false, with the error shown, when it fails.
    bool StoreShownFrame();
    void BindBannerEditors();
    void BindOptionEditors();
    // Shows the first frame of a project just read; false when its state cannot be loaded.
    bool ShowFirstFrame();
    // "Lose changes?" when the project is modified: false when the user answered No.
    bool ConfirmLoseChanges();

    TMainGeneratorLink FGeneratorLink{*this};
    bool FDestroyed = false;
    bool FOptionEditorsBound = false;
};

extern TMainForm *MainForm;
// The first paint's work (reading the options) has run.
extern bool OptionsLoaded;
// A tick of Timer2 is in progress.
extern bool InTick;

// The message boxes of the main window: captioned "Plakora", OK only or Yes and No.
void PlakoraMessage(const String &Text);
bool PlakoraQuestion(const String &Text);
