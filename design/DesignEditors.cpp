/*
 * Keeps three registries of designer editors and finds the one that fits a class or a property.
 * Registering appends to a list. Lookup walks from a class up through its parents and, at each
 * class, checks the latest registration first. Editors registered for a property by name are tried
 * before editors for a class, and component editors are made on demand from a registered factory.
 */
#include "DesignEditors.h"

#include "FormDesigner.h"

#include <vector>

namespace {

template <class T>
struct TEntry {
    const TClassInfo *Class;
    T Editor;
};

// A function-local static is created on first use, so registrations made during other files'
// static initialisation find it already built.
std::vector<TEntry<TPropertyEditor>> &PropertyEditors()
{
    static std::vector<TEntry<TPropertyEditor>> List;
    return List;
}

struct TNamedEditor {
    const TClassInfo *PropClass;
    const TClassInfo *ComponentClass;
    String PropName;
    TPropertyEditor Editor;
};

std::vector<TNamedEditor> &NamedPropertyEditors()
{
    static std::vector<TNamedEditor> List;
    return List;
}

std::vector<TEntry<TComponentEditorClass>> &ComponentEditors()
{
    static std::vector<TEntry<TComponentEditorClass>> List;
    return List;
}

// The entry of the closest ancestor of Class (the nearest class first).
template <class T>
const T *Closest(const std::vector<TEntry<T>> &List, const TClassInfo &Class)
{
    // The nearest class wins over an ancestor even when the ancestor's entry was registered later;
    // among the entries of one class the last one registered wins. The result is null when no
    // class up to the root has an entry.
    for (const TClassInfo *K = &Class; K; K = K->Parent)
        for (auto It = List.rbegin(); It != List.rend(); ++It)
            if (It->Class == K)
                return &It->Editor;
    return nullptr;
}

class TEditOnly : public TComponentEditor {
public:
    TEditOnly(TComponent *C, TFormDesigner *D, const std::function<bool(TComponent *)> &Proc)
        : TComponentEditor(C, D), FProc(Proc)
    {
    }
    bool Edit() override { return FProc(Component()); }

private:
    std::function<bool(TComponent *)> FProc;
};

} // namespace

void RegisterPropertyEditor(const TClassInfo &PropClass, TPropertyEditor Editor)
{
    PropertyEditors().push_back({&PropClass, std::move(Editor)});
}

void RegisterPropertyEditor(const TClassInfo &PropClass, const TClassInfo &ComponentClass, const String &PropName,
                            TPropertyEditor Editor)
{
    NamedPropertyEditors().push_back({&PropClass, &ComponentClass, PropName, std::move(Editor)});
}

const TPropertyEditor *FindPropertyEditor(const TClassInfo &Class)
{
    return Closest(PropertyEditors(), Class);
}

const TPropertyEditor *FindPropertyEditor(const TObject &Instance, const TPropInfo &Prop, const TObject *Value)
{
    // Only properties of a class type can have an editor here.
    if (Prop.Kind != pkClass)
        return nullptr;
    const std::vector<TNamedEditor> &Named = NamedPropertyEditors();
    for (auto It = Named.rbegin(); It != Named.rend(); ++It)
        if (SameText(It->PropName, Prop.Name) && Instance.ClassInfo().InheritsFrom(*It->ComponentClass) &&
            Prop.PropClass().InheritsFrom(*It->PropClass))
            return &It->Editor;
    // Uses the held value's class when there is a value, so an editor for a descendant class can
    // apply; otherwise it uses the property's declared class.
    return FindPropertyEditor(Value ? Value->ClassInfo() : Prop.PropClass());
}

void RegisterComponentEditor(const TClassInfo &ComponentClass, TComponentEditorClass Make)
{
    ComponentEditors().push_back({&ComponentClass, std::move(Make)});
}

void RegisterComponentEditor(const TClassInfo &ComponentClass, std::function<bool(TComponent *)> Edit)
{
    // Wraps the function in a factory that makes a TEditOnly, an editor with no verbs.
    RegisterComponentEditor(ComponentClass, [Edit = std::move(Edit)](TComponent *C, TFormDesigner *D) {
        return std::unique_ptr<TComponentEditor>(std::make_unique<TEditOnly>(C, D, Edit));
    });
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent *Component, TFormDesigner *Designer)
{
    // A null component gets no lookup and no editor.
    const TComponentEditorClass *Make = Component ? Closest(ComponentEditors(), Component->ClassInfo()) : nullptr;
    return Make ? (*Make)(Component, Designer) : nullptr;
}

bool HasComponentEditor(const TComponent *Component)
{
    return Component && Closest(ComponentEditors(), Component->ClassInfo());
}

bool EditComponent(TComponent *Component)
{
    const std::unique_ptr<TComponentEditor> E = GetComponentEditor(Component, FormDesignerOf(Component));
    return E && E->Edit();
}
