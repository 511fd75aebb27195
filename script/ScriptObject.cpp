/*
 * Implements the bridged object by resolving its root and path anew on every call. Resolve walks
 * each name through Step, which tries a class- or component-valued published property before an
 * owned component, and filters components through the root's Hidden test. Get and Set convert
 * between script values and property kinds. They hand out child objects that extend the path
 * rather than pointers, and Child, Components and MemberNames work the same way, so every object
 * they return re-resolves later.
 */
#include "ScriptObject.h"

#include "platform/core/Properties.h"

namespace {

// Booleans become true or false, enumerations and sets become their text through OrdToText, and
// any other ordinal becomes a plain integer.
TScriptValue OrdinalValue(const TPropInfo &P, int64_t V)
{
    switch (P.Kind) {
    case pkBoolean:
        return TScriptValue(V != 0);
    case pkEnumeration:
    case pkSet:
        return TScriptValue(OrdToText(P, V));
    default:
        return TScriptValue(V);
    }
}

// This reverses OrdinalValue. A string is parsed with TextToOrd whatever the property kind, a
// Boolean property takes the value's truth, and every other case takes its integer.
int64_t OrdinalOf(const TPropInfo &P, const TScriptValue &V)
{
    if (V.Kind() == svString)
        return TextToOrd(P, V.AsString());
    if (P.Kind == pkBoolean)
        return V.AsBoolean() ? 1 : 0;
    return V.AsInteger();
}

} // namespace

TComponentScriptObject::TComponentScriptObject(std::shared_ptr<const TScriptRoot> Root, std::vector<String> Path)
    : FRoot(std::move(Root)), FPath(std::move(Path))
{
}

String TComponentScriptObject::DisplayName() const
{
    String Name = FRoot->Name;
    for (const String &S : FPath)
        Name += "." + S;
    return Name;
}

bool TComponentScriptObject::Visible(const TObject *Object) const
{
    auto *C = dynamic_cast<const TComponent *>(Object);
    // Non-components are visible, as is a null object, since the cast yields null. A component is
    // visible when there is no Hidden test or that test rejects it.
    return !C || !FRoot->Hidden || !FRoot->Hidden(C);
}

TComponent *TComponentScriptObject::Owned(TObject *From, std::string_view Name) const
{
    auto *C = dynamic_cast<TComponent *>(From);
    // Only components that From finds with FindComponent are returned, and a hidden one counts as
    // absent.
    TComponent *Found = C ? C->FindComponent(Name) : nullptr;
    return Found && Visible(Found) ? Found : nullptr;
}

// One step along a path: a sub-object or referenced component, else an owned component.
TObject *TComponentScriptObject::Step(TObject *From, std::string_view Name) const
{
    // A class or component property wins over an owned component of the same name. A property of
    // any other kind falls through to the owned-component search.
    if (const TPropInfo *P = From->ClassInfo().FindProperty(Name); P && (P->Kind == pkClass || P->Kind == pkComponent)) {
        TObject *Object = P->GetObject(From);
        return Visible(Object) ? Object : nullptr;
    }
    return Owned(From, Name);
}

TObject *TComponentScriptObject::Resolve() const
{
    // A cleared root, or any step that finds nothing, ends the walk, and the whole path is
    // reported as gone.
    TObject *Object = FRoot->Object;
    for (const String &S : FPath) {
        if (!Object)
            break;
        Object = Step(Object, S);
    }
    if (!Object)
        throw EPropertyError("Object " + DisplayName() + " no longer exists");
    return Object;
}

bool TComponentScriptObject::HasMember(std::string_view Name) const
{
    TObject *Object = Resolve();
    // Any published property counts here, events included, whereas MemberNames leaves events out.
    return Object->ClassInfo().FindProperty(Name) || Owned(Object, Name);
}

std::shared_ptr<TScriptObject> TComponentScriptObject::Child(const String &Name) const
{
    std::vector<String> Path = FPath;
    Path.push_back(Name);
    // The child shares FRoot, so a root the host clears, or its Hidden test, applies to the child
    // as well.
    return std::make_shared<TComponentScriptObject>(FRoot, std::move(Path));
}

TScriptValue TComponentScriptObject::Get(std::string_view Name) const
{
    TObject *Object = Resolve();
    if (const TPropInfo *P = Object->ClassInfo().FindProperty(Name)) {
        if (P->IsOrdinal())
            return OrdinalValue(*P, P->GetOrd(Object));
        switch (P->Kind) {
        case pkFloat:
            return TScriptValue(P->GetFloat(Object));
        case pkString:
            return TScriptValue(P->GetString(Object));
        case pkClass:
        case pkComponent:
            // An object property gives a child path through the property's own spelling. It gives
            // an empty value when the property holds nothing or a hidden component.
            return Step(Object, P->Name) ? TScriptValue(Child(P->Name)) : TScriptValue();
        default:
            // Kinds with no direct conversion are read as their text form.
            return TScriptValue(GetPropText(Object, P->Name));
        }
    }
    if (TComponent *Found = Owned(Object, Name))
        return TScriptValue(Child(Found->Name()));
    throw EPropertyError(DisplayName() + " has no property or component named " + String(Name));
}

void TComponentScriptObject::Set(std::string_view Name, const TScriptValue &Value)
{
    TObject *Object = Resolve();
    const TPropInfo *P = Object->ClassInfo().FindProperty(Name);
    if (!P)
        throw EPropertyError(DisplayName() + " has no property named " + String(Name));
    // The registered object's name is what the project knows it by.
    const bool RootName = FPath.empty() && P->Name == "Name";
    // Events can never be assigned from a script.
    if (!P->Writable() || P->Kind == pkEvent || RootName)
        throw EPropertyError("Property " + DisplayName() + "." + P->Name + " is read-only");
    // Ordinal values go through OrdinalOf, so an enumeration accepts its text or a number.
    if (P->IsOrdinal()) {
        P->SetOrd(Object, OrdinalOf(*P, Value));
        return;
    }
    switch (P->Kind) {
    case pkFloat:
        P->SetFloat(Object, Value.AsFloat());
        return;
    case pkString:
        P->SetString(Object, Value.AsString());
        return;
    // Every remaining kind is set from an object. An empty value stores null, and a bridged object
    // stores what its path resolves to now, raising if that is gone. Anything else is a conversion
    // error.
    default: {
        const auto &Source = Value.AsObject();
        auto *Bridged = dynamic_cast<const TComponentScriptObject *>(Source.get());
        if (!Value.IsEmpty() && !Bridged)
            throw EConvertError("Property " + P->Name + " needs an object");
        P->SetObject(Object, Bridged ? Bridged->Resolve() : nullptr);
    }
    }
}

std::vector<String> TComponentScriptObject::MemberNames() const
{
    TObject *Object = Resolve();
    std::vector<String> Names;
    for (const TPropInfo &P : Object->ClassInfo().Properties)
        if (P.Kind != pkEvent)
            Names.push_back(P.Name);
    // Unnamed and hidden owned components are left out, matching Components.
    if (auto *C = dynamic_cast<TComponent *>(Object))
        for (int I = 0; I < C->ComponentCount(); ++I)
            if (!C->Components(I)->Name().empty() && Visible(C->Components(I)))
                Names.push_back(C->Components(I)->Name());
    return Names;
}

std::vector<TScriptValue> TComponentScriptObject::Components() const
{
    std::vector<TScriptValue> Result;
    if (auto *C = dynamic_cast<TComponent *>(Resolve()))
        for (int I = 0; I < C->ComponentCount(); ++I)
            if (!C->Components(I)->Name().empty() && Visible(C->Components(I)))
                Result.emplace_back(Child(C->Components(I)->Name()));
    return Result;
}

bool TComponentScriptObject::SameObject(const TScriptObject &Other) const
{
    auto *O = dynamic_cast<const TComponentScriptObject *>(&Other);
    // Two bridged objects are the same when their paths lead to one object now, so different paths
    // to one object compare equal. If either path is gone, Resolve raises.
    return O && O->Resolve() == Resolve();
}
