/*
 * Each remote object forwards every question about it to the designer as a request carrying its
 * handle, and the owner sends it and waits for exactly one reply on the channel. Replies that hold
 * objects are decoded through the owner's handle cache, so a handle seen again yields the same
 * object. A failure reply becomes the matching exception, and a broken channel ends the process.
 */
#include "RemoteObject.h"

#include <cstdlib>

namespace {

TMessageWriter Request(TScriptMessage Type, int32_t Handle)
{
    TMessageWriter M(Type);
    M.Int(Handle);
    return M;
}

// Every request starts with the handle; the named form puts the member name after it.
TMessageWriter Request(TScriptMessage Type, int32_t Handle, std::string_view Name)
{
    TMessageWriter M = Request(Type, Handle);
    M.Text(Name);
    return M;
}

// The reply to Names is an array whose items are each read as a string.
std::vector<String> Strings(const TScriptValue &V)
{
    std::vector<String> Result;
    for (const TScriptValue &Item : V.AsArray())
        Result.push_back(Item.AsString());
    return Result;
}

} // namespace

bool TRemoteObject::HasMember(std::string_view Name) const
{
    TMessageWriter M = Request(TScriptMessage::Has, FHandle, Name);
    return FOwner.Ask(M).AsBoolean();
}

TScriptValue TRemoteObject::Get(std::string_view Name) const
{
    TMessageWriter M = Request(TScriptMessage::Get, FHandle, Name);
    return FOwner.Ask(M);
}

void TRemoteObject::Set(std::string_view Name, const TScriptValue &Value)
{
    TMessageWriter M = Request(TScriptMessage::Set, FHandle, Name);
    FOwner.WriteValue(M, Value);
    // The reply value is discarded, but Ask still waits for it, so a failure from the designer
    // throws here.
    FOwner.Ask(M);
}

std::vector<String> TRemoteObject::MemberNames() const
{
    TMessageWriter M = Request(TScriptMessage::Names, FHandle);
    return Strings(FOwner.Ask(M));
}

std::vector<TScriptValue> TRemoteObject::Components() const
{
    TMessageWriter M = Request(TScriptMessage::Components, FHandle);
    return FOwner.Ask(M).AsArray();
}

bool TRemoteObject::SameObject(const TScriptObject &Other) const
{
    // An object that is not remote is never the same as this one, and the designer is not asked.
    auto *O = dynamic_cast<const TRemoteObject *>(&Other);
    if (!O)
        return false;
    TMessageWriter M = Request(TScriptMessage::Same, FHandle);
    M.Int(O->FHandle);
    return FOwner.Ask(M).AsBoolean();
}

std::shared_ptr<TScriptObject> TRemoteObjects::Object(int32_t Handle, const String &Name)
{
    // The first object made for a handle is returned for every later lookup of that handle; a
    // later Name is not used.
    auto &Object = FObjects[Handle];
    if (!Object)
        Object = std::make_shared<TRemoteObject>(*this, Handle, Name);
    return Object;
}

void TRemoteObjects::WriteValue(TMessageWriter &M, const TScriptValue &V)
{
    M.Value(V, [](const std::shared_ptr<TScriptObject> &O) {
        auto *Remote = dynamic_cast<const TRemoteObject *>(O.get());
        if (!Remote)
            throw EConvertError("Only objects of the banner can be given to it");
        return Remote->Handle();
    });
}

TScriptValue TRemoteObjects::Exchange(TMessageWriter &Request)
{
    SendScriptMessage(FFd, Request);
    TMessageReader Reply = ReceiveScriptMessage(FFd);
    switch (Reply.Type()) {
    case TScriptMessage::Reply:
        return Reply.Value([this](int32_t Handle, const String &Name) { return Object(Handle, Name); });
    case TScriptMessage::Failure: {
        const auto Kind = TBridgeFailure(Reply.Byte());
        const String Text = Reply.Text();
        if (Kind == TBridgeFailure::Property)
            throw EPropertyError(Text);
        if (Kind == TBridgeFailure::Convert)
            throw EConvertError(Text);
        // Failure kinds other than Property and Convert become a plain Exception.
        throw Exception(Text);
    }
    default:
        throw EScriptChannelError("Script channel: unexpected reply");
    }
}

TScriptValue TRemoteObjects::Ask(TMessageWriter &Request)
{
    try {
        return Exchange(Request);
    } catch (const EScriptChannelError &) {
        // The designer has gone or ended the run; nobody is left to answer the script.
        std::_Exit(0);
    }
}
