// Editors that component libraries add to the designer: a property editor for every property of
// a class type, or for one property of a component class by name (the inspector shows its text
// and a "..." button that runs it), and a component editor for a component class (run when the
// component is double-clicked on the designed form; its verbs make the component's context menu).
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Properties.h"

#include <functional>
#include <memory>

class TFormDesigner;

struct TPropertyEditor {
    // The value as the inspector shows it (Value may be null).
    std::function<String(TPersistent *Value)> ValueText;
    // Typed text applied to the value; null when the value cannot be typed.
    std::function<void(TPersistent *Value, const String &Text)> SetText;
    // Asks the user for a new value starting from Current, the value of the property of Instance
    // (the first object inspected); answers how to apply it to each inspected value, or null when
    // the user cancelled or there is nothing to apply (an entry that opens a tool).
    std::function<std::function<void(TPersistent *Value)>(TPersistent *Current, TPersistent *Instance)> Edit;
};

// For every property whose class is PropClass or derives from it.
void RegisterPropertyEditor(const TClassInfo &PropClass, TPropertyEditor Editor);
// For the property PropName, of class PropClass or a descendant, of ComponentClass and its
// descendants; it comes before an editor of the value's class.
void RegisterPropertyEditor(const TClassInfo &PropClass, const TClassInfo &ComponentClass, const String &PropName,
                            TPropertyEditor Editor);
// The editor registered for the closest ancestor of Class, or null.
const TPropertyEditor *FindPropertyEditor(const TClassInfo &Class);
// The editor of Instance's property Prop (of a class type) holding Value (may be null): one
// registered for the property by name, else one for Value's class, else one for the property's
// class. Null when there is none.
const TPropertyEditor *FindPropertyEditor(const TObject &Instance, const TPropInfo &Prop, const TObject *Value);

// A component editor works on one component for one form designer (null when the host has
// none); the designer makes one for a double-click or a context menu and frees it after.
class TComponentEditor {
public:
    TComponentEditor(TComponent *AComponent, TFormDesigner *ADesigner) : FComponent(AComponent), FDesigner(ADesigner) {}
    virtual ~TComponentEditor() = default;
    TComponent *Component() const { return FComponent; }
    TFormDesigner *Designer() const { return FDesigner; }

    // The double-click; true when it changed the component.
    virtual bool Edit() { return false; }
    // The entries of the component's context menu.
    virtual int GetVerbCount() { return 0; }
    virtual String GetVerb(int Index) { return String(); }
    virtual void ExecuteVerb(int Index) {}

private:
    TComponent *FComponent;
    TFormDesigner *FDesigner;
};

using TComponentEditorClass = std::function<std::unique_ptr<TComponentEditor>(TComponent *, TFormDesigner *)>;
void RegisterComponentEditor(const TClassInfo &ComponentClass, TComponentEditorClass Make);
// An editor without verbs whose Edit runs Edit.
void RegisterComponentEditor(const TClassInfo &ComponentClass, std::function<bool(TComponent *Component)> Edit);
// The editor registered for the closest ancestor of the component's class, made for Designer;
// null when there is none.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent *Component, TFormDesigner *Designer);
// Runs Edit of the component's editor, for the form designer of the component's form; false when
// there is none or it changed nothing.
bool EditComponent(TComponent *Component);
bool HasComponentEditor(const TComponent *Component);
