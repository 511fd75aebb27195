// Open and save dialogs with a media preview panel on the right: when the user has rested on a
// sound or video file for 1.5 s, the panel plays a temporary copy of it (so the file itself stays
// free): video fitted into a box, sound with a loudspeaker picture, optionally looped. "Show
// Preview" opens a video in a resizable window of its own.
#pragma once

#include "platform/controls/Dialogs.h"
#include "platform/controls/DialogsPreview.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/MediaPlayer.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Timer.h"

#include <filesystem>
#include <memory>

class TSpeedButton;

// The largest rectangle of MediaRect's proportions inside the panel's box (6 pixels in from the
// top-left, 12 from the right and bottom), anchored at its top-left; the whole box without video.
TRect FitMediaRect(int PanelWidth, int PanelHeight, const TRect &MediaRect, bool HasVideo);

// Creates an empty file "KvMD<n><Extension>" in Folder for the first n from 0 whose name is free,
// readable and writable by the user only, and answers its name; empty when a file cannot be
// created there for another reason than the name being taken.
String MakeTempFileName(const String &Extension, const std::filesystem::path &Folder);
String MakeTempFileName(const String &Extension);

class TKvMediaDialogImpl : public TComponent, public TFileDialogPreview {
    PLAKORA_CLASS(TKvMediaDialogImpl, TComponent)
public:
    TKvMediaDialogImpl(TComponent *AOwner, TOpenDialog *Dialog);
    ~TKvMediaDialogImpl() override;

    void ExecuteEnter();
    void ExecuteExit();
    // The dialog's notifications.
    void DoShow();
    void DoSelectionChange();
    void DoFolderChange();
    void DoClose();
    static bool ValidFile(const String &Name);

    // The timers' handlers.
    void UpdateNotify(TObject *Sender = nullptr);
    void MediaNotify(TObject *Sender = nullptr);
    void OnShowCheck(TObject *Sender);
    void PreviewClick(TObject *Sender);
    void PreviewKeyPress(TObject *Sender, char &Key);
    void OnResize(TObject *Sender);
    void OnPreviewShow(TObject *Sender) {}

    // TFileDialogPreview: what the platform's file dialog tells the panel.
    TWinControl *PreviewPanel() override;
    void Shown() override { DoShow(); }
    void SelectionChanged(const String &FileName) override;
    void FolderChanged(const String &Folder) override { DoFolderChange(); }
    void Closed() override { DoClose(); }

    // What the dialog currently selects (set by the dialog; tests set it too).
    String SelectedFile;
    // Where temporary copies go; the system's temporary folder unless set.
    std::filesystem::path TempFolder;

    TPanel *PicturePanel = nullptr;
    TLabel *PictureLabel = nullptr;
    TSpeedButton *PreviewButton = nullptr;
    TPanel *PaintPanel = nullptr;
    TMediaPlayer *MediaPlayer = nullptr;
    TTimer *MediaTimer = nullptr;
    TTimer *UpdateTimer = nullptr;
    TImage *SoundImage = nullptr;
    TPanel *CommandPanel = nullptr;
    TCheckBox *LoopCheckBox = nullptr;
    TCheckBox *ShowCheckBox = nullptr;
    String TempFileName;
    String CurrentFile;
    TRect MediaRect;
    bool PreviewOpen = false;
    bool Ready = true;
    TRect FitRect;
    TRect DisplayRect;

private:
    void CloseAndRemoveCopy();
    void TakeUp(bool Valid);
    TOpenDialog *FDialog;
    TForm *FPreviewForm = nullptr;
};

class TKvOpenMediaDialog : public TOpenDialog {
    PLAKORA_CLASS(TKvOpenMediaDialog, TOpenDialog)
public:
    explicit TKvOpenMediaDialog(TComponent *AOwner);
    ~TKvOpenMediaDialog() override;
    bool Execute() override;
    bool AutoShow() const;
    void SetAutoShow(bool Value);
    bool Loop() const;
    void SetLoop(bool Value);
    TKvMediaDialogImpl *Impl() const { return FImpl; }

private:
    TKvMediaDialogImpl *FImpl;
};

class TKvSaveMediaDialog : public TSaveDialog {
    PLAKORA_CLASS(TKvSaveMediaDialog, TSaveDialog)
public:
    explicit TKvSaveMediaDialog(TComponent *AOwner);
    ~TKvSaveMediaDialog() override;
    bool Execute() override;
    bool AutoShow() const;
    void SetAutoShow(bool Value);
    bool Loop() const;
    void SetLoop(bool Value);
    TKvMediaDialogImpl *Impl() const { return FImpl; }

private:
    TKvMediaDialogImpl *FImpl;
};
