// The common dialogs as components: open and save dialogs for file names (with filter, default
// extension, must-exist and overwrite checks), and the font and colour dialogs. They ask through the dialog
// handler (DialogsHandler.h), so tests answer them.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/ControlsTypes.h"
#include "DialogsHandler.h"
#include "platform/graphics/GraphicsTools.h"
#include "platform/core/Properties.h"

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
    ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
    ofForceShowHidden,
};
PLAKORA_ENUM_NAMES(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir",
                   "ofShowHelp", "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                   "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate",
                   "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks",
                   "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
using TOpenOptions = TSet<TOpenOption>;

class TCommonDialog : public TComponent {
    PLAKORA_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent *AOwner) : TComponent(AOwner) {}
    // Shows the dialog; true when the user confirmed a choice.
    virtual bool Execute() = 0;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
};

class TOpenDialog : public TCommonDialog {
    PLAKORA_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent *AOwner);

    String FileName() const { return FFileName; }
    void SetFileName(const String &Value) { FFileName = Value; }
    String Filter() const { return FFilter; }
    void SetFilter(const String &Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    // Without the dot (a leading dot is ignored); added to a chosen name that has no extension.
    String DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String &Value);
    String InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String &Value) { FInitialDir = Value; }
    String Title() const { return FTitle; }
    void SetTitle(const String &Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // Asks for a name until one passes the checks the options ask for (a missing file for an
    // open dialog with ofFileMustExist, a missing folder with ofPathMustExist, the overwrite
    // question of a save dialog with ofOverwritePrompt); false when the user cancels.
    bool Execute() override;

protected:
    virtual bool IsSave() const { return false; }
    // The name with the default extension added when it has none.
    String WithDefaultExt(const String &Name) const;
    // True when Name passes the checks; otherwise the user has been told why (or said No to
    // replacing the file) and is asked again.
    bool Acceptable(const String &Name) const;

private:
    String FFileName;
    String FFilter;
    int FFilterIndex = 1;
    String FDefaultExt;
    String FInitialDir;
    String FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
    PLAKORA_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent *AOwner) : TOpenDialog(AOwner) {}

protected:
    bool IsSave() const override { return true; }
};

class TColorDialog : public TCommonDialog {
    PLAKORA_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool Execute() override;

private:
    TColor FColor = clBlack;
};

enum TFontDialogOption {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
    fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton,
};
PLAKORA_ENUM_NAMES(TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                   "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel",
                   "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly",
                   "fdApplyButton")
using TFontDialogOptions = TSet<TFontDialogOption>;

// Shows Font and, when the user confirms, takes the chosen one into it. Colour, underline and
// strike-out are offered only with fdEffects; with fdLimitSize the size is kept within
// MinFontSize..MaxFontSize (a bound of 0 does not limit).
class TFontDialog : public TCommonDialog {
    PLAKORA_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(TComponent *AOwner);
    ~TFontDialog() override;
    TFont *Font() const { return FFont.get(); }
    void SetFont(TFont *Value) { FFont->Assign(Value); }
    TFontDialogOptions Options() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    int MinFontSize() const { return FMinFontSize; }
    void SetMinFontSize(int Value) { FMinFontSize = Value; }
    int MaxFontSize() const { return FMaxFontSize; }
    void SetMaxFontSize(int Value) { FMaxFontSize = Value; }
    bool Execute() override;

private:
    void Take(const TFontChoice &Choice);
    std::unique_ptr<TFont> FFont;
    TFontDialogOptions FOptions{fdEffects};
    int FMinFontSize = 0;
    int FMaxFontSize = 0;
};

// A message box with the application's title as caption (the classic ShowMessage).
void ShowMessage(const String &Text);
