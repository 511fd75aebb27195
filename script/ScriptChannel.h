// The private channel between the designer and its script host process (plakora-script-host),
// a socket pair. Each message is a 32-bit little-endian length followed by that many bytes: a
// type byte, then its fields. Values travel as TScriptValue; an object travels as the handle the
// designer gave it and its display name, never as anything the host could dereference.
//
//   designer                              host
//   (spawns the host)            <-       Ready | Done(cannot start)
//   AddObject(name, object)       ->
//   Start(text) | Call(name)      ->
//                                <-       Get/Set/Has/Names/Components/Same   (any number)
//   Reply(value) | Failure(kind, text) ->
//                                <-       Done(outcome, text, line)
#pragma once

#include "ScriptValue.h"

#include <functional>
#include <memory>
#include <string>

class TScriptObject;

enum class TScriptMessage : uint8_t {
    Ready = 1,
    AddObject,
    Start,
    Call,
    Get,        // object, name
    Set,        // object, name, value
    Has,        // object, name
    Names,      // object
    Components, // object
    Same,       // object, object
    Reply,      // value
    Failure,    // TBridgeFailure, text
    Done,       // TScriptOutcome, text, line
};

// How a Start or Call ended in the host.
enum class TScriptOutcome : uint8_t { Ok, CannotStart, Error, Stopped };

// The kind of error the designer raised for a request, so the host raises the same kind.
enum class TBridgeFailure : uint8_t { Property, Convert, Other };

// A message that cannot be read: the channel is closed, or its bytes are not a message.
PLAKORA_EXCEPTION(EScriptChannelError, Exception);

// Messages larger than this are refused (a script string is at most 16 MiB).
constexpr size_t MaxScriptMessageSize = 64 * 1024 * 1024;

using TObjectHandleOf = std::function<int32_t(const std::shared_ptr<TScriptObject> &)>;
using TObjectOfHandle = std::function<std::shared_ptr<TScriptObject>(int32_t Handle, const String &Name)>;

class TMessageWriter {
public:
    explicit TMessageWriter(TScriptMessage Type);

    void Byte(uint8_t V) { FBytes.push_back(char(V)); }
    void Int(int64_t V);
    void Float(double V);
    void Text(std::string_view V);
    // An object is written as HandleOf's handle and its display name.
    void Value(const TScriptValue &V, const TObjectHandleOf &HandleOf, int Depth = 0);

    // The whole message, length first.
    const std::string &Bytes();

private:
    std::string FBytes;
};

class TMessageReader {
public:
    // Body: the bytes after the length.
    explicit TMessageReader(std::string Body);

    TScriptMessage Type() const { return FType; }
    uint8_t Byte();
    int64_t Int();
    double Float();
    String Text();
    TScriptValue Value(const TObjectOfHandle &ObjectOf, int Depth = 0);

private:
    const char *Take(size_t N);

    std::string FBody;
    size_t FPos = 1;
    TScriptMessage FType{};
};

// Blocking transfer of whole messages (the host's side). EScriptChannelError when the channel
// ends or a length is out of bounds.
void SendScriptMessage(int Fd, TMessageWriter &Message);
TMessageReader ReceiveScriptMessage(int Fd);

// Waits a few tens of microseconds, without sleeping, for Fd to have something to read, when the
// process may run on more than one core: the other side's answer usually comes that fast, and
// waking from a sleep took longer than that (four exchanges a frame for a short script). Answers
// whether Fd is readable; the caller then reads or waits as before.
bool AwaitReadableBriefly(int Fd);

// Takes the first complete message off Buffer (bytes read so far), if there is one.
bool TakeScriptMessage(std::string &Buffer, std::unique_ptr<TMessageReader> &Message);
