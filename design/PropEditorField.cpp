// The value field shared by the inline property editor and the inspector.
#include "PropEditorField.h"

PLAKORA_PUBLISH(TPropEditorField, P) {}

TPropEditorField::TPropEditorField(TComponent *AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 97, 21);
    FEdit = new TEdit(this);
    FCombo = new TComboBox(this);
    // An edit and a combo box both fill the control and share these handlers; ShowValue makes one
    // of them visible at a time.
    for (TWinControl *Child : {static_cast<TWinControl *>(FEdit), static_cast<TWinControl *>(FCombo)}) {
        Child->SetParent(this);
        Child->SetAlign(alClient);
        Child->OnKeyDown = TKeyEvent(this, [this](TObject *, uint16_t &Key, TShiftState) { FieldKeyDown(Key); });
        Child->OnEnter = TNotifyEvent(this, [this](TObject *) {
            // The value is refreshed on entry only when there is no uncommitted typing, so coming
            // back into the field keeps text the user has edited.
            if (EditText() == FShown)
                FieldEntered();
        });
        Child->OnExit = TNotifyEvent(this, [this](TObject *) {
            // Leaving a field commits what was typed, except while this control is being
            // destroyed.
            if (!ComponentState().Contains(csDestroying))
                CommitEdit();
        });
    }
    FCombo->OnSelect = TNotifyEvent(this, [this](TObject *) { CommitEdit(); });
    SetTabStop(false);
    ShowValue(String(), {}, false, false);
}

TPropEditorField::~TPropEditorField()
{
    // The fields hold handlers that call back into this control; they go first.
    Destroying();
    DestroyComponents();
}

void TPropEditorField::ShowValue(const String &Text, std::vector<String> Values, bool Editable, bool ListOnly)
{
    FShown = Text;
    FValues = std::move(Values);
    // The combo is used only when the value is editable and there are values to choose. Otherwise
    // the edit is shown, read-only when the value is not editable or when ListOnly is set.
    const bool UseCombo = Editable && !FValues.empty();
    if (UseCombo) {
        FCombo->Items()->Clear();
        for (const String &Name : FValues)
            FCombo->Items()->Add(Name);
        FCombo->SetStyle(ListOnly ? csDropDownList : csDropDown);
    }
    FEdit->SetReadOnly(!Editable || ListOnly);
    FCombo->SetVisible(UseCombo);
    FEdit->SetVisible(!UseCombo);
    // This runs after the visibility switch because SetEditText writes to whichever field Field()
    // reports as visible.
    SetEditText(Text);
}

void TPropEditorField::SetFieldTabStop(bool Value)
{
    FFieldTabStop = Value;
    FEdit->SetTabStop(Value);
    FCombo->SetTabStop(Value);
}

void TPropEditorField::FocusField()
{
    if (Field()->CanFocus())
        Field()->SetFocus();
}

TWinControl *TPropEditorField::Field() const
{
    return FCombo->Visible() ? static_cast<TWinControl *>(FCombo) : FEdit;
}

String TPropEditorField::EditText() const
{
    return Field()->Text();
}

void TPropEditorField::SetEditText(const String &Value)
{
    Field()->SetText(Value);
}

bool TPropEditorField::CommitEdit()
{
    // Applying a value may move the focus, which commits again; one commit at a time.
    if (FCommitting || !OnCommit)
        return true;
    const String Text = EditText();
    // Unchanged text is not passed to OnCommit, so pressing Enter or leaving without editing does
    // nothing.
    if (Text == FShown)
        return true;
    FCommitting = true;
    bool Ok = false;
    try {
        Ok = OnCommit(Text);
    } catch (...) {
        // The flag is reset on the error path too, so an exception from OnCommit does not block
        // later commits.
        FCommitting = false;
        throw;
    }
    FCommitting = false;
    return Ok;
}

void TPropEditorField::FieldKeyDown(uint16_t &Key)
{
    if (Key == VK_RETURN) {
        CommitEdit();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        // Escape puts back the last shown value without committing it.
        SetEditText(FShown);
        Key = 0;
    } else if ((Key == VK_UP || Key == VK_DOWN) && OnNavigate) {
        // Up gives -1 and Down +1. Without OnNavigate, the arrow keys are left for the field to
        // handle.
        const int Delta = Key == VK_UP ? -1 : 1;
        Key = 0;
        OnNavigate(Delta);
    }
}
