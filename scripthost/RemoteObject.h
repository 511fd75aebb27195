// The designer's objects as the script host sees them: every member access is a request over
// the script channel, answered by the designer through its published-property bridge.
#pragma once

#include "script/ScriptChannel.h"
#include "script/ScriptObject.h"

#include <map>

class TRemoteObjects;

class TRemoteObject : public TScriptObject {
public:
    TRemoteObject(TRemoteObjects &Owner, int32_t Handle, String Name)
        : FOwner(Owner), FHandle(Handle), FName(std::move(Name))
    {
    }

    int32_t Handle() const { return FHandle; }

    String DisplayName() const override { return FName; }
    bool HasMember(std::string_view Name) const override;
    TScriptValue Get(std::string_view Name) const override;
    void Set(std::string_view Name, const TScriptValue &Value) override;
    std::vector<String> MemberNames() const override;
    std::vector<TScriptValue> Components() const override;
    bool SameObject(const TScriptObject &Other) const override;

private:
    TRemoteObjects &FOwner;
    int32_t FHandle;
    String FName;
};

// The channel's host end: one object per designer handle, and the requests.
class TRemoteObjects {
public:
    explicit TRemoteObjects(int Fd) : FFd(Fd) {}

    int Fd() const { return FFd; }
    std::shared_ptr<TScriptObject> Object(int32_t Handle, const String &Name);
    // Sends Request and answers the designer's reply; raises the error the designer raised.
    TScriptValue Ask(TMessageWriter &Request);
    void WriteValue(TMessageWriter &M, const TScriptValue &V);

private:
    TScriptValue Exchange(TMessageWriter &Request);

    int FFd;
    std::map<int32_t, std::shared_ptr<TScriptObject>> FObjects;
};
