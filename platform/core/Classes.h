// The object model: TObject, TPersistent, TComponent and events.
//
// TComponent owns the components created with it as owner and frees them with itself; a
// component that refers to another one learns of its removal through Notification(opRemove),
// either because both share an owner or because it asked with FreeNotification.
#pragma once

#include "TypInfo.h"

#include <functional>
#include <type_traits>
#include <vector>

class TFiler;
class TReader;
class TWriter;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;

    static const TClassInfo &StaticClass();
    virtual const TClassInfo &ClassInfo() const { return StaticClass(); }
    static void Publish(TPublisher<TObject> &P);

    String ClassName() const;
    bool InheritsFrom(const TClassInfo &Class) const;
    template <class T>
    bool Is() const { return InheritsFrom(T::StaticClass()); }
    // A published method of this object's class or its ancestors, by name; null when none.
    const TMethodInfo *MethodAddress(std::string_view Name) const;
};

// Calls an event handler: the bound object's method, or a function given in code. The binding
// remembers the published method it came from, so streams can store it by name.
template <class... Args>
class TEvent {
public:
    using Signature = void(Args...);
    using Invoker = std::function<void(TObject *, Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    // Binds Object's method; named (and streamed) when Method is published in Object's class.
    template <class C, class D>
        requires std::is_base_of_v<D, C>
    TEvent(C *Object, void (D::*Method)(Args...))
        : FData(Object), FCall([Object, Method](Args... A) { (Object->*Method)(std::forward<Args>(A)...); }),
          FMethod(Published(Object, Method))
    {
    }
    // A handler given in code; not streamed.
    TEvent(TObject *Data, std::function<void(Args...)> Call) : FData(Data), FCall(std::move(Call)) {}

    // Binds Data's published method M; EPropertyError when its signature differs.
    static TEvent Bind(TObject *Data, const TMethodInfo &M)
    {
        const Invoker *Fn = std::any_cast<Invoker>(&M.Invoker);
        if (!Fn || *M.Signature != typeid(Signature))
            throw EPropertyError("Method " + M.Name + " does not match the event's parameters");
        TEvent E;
        E.FData = Data;
        E.FCall = [Data, F = *Fn](Args... A) { F(Data, std::forward<Args>(A)...); };
        E.FMethod = &M;
        return E;
    }

    explicit operator bool() const { return bool(FCall); }
    void operator()(Args... A) const
    {
        if (FCall)
            FCall(std::forward<Args>(A)...);
    }
    TObject *Data() const { return FData; }
    const TMethodInfo *Method() const { return FMethod; }
    TMethod AsMethod() const { return TMethod{FData, FMethod, bool(FCall)}; }

private:
    template <class C, class D>
    static const TMethodInfo *Published(C *Object, void (D::*Method)(Args...))
    {
        using Ptr = void (D::*)(Args...);
        for (const TClassInfo *K = &Object->ClassInfo(); K; K = K->Parent)
            for (const TMethodInfo &M : K->Methods)
                if (const Ptr *P = std::any_cast<Ptr>(&M.Pointer); P && *P == Method)
                    return &M;
        return nullptr;
    }

    TObject *FData = nullptr;
    std::function<void(Args...)> FCall;
    const TMethodInfo *FMethod = nullptr;
};

using TNotifyEvent = TEvent<TObject *>;

class TPersistent : public TObject {
    PLAKORA_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; the default asks Source->AssignTo(this), which raises
    // EConvertError "Cannot assign a TX to a TY" unless a class knows the pair.
    virtual void Assign(TPersistent *Source);
    // The object's name as the inspector and messages show it ("Form1.Label1.Font").
    virtual String GetNamePath() const;
    // The object this one belongs to (a component for its sub-objects, a collection for its items).
    virtual TPersistent *GetOwner() const { return nullptr; }
    // Declares custom data written to and read from form streams besides the published properties.
    virtual void DefineProperties(TFiler &Filer) {}

protected:
    virtual void AssignTo(TPersistent *Dest) const;
    [[noreturn]] void AssignError(const TPersistent *Source) const;
};

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
    csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance,
};
PLAKORA_ENUM_NAMES(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning",
                   "csAncestor", "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance")
using TComponentState = TSet<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

using TGetChildProc = std::function<void(TComponent *Child)>;

class TComponent : public TPersistent {
    PLAKORA_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent *AOwner);
    // Sends the removal notification, then frees the owned components and leaves the owner.
    // A class whose members must outlive its owned components calls DestroyComponents() first.
    ~TComponent() override;

    TComponent *Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent *Components(int Index) const;   // EListError when out of range
    int ComponentIndex() const;                // place in the owner's list, -1 without owner
    void SetComponentIndex(int Value);
    TComponent *FindComponent(std::string_view AName) const; // case-insensitive, null when none
    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);
    void DestroyComponents();
    // Marks this component and its owned ones as being destroyed.
    void Destroying();

    const String &Name() const { return FName; }
    // EComponentError when NewName is not an identifier or is taken in the owner.
    virtual void SetName(const String &NewName);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    TComponentState ComponentState() const { return FComponentState; }
    TComponentStyle ComponentStyle() const { return FComponentStyle; }
    void SetDesigning(bool Value, bool SetChildren = true);
    void SetSubComponent(bool Value);
    void SetAncestor(bool Value);
    void SetInline(bool Value);
    // Used by the form reader and writer around loading and saving.
    void SetStateFlag(TComponentStateItem Flag, bool On);

    // Asks for Notification(AComponent, opRemove) when AComponent is destroyed (both ways).
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);
    virtual void Notification(TComponent *AComponent, TOperation Operation);

    // Streaming hooks.
    virtual void Loaded();                    // after reading; clears csLoading
    virtual void ReadState(TReader &Reader);  // reads this component's properties and children
    virtual void WriteState(TWriter &Writer);
    // Calls Proc for each child written with this component when Root is being written.
    virtual void GetChildren(const TGetChildProc &Proc, TComponent *Root) {}
    virtual TComponent *GetChildOwner() { return nullptr; }
    virtual TComponent *GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent *Child, int Order) {}
    virtual bool HasParent() const { return false; }
    virtual TComponent *GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent *Value) {}

    TPersistent *GetOwner() const override { return FOwner; }
    String GetNamePath() const override { return FName; }

protected:
    // The owner checks a name change of one of its components (the default: no duplicate).
    virtual void ValidateRename(TComponent *AComponent, const String &CurName, const String &NewName);

private:
    void Insert(TComponent *AComponent);
    void Remove(TComponent *AComponent);
    void RemoveNotification(TComponent *AComponent);

    TComponent *FOwner = nullptr;
    String FName;
    int FTag = 0;
    std::vector<TComponent *> FComponents;
    std::vector<TComponent *> FFreeNotifies;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle{csInheritable};
};

// Creates a component of the registered class ClassName with Owner; EClassNotFound when the class
// is unknown, EComponentError when it is not a component that can be created.
TComponent *CreateComponent(std::string_view ClassName, TComponent *Owner);
