// The designer's ad readiness: on the Banner page an "Ad Check" group (the rule set, the byte
// budget, whether Create checks the banner before its save dialog), and under the frame list the
// chart of what each frame of the last GIF costs. Create without a rule set and a budget writes
// what it always wrote.
//
// Defaults come from the [AdCheck] section of plakora.ini (beside the program, overridden by the
// user's): Preset=NAME, MaxBytes=N, CheckBeforeSave=0 turns the check off.
#pragma once

#include "CreateShaping.h"

#include "platform/core/Classes.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TFrameCostChart;
class TGIFImage;
class TGroupBox;
class TMainForm;
class TMemoryStream;

class TAdReadiness : public TComponent {
public:
    // Makes its controls on Form (which it enlarges to hold the chart) and hooks into its Create.
    explicit TAdReadiness(TMainForm &Form);

    TComboBox *PresetBox;
    TEdit *BudgetEdit;
    TCheckBox *CheckBox;
    TFrameCostChart *Chart;

    // What Create does before its save dialog: the loop count and budget, then the check.
    bool BeforeSave(TGIFImage &Gif, TMemoryStream &Bytes);
    // After writing: the chart shows the frames of the file written.
    void Saved(TMemoryStream &Bytes);
    // Takes the rule set and the budget from the controls (their change events call it).
    void ControlsChanged(TObject *Sender);

private:
    void MakeControls(TMainForm &Form);
    void ApplyDefaults();

    TAdPresets FPresets;
    String FPresetsError;
    TCreateShaping FShaping;
};
