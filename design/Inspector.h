// TInspector: the designer's property inspector, a tool window listing the published properties
// of the selected components, sorted by name, with an editor per property kind: typed text,
// drop-downs for enumerations, booleans, colours and component references, the colour, font and
// picture dialogs, the string list editor, and sub-objects and sets expanded in place. With
// several components selected it shows the properties they share and an edit changes them all.
//
//   TInspector *I = new TInspector(Owner);
//   I->SetHideEvents(true);
//   I->OnBeforeModify = [&](const TPropertyChange &) { Designer->BeginChange(); };
//   I->OnModified = [&](const TPropertyChange &, bool Ok) { Ok ? Designer->EndChange() : Designer->CancelChange(); };
//   I->SetComponents({Label1, Label2});
//   I->Show();
//
// Everything the user does through the rows is also offered by property path (SetValue,
// EditWithDialog, Expand...), for the program and for tests.
#pragma once

#include "InspectorModel.h"
#include "PropEditorField.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

class TInspector : public TForm {
    PLAKORA_CLASS(TInspector, TForm)
public:
    explicit TInspector(TComponent *AOwner);
    ~TInspector() override;

    // The objects inspected: usually the designer's selection. Destroyed ones drop out.
    void SetComponents(const std::vector<TPersistent *> &List);
    const std::vector<TPersistent *> &Inspected() const { return FModel.Objects(); }
    // Properties only: no events listed.
    bool HideEvents() const { return FModel.HideEvents(); }
    void SetHideEvents(bool Value);
    // Reads the values again, after the inspected objects changed elsewhere.
    void UpdateValues();
    const TInspectorModel &Model() const { return FModel; }

    // The user's actions by property path; each answers false when nothing changed (refused
    // values are reported in a message box and leave every object as it was).
    bool SetValue(const String &Path, const String &Text);
    bool Expand(const String &Path, bool Value = true);
    // The "..." button of a colour, font, picture or string list property.
    bool EditWithDialog(const String &Path);
    bool ClearPicture(const String &Path);
    // The first row shown (the rows scroll with the bar, the mouse wheel and Up/Down).
    int TopRow() const { return FTopRow; }

    // Before each change, and after it with whether it succeeded: the designer records an undo
    // step and marks the design modified.
    std::function<void(const TPropertyChange &)> OnBeforeModify;
    std::function<void(const TPropertyChange &, bool Succeeded)> OnModified;

    void Notification(TComponent *AComponent, TOperation Operation) override;

    static constexpr int RowHeight = 18;
    static constexpr int NameWidth = 110;

private:
    struct TRowSlot {
        TButton *Expand;
        TLabel *Name;
        TPropEditorField *Field;
        TButton *Dots;
        TButton *Clear;
    };

    void LayoutSlots();
    TRowSlot MakeSlot(int Index);
    void PlaceSlot(TRowSlot &S, int Index, int Depth);
    void ShowRows();
    void ShowSlot(TRowSlot &S, int Index, int Row);
    bool CommitRow(int Row, const String &Text);
    bool ApplyRow(int Row, const std::function<void(TPersistent *)> &Apply);
    bool EditRow(int Row);
    void Navigate(int Index, int Delta);
    void ScrollBy(int Rows);
    void Report(const Exception &E);
    void WatchInspected();
    String HeaderText() const;

    TInspectorModel FModel;
    TLabel *FHeader;
    TPanel *FRowsPanel;
    TScrollBar *FScroll;
    std::vector<TRowSlot> FSlots;
    int FTopRow = 0;
    std::vector<TComponent *> FWatched;
};
