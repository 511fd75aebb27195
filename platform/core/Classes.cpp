/*
 * Implements the object model's run-time side: class identity through TObject's class info,
 * TPersistent's two-sided assign, and TComponent's ownership tree with names and free
 * notifications. A component joins an owner through InsertComponent, which checks its name, takes
 * it from any earlier owner and then notifies the new owner's components. RemoveComponent notifies
 * before it detaches. Destruction follows a fixed order: mark the whole subtree as destroying,
 * tell each component on the free-notify list, free the owned components last-first, then leave
 * the owner. Free-notify links are kept on both sides, and removing the link drops both entries.
 */
#include "Classes.h"

#include "Properties.h"

#include <algorithm>

// ---- TObject ---------------------------------------------------------------------------------

const TClassInfo &TObject::StaticClass()
{
    // Built once, on the first call, and shared by every later caller; only the name is filled in.
    static const TClassInfo Info = [] {
        TClassInfo I;
        I.Name = "TObject";
        return I;
    }();
    return Info;
}

void TObject::Publish(TPublisher<TObject> &) {}

String TObject::ClassName() const
{
    return ClassInfo().Name;
}

bool TObject::InheritsFrom(const TClassInfo &Class) const
{
    return ClassInfo().InheritsFrom(Class);
}

const TMethodInfo *TObject::MethodAddress(std::string_view Name) const
{
    return ClassInfo().FindMethod(Name);
}

// ---- TPersistent -----------------------------------------------------------------------------

PLAKORA_PUBLISH(TPersistent, P) {}

// The source decides whether it can copy itself into this object through its AssignTo. A null
// source raises at once, with "nil" as its class name.
void TPersistent::Assign(TPersistent *Source)
{
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

// No class knew the pair, so the destination raises. A TCollection source given to a TComponent
// ends as "Cannot assign a TCollection to a TComponent".
void TPersistent::AssignTo(TPersistent *Dest) const
{
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent *Source) const
{
    throw EConvertError("Cannot assign a " + (Source ? Source->ClassName() : String("nil")) + " to a " +
                        ClassName());
}

String TPersistent::GetNamePath() const
{
    return ClassName();
}

// ---- TComponent ------------------------------------------------------------------------------

PLAKORA_PUBLISH(TComponent, P)
{
    // The name is part of each object's header in a form stream, not one of its properties.
    P.String("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    P.Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

// A new component's name is still empty, so the duplicate check in InsertComponent passes. The
// owner's Notification(opInsert) runs while this object's derived parts are not yet constructed.
TComponent::TComponent(TComponent *AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Marks the whole owned subtree before any notification goes out, so every receiver can
    // already see csDestroying.
    Destroying();
    // Tell everyone who asked, and drop this component from their lists.
    while (!FFreeNotifies.empty()) {
        TComponent *Other = FFreeNotifies.back();
        // The entry is popped before calling out. When Other's Notification calls back into
        // RemoveFreeNotification, it finds nothing left to remove on either side.
        FFreeNotifies.pop_back();
        Other->RemoveNotification(this);
        Other->Notification(this, opRemove);
    }
    DestroyComponents();
    // Leaving the owner last makes the owner tell this component's siblings through
    // Notification(opRemove).
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent *TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FComponents[size_t(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto &L = FOwner->FComponents;
    // Insert and Remove set FOwner and the owner's list together, so an owned component is always
    // found here.
    return int(std::find(L.begin(), L.end(), this) - L.begin());
}

void TComponent::SetComponentIndex(int Value)
{
    if (!FOwner)
        return;
    auto &L = FOwner->FComponents;
    const int Current = ComponentIndex();
    // Out-of-range values are clamped. In a list of 3, SetComponentIndex(7) moves the component to
    // 2 and SetComponentIndex(-1) moves it to 0.
    Value = std::clamp(Value, 0, int(L.size()) - 1);
    if (Value == Current)
        return;
    L.erase(L.begin() + Current);
    L.insert(L.begin() + Value, this);
}

TComponent *TComponent::FindComponent(std::string_view AName) const
{
    // An empty name never matches, so any number of unnamed components can share an owner.
    if (AName.empty())
        return nullptr;
    for (TComponent *C : FComponents)
        if (SameText(C->FName, AName))
            return C;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    // Checks the name against this owner's components before moving anything, so a clash throws
    // while AComponent is still with its old owner.
    ValidateRename(AComponent, String(), AComponent->FName);
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    // SetDesigning passes the flag on to AComponent's own components as well.
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    // Notification runs while AComponent is still in the list; the loop in Notification skips the
    // component itself.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent *AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent *AComponent)
{
    auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (It != FComponents.end())
        FComponents.erase(It);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    // Last created first, each leaving the list before it is freed so nothing sees it twice.
    while (!FComponents.empty()) {
        TComponent *C = FComponents.back();
        Remove(C);
        delete C;
    }
}

void TComponent::Destroying()
{
    // The flag keeps a component that is reached twice from being marked twice or walked again.
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent *C : FComponents)
        C->Destroying();
}

void TComponent::SetName(const String &NewName)
{
    if (FName == NewName)
        return;
    // An empty name is allowed and clears the name.
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // Without an owner, ValidateRename gets a null component and returns at once, so only the
    // identifier rule applies.
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent *AComponent, const String &CurName, const String &NewName)
{
    // A case-only rename, such as "Button1" to "BUTTON1", is allowed, because the match found
    // would be the component itself.
    if (!AComponent || NewName.empty() || SameText(CurName, NewName))
        return;
    if (TComponent *Other = FindComponent(NewName); Other && Other != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    SetStateFlag(csDesigning, Value);
    if (SetChildren)
        for (TComponent *C : FComponents)
            C->SetDesigning(Value, true);
}

void TComponent::SetSubComponent(bool Value)
{
    if (Value)
        FComponentStyle.Include(csSubComponent);
    else
        FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetAncestor(bool Value)
{
    // Unlike SetDesigning, this always descends into owned components; SetInline below touches
    // only this component.
    SetStateFlag(csAncestor, Value);
    for (TComponent *C : FComponents)
        C->SetAncestor(Value);
}

void TComponent::SetInline(bool Value)
{
    SetStateFlag(csInline, Value);
}

void TComponent::SetStateFlag(TComponentStateItem Flag, bool On)
{
    if (On)
        FComponentState.Include(Flag);
    else
        FComponentState.Exclude(Flag);
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Each side lists the other at most once, so repeated calls add nothing.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent *AComponent)
{
    auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (It != FFreeNotifies.end())
        FFreeNotifies.erase(It);
    // The flag lasts only while the list has entries.
    if (FFreeNotifies.empty())
        FComponentState.Exclude(csFreeNotification);
}

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    // The departing component's free-notify link is dropped first, so this object never keeps a
    // pointer to it.
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Owned components hear about their siblings; the list may shrink while they react.
    for (size_t I = FComponents.size(); I-- > 0;) {
        // A child that reacts may remove components, and an index past the new end is then
        // skipped.
        if (I >= FComponents.size())
            continue;
        if (FComponents[I] != AComponent)
            FComponents[I]->Notification(AComponent, Operation);
    }
}

void TComponent::Loaded()
{
    SetStateFlag(csLoading, false);
}

TComponent *CreateComponent(std::string_view ClassName, TComponent *Owner)
{
    const TClassInfo &Class = FindClass(ClassName);
    // FindClass has already raised for an unknown name; a null NewComponent marks a registered
    // class that cannot be built here.
    if (!Class.NewComponent)
        throw EComponentError("Class " + Class.Name + " is not a component that can be created");
    return Class.NewComponent(Owner);
}
