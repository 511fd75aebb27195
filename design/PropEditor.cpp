// The inline property editor and the value lists it shares with the inspector.
#include "PropEditor.h"

#include <algorithm>

namespace {

// One registered value list: the class it was registered for and the property name, which is
// matched without regard to case.
struct TValuesEntry {
    const TClassInfo *Class;
    String PropName;
    TPropValuesProc Values;
};

// A function-local static is constructed on first use, so registrations made while other statics
// are being initialised still find the vector.
std::vector<TValuesEntry> &ValuesRegistry()
{
    static std::vector<TValuesEntry> Registry;
    return Registry;
}

const TPropValuesProc *RegisteredValues(const TClassInfo &Class, std::string_view PropName)
{
    // Walks from Class up through its parents and checks the whole registry at each level. A list
    // registered for the nearest ancestor therefore wins over one registered higher up, whatever
    // the order of registration.
    for (const TClassInfo *K = &Class; K; K = K->Parent)
        for (const TValuesEntry &E : ValuesRegistry())
            if (E.Class == K && SameText(E.PropName, PropName))
                return &E.Values;
    return nullptr;
}

// Where names in a property's text are looked up, as SetPropText does: the owner of Instance, or
// Instance itself when it has none; null for an object that is no component.
TComponent *LookupRoot(TObject *Instance)
{
    auto *C = dynamic_cast<TComponent *>(Instance);
    // Example: a button owned by a form looks names up in that form, and a form with no owner
    // looks them up in itself.
    return C && C->Owner() ? C->Owner() : C;
}

void SortNames(std::vector<String> &Names)
{
    std::sort(Names.begin(), Names.end(), [](const String &A, const String &B) { return CompareText(A, B) < 0; });
}

// The components of the property's class a reference may name.
std::vector<String> ReferenceNames(TObject *Instance, const TPropInfo &Prop)
{
    std::vector<String> Names;
    TComponent *Root = LookupRoot(Instance);
    if (!Root)
        return Names;
    const TClassInfo &Wanted = Prop.PropClass();
    // The root itself is offered when it is of the wanted class. Only named components are listed,
    // because the text of a reference is a name.
    if (Root->InheritsFrom(Wanted) && !Root->Name().empty())
        Names.push_back(Root->Name());
    for (int I = 0; I < Root->ComponentCount(); ++I) {
        TComponent *Item = Root->Components(I);
        if (Item->InheritsFrom(Wanted) && !Item->Name().empty())
            Names.push_back(Item->Name());
    }
    SortNames(Names);
    return Names;
}

// The published methods of the root that an event of the property's signature may call.
std::vector<String> MethodNames(TObject *Instance, const TPropInfo &Prop)
{
    std::vector<String> Names;
    const TComponent *Root = LookupRoot(Instance);
    if (!Root || !Prop.EventSignature)
        return Names;
    // Walks the root's class and then its ancestors. The find check skips a name already taken
    // from a descendant, so a method published at several levels is listed once.
    for (const TClassInfo *K = &Root->ClassInfo(); K; K = K->Parent)
        for (const TMethodInfo &M : K->Methods)
            if (M.Signature && *M.Signature == *Prop.EventSignature &&
                std::find(Names.begin(), Names.end(), M.Name) == Names.end())
                Names.push_back(M.Name);
    SortNames(Names);
    return Names;
}

} // namespace

TComponent *OwningComponent(TPersistent *Object)
{
    // After 64 steps the walk gives up and returns null, so an owner chain that loops cannot hang
    // it.
    for (int Depth = 0; Object && Depth < 64; ++Depth) {
        if (auto *C = dynamic_cast<TComponent *>(Object))
            return C;
        Object = Object->GetOwner();
    }
    return nullptr;
}

std::vector<String> PropValueNames(TObject *Instance, std::string_view Path)
{
    std::vector<String> Names;
    TPropTarget T;
    try {
        // A path that does not resolve gives an empty list instead of an error.
        T = ResolvePropPath(Instance, Path);
    } catch (const EPropertyError &) {
        return Names;
    }
    if (!T.Instance)
        return Names;
    // The registered list is matched against the class of the object that holds the last part of
    // the path: for "Font.Color" that is the font's class, not the component's.
    if (const TPropValuesProc *Proc = RegisteredValues(T.Instance->ClassInfo(), T.Prop->Name))
        return (*Proc)(T.Instance);
    const TPropInfo &P = *T.Prop;
    switch (P.Kind) {
    case pkBoolean:
    case pkEnumeration:
        return P.EnumType->Names;
    case pkColor:
        GetColorValues([&](const String &Name) { Names.push_back(Name); });
        return Names;
    case pkInteger:
        if (P.Idents)
            for (const TIdentMapEntry &E : *P.Idents)
                Names.push_back(E.Name);
        return Names;
    case pkComponent:
        // References and events are looked up from the top-level Instance, not T.Instance, so a
        // sub-object's property uses the root of the inspected component.
        return ReferenceNames(Instance, P);
    case pkEvent:
        return MethodNames(Instance, P);
    default:
        return Names;
    }
}

void RegisterPropValues(const TClassInfo &Class, const String &PropName, TPropValuesProc Values)
{
    // Removing any earlier entry first keeps at most one entry per class and name, so registering
    // again replaces the list.
    UnregisterPropValues(Class, PropName);
    ValuesRegistry().push_back({&Class, PropName, std::move(Values)});
}

void UnregisterPropValues(const TClassInfo &Class, const String &PropName)
{
    auto &R = ValuesRegistry();
    R.erase(std::remove_if(R.begin(), R.end(),
                           [&](const TValuesEntry &E) { return E.Class == &Class && SameText(E.PropName, PropName); }),
            R.end());
}

// ---- TDCPropEditor ------------------------------------------------------------------------------

PLAKORA_PUBLISH(TDCPropEditor, P)
{
    PublishControlProps(P, ppAnchors | ppColor | ppEnabled | ppFont | ppParentColor | ppParentFont | ppHints |
                               ppVisible | ppFocus,
                        {clWindow, false, true});
    P.Integer("TabOrder", &TDCPropEditor::TabOrder, &TDCPropEditor::SetTabOrder);
    P.Boolean("TabStop", &TDCPropEditor::FieldTabStop, &TDCPropEditor::SetFieldTabStop, true);
    P.String("Caption", &TDCPropEditor::EditorCaption, &TDCPropEditor::SetEditorCaption);
    P.Component("Component", &TDCPropEditor::ComponentRef, &TDCPropEditor::SetComponentRef);
    P.String("PropName", &TDCPropEditor::PropName, &TDCPropEditor::SetPropName);
    P.Boolean("ReadOnly", &TDCPropEditor::ReadOnly, &TDCPropEditor::SetReadOnly, false);
    P.Event("OnChange", &TDCPropEditor::OnChange, &TDCPropEditor::OnChange);
}

TDCPropEditor::TDCPropEditor(TComponent *AOwner) : TPropEditorField(AOwner)
{
    // The field's commits go through Commit, which reports whether the property took the text.
    OnCommit = [this](const String &Text) { return Commit(Text); };
}

TDCPropEditor::~TDCPropEditor() = default;

bool TDCPropEditor::Bound() const
{
    return FBound;
}

void TDCPropEditor::SetComponent(TPersistent *Value)
{
    Rebind(Value, FPropName);
}

void TDCPropEditor::SetPropName(const String &Value)
{
    Rebind(FComponent, Value);
}

void TDCPropEditor::Bind(TPersistent *AComponent, const String &APropName)
{
    Rebind(AComponent, APropName);
}

TComponent *TDCPropEditor::ComponentRef() const
{
    return dynamic_cast<TComponent *>(FComponent);
}

void TDCPropEditor::SetComponentRef(TComponent *Value)
{
    SetComponent(Value);
}

void TDCPropEditor::Rebind(TPersistent *AComponent, const String &APropName)
{
    // Watches the component whose destruction would take AComponent with it. Notifications are
    // swapped only when that component changes, so rebinding to another property of the same
    // object keeps a single registration.
    TComponent *Watch = OwningComponent(AComponent);
    if (FWatched != Watch) {
        if (FWatched)
            FWatched->RemoveFreeNotification(this);
        FWatched = Watch;
        if (FWatched)
            FWatched->FreeNotification(this);
    }
    FComponent = AComponent;
    FPropName = APropName;
    // While loading, the object and the property name may arrive in either order, so Loaded shows
    // the value once both are set.
    if (!ComponentState().Contains(csLoading))
        ShowBoundValue();
}

void TDCPropEditor::Loaded()
{
    inherited::Loaded();
    ShowBoundValue();
}

void TDCPropEditor::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // The binding is cleared when the watched component goes, so the editor never reads the
    // property of a destroyed object; nothing is shown again if this editor is itself being
    // destroyed.
    if (Operation == opRemove && AComponent == FWatched) {
        FWatched = nullptr;
        FComponent = nullptr;
        if (!ComponentState().Contains(csDestroying))
            ShowBoundValue();
    }
}

void TDCPropEditor::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    ShowBoundValue();
}

// Reads the property and shows it: a drop-down when it offers values, else a text field.
void TDCPropEditor::ShowBoundValue()
{
    FBound = false;
    bool Writable = false;
    String Value;
    std::vector<String> Values;
    if (FComponent && !FPropName.empty()) {
        try {
            const TPropTarget T = ResolvePropPath(FComponent, FPropName);
            Value = GetPropText(FComponent, FPropName);
            // Class-typed properties (sub-objects) are shown but never made editable as text.
            Writable = T.Prop->Kind != pkClass && T.Prop->Writable();
            Values = PropValueNames(FComponent, FPropName);
            FBound = true;
        } catch (const Exception &) {
            Value.clear();
        }
    }
    ShowValue(Value, std::move(Values), Writable, FReadOnly);
}

void TDCPropEditor::Reload()
{
    ShowBoundValue();
}

void TDCPropEditor::AssignText(const String &Text)
{
    // Text equal to the current value only refreshes the display; the property is not written and
    // OnChange does not fire.
    if (Text == GetPropText(FComponent, FPropName)) {
        ShowBoundValue();
        return;
    }
    try {
        SetPropText(FComponent, FPropName, Text);
    } catch (...) {
        ShowBoundValue();
        throw;
    }
    ShowBoundValue();
    // OnChange runs only after a successful write and refresh.
    OnChange(this);
}

bool TDCPropEditor::Commit(const String &Text)
{
    if (!FBound) {
        ShowBoundValue();
        return false;
    }
    try {
        AssignText(Text);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void TDCPropEditor::TextChanged(const String &Value)
{
    // Setting Text while the editor is unbound is ignored.
    if (FBound)
        AssignText(Value);
}
