// TDCPropEditor: an inline editor of one published property of one object, bound by the
// property's name. It shows the property's value as text; enumerations, booleans, colours, named
// integers, component references and events offer their values in a drop-down. A committed text goes
// through the property table, so a text the property rejects changes nothing: the editor shows
// the old value again.
//
//   TDCPropEditor *E = new TDCPropEditor(Form);
//   E->SetParent(GroupBox);
//   E->Bind(BannerForm->DreamDesigner, "GridStepX");
//   E->OnChange = TNotifyEvent(this, &TMainForm::GridChange);
//   E->SetText("16");      // assigns GridStepX; raises EConvertError/EPropertyError if refused
//
// The value lists of the drop-down are shared with the inspector (PropValueNames).
#pragma once

#include "PropEditorField.h"

#include <functional>
#include <vector>

// The values a property offers for choosing: enumeration and boolean names, colour names, the
// named values of an integer, the components a reference may name, the published methods an
// event may call, or a list registered with RegisterPropValues. Empty when the property is
// chosen by typing only. Path may be dotted.
std::vector<String> PropValueNames(TObject *Instance, std::string_view Path);

// A value list for the property PropName of Class and its descendants (say the installed script
// languages for a string property); it overrides what the property kind would offer.
using TPropValuesProc = std::function<std::vector<String>(TObject *Instance)>;
void RegisterPropValues(const TClassInfo &Class, const String &PropName, TPropValuesProc Values);
void UnregisterPropValues(const TClassInfo &Class, const String &PropName);

// The nearest component on the way up from Object through its owners (Object itself when it is
// one): the component whose destruction takes Object with it. Null when there is none.
TComponent *OwningComponent(TPersistent *Object);

class TDCPropEditor : public TPropEditorField {
    PLAKORA_CLASS(TDCPropEditor, TPropEditorField)
public:
    explicit TDCPropEditor(TComponent *AOwner);
    ~TDCPropEditor() override;

    // The object whose property is edited. A component, or a sub-object whose owner chain leads
    // to one (the editor unbinds itself when that component is destroyed).
    TPersistent *Component() const { return FComponent; }
    void SetComponent(TPersistent *Value);
    // The property's name, dotted for a sub-object's property ("Font.Color").
    const String &PropName() const { return FPropName; }
    void SetPropName(const String &Value);
    void Bind(TPersistent *AComponent, const String &APropName);
    // Bound to an object that has the named property.
    bool Bound() const;

    // Without typing: only the values of the drop-down can be chosen.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The editor's own caption (Text and Caption of a control are its value here).
    const String &EditorCaption() const { return FCaption; }
    void SetEditorCaption(const String &Value) { FCaption = Value; }

    // Commits Text as the user's entry (typed text is committed on Enter, on choosing from the
    // drop-down and on leaving the editor): true when the property took it (OnChange has run),
    // false when it was refused or nothing is bound; the editor then shows the property's value.
    bool Commit(const String &Text);
    // Shows the property's value again (after it changed elsewhere); drops uncommitted typing.
    void Reload();

    // After the property took a new value from this editor.
    TNotifyEvent OnChange;

    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    // Text is the property's value as shown; setting it assigns the property (and raises the
    // property's error when the text is refused, after showing the old value again).
    String GetText() const override { return ShownValue(); }
    void TextChanged(const String &Value) override;
    // Entering the editor shows the property's current value (it may have changed elsewhere).
    void FieldEntered() override { Reload(); }

private:
    // Published form of Component: a reference to a component, streamed by name.
    TComponent *ComponentRef() const;
    void SetComponentRef(TComponent *Value);
    void Rebind(TPersistent *AComponent, const String &APropName);
    void AssignText(const String &Text);
    void ShowBoundValue();

    TPersistent *FComponent = nullptr;
    TComponent *FWatched = nullptr;  // the component whose destruction unbinds the editor
    String FPropName;
    String FCaption;
    bool FReadOnly = false;
    bool FBound = false;
};
