// The bridge between script engines and the object model: every engine reaches host objects
// only through TScriptObject, and TComponentScriptObject implements it once over the published
// property table and the component ownership tree.
//
// A bridged object does not hold a pointer to the object it stands for: it holds the registered
// root and the path of names from it ("Label1", "Font") and walks that path on every access.
// The banner form's components are destroyed and rebuilt whenever a frame is loaded, so an object
// a script keeps in a global variable between calls finds the new component of that name, or
// reports that it is gone, and never touches freed memory.
#pragma once

#include "ScriptValue.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TObject;
class TComponent;

class TScriptObject {
public:
    virtual ~TScriptObject() = default;

    // The path for messages, as "BannerForm.Label1.Font".
    virtual String DisplayName() const = 0;
    virtual bool HasMember(std::string_view Name) const = 0;
    // A published property, or an owned component by name. EPropertyError when there is none.
    virtual TScriptValue Get(std::string_view Name) const = 0;
    // Sets a published property; EPropertyError for unknown or read-only properties,
    // EConvertError for a value the property rejects.
    virtual void Set(std::string_view Name, const TScriptValue &Value) = 0;
    // Published property names, then owned component names.
    virtual std::vector<String> MemberNames() const = 0;
    // The owned components, in order.
    virtual std::vector<TScriptValue> Components() const = 0;
    virtual bool SameObject(const TScriptObject &Other) const = 0;
};

// A registered object; the host clears Object when the component is destroyed. Components
// for which Hidden answers true are not reachable from it.
struct TScriptRoot {
    TComponent *Object = nullptr;
    String Name;
    std::function<bool(const TComponent *)> Hidden;
};

class TComponentScriptObject : public TScriptObject {
public:
    TComponentScriptObject(std::shared_ptr<const TScriptRoot> Root, std::vector<String> Path = {});

    String DisplayName() const override;
    bool HasMember(std::string_view Name) const override;
    TScriptValue Get(std::string_view Name) const override;
    void Set(std::string_view Name, const TScriptValue &Value) override;
    std::vector<String> MemberNames() const override;
    std::vector<TScriptValue> Components() const override;
    bool SameObject(const TScriptObject &Other) const override;

    // The object the path leads to now; EPropertyError when it no longer exists.
    TObject *Resolve() const;

private:
    std::shared_ptr<TScriptObject> Child(const String &Name) const;
    TObject *Step(TObject *From, std::string_view Name) const;
    TComponent *Owned(TObject *From, std::string_view Name) const;
    bool Visible(const TObject *Object) const;

    std::shared_ptr<const TScriptRoot> FRoot;
    std::vector<String> FPath;
};
