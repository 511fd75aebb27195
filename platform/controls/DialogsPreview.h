// A panel shown beside a file dialog's own controls while a dialog component runs, and what it
// hears of the dialog: shown, the selected file changed, the folder changed, closed. The dialog
// handler (DialogsHandler.h) puts the active panel beside the next file dialog it shows.
#pragma once

#include "platform/core/SysUtils.h"

class TWinControl;

class TFileDialogPreview {
public:
    virtual ~TFileDialogPreview() = default;
    // The control placed to the right of the dialog's controls (null: none).
    virtual TWinControl *PreviewPanel() = 0;
    virtual void Shown() {}
    // Names are full paths.
    virtual void SelectionChanged(const String &FileName) {}
    virtual void FolderChanged(const String &Folder) {}
    virtual void Closed() {}
};

// The preview of the file dialogs asked for while it lives (the innermost one when nested).
class TFileDialogPreviewScope {
public:
    explicit TFileDialogPreviewScope(TFileDialogPreview *Preview);
    ~TFileDialogPreviewScope();
    TFileDialogPreviewScope(const TFileDialogPreviewScope &) = delete;
    TFileDialogPreviewScope &operator=(const TFileDialogPreviewScope &) = delete;

private:
    TFileDialogPreview *FPrevious;
};

// The preview in force, or null.
TFileDialogPreview *ActiveFileDialogPreview();
