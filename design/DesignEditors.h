// Editors that component libraries add to the designer: a property editor for every property of
// a class type (the inspector shows its text and a "..." button that runs it), and a component
// editor for a component class (run when the component is double-clicked on the designed form).
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Properties.h"

#include <functional>

struct TPropertyEditor {
    // The value as the inspector shows it.
    std::function<String(TPersistent *Value)> ValueText;
    // Typed text applied to the value; null when the value cannot be typed.
    std::function<void(TPersistent *Value, const String &Text)> SetText;
    // Asks the user for a new value starting from Current; answers how to apply it to each
    // inspected value, or null when the user cancelled.
    std::function<std::function<void(TPersistent *Value)>(TPersistent *Current)> Edit;
};

// For every property whose class is PropClass or derives from it.
void RegisterPropertyEditor(const TClassInfo &PropClass, TPropertyEditor Editor);
// The editor registered for the closest ancestor of Class, or null.
const TPropertyEditor *FindPropertyEditor(const TClassInfo &Class);

// Runs on a double-click; true when it changed the component.
using TComponentEditor = std::function<bool(TComponent *Component)>;
void RegisterComponentEditor(const TClassInfo &ComponentClass, TComponentEditor Editor);
// Runs the editor registered for the closest ancestor of the component's class; false when
// there is none or it changed nothing.
bool EditComponent(TComponent *Component);
bool HasComponentEditor(const TComponent *Component);
