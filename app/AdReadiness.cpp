/*
 * Adds the ad check to the main form and wires it into the generator's save path. The constructor
 * loads the ad presets, keeping a load error as text, builds the controls, applies defaults from
 * the installation settings, attaches the shaping object to the generator and installs the
 * generator's before-save and saved hooks. ControlsChanged copies the chosen preset and byte
 * budget into the shaping object; BeforeSave shapes the encoded GIF bytes with it and, when
 * enabled, checks them; Saved charts what each written frame costs.
 */
#include "AdReadiness.h"

#include "FrameCostChart.h"
#include "MainForm.h"
#include "WebAddresses.h"

#include "adcheck/AdRules.h"
#include "adcheck/ByteBudget.h"
#include "adcheck/GifAnimation.h"
#include "platform/core/Streams.h"

namespace {

// The chart's room under the frame list: the window, its page controls and the frame list's
// group grow by it.
constexpr int ChartRoom = 80;
// Item 0 of the rule list; ControlsChanged turns index 0 into an empty name before looking it up.
constexpr const char *NoPreset = "(none)";

void Grow(TControl *C)
{
    C->SetHeight(C->Height() + ChartRoom);
}

// Surrounding spaces are trimmed first, so " 153600 " parses the same as "153600".
int64_t BudgetOf(const String &Text)
{
    return ParseByteBudget(Trim(Text));
}

} // namespace

TAdReadiness::TAdReadiness(TMainForm &Form) : TComponent(&Form)
{
    SetName("AdReadiness");
    try {
        FPresets = LoadAdPresets();
    } catch (const EAdPresetError &E) {
        FPresetsError = E.Message(); // shown as the rule list's hint; Create runs without rules
    }
    MakeControls(Form);
    ApplyDefaults();
    FShaping.Attach(*Form.Generator);
    // The generator gets BeforeSave's boolean back; false comes from failed shaping or from the
    // user declining to save a banner that fails the check.
    Form.Generator->OnBeforeSave = [this](TGIFImage &Gif, TMemoryStream &Bytes) { return BeforeSave(Gif, Bytes); };
    Form.Generator->OnSaved = [this](const String &, TMemoryStream &Bytes) { Saved(Bytes); };
}

void TAdReadiness::MakeControls(TMainForm &Form)
{
    // FixedClientHeight is raised first and the client height set from it, then the window's two
    // page controls and GroupBox1 each grow by 80, which leaves room for the chart at y 230 with
    // height 76.
    Form.FixedClientHeight += ChartRoom;
    Form.SetClientHeight(Form.FixedClientHeight);
    for (TControl *C : std::initializer_list<TControl *>{Form.PageControl1, Form.GroupBox1, Form.PageControl2})
        Grow(C);
    Chart = MakeControl<TFrameCostChart>(this, Form.GroupBox1, "FrameCostChart", 8, 230, 185, ChartRoom - 4);

    auto *Group = MakeControl<TGroupBox>(this, Form.BannerPage, "AdCheckGroup", 136, 65, 233, 96);
    Group->SetCaption("Ad Check");
    auto *RulesLabel = MakeControl<TLabel>(this, Group, "AdRulesLabel", 8, 20, 52, 13);
    RulesLabel->SetCaption("Rules");
    PresetBox = MakeControl<TComboBox>(this, Group, "AdPresetBox", 72, 16, 153, 21);
    PresetBox->SetStyle(csDropDownList);
    PresetBox->Items()->Add(NoPreset);
    // Preset names follow the none item in FPresets' iteration order; ControlsChanged looks
    // presets up by name, not by index.
    for (const auto &[Name, Preset] : FPresets)
        PresetBox->Items()->Add(Name);
    PresetBox->SetHint(FPresetsError.empty() ? String("The ad rules Create keeps and checks") : FPresetsError);
    PresetBox->SetShowHint(true);
    auto *BudgetLabel = MakeControl<TLabel>(this, Group, "AdBudgetLabel", 8, 46, 60, 13);
    BudgetLabel->SetCaption("Max bytes");
    BudgetEdit = MakeControl<TEdit>(this, Group, "AdBudgetEdit", 72, 42, 81, 21);
    BudgetEdit->SetText("");
    BudgetEdit->SetHint("The most bytes the GIF may have (150 KB = 153600); empty for no budget");
    BudgetEdit->SetShowHint(true);
    CheckBox = MakeControl<TCheckBox>(this, Group, "AdCheckBox", 8, 70, 217, 17);
    CheckBox->SetCaption("Check the banner before saving");
    PresetBox->OnChange = TNotifyEvent(this, &TAdReadiness::ControlsChanged);
    BudgetEdit->OnChange = TNotifyEvent(this, &TAdReadiness::ControlsChanged);
}

void TAdReadiness::ApplyDefaults()
{
    // Defaults before the settings: no preset, check on, and the empty budget MakeControls left.
    // Each settings text is applied in turn, so a key in a later text overrides the same key in an
    // earlier one.
    PresetBox->SetItemIndex(0);
    CheckBox->SetChecked(true);
    for (const String &Text : InstallationSettingsTexts())
        ForEachSetting(Text, "AdCheck", [&](const String &Key, const String &Value) {
            if (SameText(Key, "Preset")) {
                const int Index = PresetBox->Items()->IndexOf(Value);
                // An unknown name gives IndexOf -1 and falls back to 0, the none item.
                PresetBox->SetItemIndex(Index > 0 ? Index : 0);
            } else if (SameText(Key, "MaxBytes"))
                BudgetEdit->SetText(BudgetOf(Value) > 0 ? Value : String());
            else if (SameText(Key, "CheckBeforeSave"))
                CheckBox->SetChecked(Value != "0");
        });
    // Pushes the defaults into FShaping once, so Create uses them even if the user never touches
    // the controls.
    ControlsChanged(nullptr);
}

void TAdReadiness::ControlsChanged(TObject *)
{
    const int Index = PresetBox->ItemIndex();
    const String Name = Index > 0 ? PresetBox->Items()->Strings(Index) : String();
    const auto Found = FPresets.find(Name);
    // The preset is copied into FShaping; a name with no preset clears it.
    FShaping.Preset = Found == FPresets.end() ? std::nullopt : std::optional<TAdPreset>(Found->second);
    FShaping.MaxBytes = BudgetOf(BudgetEdit->Text());
}

bool TAdReadiness::BeforeSave(TGIFImage &Gif, TMemoryStream &Bytes)
{
    // When shaping fails, its message is shown and the save is refused.
    if (!FShaping.Shape(Gif, Bytes)) {
        PlakoraMessage(FShaping.Message());
        return false;
    }
    // A non-empty shaping message becomes a "Create:" paragraph ahead of any check report.
    String Text = FShaping.Message().empty() ? String() : "Create: " + FShaping.Message() + ".\n\n";
    // The check runs only with a preset and the box ticked; a failing report is shown inside the
    // save-anyway question, whose answer decides the save, while a passing one is shown as a plain
    // message below.
    if (FShaping.Preset && CheckBox->Checked()) {
        TCheckReport Report = CheckAnimation(ComposeGifBytes(Bytes), *FShaping.Preset);
        Report.Source = "The banner";
        Text += ReportText(Report, false);
        if (!Report.Passed())
            return PlakoraQuestion(Text + "\nSave it anyway?");
    }
    if (!Text.empty())
        PlakoraMessage(Text);
    return true;
}

void TAdReadiness::Saved(TMemoryStream &Bytes)
{
    try {
        // If reading the frame costs throws, the chart is emptied and its hint keeps its previous
        // text.
        std::vector<TFrameCost> Costs = GifFrameCosts(Bytes);
        Chart->SetHint(FrameCostText(Costs, Bytes.Size()));
        Chart->SetShowHint(true);
        Chart->SetCosts(std::move(Costs), Bytes.Size());
    } catch (const std::exception &) {
        Chart->SetCosts({}, 0); // the file is written; only its picture is missing
    }
}
