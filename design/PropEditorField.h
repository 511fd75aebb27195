// TPropEditorField: the text field of a property value, as the inline property editor and the
// inspector's rows show it. It shows a value as text, with a drop-down when the value is chosen
// from a list, and hands a typed or chosen text to OnCommit: on Enter, on choosing from the list,
// and on leaving the field. Escape shows the value again.
#pragma once

#include "platform/controls/StdCtrls.h"

#include <functional>
#include <vector>

class TPropEditorField : public TCustomControl {
    PLAKORA_CLASS(TPropEditorField, TCustomControl)
public:
    explicit TPropEditorField(TComponent *AOwner);
    ~TPropEditorField() override;

    // Shows Text. With Values, a drop-down offers them (ListOnly: nothing else may be typed);
    // without Editable the text cannot be changed.
    void ShowValue(const String &Text, std::vector<String> Values, bool Editable, bool ListOnly);
    // The value shown by the last ShowValue.
    const String &ShownValue() const { return FShown; }
    const std::vector<String> &Values() const { return FValues; }
    // What is typed in the field now.
    String EditText() const;
    void SetEditText(const String &Value);
    // Hands the typed text to OnCommit when it differs from the shown value; answers what
    // OnCommit answered (true when nothing was to commit).
    bool CommitEdit();
    // Whether Tab reaches the field (the text field or drop-down inside, not this frame around it).
    bool FieldTabStop() const { return FFieldTabStop; }
    void SetFieldTabStop(bool Value);

    // Puts the keyboard focus into the field.
    void FocusField();

    // Receives a typed text to apply; answers false when it was refused. The handler shows the
    // value to keep with ShowValue in either case.
    std::function<bool(const String &Text)> OnCommit;
    // When set, Up and Down ask to move to the previous (-1) or next (+1) field instead of
    // stepping through the drop-down's values.
    std::function<void(int Delta)> OnNavigate;

protected:
    // The field got the keyboard focus with nothing typed in it.
    virtual void FieldEntered() {}

private:
    void FieldKeyDown(uint16_t &Key);
    TWinControl *Field() const;

    String FShown;
    std::vector<String> FValues;
    TEdit *FEdit;        // shown for values without a list
    TComboBox *FCombo;   // shown for values chosen from a list
    bool FCommitting = false;
    bool FFieldTabStop = true;
};
